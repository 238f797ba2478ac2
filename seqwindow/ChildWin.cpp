// The sequence window: creation, layout, settings, document events, the
// actions and menus, their states, and closing.
#include "seqwindow/ChildWin.h"

#include "controls/FindDialog.h"
#include "controls/FlEdit.h"
#include "platform/IniFile.h"
#include "platform/qt/AppDir.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/TempFolder.h"
#include "search/ui/PrimerPairParams.h"
#include "search/ui/PrimerWizard.h"
#include "search/ui/ProgressForm.h"
#include "search/ui/SearchOptions.h"
#include "seqwindow/ChildHost.h"
#include "seqwindow/ChildWinParts.h"
#include "seqwindow/core/SeqWindowLogic.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace sw = zv::seqwin;

namespace {

// Serial numbers of the windows of this run; they name the log files.
int g_nextSerial = 0;

// A page control whose tabs are at least a given width.
class TWideTabBar : public QTabBar {
public:
    // tabWidth_ is the smallest tab width in pixels.
    explicit TWideTabBar(int tabWidth) : tabWidth_(tabWidth) {}

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize s = QTabBar::tabSizeHint(index);
        // A wider natural width is kept: with a natural width of 80 and tabWidth_ of 200, the tab
        // is 200 wide.
        s.setWidth(std::max(s.width(), tabWidth_));
        return s;
    }

private:
    int tabWidth_;
};

class TPageControl : public QTabWidget {
public:
    // The wide tab bar is installed in the constructor, before any tab is added, as
    // QTabWidget::setTabBar requires.
    TPageControl(int tabWidth, QWidget* parent) : QTabWidget(parent) { setTabBar(new TWideTabBar(tabWidth)); }
};

