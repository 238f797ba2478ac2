// The search-options dialog: the three parameter frames on the pages of one
// modeless dialog, kept in the "PCRWizard" and "Uniqueness" sections of
// "Defaults.ini" or of the window's project file. Each sequence window owns
// one; its Search button starts a search in the active sequence window.
#pragma once

#include "platform/IniFile.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTabWidget;
class TFramePrimerParams;
class TFramePrimerPairParams;
class TFrameProbeParams;

class TSearchOptionsDlg : public QDialog {
    Q_OBJECT

public:
    // `owner` is the main window. `programDir` is the program folder (with
    // its trailing separator); empty: the program folder of this process.
    // Loads "Defaults.ini" from it.
    explicit TSearchOptionsDlg(QWidget* owner = nullptr, const QString& programDir = {});

    QTabWidget* PageControlOptions;
    QWidget* TSPrimerSearch;
    QWidget* TSPrimerPairSearch;
    QWidget* TSProbeSearch;
    TFramePrimerParams* FramePrimerParams;
    TFramePrimerPairParams* FramePrimerPairParams;
    TFrameProbeParams* FrameProbeParams;
    QPushButton* OKBtn;
    QPushButton* BtnSearch;
    QPushButton* BtnDefaults;

    // The file OK and Search save to: "Defaults.ini" in the program folder
    // until a project is opened, then the project file.
    QString SettingsFile;
    // The program folder's "Defaults.ini".
    QString DefaultsFile() const;

    // Each frame loads from the file's "PCRWizard" section (nothing when the
    // file lacks it): primer, pair, probe frame.
    void LoadParams(const QString& fileName);
    void LoadParams(const zv::IniFile& ini);
    // Each frame writes its keys; the file is written once. Throws
    // zv::IniWriteError ("Unable to write to <path>"); other sections of the
    // file stay as they are.
    void SaveParams(const QString& fileName);
    void SaveParams(zv::IniFile& ini) const;
    // A project was opened: it becomes SettingsFile and is loaded.
    void LoadFromProjectFile(const QString& fileName);
    // The same with the project's file object already loaded.
    void LoadFromProjectFile(const QString& fileName, const zv::IniFile& ini);

    // Button handlers.
    void OKBtnClick();
    void BtnSearchClick();
    void BtnDefaultsClick();

signals:
    // The Search button saved the parameters and hid the dialog: the main
    // window's active sequence window runs its search command.
    void SearchRequested();

protected:
    // Centres the dialog on its owner.
    void showEvent(QShowEvent* event) override;
    // Esc in a spin edit restores its value there and hides the dialog too.
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Esc and the close box hide the dialog without saving or searching.
    void reject() override;

private:
    // Saves to SettingsFile; reports a write failure and returns false.
    bool SaveSettings();

    QString programDir_;
};
