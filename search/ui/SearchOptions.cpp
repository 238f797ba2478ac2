/*
 * Builds the options dialog and moves parameters between its three frames, the ini files and the
 * search snapshot. Frames() yields the frames in page order, and loading, saving, snapshot reading
 * and the Defaults button all walk that order; Defaults also uses it to map the tab index to a
 * frame. OK and Search both save through SaveSettings, which keeps the dialog open when the write
 * fails. The snapshot is the frames' values, then the probe-kind rule, then the document's fields
 * and the log header data.
 */
#include "search/ui/SearchOptions.h"

#include "platform/qt/AppDir.h"
#include "platform/qt/Prompts.h"
#include "search/ui/FrameSupport.h"
#include "search/ui/PrimerPairParams.h"
#include "search/ui/PrimerParams.h"
#include "search/ui/ProbeParams.h"

#include "controls/FlEdit.h"
#include "documents/MolInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace zv::search;

namespace {

const QString kSection = QString::fromLatin1(zv::searchui::kPCRWizardSection);

QWidget* MakePage(QTabWidget* pages, const char* name, const QString& caption, QWidget* frame)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    // The frames are built without a parent; here each is reparented into its page, which the tab
    // widget then holds.
    frame->setParent(page);
    layout->addWidget(frame);
    pages->addTab(page, caption);
    return page;
}

// The frames in page order: primer, pair, probe.
std::array<zv::searchui::TParamsFrame*, 3> Frames(const TSearchOptionsDlg& dlg)
{
    return {dlg.FramePrimerParams, dlg.FramePrimerPairParams, dlg.FrameProbeParams};
}

} // namespace

TSearchOptionsDlg::TSearchOptionsDlg(QWidget* owner, const QString& programDir)
    : QDialog(owner), programDir_(programDir.isEmpty() ? zv::appDir() : programDir)
{
    setObjectName(QStringLiteral("SearchOptionsDlg"));
    setWindowTitle(QStringLiteral("Search parameters"));
    setModal(false);
    resize(693, 365);

    auto* outer = new QVBoxLayout(this);
    PageControlOptions = new QTabWidget(this);
    PageControlOptions->setObjectName(QStringLiteral("PageControlOptions"));
    FramePrimerParams = new TFramePrimerParams;
    FramePrimerPairParams = new TFramePrimerPairParams;
    FrameProbeParams = new TFrameProbeParams;
    TSPrimerSearch = MakePage(PageControlOptions, "TSPrimerSearch", QStringLiteral("Primer search"), FramePrimerParams);
    TSPrimerPairSearch =
        MakePage(PageControlOptions, "TSPrimerPairSearch", QStringLiteral("Primer pair search"), FramePrimerPairParams);
    TSProbeSearch =
        MakePage(PageControlOptions, "TSProbeSearch", QStringLiteral("TagMan/Beacons search"), FrameProbeParams);
    outer->addWidget(PageControlOptions, 1);
    // Tabs of one width, 150 pixels, or wider where the font needs it for
    // a caption to show whole.
    QTabBar* tabs = PageControlOptions->tabBar();
    // Example: with a spacing metric of 12, space is 16; a caption 130 pixels wide needs 146 and
    // leaves the width at 150, while one of 140 widens every tab to 156.
    const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs) + 4;
    int tabWidth = 150;
    for (int i = 0; i < tabs->count(); ++i)
        tabWidth = std::max(tabWidth, tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) + space);
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(tabWidth));

    auto* buttons = new QHBoxLayout;
    BtnDefaults = new QPushButton(QStringLiteral("&Defaults"), this);
    BtnDefaults->setObjectName(QStringLiteral("BtnDefaults"));
    // Only OK is the default button, so Enter in the dialog saves and hides rather than searching
    // or reloading defaults.
    BtnDefaults->setAutoDefault(false);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    BtnSearch = new QPushButton(QStringLiteral("Search"), this);
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    BtnSearch->setAutoDefault(false);
    buttons->addWidget(BtnDefaults);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(BtnSearch);
    outer->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &TSearchOptionsDlg::OKBtnClick);
    connect(BtnSearch, &QPushButton::clicked, this, &TSearchOptionsDlg::BtnSearchClick);
    connect(BtnDefaults, &QPushButton::clicked, this, &TSearchOptionsDlg::BtnDefaultsClick);

    // Runs after MakePage has placed every frame in the dialog, so findChildren reaches the spins
    // of all three pages and their key presses pass through eventFilter.
    for (TCustomFloatEdit* spin : findChildren<TCustomFloatEdit*>())
        spin->installEventFilter(this);

    SettingsFile = DefaultsFile();
    LoadParams(SettingsFile);
    PageControlOptions->setCurrentIndex(0);
}