QColor ToQColor(uint32_t rgb)
{
    // rgb is read as 0xRRGGBB, and the top byte is ignored: 0xFF0000 gives red 255, green 0, blue
    // 0.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace

QString zv::seqwin::TChildHost::ExecSaveSeqDialog(QWidget* parent, const QString& proposed)
{
    // Only the types the document writes are offered; a name typed without
    // extension gets that of the type chosen.
    const QString name =
        QFileInfo(proposed).fileName().isEmpty() ? proposed + QStringLiteral("Untitled") : proposed;
    return zv::chooseSaveFile(parent, QStringLiteral("Save file as..."), name,
                              QStringLiteral("Zentrovia project (*.zvx);;Text files (*.txt);;"
                                             "Fasta 'Pearson' (*.fst);;All files (*)"),
                              QStringLiteral("zvx"));
}

// serial_ takes the counter's current value before it is incremented, so the first window of a run
// has serial 0.
TChildFormSeq::TChildFormSeq(zv::seqwin::TChildHost* host, QWidget* parent)
    : QWidget(parent), host_(host), FPairList(std::make_unique<TPrimerPairList>()), serial_(g_nextSerial++)
{
    // A close that is accepted deletes the window, and the destructor then runs.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    mol_.MolName = "Untitled";
    mol_.ExtendedBases = false;
    mol_.UpperCaseSeq = true;
    // Document events are subscribed before FormCreate builds the widgets their handlers use.
    AttachDocumentEvents();
    FormCreate();
}

TChildFormSeq::~TChildFormSeq()
{
    // However the window goes, its worker has left the pair list before the
    // list is freed.
    CancelSearch();
    // The options dialog is parented to the main window, not to this window, so it must be
    // disposed of here. deleteLater defers the deletion to the event loop.
    if (FSearchOptions) {
        FSearchOptions->hide();
        FSearchOptions->deleteLater();
    }
    mol_.OnChange.unsubscribe(changeToken_);
    mol_.OnSeqChange.unsubscribe(seqChangeToken_);
    mol_.OnPrimerChange.unsubscribe(primerChangeToken_);
}

void TChildFormSeq::FormCreate()
{
    // The search-options dialog belongs to the main window; each sequence
    // window has its own, hidden until asked for.
    QWidget* owner = host_ ? host_->HostWidget() : nullptr;
    // owner may be null when there is no host; the dialog is then a top-level window.
    FSearchOptions = new TSearchOptionsDlg(owner);
    FSearchOptions->hide();
    connect(FSearchOptions, &TSearchOptionsDlg::SearchRequested, this, &TChildFormSeq::PSSearchExecute);
    // A project's settings are saved with its document: not while the
    // sequence has changes that are not saved.
    FSearchOptions->ProjectHasUnsavedChanges = [this] { return mol_.Modified; };
    connect(FSearchOptions->FramePrimerPairParams, &TFramePrimerPairParams::RegionChanged, this,
            &TChildFormSeq::ShowSearchRegion);
    // The dialog's writes into this window's project file are this window's
    // own: they keep the version it noted up to date.
    FSearchOptions->SettingsWrite = [this](const std::function<void()>& write) {
        // The write goes through diskFile_.Rewrite, so the window's noted file version follows its
        // own changes.
        diskFile_.Rewrite(FSearchOptions->SettingsFile.toStdString(), write);
    };

    if (owner)
        resize(std::max(200, owner->width() - 50), std::max(200, owner->height() - 100));

    FResultsFileName.clear();
    // The log file name is derived from serial_, so each window of the run writes its own log in
    // the process temp folder.
    FLogFileName = zv::processTempFolder().filePath(QString::fromStdString(sw::LogFileName(serial_)));

    // Layout: the page control over the dimers panel, with a splitter.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("Splitter"));
    splitter_->setHandleWidth(5);
    // Neither pane can be dragged down to nothing.
    splitter_->setChildrenCollapsible(false);
    layout->addWidget(splitter_);

    PageControl3 = new TPageControl(200, splitter_);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    PageControl3->setMinimumHeight(50);
    QFont bold = PageControl3->font();
    bold.setBold(true);
    PageControl3->tabBar()->setFont(bold);
    TSTmGraph = new QWidget;
    TSTmGraph->setObjectName(QStringLiteral("TSTmGraph"));
    auto* graphLayout = new QVBoxLayout(TSTmGraph);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    graphPanel_ = new zv::seqview::TSeqGraphPanel(TSTmGraph);
    graphPanel_->setObjectName(QStringLiteral("PanelGraph"));
    graphLayout->addWidget(graphPanel_);
    graphPanel_->SetDocument(&mol_);
    // The width comes from the parent (the MDI sub-window frame) when there is one, and from this
    // window otherwise.
    graphPanel_->SetWindowWidthProvider([this] {
        const QWidget* outer = parentWidget() ? parentWidget() : this;
        return outer->width();
    });
    connect(graphPanel_, &zv::seqview::TSeqGraphPanel::CursorTracked, this, [this](int) {
        if (host_)
            host_->UpdateStatusBar();
    });
    // A region dragged out on the graph becomes the selection, marks regionShaded_ and is copied
    // into the search parameters. MolSeqChange and ShowSearchRegion both depend on regionShaded_.
    connect(graphPanel_, &zv::seqview::TSeqGraphPanel::RegionChanged, this, [this](int start, int length) {
        FSelStart = start;
        FSelLength = length;
        regionShaded_ = true;
        if (FSearchOptions)
            FSearchOptions->FramePrimerPairParams->SetSearchRegion(start, length);
    });
    TSResults = new QWidget;
    TSResults->setObjectName(QStringLiteral("TSResults"));
    auto* resultsLayout = new QVBoxLayout(TSResults);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    FramePrimerList = new TFramePrimerList(TSResults);
    FramePrimerList->setObjectName(QStringLiteral("FramePrimerList"));
    resultsLayout->addWidget(FramePrimerList);
    PageControl3->addTab(TSTmGraph, QStringLiteral("&Graph"));
    PageControl3->addTab(TSResults, QStringLiteral("P&rimer pairs"));

    Panel1 = new QWidget(splitter_);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumSize(400, 150);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    FrameDimers = new TFrameDimers(Panel1);
    FrameDimers->setObjectName(QStringLiteral("FrameDimers"));
    panelLayout->addWidget(FrameDimers);
    // The information panels never get less height than their rows need: a
    // short window takes the height from the graph page instead of pressing
    // the rows onto each other.
    Panel1->setMinimumHeight(std::max(Panel1->minimumHeight(), FrameDimers->minimumSizeHint().height()));
    splitter_->addWidget(PageControl3);
    splitter_->addWidget(Panel1);
    // Stretch factors 0 and 1 give extra height to the dimers panel; the graph page keeps its
    // size.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // 317 is the graph page's 312 pixels plus the 5-pixel handle. With a height of 800 the panel
    // gets 483, but never less than 150. showEvent sets the sizes again once the real height is
    // known.
    splitter_->setSizes({312, std::max(150, height() - 317)});

    // A single-shot timer with a zero interval coalesces many update requests into one
    // ActionStateUpdateUpdate call on the next pass of the event loop.
    actionTimer_ = new QTimer(this);
    actionTimer_->setSingleShot(true);
    actionTimer_->setInterval(0);
    connect(actionTimer_, &QTimer::timeout, this, &TChildFormSeq::ActionStateUpdateUpdate);

    // The actions must exist before the menus are built, because CreateMenus looks them up by name
    // and Action returns null for an unknown name.
    CreateActions();
    CreateMenus();

    // The primer spins cover every primer length the document keeps, so
    // that showing a primer never cuts it to the spin's range.
    for (TSpinFloatEdit* spin : {FrameDimers->SpinUpperLength, FrameDimers->SpinLowerLength})
        if (spin->Max() < MaxDesignPrimerLength)
            spin->ChangeMax(MaxDesignPrimerLength);
    // A typed length takes effect once it is complete, a step at once.
    connect(FrameDimers->SpinUpperLength, &TCustomFloatEdit::OnValueCommit, this,
            &TChildFormSeq::ChangeUpperPrimerLengthExecute);
    connect(FrameDimers->SpinLowerLength, &TCustomFloatEdit::OnValueCommit, this,
            &TChildFormSeq::ChangeLowerPrimerLengthExecute);
    connect(FrameDimers->SpinTaqManLength, &TCustomFloatEdit::OnValueCommit, this,
            &TChildFormSeq::ChangeTaqManLengthExecute);
    connect(FrameDimers->PageControl, &QTabWidget::currentChanged, this,
            &TChildFormSeq::ScheduleActionStateUpdate);
    // FPairList stays owned by this window through its unique_ptr; the list frame only gets a raw
    // pointer to it.
    FramePrimerList->SetPairList(FPairList.get());
    connect(FramePrimerList, &TFramePrimerList::SelectItem, this, &TChildFormSeq::FramePrimerListListViewSelectItem);

    // The first page is set before currentChanged is connected, so PageControl3Change does not run
    // during creation.
    PageControl3->setCurrentIndex(0);
    connect(PageControl3, &QTabWidget::currentChanged, this, &TChildFormSeq::PageControl3Change);

    // The project file carries the search settings next to the document.
    mol_.ProjectSectionsWriter = [this](zv::IniFile& ini) {
        if (FSearchOptions)
            FSearchOptions->SaveParams(ini);
    };
    mol_.ProjectSectionsReader = [this](const zv::IniFile& ini) {
        // Only ".zvx" project files carry search sections. The sequence length and the ranges are
        // reset first, so the project's values are loaded against this sequence.
        if (!FSearchOptions || zv::FileExtension(mol_.FileName) != ".zvx")
            return;
        FSearchOptions->FramePrimerPairParams->SetSequenceLength(mol_.SeqLength);
        FSearchOptions->FramePrimerPairParams->ResetRanges();
        FSearchOptions->LoadFromProjectFile(QString::fromStdString(mol_.FileName), ini);
        ShowSearchRegion();
    };

    // Settings are loaded after the actions exist, and the action states are computed last, once
    // everything they read is in place.
    LoadSettings();
    ScrollBarChange();
    ActionStateUpdateUpdate();
}

// ---- settings ----------------------------------------------------------------

void TChildFormSeq::LoadSettings()
{
    // The configuration file lives in the application folder. Each value falls back to the default
    // shown when its key is missing.
    zv::IniFile ini(zv::appFilePath(QString::fromLatin1(zv::kConfigIniName)).toStdString());
    ini.Load();
    const float dGLimit = static_cast<float>(ini.ReadFloat("Analyse", "dGLimit", 2.0L));
    const int basesFromEnd = ini.ReadInteger("Analyse", "BasesFromEnd", 5);
    const int naConc = ini.ReadInteger("Analyse", "NaConc", 50);
    const int dnaConc = ini.ReadInteger("Analyse", "DNAConc", 250);
    const int tmMethod = ini.ReadInteger("Analyse", "TmMethod", 2);
    const int graphMethod = ini.ReadInteger("Analyse", "GraphMethod", 1);
    // The method numbers are narrowed to uint8_t here.
    mol_.SetParams(dnaConc, naConc, basesFromEnd, dGLimit, static_cast<uint8_t>(tmMethod),
                   static_cast<uint8_t>(graphMethod));
    // sw::ColorFromText throws ColorConversionError on text it cannot read. After the message, the
    // return skips the remaining colours and the colour and repaint calls below; colours assigned
    // before the failure keep their new values.
    try {
        FUpperColor = ToQColor(sw::ColorFromText(ini.ReadString("Visualization", "UpperColor", "clRed")));
        FLowerColor = ToQColor(sw::ColorFromText(ini.ReadString("Visualization", "LowerColor", "clBlue")));
        FPCRColor = ToQColor(sw::ColorFromText(ini.ReadString("Visualization", "PCRColor", "clPurple")));
        FTaqManColor = ToQColor(sw::ColorFromText(ini.ReadString("Visualization", "TaqManColor", "clBlack")));
        FBeaconColor = ToQColor(sw::ColorFromText(ini.ReadString("Visualization", "BeaconColor", "clGreen")));
    } catch (const sw::ColorConversionError& e) {
        zv::showMessage(QString::fromStdString(e.what()), zv::PromptIcon::Error, this);
        return;
    }
    FrameDimers->SetInfoColors(FUpperColor, FLowerColor, FPCRColor);
    graphPanel_->SetColors(FUpperColor, FLowerColor, FPCRColor, FTaqManColor, FBeaconColor);
    RepaintGraph();
}

// ---- document events -----------------------------------------------------------

void TChildFormSeq::AttachDocumentEvents()
{
    // The sequence event is subscribed only here. The primer events are subscribed separately
    // because MolPrimerChange detaches and reattaches them.
    seqChangeToken_ = mol_.OnSeqChange.subscribe([this](TMolInfo&) { MolSeqChange(); });
    AttachPrimerEvents();
}

void TChildFormSeq::AttachPrimerEvents()
{
    // A token of zero means "not subscribed"; the checks prevent a second subscription to the same
    // event.
    if (!primerChangeToken_)
        primerChangeToken_ = mol_.OnPrimerChange.subscribe([this](TMolInfo&) { MolPrimerChange(); });
    if (!changeToken_)
        changeToken_ = mol_.OnChange.subscribe([this](TMolInfo&) { MolChange(); });
}

void TChildFormSeq::DetachPrimerEvents()
{
    mol_.OnPrimerChange.unsubscribe(primerChangeToken_);
    mol_.OnChange.unsubscribe(changeToken_);
    // The tokens are zeroed so that AttachPrimerEvents subscribes again.
    primerChangeToken_ = 0;
    changeToken_ = 0;
}

void TChildFormSeq::MolChange()
{
    FrameDimers->ShowMolInfo(mol_);
}

void TChildFormSeq::MolSeqChange()
{
    ScrollBarChange();
    if (!FSearchOptions)
        return;
    TFramePrimerPairParams* pair = FSearchOptions->FramePrimerPairParams;
    // Every region ends with the sequence at the latest: a region that runs
    // past a shorter sequence is cut at its end (one lying wholly beyond it
    // keeps only the last base).
    pair->SetSequenceLength(mol_.SeqLength);
    // The window's first sequence (opened, new or retrieved), and another
    // sequence put in its place, is searched whole, whatever region
    // "Defaults.ini" holds from another sequence. Later changes of the same
    // sequence (Edit sequence, reloading the file) keep the regions the user
    // set, and a region that ran to the last base still runs to it. A
    // project loads its own region after this.
    if (regionLength_ <= 0) {
        // A region dragged out on the sequence before is no region of this one.
        if (regionShaded_) {
            regionShaded_ = false;
            FSelStart = 0;
            FSelLength = 0;
            graphPanel_->SetSelection(0, 0);
        }
        pair->ResetRegion();
    } else {
        pair->KeepEndsOnLastBase(regionLength_);
    }
    // The stored length must be updated after the branch, because KeepEndsOnLastBase needs the
    // previous length.
    regionLength_ = mol_.SeqLength;
    ShowSearchRegion();
}

void TChildFormSeq::ShowSearchRegion()
{
    // Shading is applied only after the user has dragged out a region.
    if (!regionShaded_ || !FSearchOptions)
        return;
    const auto [first, last] = FSearchOptions->FramePrimerPairParams->SearchSpan();
    const sw::RegionShade shade =
        sw::SearchRegionShade(graphPanel_->SelStart(), graphPanel_->SelLength(), first, last);
    FSelStart = shade.selStart;
    FSelLength = shade.selLength;
    // SetSelection is called only when the computed shade differs from what the graph already
    // shows.
    if (shade.selStart != graphPanel_->SelStart() || shade.selLength != graphPanel_->SelLength())
        graphPanel_->SetSelection(shade.selStart, shade.selLength);
}

void TChildFormSeq::SyncSpin(TSpinFloatEdit* spin, int value)
{
    // The spin's value is truncated to an int before comparing; a null spin is skipped.
    if (spin && static_cast<int>(spin->Value()) != value) {
        // Showing the document's length is no request to change it: the
        // spin's change event stays silent, so no primer is cut to the
        // spin's range.
        spin->ChangeValueSilently(value);
    }
}

void TChildFormSeq::MolPrimerChange()
{
    FrameDimers->ShowMolInfo(mol_);
    // Primer and change events are detached while the spins are synced, so any such event raised
    // meanwhile is not handled here. They are reattached right after.
    DetachPrimerEvents();
    SyncSpin(FrameDimers->SpinUpperLength, mol_.UpperLength);
    SyncSpin(FrameDimers->SpinLowerLength, mol_.LowerLength);
    SyncSpin(FrameDimers->SpinTaqManLength, mol_.TaqManLength);
    SyncSpin(FrameDimers->SpinBeaconProbeLength, mol_.BeaconTotalLength);
    AttachPrimerEvents();
    // The action states are updated at once rather than through the timer, so they match the new
    // primers before the repaint.
    ActionStateUpdateUpdate();
    RepaintStrip();
    RepaintGraph();
}

void TChildFormSeq::FormActivate()
{
    // Activation, whether from WindowActivate or from the sub-window's aboutToActivate, refreshes
    // everything a primer change would refresh.
    MolPrimerChange();
}

// ---- pages and repaint -----------------------------------------------------------

void TChildFormSeq::PageControl3Change(int index)
{
    // Page 0 is the graph page: it is repainted and its scroll bar takes the focus.
    if (index == 0) {
        RepaintStrip();
        RepaintGraph();
        graphPanel_->ScrollBar()->setFocus();
    }
    ScheduleActionStateUpdate();
}

void TChildFormSeq::ShowPage(int page)
{
    if (PageControl3->currentIndex() != page)
        PageControl3->setCurrentIndex(page);
}

void TChildFormSeq::ShowDimersPage(int page)
{
    // A change of page also emits currentChanged, which schedules an update as well; the timer
    // merges the two requests.
    FrameDimers->PageControl->setCurrentIndex(page);
    ScheduleActionStateUpdate();
}

int TChildFormSeq::DimersPage() const
{
    return FrameDimers->PageControl->currentIndex();
}

void TChildFormSeq::ScrollBarChange()
{
    graphPanel_->ScrollBarChange();
}

void TChildFormSeq::RepaintStrip()
{
    graphPanel_->RepaintStrip();
}

void TChildFormSeq::RepaintGraph()
{
    graphPanel_->RepaintGraph();
}

int TChildFormSeq::CursorPosition() const
{
    return graphPanel_->CursorPos();
}

void TChildFormSeq::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The scroll bar depends on the window width, so its range is recomputed after each resize.
    ScrollBarChange();
}

