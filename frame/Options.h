// The Options dialog: interface options, primer colours, the path of the
// analysis program, primer defaults and standard analysis conditions, kept
// in "Config.ini"; the Defaults button loads the same keys from
// "Defaults.ini".
#pragma once

#include "frame/Settings.h"

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class TSpinFloatEdit;

namespace zv::frame {

QColor ToQColor(TColorValue color);
TColorValue FromQColor(const QColor& color);

class TOptionsDlg : public QDialog {
    Q_OBJECT

public:
    // Loads "Config.ini" of the program folder (`programDir` with its
    // trailing separator; empty: the program folder of this process).
    // Throws ColorConversionError when a stored colour is no colour.
    explicit TOptionsDlg(QWidget* owner = nullptr, const QString& programDir = {});

    // Fills every control from that file (missing file or keys: defaults).
    void LoadSettings(const QString& iniPath);
    // Writes every control to "Config.ini" (only the dialog's keys). Throws
    // zv::IniWriteError.
    void SaveSettings();
    // The controls as values, and back.
    TOptionsValues Values() const;
    void SetValues(const TOptionsValues& values);

    // The trimmed path of the analysis program written by the last save.
    QString AnalysisProgramPath() const { return analysisProgramPath_; }

    void BtnDefaultsClick();
    void OKBtnClick();
    void BtnBrellicorClick();
    void ChooseShapeColor(QFrame* shape);

    // The colour dialog and the open dialog; tests replace them. An invalid
    // colour or an empty path means cancelled.
    std::function<QColor(QWidget* parent)> ChooseColor;
    std::function<QString(QWidget* parent)> ChooseProgram;

    QCheckBox* CheckShowMouseLine;
    QCheckBox* CheckShowSplashScreen;
    QFrame* ShapeUpperColor;
    QFrame* ShapeLowerColor;
    QFrame* ShapePCRColor;
    QFrame* ShapeTaqManColor;
    QFrame* ShapeBeaconColor;
    QPushButton* BtnUpperColor;
    QPushButton* BtnLowerColor;
    QPushButton* BtnPCRColor;
    QPushButton* BtnTaqManColor;
    QPushButton* BtnBeaconColor;
    QLineEdit* EditBrellicor;
    QPushButton* BtnBrellicor;
    TSpinFloatEdit* SpinUpperLength;
    TSpinFloatEdit* SpinLowerLength;
    TSpinFloatEdit* SpinBasesFromEnd;
    QComboBox* CBTmMethod;
    QComboBox* CBGraphMethod;
    TSpinFloatEdit* SpinNaConc;
    TSpinFloatEdit* SpinpH;
    TSpinFloatEdit* SpinDNAConc;
    QPushButton* OKBtn;
    QPushButton* BtnCancel;
    QPushButton* BtnDefaults;

protected:
    // Centres the dialog on its owner.
    void showEvent(QShowEvent* event) override;

private:
    QString programDir_;
    QString analysisProgramPath_;
};

} // namespace zv::frame