QString TSearchOptionsDlg::DefaultsFile() const
{
    return programDir_ + QString::fromLatin1(zv::kDefaultsIniName);
}

void TSearchOptionsDlg::LoadParams(const QString& fileName)
{
    zv::IniFile ini(fileName.toStdString());
    ini.Load();
    LoadParams(ini);
}

void TSearchOptionsDlg::LoadParams(const zv::IniFile& ini)
{
    for (zv::searchui::TParamsFrame* frame : Frames(*this))
        frame->LoadFromIni(ini, kSection);
}

void TSearchOptionsDlg::SaveParams(const QString& fileName)
{
    // The file's current content is loaded first, the frames' keys are written into it, and only
    // then is it saved once.
    zv::IniFile ini(fileName.toStdString());
    ini.Load();
    SaveParams(ini);
    ini.Save();
}

void TSearchOptionsDlg::SaveParams(zv::IniFile& ini) const
{
    for (const zv::searchui::TParamsFrame* frame : Frames(*this))
        frame->SaveToIni(ini, kSection);
}

void TSearchOptionsDlg::LoadFromProjectFile(const QString& fileName)
{
    // SettingsFile changes before loading, so later OK and Search write to the project even when
    // it holds no section to load.
    SettingsFile = fileName;
    LoadParams(fileName);
}

void TSearchOptionsDlg::LoadFromProjectFile(const QString& fileName, const zv::IniFile& ini)
{
    SettingsFile = fileName;
    LoadParams(ini);
}

bool TSearchOptionsDlg::SaveSettings()
{
    // A project file holds the document and its settings together: while the
    // document is not saved, its settings wait for the document's save.
    if (SettingsFile != DefaultsFile() && ProjectHasUnsavedChanges && ProjectHasUnsavedChanges())
        return true;
    try {
        const auto write = [this] { SaveParams(SettingsFile); };
        // The write goes through the owner's wrapper when one is set; an IniWriteError thrown
        // inside it still reaches the catch below, while other exceptions pass to the caller.
        if (SettingsWrite)
            SettingsWrite(write);
        else
            write();
        return true;
    } catch (const zv::IniWriteError& e) {
        zv::showMessage(QString::fromUtf8(e.what()), zv::PromptIcon::Error, this);
        // False keeps the dialog shown, and Search then emits nothing.
        return false;
    }
}

TSearchParams TSearchOptionsDlg::SearchParams() const
{
    TSearchParams p;
    for (const zv::searchui::TParamsFrame* frame : Frames(*this))
        frame->ReadParams(p);
    // Runs after every frame has read, since it works on the probe frame's kind checks.
    zv::search::ApplyProbeKindRule(p);
    return p;
}

TSearchParams TSearchOptionsDlg::SearchParams(const TPrimerMolInfo& Mol, const TPrimerMolInfo& Active,
                                              const QString& FileName) const
{
    TSearchParams p = SearchParams();
    ReadDocumentParams(p, Mol, Active);
    // ReadDocumentParams has already set FileName from Mol; this later assignment makes the
    // argument the value the snapshot keeps.
    p.FileName = FileName.toStdString();
    const QString title = QGuiApplication::applicationDisplayName();
    if (!title.isEmpty())
        p.AppTitle = title.toStdString();
    p.AppVersion = QCoreApplication::applicationVersion().toStdString();
    // A function, not a text: locale and clock are read each time it is called, so the header
    // shows the time of that call, not of the snapshot.
    p.LogDateTime = [] { return zv::search::LogDateTimeText(QLocale::system(), QDateTime::currentDateTime()).toStdString(); };
    return p;
}