bool TChildFormSeq::event(QEvent* event)
{
    // Search-cancel events are always consumed. Only the one belonging to the current search calls
    // WMSearchCancel; a stale one is dropped.
    if (event->type() == zv::search::TSearchCancelEvent::EventType()) {
        if (zv::search::IsCurrentSearchCancel(event))
            WMSearchCancel();
        return true;
    }
    // Activation is noted here, but the event still reaches QWidget::event.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void TChildFormSeq::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The connection and the splitter sizing happen only on the first show, so the splitter is not
    // reset when a hidden window is shown again.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // In the main window's MDI area the window is activated through its
    // sub-window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        connect(sub, &QMdiSubWindow::aboutToActivate, this, &TChildFormSeq::FormActivate);
    // The graph page starts 312 pixels high; the dimers panel takes the rest.
    const int rest = std::max(Panel1->minimumHeight(), splitter_->height() - 312 - splitter_->handleWidth());
    splitter_->setSizes({312, rest});
}

// ---- actions and menus -------------------------------------------------------------

QAction* TChildFormSeq::AddAction(const QString& name, const QString& caption, const QString& hint,
                                  void (TChildFormSeq::*handler)())
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setStatusTip(hint);
    a->setToolTip(hint);
    // The shortcut fires only while the focus is in this window or its children, so several
    // sequence windows with the same keys do not clash.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A null handler leaves the connection to the caller, as the export and BLAST actions do.
    if (handler)
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    // The action must be added to the widget for its shortcut to work.
    addAction(a);
    // actions_ maps each name to its action; a repeated name would replace the map entry while
    // both actions remained in actionList_.
    actions_.insert(name, a);
    actionList_.append(a);
    return a;
}

