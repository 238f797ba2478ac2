// The search-options dialog: the three parameter frames on the pages of one
// modeless dialog, kept in the "PCRWizard" and "Uniqueness" sections of
// "Defaults.ini" or of the window's project file. Each sequence window owns
// one; its Search button starts a search in the active sequence window. The
// dialog builds the search's parameter snapshot from its frames and the
// document, on the user-interface thread.
#pragma once

#include "platform/IniFile.h"
#include "search/SearchParams.h"

#include <QDateTime>
#include <QDialog>
#include <QLocale>
#include <QString>

#include <functional>

class QPushButton;
class QTabWidget;
class TPrimerMolInfo;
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
    // Asked by OK and Search when SettingsFile is a project file: true while
    // the window's document has changes that are not saved. The project file
    // is then left as it is; the settings go in with the document's next
    // save. Unset: always written.
    std::function<bool()> ProjectHasUnsavedChanges;
    // Runs the write of SettingsFile by OK and Search; the owner may wrap it
    // to follow its own writes to the file. Empty: the write just runs.
    std::function<void(const std::function<void()>& write)> SettingsWrite;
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

    // The parameters of the three frames as the search takes them: integers
    // truncated, dG limits and differences as singles, and with both probe
    // kinds checked TaqMan probes only. Throws std::range_error when a spin
    // value does not fit in 32 bits.
    zv::search::TSearchParams SearchParams() const;
    // The whole snapshot of a search: the frames' parameters, the document's
    // strings and concentrations from Mol, the Tm method and the fixed primer
    // from Active (the document of the active sequence window), FileName for
    // the log, and the program's title, version and clock for the log header.
    zv::search::TSearchParams SearchParams(const TPrimerMolInfo& Mol, const TPrimerMolInfo& Active,
                               const QString& FileName) const;
    // The document part of the snapshot alone.
    static void ReadDocumentParams(zv::search::TSearchParams& params, const TPrimerMolInfo& Mol,
                                   const TPrimerMolInfo& Active);

    // Button handlers. Defaults reloads the page in view from "Defaults.ini"
    // (when it has the "PCRWizard" section); on the pair page the regions
    // then cover the whole sequence, not the region saved from another one.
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
    // Saves to SettingsFile (a project with unsaved changes is left as it
    // is); reports a write failure and returns false.
    bool SaveSettings();

    QString programDir_;
};

namespace zv::search {
// The date and time of the search log's header: "<short date> - <long time>"
// in the locale's forms, the long time without its time zone.
QString LogDateTimeText(const QLocale& locale, const QDateTime& when);
} // namespace zv::search