void TSearchOptionsDlg::ReadDocumentParams(TSearchParams& p, const TPrimerMolInfo& Mol, const TPrimerMolInfo& Active)
{
    // The Tm method and fixed-primer fields come from Active, and the sequence, complement, file
    // name and reaction conditions from Mol; SelectFixedPrimer turns the copied fields into
    // p.Fixed.
    p.TmMethod = Active.TmMethod;
    TFixedPrimerSource fixed;
    fixed.UpperFixed = Active.UpperFixed;
    fixed.UpperPrimer = Active.UpperPrimer;
    fixed.UpperPrimerRev = Active.UpperPrimerRev;
    fixed.UpperPos = Active.UpperPos;
    fixed.UpperLength = Active.UpperLength;
    fixed.LowerFixed = Active.LowerFixed;
    fixed.LowerPrimer = Active.LowerPrimer;
    fixed.LowerPrimerRev = Active.LowerPrimerRev;
    fixed.LowerPos = Active.LowerPos;
    fixed.LowerLength = Active.LowerLength;
    p.Fixed = SelectFixedPrimer(fixed);

    p.SeqText = Mol.Sequence;
    p.ComplText = Mol.Complement;
    p.FileName = Mol.FileName;
    p.NaConc = Mol.NaConc;
    p.Temperature = Mol.Temperature;
    p.DNAConc = Mol.DNAConc;
}

QString zv::search::LogDateTimeText(const QLocale& locale, const QDateTime& when)
{
    // The long time form without its time-zone fields ('t' outside quotes)
    // and the blanks that set them apart.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            kept += c;
            continue;
        }
        // Example: "h:mm:ss AP t" keeps "h:mm:ss AP", the blank before the zone field chopped; a
        // run such as "tttt" is skipped as one field, and a 't' inside quotes is kept.
        if (!quoted && c == QLatin1Char('t')) {
            while (!kept.isEmpty() && kept.back().isSpace())
                kept.chop(1);
            while (i + 1 < format.size() && format[i + 1] == QLatin1Char('t'))
                ++i;
            continue;
        }
        kept += c;
    }
    // trimmed() also drops a blank left at the front when the format starts with a zone field, as
    // in "t HH:mm".
    const QString time = locale.toString(when.time(), kept.trimmed());
    return locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral(" - ") + time;
}

void TSearchOptionsDlg::OKBtnClick()
{
    if (!SaveSettings())
        return;
    hide();
}

void TSearchOptionsDlg::BtnSearchClick()
{
    if (!SaveSettings())
        return;
    hide();
    // Emitted only after the save has succeeded and the dialog is hidden.
    emit SearchRequested();
}

void TSearchOptionsDlg::BtnDefaultsClick()
{
    zv::IniFile ini(DefaultsFile().toStdString());
    ini.Load();
    const auto frames = Frames(*this);
    const int page = PageControlOptions->currentIndex();
    // currentIndex is -1 when there is no page; the check keeps the array index in range, and only
    // the page in view is reloaded.
    if (page >= 0 && page < static_cast<int>(frames.size()))
        frames[page]->LoadFromIni(ini, kSection);
    // The region in the file may come from another sequence; the default
    // region of this one is the whole of it.
    if (page == PageControlOptions->indexOf(TSPrimerPairSearch) && ini.SectionExists(kSection.toStdString()))
        FramePrimerPairParams->ResetRegion();
}

void TSearchOptionsDlg::reject()
{
    // Closing is only hiding: the dialog lives as long as its owner.
    hide();
    // QDialog::reject is not called, so neither rejected nor finished is emitted; only the result
    // code is set.
    setResult(QDialog::Rejected);
}

bool TSearchOptionsDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier)
        QMetaObject::invokeMethod(this, &TSearchOptionsDlg::reject, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

void TSearchOptionsDlg::showEvent(QShowEvent* event)
{
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        move(o.left() + o.width() / 2 - width() / 2, o.top() + o.height() / 2 - height() / 2);
    }
    QDialog::showEvent(event);
}