QAction* TChildFormSeq::Action(const QString& name) const
{
    return actions_.value(name, nullptr);
}

void TChildFormSeq::CreateActions()
{
    using T = TChildFormSeq;
    // Search.
    AddAction("PSSearch", "&Search", "Perform primer pair search", &T::PSSearchExecute);
    AddAction("PSParameters", "Search &parameters...", "Change primer and probe search parameters",
              &T::PSParametersExecute);
    // The search log starts disabled; ActionStateUpdateUpdate enables it once the log file exists.
    AddAction("PSSearchLog", "Search &log...", "Show search log", &T::PSSearchLogExecute)->setEnabled(false);

    // Find and navigation.
    AddAction("SearchFindSeq", "&Find...", "Find from sequence", &T::SearchFindSeqExecute)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Shares the handler of SearchFindSeq but has no shortcut.
    AddAction("SearchFind", "&Find...", "Find", &T::SearchFindSeqExecute);
    AddAction("ToTheBeginning", "To the beginning", "To the beginning", &T::ToTheBeginningExecute);
    AddAction("JumpBackward", "Jump backward", "Jump backward", &T::JumpBackwardExecute);
    AddAction("StepBackward", "Step backward", "Step backward", &T::StepBackwardExecute);
    AddAction("ToTheMiddle", "To the middle", "To the middle", &T::ToTheMiddleExecute);
    AddAction("StepForward", "Step forward", "Step forward", &T::StepForwardExecute);
    AddAction("JumpForward", "Jump forward", "Jump forward", &T::JumpForwardExecute);
    AddAction("ToTheEnd", "To the end", "To the end", &T::ToTheEndExecute);
    AddAction("MoveToUpperPrimer", "Move to &Upper primer", "Jump to upper primer location",
              &T::MoveToUpperPrimerExecute);
    AddAction("MoveToLowerPrimer", "Move to &Lower primer", "Jump to lower primer location",
              &T::MoveToLowerPrimerExecute);
    AddAction("MoveToTaqMan", "Move to TaqMan probe", "Jump to TaqMan probe location", &T::MoveToTaqManExecute);
    AddAction("MoveToBeacon", "Move to Beacon probe", "Jump to Beacon probe location", &T::MoveToBeaconExecute);

    // Fixing and erasing.
    auto* fixGroup = new QActionGroup(this);
    // ExclusiveOptional allows at most one of the fix actions to be checked, and allows none.
    fixGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (auto* a : {AddAction("FixCurrentUpperPrimer", "Current &Upper primer", "Fix current upper primer",
                              &T::FixCurrentUpperPrimerExecute),
                    AddAction("FixCurrentLowerPrimer", "Current &Lower primer", "Fix current lower primer",
                              &T::FixCurrentLowerPrimerExecute),
                    AddAction("FixCustomPrimer", "&Custom primer", "Fix custom primer", &T::FixCustomPrimerExecute)}) {
        a->setCheckable(true);
        fixGroup->addAction(a);
    }
    AddAction("EraseUpperPrimer", "Erase upper primer", "Erase upper primer", &T::EraseUpperPrimerExecute);
    AddAction("EraseLowerPrimer", "Erase lower primer", "Erase lower primer", &T::EraseLowerPrimerExecute);
    AddAction("EraseTaqMan", "Erase TaqMan probe", "Erase TaqMan probe", &T::EraseTaqManExecute);
    AddAction("EraseBeacon", "Erase Beacon probe", "Erase Beacon probe", &T::EraseBeaconExecute);
    AddAction("PrimerProperties", "&Primer properties", "Show primer properties", &T::PrimerPropertiesExecute);
    AddAction("SequenceProperties", "Sequence properties", "Show sequence properties",
              &T::SequencePropertiesExecute);
    // A hidden action that recomputes all action states when triggered.
    AddAction("ActionState", "ActionState", "ActionState", &T::ActionStateUpdateUpdate)->setVisible(false);

    // Clipboard, editing and files.
    AddAction("EditCopyUpperPrimerToClipBoard", "Copy upper primer", "Copy upper primer to clipboard",
              &T::EditCopyUpperPrimerToClipBoardExecute);
    AddAction("EditCopyLowerPrimerToClipBoard", "Copy lower primer", "Copy lower primer to clipboard",
              &T::EditCopyLowerPrimerToClipBoardExecute);
    AddAction("EditCopySequenceToClipBoard", "Copy sequence", "Copy sequence to clipboard",
              &T::EditCopySequenceToClipBoardExecute);
    AddAction("EditCopyPCRProductToClipBoard", "Copy PCR product", "Copy PCR product to clipboard",
              &T::EditCopyPCRProductToClipBoardExecute);
    AddAction("EditSequence", "Edit &sequence", "Edit current sequence", &T::EditSequenceExecute);
    AddAction("FileClose", "&Close", "Close current sequence", &T::FileCloseExecute)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    // The main window's Open keeps Ctrl+O; this one reloads the document.
    AddAction("FileOpen", "&Open", "Open sequence file", &T::FileOpenExecute);
    AddAction("FileSaveSequenceAs", "&Save sequence as...", "Save sequence as...", &T::FileSaveSequenceAsExecute);
    AddAction("FileSaveSequence", "&Save sequence", "Save sequence", &T::FileSaveSequenceExecute)
        ->setProperty("tag", 23);
    AddAction("FilePrintPreview", "&Print preview...", "Print preview", &T::FilePrintPreviewExecute)
        ->setProperty("tag", 3);
    auto* print = AddAction("FilePrint", "&Print...", "Print results", &T::FilePrintExecute);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    print->setProperty("tag", 2);

    // Lengths and keys.
    AddAction("ChangeUpperPrimerLength", "Change upper primer length...", "Change upper primer length",
              &T::ChangeUpperPrimerLengthExecute)
        ->setProperty("tag", 11);
    AddAction("ChangeLowerPrimerLength", "Change lower primer length...", "Change lower primer length",
              &T::ChangeLowerPrimerLengthExecute)
        ->setProperty("tag", 12);
    AddAction("ChangeTaqManLength", "Change TaqMan probe length", "Change TaqMan probe length",
              &T::ChangeTaqManLengthExecute);
    const struct {
        const char* name;
        Qt::Key key;
        void (T::*handler)();
    } keys[] = {
        {"UpperStepForward", Qt::Key_F7, &T::UpperStepForwardExecute},
        {"UpperStepBackward", Qt::Key_F6, &T::UpperStepBackwardExecute},
        {"UpperLengthShorter", Qt::Key_F5, &T::UpperLengthShorterExecute},
        {"UpperLengthLonger", Qt::Key_F8, &T::UpperLengthLongerExecute},
        {"LowerStepForward", Qt::Key_F11, &T::LowerStepForwardExecute},
        {"LowerStepBackward", Qt::Key_F10, &T::LowerStepBackwardExecute},
        {"LowerLengthLonger", Qt::Key_F12, &T::LowerLengthLongerExecute},
        {"LowerLengthShorter", Qt::Key_F9, &T::LowerLengthShorterExecute},
    };
    // These actions serve only their function-key shortcuts, so the caption and the hint are
    // simply the name.
    for (const auto& k : keys)
        AddAction(k.name, k.name, k.name, k.handler)->setShortcut(QKeySequence(k.key));

    // Export.
    AddAction("ExportUpperToQuorin", "Export upper primer to Brellicor", "Export current upper primer to Brellicor",
              nullptr)
        ->setProperty("tag", 30);
    AddAction("ExportLowerToQuorin", "Export lower primer to Brellicor", "Export current lower primer to Brellicor",
              nullptr)
        ->setProperty("tag", 31);
    // The export actions were created without a handler; they are connected here to the host, and
    // do nothing when there is no host.
    connect(Action("ExportUpperToQuorin"), &QAction::triggered, this, [this] {
        if (host_)
            host_->ExportPrimer(this, true);
    });
    connect(Action("ExportLowerToQuorin"), &QAction::triggered, this, [this] {
        if (host_)
            host_->ExportPrimer(this, false);
    });

    // Views.
    auto* pages = new QActionGroup(this);
    for (auto* a : {AddAction("ViewGraph", "&Graph", "View Graph tab sheet", &T::ViewGraphExecute),
                    AddAction("ViewPrimerPairs", "&Primer pairs", "View primer pairs tab sheet",
                              &T::ViewPrimerPairsExecute)}) {
        a->setCheckable(true);
        pages->addAction(a);
    }
    auto* dimers = new QActionGroup(this);
    for (auto* a : {AddAction("ViewUpperPrimerDimers", "&Upper primer dimers", "View upper primer dimers tab sheet",
                              &T::ViewUpperPrimerDimersExecute),
                    AddAction("ViewLowerPrimerDimers", "&Lower primer dimers", "View lower primer dimers tab sheet",
                              &T::ViewLowerPrimerDimersExecute),
                    AddAction("ViewTaqManProbeDimers", "&TaqMan probe dimers", "View TaqMan probe dimers tab sheet",
                              &T::ViewTaqManProbeDimersExecute),
                    AddAction("ViewBeaconDimers", "&Beacons dimers", "View Beacon dimers tab sheet",
                              &T::ViewBeaconDimersExecute)}) {
        a->setCheckable(true);
        dimers->addAction(a);
    }

    // BLAST.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        sw::BlastTarget target;
    } blasts[] = {
        {"BlastUpperPrimer", "Blast upper primer", "Blast the upper primer sequence", sw::BlastTarget::UpperPrimer},
        {"BlastLowerPrimer", "Blast lower primer", "Blast the lower primer sequence", sw::BlastTarget::LowerPrimer},
        {"BlastPCRProduct", "Blast PCR product", "Blast the PCR product sequence", sw::BlastTarget::PCRProduct},
        {"BlastTaqMan", "Blast TaqMan probe", "Blast the TaqMan sequence", sw::BlastTarget::TaqMan},
        {"BlastBeacon", "Blast Beacon probe", "Blast the Beacon sequence", sw::BlastTarget::Beacon},
    };
    for (const auto& b : blasts) {
        QAction* a = AddAction(b.name, b.caption, b.hint, nullptr);
        // The BLAST actions start disabled. The target is captured by value, and the text is taken
        // from mol_ when the action is triggered, not when it is created.
        a->setEnabled(false);
        const sw::BlastTarget target = b.target;
        connect(a, &QAction::triggered, this,
                [this, target] { BlastSequence(QString::fromStdString(sw::BlastSequenceText(mol_, target))); });
    }

    // The kind of oligo the pointer places.
    chooseGroup_ = new QActionGroup(this);
    // The tags run 40, 41, 42 in the order of the list.
    int tag = 40;
    for (auto* a : {AddAction("ChoosePrimers", "Choose primers", "Choose primers", &T::ChoosePrimersExecute),
                    AddAction("ChooseTaqMans", "Choose TaqMan probes", "Choose TaqMan probes", &T::ChooseTaqMansExecute),
                    AddAction("ChooseBeacons", "Choose Beacon probes", "Choose Beacon probes",
                              &T::ChooseBeaconsExecute)}) {
        a->setCheckable(true);
        a->setProperty("tag", tag++);
        chooseGroup_->addAction(a);
    }
    // Primers are the kind chosen at start.
    Action("ChoosePrimers")->setChecked(true);
}

