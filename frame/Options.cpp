/*
 * Builds the Options dialog, moves option values between its controls and the ini files, and
 * handles its buttons. The constructor lays out five group boxes, wires each button and finally
 * fills the controls from "Config.ini" through LoadSettings. Values and SetValues are the only
 * bridge between the controls and TOptionsValues: the five colour swatches hold the colours in
 * their palettes, and the spin boxes hold the numbers. OK writes through SaveSettings and closes
 * only if the write succeeds. Defaults refills the controls from "Defaults.ini" without writing
 * anything, and Cancel discards every change.
 */
#include "frame/Options.h"

#include "controls/FlEdit.h"
#include "platform/qt/AppDir.h"
#include "platform/qt/Prompts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace zv::frame {

namespace {

// Makes a spin box that starts at its minimum, so a key that SetValues later fills still shows a
// legal value until then.
TSpinFloatEdit* MakeSpin(QWidget* parent, const char* name, long double min, long double max, int digits)
{
    auto* spin = new TSpinFloatEdit(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->BeginLoading();
    spin->ChangeDigits(digits);
    spin->ChangeMax(max);
    spin->ChangeMin(min);
    spin->SetIncrement(1);
    spin->SetValue(min);
    spin->Loaded();
    spin->setMinimumWidth(70);
    return spin;
}

// Makes a 40x18 colour swatch; the swatch's palette is where the dialog keeps the chosen colour.
QFrame* MakeShape(QWidget* parent, const char* name)
{
    auto* shape = new QFrame(parent);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setFrameShape(QFrame::NoFrame);
    // Without auto-filled background the palette's Window colour would not be painted, and the
    // swatch would show nothing.
    shape->setAutoFillBackground(true);
    shape->setFixedSize(40, 18);
    return shape;
}

QColor ShapeColor(const QFrame* shape)
{
    return shape->palette().color(QPalette::Window);
}

void SetShapeColor(QFrame* shape, const QColor& color)
{
    QPalette p = shape->palette();
    p.setColor(QPalette::Window, color);
    shape->setPalette(p);
}

// Reads the spin box's value as an int cut toward zero, so 12.7 gives 12.
int Truncated(const TSpinFloatEdit* spin)
{
    return static_cast<int>(std::trunc(static_cast<double>(spin->Value())));
}

} // namespace

// Splits a 0xRRGGBB value into its channels: 0xFF8000 gives red 255, green 128, blue 0; bits above
// the low 24 are ignored.
QColor ToQColor(TColorValue color)
{
    return QColor(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>(color & 0xFF));
}

// The inverse of ToQColor: packs red, green and blue back into 0xRRGGBB, dropping the alpha
// channel.
TColorValue FromQColor(const QColor& color)
{
    return (static_cast<TColorValue>(color.red()) << 16) | (static_cast<TColorValue>(color.green()) << 8) |
           static_cast<TColorValue>(color.blue());
}

// The ini names are appended straight to programDir_, so it must end with a separator.
TOptionsDlg::TOptionsDlg(QWidget* owner, const QString& programDir)
    : QDialog(owner), programDir_(programDir.isEmpty() ? zv::appDir() : programDir)
{
    setWindowTitle(QStringLiteral("Options"));
    // QColorDialog::getColor returns an invalid colour on cancel, which ChooseShapeColor treats as
    // no change.
    ChooseColor = [](QWidget* parent) { return QColorDialog::getColor(Qt::white, parent); };
    ChooseProgram = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("All files (*)"));
    };

    auto* root = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    root->addLayout(columns);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // Interface options.
    auto* gbInterface = new QGroupBox(QStringLiteral("  Interface options   "), this);
    auto* li = new QVBoxLayout(gbInterface);
    CheckShowMouseLine = new QCheckBox(QStringLiteral("Show mouse lines in the Graph"), gbInterface);
    CheckShowMouseLine->setObjectName(QStringLiteral("CheckShowMouseLine"));
    // The check box is disabled, so the user cannot toggle it, but Values and SetValues still
    // carry its state through the ini file.
    CheckShowMouseLine->setEnabled(false);
    CheckShowSplashScreen = new QCheckBox(QStringLiteral("Show splash screen at startup"), gbInterface);
    CheckShowSplashScreen->setObjectName(QStringLiteral("CheckShowSplashScreen"));
    li->addWidget(CheckShowMouseLine);
    li->addWidget(CheckShowSplashScreen);
    left->addWidget(gbInterface);

    // Primer visualization.
    auto* gbColors = new QGroupBox(QStringLiteral("  Primer visualization   "), this);
    auto* lc = new QGridLayout(gbColors);
    // One row per colour: label, swatch and "..." button in grid columns 0 to 2, with the member
    // pointers written through the stored addresses.
    struct ColorRow {
        const char* caption;
        const char* shapeName;
        const char* buttonName;
        QFrame** shape;
        QPushButton** button;
    } rows[] = {
        {"Upper primer color: ", "ShapeUpperColor", "BtnUpperColor", &ShapeUpperColor, &BtnUpperColor},
        {"Lower primer color: ", "ShapeLowerColor", "BtnLowerColor", &ShapeLowerColor, &BtnLowerColor},
        {"PCR color: ", "ShapePCRColor", "BtnPCRColor", &ShapePCRColor, &BtnPCRColor},
        {"TaqMan color:", "ShapeTaqManColor", "BtnTaqManColor", &ShapeTaqManColor, &BtnTaqManColor},
        {"Beacon color", "ShapeBeaconColor", "BtnBeaconColor", &ShapeBeaconColor, &BtnBeaconColor},
    };
    int r = 0;
    for (const ColorRow& row : rows) {
        lc->addWidget(new QLabel(QString::fromLatin1(row.caption), gbColors), r, 0);
        *row.shape = MakeShape(gbColors, row.shapeName);
        lc->addWidget(*row.shape, r, 1);
        *row.button = new QPushButton(QStringLiteral("..."), gbColors);
        (*row.button)->setObjectName(QString::fromLatin1(row.buttonName));
        (*row.button)->setFixedWidth(30);
        lc->addWidget(*row.button, r, 2);
        // The lambda captures the swatch pointer itself, because `row` belongs to the loop and
        // does not outlive it.
        QFrame* shape = *row.shape;
        connect(*row.button, &QPushButton::clicked, this, [this, shape] { ChooseShapeColor(shape); });
        ++r;
    }
    // The empty fourth column takes the spare width, so the swatches and buttons keep their fixed
    // sizes at the left.
    lc->setColumnStretch(3, 1);
    left->addWidget(gbColors);

    // Paths.
    auto* gbPaths = new QGroupBox(QStringLiteral("  Paths   "), this);
    auto* lp = new QGridLayout(gbPaths);
    lp->addWidget(new QLabel(QStringLiteral("Brellicor (PATH and EXE-filename)"), gbPaths), 0, 0, 1, 2);
    EditBrellicor = new QLineEdit(gbPaths);
    EditBrellicor->setObjectName(QStringLiteral("EditBrellicor"));
    EditBrellicor->setMinimumWidth(240);
    BtnBrellicor = new QPushButton(QStringLiteral("..."), gbPaths);
    BtnBrellicor->setObjectName(QStringLiteral("BtnBrellicor"));
    BtnBrellicor->setFixedWidth(30);
    lp->addWidget(EditBrellicor, 1, 0);
    lp->addWidget(BtnBrellicor, 1, 1);
    connect(BtnBrellicor, &QPushButton::clicked, this, &TOptionsDlg::BtnBrellicorClick);
    left->addWidget(gbPaths);
    left->addStretch(1);

    // Primer defaults.
    auto* gbPrimer = new QGroupBox(QStringLiteral("  Primer defaults   "), this);
    auto* ld = new QGridLayout(gbPrimer);
    // Both primer lengths are limited to 10..100 and the 3'-tail to 1..100, each with zero
    // decimals.
    SpinUpperLength = MakeSpin(gbPrimer, "SpinUpperLength", 10, 100, 0);
    SpinLowerLength = MakeSpin(gbPrimer, "SpinLowerLength", 10, 100, 0);
    SpinBasesFromEnd = MakeSpin(gbPrimer, "SpinBasesFromEnd", 1, 100, 0);
    CBTmMethod = new QComboBox(gbPrimer);
    CBTmMethod->setObjectName(QStringLiteral("CBTmMethod"));
    CBTmMethod->addItems({QStringLiteral("Tm(Basic) - GC% based"), QStringLiteral("Tm(Salt)    - Salt adjusted"),
                          QStringLiteral("Tm(NN)     - Nearest Neighbour")});
    CBGraphMethod = new QComboBox(gbPrimer);
    CBGraphMethod->setObjectName(QStringLiteral("CBGraphMethod"));
    CBGraphMethod->addItems({QStringLiteral("dG (kcal/mol)"), QStringLiteral("Tm (\u00B0C)")});
    ld->addWidget(new QLabel(QStringLiteral("Upper primer length"), gbPrimer), 0, 0);
    ld->addWidget(SpinUpperLength, 0, 1);
    ld->addWidget(new QLabel(QStringLiteral("Lower primer length"), gbPrimer), 1, 0);
    ld->addWidget(SpinLowerLength, 1, 1);
    ld->addWidget(new QLabel(QStringLiteral("Primer 3'-tail length"), gbPrimer), 2, 0);
    ld->addWidget(SpinBasesFromEnd, 2, 1);
    ld->addWidget(new QLabel(QStringLiteral("Tm calculation method"), gbPrimer), 3, 0);
    ld->addWidget(CBTmMethod, 3, 1, 1, 2);
    ld->addWidget(new QLabel(QStringLiteral("Graph method"), gbPrimer), 4, 0);
    ld->addWidget(CBGraphMethod, 4, 1, 1, 2);
    ld->setColumnStretch(2, 1);
    right->addWidget(gbPrimer);

    // Standard analyze conditions.
    auto* gbCond = new QGroupBox(QStringLiteral("  Standard analyze conditions   "), this);
    auto* la = new QGridLayout(gbCond);
    SpinNaConc = MakeSpin(gbCond, "SpinNaConc", 1, 9999, 0);
    // pH is the only spin box with one decimal; Values reads it without truncation, so 7.5 stays
    // 7.5.
    SpinpH = MakeSpin(gbCond, "SpinpH", 1, 12, 1);
    SpinDNAConc = MakeSpin(gbCond, "SpinDNAConc", 10, 9999, 0);
    la->addWidget(new QLabel(QStringLiteral("Na+ concentration [Na+]"), gbCond), 0, 0);
    la->addWidget(SpinNaConc, 0, 1);
    la->addWidget(new QLabel(QStringLiteral("mM"), gbCond), 0, 2);
    la->addWidget(new QLabel(QStringLiteral("pH value"), gbCond), 1, 0);
    la->addWidget(SpinpH, 1, 1);
    la->addWidget(new QLabel(QStringLiteral("DNA concentration"), gbCond), 2, 0);
    la->addWidget(SpinDNAConc, 2, 1);
    la->addWidget(new QLabel(QStringLiteral("nM"), gbCond), 2, 2);
    la->setColumnStretch(3, 1);
    right->addWidget(gbCond);
    right->addStretch(1);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    BtnDefaults = new QPushButton(QStringLiteral("&Defaults"), this);
    BtnDefaults->setObjectName(QStringLiteral("BtnDefaults"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addWidget(BtnDefaults);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(BtnCancel);
    root->addLayout(buttons);
    connect(BtnDefaults, &QPushButton::clicked, this, &TOptionsDlg::BtnDefaultsClick);
    connect(OKBtn, &QPushButton::clicked, this, &TOptionsDlg::OKBtnClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(654, 326);
    // A ColorConversionError raised while loading leaves the constructor, so the dialog is never
    // returned to its caller.
    LoadSettings(programDir_ + QString::fromLatin1(zv::kConfigIniName));
}

void TOptionsDlg::LoadSettings(const QString& iniPath)
{
    // The stored values go through TOptionsValues, so loading and SetValues share one conversion
    // path.
    IniFile ini(iniPath.toStdString());
    ini.Load();
    SetValues(LoadOptionsValues(ini));
}

TOptionsValues TOptionsDlg::Values() const
{
    TOptionsValues v;
    v.ShowSplashScreen = CheckShowSplashScreen->isChecked();
    v.ShowMouseLine = CheckShowMouseLine->isChecked();
    v.UpperLength = Truncated(SpinUpperLength);
    v.LowerLength = Truncated(SpinLowerLength);
    v.BasesFromEnd = Truncated(SpinBasesFromEnd);
    // The combo indices are stored as they are, so reordering the items changes what a stored
    // number means.
    v.TmMethod = CBTmMethod->currentIndex();
    v.GraphMethod = CBGraphMethod->currentIndex();
    v.NaConc = Truncated(SpinNaConc);
    v.pH = SpinpH->Value();
    v.DNAConc = Truncated(SpinDNAConc);
    v.UpperColor = FromQColor(ShapeColor(ShapeUpperColor));
    v.LowerColor = FromQColor(ShapeColor(ShapeLowerColor));
    v.PCRColor = FromQColor(ShapeColor(ShapePCRColor));
    v.TaqManColor = FromQColor(ShapeColor(ShapeTaqManColor));
    v.BeaconColor = FromQColor(ShapeColor(ShapeBeaconColor));
    // The path is trimmed before it is stored, so "  C:\x.exe " is saved as "C:\x.exe".
    v.Brellicor = EditBrellicor->text().trimmed().toStdString();
    return v;
}

void TOptionsDlg::SetValues(const TOptionsValues& v)
{
    CheckShowSplashScreen->setChecked(v.ShowSplashScreen);
    CheckShowMouseLine->setChecked(v.ShowMouseLine);
    SpinUpperLength->SetValue(v.UpperLength);
    SpinLowerLength->SetValue(v.LowerLength);
    SpinBasesFromEnd->SetValue(v.BasesFromEnd);
    // An index outside the list makes the combo show no item; Values then returns -1 for it.
    CBTmMethod->setCurrentIndex(v.TmMethod);
    CBGraphMethod->setCurrentIndex(v.GraphMethod);
    SpinNaConc->SetValue(v.NaConc);
    SpinpH->SetValue(v.pH);
    SpinDNAConc->SetValue(v.DNAConc);
    SetShapeColor(ShapeUpperColor, ToQColor(v.UpperColor));
    SetShapeColor(ShapeLowerColor, ToQColor(v.LowerColor));
    SetShapeColor(ShapePCRColor, ToQColor(v.PCRColor));
    SetShapeColor(ShapeTaqManColor, ToQColor(v.TaqManColor));
    SetShapeColor(ShapeBeaconColor, ToQColor(v.BeaconColor));
    EditBrellicor->setText(QString::fromStdString(v.Brellicor));
}

void TOptionsDlg::SaveSettings()
{
    // Loading the file before storing keeps every key that the dialog does not own when the file
    // is saved.
    IniFile ini((programDir_ + QString::fromLatin1(zv::kConfigIniName)).toStdString());
    ini.Load();
    const TOptionsValues v = Values();
    StoreOptionsValues(ini, v);
    ini.Save();
    // This line runs only after Save returns, so a failed write leaves the previous path in place.
    analysisProgramPath_ = QString::fromStdString(v.Brellicor);
}

void TOptionsDlg::BtnDefaultsClick()
{
    try {
        // Only the controls change here; nothing reaches "Config.ini" until OK. A colour that
        // cannot be read is reported, and the fields filled before the error keep their new
        // values.
        LoadSettings(programDir_ + QString::fromLatin1(zv::kDefaultsIniName));
    } catch (const ColorConversionError& e) {
        zv::showMessage(QString::fromStdString(e.what()), zv::PromptIcon::Error, this);
    }
}

void TOptionsDlg::OKBtnClick()
{
    try {
        SaveSettings();
    } catch (const IniWriteError& e) {
        // The dialog stays open after a failed write, so the user can retry or cancel.
        zv::showMessage(QString::fromStdString(e.what()), zv::PromptIcon::Error, this);
        return;
    }
    accept();
}

void TOptionsDlg::BtnBrellicorClick()
{
    // An empty result means the file dialog was cancelled, and the edit box keeps its text.
    const QString path = ChooseProgram(this);
    if (!path.isEmpty())
        EditBrellicor->setText(path);
}

void TOptionsDlg::ChooseShapeColor(QFrame* shape)
{
    const QColor c = ChooseColor(this);
    if (c.isValid())
        SetShapeColor(shape, c);
}

void TOptionsDlg::showEvent(QShowEvent* event)
{
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        // Integer centring: an owner at (100,50) sized 800x600 and a dialog of 654x326 give x =
        // 100+400-327 = 173 and y = 50+300-163 = 187.
        move(o.left() + o.width() / 2 - width() / 2, o.top() + o.height() / 2 - height() / 2);
    }
    QDialog::showEvent(event);
}

} // namespace zv::frame