namespace {

// A menu item with a caption of its own that runs an action and follows its
// enabled state.
QAction* MenuItemFor(QMenu* menu, QAction* target, const QString& caption, const QString& name)
{
    // The item runs the target action and follows its enabled state. The initial state is copied
    // here because enabledChanged fires only on later changes.
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setStatusTip(target->statusTip());
    item->setEnabled(target->isEnabled());
    QObject::connect(item, &QAction::triggered, target, &QAction::trigger);
    QObject::connect(target, &QAction::enabledChanged, item, &QAction::setEnabled);
    return item;
}

} // namespace

void TChildFormSeq::CreateMenus()
{
    // Without a host, or when the host returns null, the main window's actions are simply left out
    // of the menus.
    auto main = [this](const char* name) -> QAction* { return host_ ? host_->MainAction(name) : nullptr; };
    auto addMain = [&](QMenu* m, const char* name) {
        if (QAction* a = main(name))
            m->addAction(a);
    };
    // Every menu records its "mergeGroup" number and is kept in menus_.
    auto menu = [this](const QString& title, int group) {
        auto* m = new QMenu(title, this);
        m->setProperty("mergeGroup", group);
        menus_.append(m);
        return m;
    };

    QMenu* file = menu(QStringLiteral("&File"), 0);
    file->setObjectName(QStringLiteral("MMFile"));
    addMain(file, "FileNew");
    QMenu* open = file->addMenu(QStringLiteral("&Open"));
    open->setObjectName(QStringLiteral("MMOpen"));
    open->setStatusTip(QStringLiteral("Open new sequence from file"));
    open->menuAction()->setStatusTip(QStringLiteral("Open new sequence from file"));
    addMain(open, "FileOpenLocation");
    addMain(open, "FileOpen");
    // The Save items are separate menu items with their own captions that trigger the window's
    // save actions.
    MenuItemFor(file, Action("FileSaveSequence"), QStringLiteral("&Save..."), QStringLiteral("MMSave"));
    MenuItemFor(file, Action("FileSaveSequenceAs"), QStringLiteral("&Save as..."), QStringLiteral("MMSaveAs"));
    file->addSeparator();
    addMain(file, "FilePrintSetup");
    file->addAction(Action("FilePrint"));
    file->addAction(Action("FilePrintPreview"));
    file->addSeparator();
    file->addAction(Action("FileClose"));
    file->addSeparator();
    addMain(file, "FileExit");

    QMenu* edit = menu(QStringLiteral("&Edit"), 1);
    edit->setObjectName(QStringLiteral("MMEdit"));
    edit->addAction(Action("EditSequence"));
    edit->addSeparator();
    edit->addAction(Action("EditCopySequenceToClipBoard"));
    edit->addAction(Action("EditCopyUpperPrimerToClipBoard"));
    edit->addAction(Action("EditCopyLowerPrimerToClipBoard"));
    edit->addAction(Action("EditCopyPCRProductToClipBoard"));
    edit->addSeparator();
    if (QAction* options = main("OptionsAction")) {
        edit->addAction(options);
        // The options action belongs to the main window; it gets its own merge group, 10.
        options->setProperty("mergeGroup", 10);
    }

    QMenu* view = menu(QStringLiteral("&View"), 1);
    view->setObjectName(QStringLiteral("MMView"));
    view->addAction(Action("ViewGraph"));
    view->addAction(Action("ViewPrimerPairs"));
    view->addSeparator();
    for (const char* n : {"ViewUpperPrimerDimers", "ViewLowerPrimerDimers", "ViewTaqManProbeDimers", "ViewBeaconDimers"})
        view->addAction(Action(n));

    QMenu* oligos = menu(QStringLiteral("&Oligos"), 2);
    oligos->setObjectName(QStringLiteral("MMOligos"));
    for (const char* n : {"ChoosePrimers", "ChooseTaqMans", "ChooseBeacons"})
        oligos->addAction(Action(n));
    oligos->addSeparator();
    for (const char* n : {"MoveToUpperPrimer", "MoveToLowerPrimer", "MoveToTaqMan", "MoveToBeacon"})
        oligos->addAction(Action(n));
    oligos->addSeparator();
    for (const char* n : {"EraseUpperPrimer", "EraseLowerPrimer", "EraseTaqMan", "EraseBeacon"})
        oligos->addAction(Action(n));
    oligos->addSeparator();
    QMenu* fixed = oligos->addMenu(QStringLiteral("&Define fixed primer"));
    fixed->setObjectName(QStringLiteral("MMDefineFixedPrimer"));
    for (const char* n : {"FixCurrentUpperPrimer", "FixCurrentLowerPrimer", "FixCustomPrimer"})
        fixed->addAction(Action(n));
    // The typed-in primer is the submenu's default item.
    fixed->setDefaultAction(Action("FixCustomPrimer"));
    oligos->addSeparator();
    QMenu* exports = oligos->addMenu(QStringLiteral("Export primers"));
    exports->addAction(Action("ExportUpperToQuorin"));
    exports->addAction(Action("ExportLowerToQuorin"));
    oligos->addSeparator();
    oligos->addAction(Action("PrimerProperties"));

    QMenu* seq = menu(QStringLiteral("&Sequence"), 3);
    seq->setObjectName(QStringLiteral("MMSequence"));
    seq->addAction(Action("SearchFindSeq"));
    seq->addSeparator();
    for (const char* n : {"ToTheBeginning", "JumpBackward", "StepBackward", "ToTheMiddle", "StepForward",
                          "JumpForward", "ToTheEnd"})
        seq->addAction(Action(n));
    seq->addSeparator();
    seq->addAction(Action("SequenceProperties"));

    QMenu* search = menu(QStringLiteral("Sea&rch"), 3);
    search->setObjectName(QStringLiteral("MMSearch"));
    search->addAction(Action("PSSearch"));
    search->addAction(Action("PSParameters"));
    search->addAction(Action("PSSearchLog"));
    search->addSeparator();
    for (const char* n : {"BlastUpperPrimer", "BlastLowerPrimer", "BlastPCRProduct", "BlastTaqMan", "BlastBeacon"})
        search->addAction(Action(n));

    // The result list's pop-up menu.
    popupResults_ = new QMenu(this);
    popupResults_->setObjectName(QStringLiteral("PopupPPResults"));
    popupResults_->addAction(Action("EditCopyUpperPrimerToClipBoard"));
    popupResults_->addAction(Action("EditCopyLowerPrimerToClipBoard"));
}

// ---- action states -------------------------------------------------------------------

void TChildFormSeq::ScheduleActionStateUpdate()
{
    // Calls made while the timer is already running add nothing. A null timer, before FormCreate,
    // ignores the request.
    if (actionTimer_ && !actionTimer_->isActive())
        actionTimer_->start();
}

void TChildFormSeq::ActionStateUpdateUpdate()
{
    // The title follows the document's file name, and CaptionChanged is emitted only when the
    // title actually changes.
    const QString caption = QString::fromStdString(sw::FileNameOnly(mol_.FileName));
    if (windowTitle() != caption) {
        setWindowTitle(caption);
        emit CaptionChanged(caption);
    }
    sw::ActionInputs in;
    // Without a page control the inputs assume page 0 of 2.
    in.page = PageControl3 ? PageControl3->currentIndex() : 0;
    in.pageCount = PageControl3 ? PageControl3->count() : 2;
    in.dimersPage = DimersPage();
    in.logFileExists = !FLogFileName.isEmpty() && QFileInfo::exists(FLogFileName);
    in.searchRunning = SearchRunning();
    const sw::ActionStates st = sw::ComputeActionStates(mol_, in);
    // Names with no matching action may be the two length spins, which are enabled directly. Any
    // other unknown name is ignored.
    for (const auto& [name, on] : st.enabled) {
        if (QAction* a = Action(QString::fromStdString(name))) {
            a->setEnabled(on);
            continue;
        }
        if (name == "SpinUpperLength")
            FrameDimers->SpinUpperLength->setEnabled(on);
        else if (name == "SpinLowerLength")
            FrameDimers->SpinLowerLength->setEnabled(on);
    }
    for (const auto& [name, on] : st.checked)
        if (QAction* a = Action(QString::fromStdString(name)))
            a->setChecked(on);
    if (host_)
        host_->UpdateStatusBar();
}

// ---- closing -------------------------------------------------------------------------

bool TChildFormSeq::CloseQuery()
{
    // When no prompt is needed, closing goes ahead without asking.
    if (!sw::NeedsSavePrompt(mol_.FileName, mol_.Stored, mol_.Modified))
        return true;
    const QString text = QString::fromStdString(sw::SavePromptText(mol_.FileName));
    const zv::PromptButton answer = zv::ask(text, zv::PromptIcon::Information,
                                            zv::PromptButton::Yes | zv::PromptButton::No | zv::PromptButton::Cancel,
                                            this);
    if (answer == zv::PromptButton::Cancel)
        return false;
    if (answer == zv::PromptButton::No)
        return true;
    // Stored is cleared first, so the window closes only if the save sets Stored again and leaves
    // nothing modified. A failed or cancelled save keeps the window open.
    mol_.Stored = false;
    FileSaveSequenceExecute();
    return mol_.Stored && !mol_.Modified;
}

void TChildFormSeq::closeEvent(QCloseEvent* event)
{
    // Once closing has started, a repeated close is accepted without asking again.
    if (closing_) {
        event->accept();
        return;
    }
    // With closeQueryDropped_ set, the save prompt is skipped.
    if (!closeQueryDropped_ && !CloseQuery()) {
        event->ignore();
        return;
    }
    // closing_ is set before FormClose, so any close that arrives while it runs is accepted at
    // once.
    closing_ = true;
    FormClose();
    event->accept();
}

void TChildFormSeq::FormClose()
{
    // A running search is cancelled; its worker has ended and its pairs are
    // dropped with it.
    CancelSearch();
    mol_.OnPrimerChange.unsubscribe(primerChangeToken_);
    mol_.OnChange.unsubscribe(changeToken_);
    mol_.OnSeqChange.unsubscribe(seqChangeToken_);
    // The tokens are zeroed so that the destructor's unsubscribes find nothing left to remove.
    primerChangeToken_ = changeToken_ = seqChangeToken_ = 0;
    // The list frame is told a new list is starting before the pair list it shows is emptied.
    FramePrimerList->BeginSearch();
    FPairList->ClearPairs();
    if (findDialog_)
        findDialog_->hide();
    if (FSearchOptions)
        FSearchOptions->hide();
}
