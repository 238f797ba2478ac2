/*
 * Builds and runs the main window of the analysis program: a results pane beside four pages
 * (primer panels, beacon panels, notes and numeric options), plus the menus, toolbar and status
 * bar that drive them. Each command first copies the panels' state into plain data through
 * SyncCommandPanels and hands it to the analysis commands, whose report writer fills the pane
 * text. Short commands run at once on the window's thread. Multiplex reports run on a worker
 * thread that writes its own copy and posts it back, tagged with a serial number that decides
 * whether it is still wanted. Panel edits set projectModified_, and a zero-interval single-shot
 * timer folds bursts of changes into one refresh of action states and status panels.
 */
#include "analysis/Main.h"

#include "analysis/About.h"
#include "controls/FindDialog.h"
#include "analysis/core/AnalysisProject.h"
#include "controls/FlEdit.h"
#include "platform/IniFile.h"
#include "platform/qt/AppDir.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/ShellOpener.h"
#include "platform/TextCodec.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QThread>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zv::analysis {

// Counters handed to NextAutomaticName when a panel is added; being static, they are shared by
// every main window in the process.
int TMainQuorinForm::PrimerCount = 0;
int TMainQuorinForm::BeaconCount = 0;

namespace {

// Tab indices, in the order the constructor adds the pages; ShowPage relies on this order.
enum Page { PagePrimers = 0, PageBeacons = 1, PageNotes = 2, PageOptions = 3 };

// The window's smallest width. FitPagesToPartnerNames caps the pages' minimum width at this value
// less the pane's minimum and the splitter handle, so both always fit in the smallest window.
constexpr int kWindowMinWidth = 500;
constexpr int kPagesMinWidth = 300;
constexpr int kResultsPaneMinWidth = 120;

// Truncates toward zero, so 7.9 gives 7 and -2.5 gives -2; used when spin values are written as
// INI integers.
int Whole(long double v) { return static_cast<int>(std::trunc(v)); }

// One whole-number spin edit of the Options page.
struct TSpinDef {
    long double Value = 0;
    long double Min = 0;
    long double Max = 0;
    int MaxChars = 0;
};

TSpinFloatEdit* MakeSpin(QWidget* parent, const TSpinDef& def)
{
    const long double value = def.Value, min = def.Min, max = def.Max;
    const int maxChars = def.MaxChars;
    auto* spin = new TSpinFloatEdit(parent);
    spin->BeginLoading();
    spin->ChangeDigits(0);
    // Widen towards the new range first so the limits never cross on the way.
    if (min > spin->Max()) {
        spin->ChangeMax(max);
        spin->ChangeMin(min);
    } else {
        spin->ChangeMin(min);
        spin->ChangeMax(max);
    }
    spin->SetIncrement(1);
    spin->SetValue(value);
    spin->Loaded();
    spin->setMaxLength(maxChars);
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spin->setFixedWidth(60);
    return spin;
}

} // namespace

// Gives the window real file dialogs. FileDialogs is a set of callbacks, so they can be replaced
// as a whole. The open dialog starts with no directory; the save dialog goes through
// chooseSaveFile with the suggested name and default suffix.
TFileDialogs DesktopFileDialogs()
{
    TFileDialogs d;
    d.openFile = [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
    d.saveFile = [](QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
                    const QString& initialName) {
        return zv::chooseSaveFile(parent, title, initialName, filter, suffix);
    };
    return d;
}

// The commands' messages and questions as message boxes. Before a box is
// shown the pane is brought up to date, so the user sees what the command
// wrote so far.
class TMainQuorinForm::Prompter : public TAnalysisPrompter {
public:
    // The window owns this object through commandPrompter_, so the stored pointer stays valid for
    // the prompter's whole life.
    explicit Prompter(TMainQuorinForm* w) : w_(w) {}
    void Inform(const std::string& text) override
    {
        w_->RenderPaneIfWritten();
        zv::showMessage(QString::fromStdString(text), PromptIcon::Information, w_);
    }
    bool AskOk(const std::string& text) override
    {
        w_->RenderPaneIfWritten();
        // Only Ok counts as consent; any other answer returns false.
        return zv::ask(QString::fromStdString(text), PromptIcon::Information, PromptButton::No | PromptButton::Ok, w_) ==
               PromptButton::Ok;
    }
    void Beep() override { zv::beep(); }

private:
    TMainQuorinForm* w_;
};

TMainQuorinForm::TMainQuorinForm(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), writer_(pane_), commandPrompter_(std::make_unique<Prompter>(this)),
      commands_(writer_, *commandPrompter_), arguments_(arguments)
{
    FileDialogs = DesktopFileDialogs();
    setObjectName(QStringLiteral("MainQuorinForm"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setMinimumSize(kWindowMinWidth, 500);

    // A zero-interval single-shot timer: many ScheduleActionUpdate calls in one pass of the event
    // loop end in a single ActionUpdateUpdate.
    updateTimer_ = new QTimer(this);
    updateTimer_->setSingleShot(true);
    updateTimer_->setInterval(0);
    connect(updateTimer_, &QTimer::timeout, this, &TMainQuorinForm::ActionUpdateUpdate);

    // Reads the option spins each time the writer asks, so a report shows their current values.
    // Worker threads get a frozen copy instead (see StartReport), since they must not touch
    // widgets.
    writer_.Spins = [this] {
        TOptionSpins s;
        s.TailLength = spinTaildGLength_->Value();
        s.Salt = spinSalt_->Value();
        s.DNAConc = spinDNAConc_->Value();
        return s;
    };
    // Dates are written in the user's short locale format.
    writer_.Today = [] { return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString(); };

    // Window layout: results pane at the left, pages at the right.
    richEdit2_ = new TResultsView(this);
    richEdit2_->setObjectName(QStringLiteral("RichEdit2"));
    QFont paneFont(QStringLiteral("Courier New"), 10);
    paneFont.setStyleHint(QFont::TypeWriter);
    richEdit2_->setFont(paneFont);
    // The pages keep their 300 pixels, and more where the primer panels need
    // it (FitPagesToPartnerNames); the pane gives way so that both fit in
    // the smallest window.
    richEdit2_->setMinimumWidth(kResultsPaneMinWidth);
    richEdit2_->setContextMenuPolicy(Qt::CustomContextMenu);

    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl1"));
    QFont bold = pageControl_->font();
    bold.setBold(true);
    pageControl_->tabBar()->setFont(bold);
    pageControl_->setMinimumWidth(kPagesMinWidth);

    // The actions must exist before the pages and menus are built, because their buttons and
    // entries look the actions up by object name through Action.
    CreateActions();

    pageControl_->addTab(CreatePrimersPage(), QStringLiteral("&Primers"));
    pageControl_->addTab(CreateBeaconsPage(), QStringLiteral("Beacons"));
    pageControl_->addTab(CreateNotesPage(), QStringLiteral("Notes"));
    pageControl_->addTab(CreateOptionsPage(), QStringLiteral("&Options"));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(richEdit2_);
    splitter->addWidget(pageControl_);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({400, 350});
    setCentralWidget(splitter);

    // Replaces the pane's own context menu with the window's edit actions. The pane is focused
    // first because each edit action works on whichever edit has the focus.
    connect(richEdit2_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.addAction(Action(QStringLiteral("EditUndo")));
        menu.addAction(Action(QStringLiteral("EditCopy")));
        menu.addAction(Action(QStringLiteral("EditCut")));
        menu.addAction(Action(QStringLiteral("EditPaste")));
        menu.addAction(Action(QStringLiteral("EditSelectAll")));
        richEdit2_->setFocus();
        menu.exec(richEdit2_->viewport()->mapToGlobal(pos));
    });

    CreateMenusAndToolBar();

    // Minimum widths of the hint, results-file and project-file panels; ActionUpdateUpdate later
    // fixes the last two to fit their text.
    const int widths[3] = {200, 120, 50};
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(this);
        // File names and hints are shown as they are, never as markup.
        statusPanels_[i]->setTextFormat(Qt::PlainText);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusPanels_[i]->setMinimumWidth(widths[i]);
        // The hints take the room the file names leave, so they are not cut
        // where the window is wide enough.
        statusBar()->addWidget(statusPanels_[i], i == 0 ? 1 : 0);
    }
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ReportProgress"));
    progress_->setMaximumWidth(160);
    progress_->setTextVisible(true);
    progress_->hide();
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("ReportCancel"));
    SetHint(cancelButton_, QStringLiteral("Stop writing the report"));
    cancelButton_->hide();
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        CancelReport();
        ScheduleActionUpdate();
    });
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancelButton_);
    // Polls the worker's progress counter ten times a second; the worker itself never touches the
    // widgets.
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, &TMainQuorinForm::UpdateReportProgress);
    statusBar()->setSizeGripEnabled(true);

    // Settings and bounds.
    appDir_ = zv::appDir();
    const QString config = appDir_ + QString::fromLatin1(kConfigIniName);
    if (QFileInfo(config).isFile()) {
        IniFile ini(config.toStdString());
        ini.Load();
        writer_.AppVersion = ini.ReadString("Application", "Appversion", writer_.AppVersion);
        // Reading the settings sets the option spins, which were created with the pages above, so
        // this must come after them.
        ActionReadSettingsExecute();
        const int left = ini.ReadInteger("MainForm", "Left", 50);
        const int top = ini.ReadInteger("MainForm", "Top", 50);
        const int width = ini.ReadInteger("MainForm", "Width", 750);
        const int height = ini.ReadInteger("MainForm", "Height", 650);
        move(left, top);
        // Saved sizes below 500 are raised to the window's minimum; the position is used as saved.
        resize(std::max(width, 500), std::max(height, 500));
    } else {
        // With no settings file, the window's bounds are never written back on close (see
        // FormCloseQuery).
        configMissing_ = true;
        zv::showMessage(QString::fromLatin1(kIniNotFoundMessage), PromptIcon::Error, nullptr);
    }
}

TMainQuorinForm::~TMainQuorinForm()
{
    // Stops and waits for any report thread before the window is torn down.
    CancelReport();
    // The panels go with their scroll boxes; the lists only point at them.
    primerPanels_.clear();
    beaconPanels_.clear();
}

QAction* TMainQuorinForm::Action(const QString& objectName) const
{
    // Looks an action up by object name among the window's children; a name not created in
    // CreateActions gives null.
    return findChild<QAction*>(objectName);
}

void TMainQuorinForm::CreateActions()
{
    // Creates an action owned by the window and named so Action can find it; an empty key sets no
    // shortcut.
    auto make = [this](const char* name, const QString& text, const QKeySequence& key = {}) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    // The same text serves as tooltip and status tip; the status tip reaches the first status
    // panel through event.
    auto hint = [](QAction* a, const QString& h) {
        a->setToolTip(h);
        a->setStatusTip(h);
    };

    // Analysis. The panel actions need a panel as sender; run from the
    // action list they do nothing.
    auto* pair = make("AnalyzePrimerPair", QStringLiteral("&Analyze primer pair"), QKeySequence(QStringLiteral("Ctrl+Alt+A")));
    connect(pair, &QAction::triggered, this, [this, pair] { AnalyzePrimerPairExecute(pair); });
    auto* all = make("AnalyzeAllMultiplexPrimers", QStringLiteral("&Multiplex all"), QKeySequence(QStringLiteral("Ctrl+Alt+A")));
    hint(all, QStringLiteral("Analyze all primer pairs for dimers"));
    connect(all, &QAction::triggered, this, [this] { AnalyzeAllMultiplexPrimersExecute(); });
    // Added to the window so its shortcut fires from anywhere in it, since this action has no menu
    // entry; the same is done for defaults below.
    addAction(all);
    auto* multi = make("AnalyzeMultiplex", QStringLiteral("&Analyze multiplex primers"), QKeySequence(QStringLiteral("Ctrl+Alt+A")));
    connect(multi, &QAction::triggered, this, [this, multi] { AnalyzeMultiplexExecute(multi); });
    auto* props = make("AnalyzeMPPrimerProperties", QStringLiteral("Analyze primer properties"));
    connect(props, &QAction::triggered, this, [this, props] { AnalyzeMPPrimerPropertiesExecute(props); });
    auto* beacon = make("AnalyzeBeaconProperties", QStringLiteral("Analyze beacon properties"));
    connect(beacon, &QAction::triggered, this, [this, beacon] { AnalyzeBeaconPropertiesExecute(beacon); });
    auto* defaults = make("AnalyzeReadDefaults", QStringLiteral("&Defaults"), QKeySequence(QStringLiteral("Ctrl+Alt+D")));
    hint(defaults, QStringLiteral("Read default settings"));
    connect(defaults, &QAction::triggered, this, [this] { AnalyzeReadDefaultsExecute(); });
    addAction(defaults);
    auto* readSettings = make("ActionReadSettings", QStringLiteral("&ReadSettings"));
    connect(readSettings, &QAction::triggered, this, [this] { ActionReadSettingsExecute(); });
    auto* saveSettings = make("ActionSaveSettings", QStringLiteral("&Save"));
    hint(saveSettings, QStringLiteral("Save settings"));
    connect(saveSettings, &QAction::triggered, this, [this] { ActionSaveSettingsExecute(); });
    auto* addPrimer = make("ActionAddPrimer", QStringLiteral("&Add primer"));
    hint(addPrimer, QStringLiteral("Add primer record"));
    connect(addPrimer, &QAction::triggered, this, [this] { ActionAddPrimerExecute(); });
    auto* addBeacon = make("ActionAddBeacon", QStringLiteral("&Add beacon"));
    hint(addBeacon, QStringLiteral("Add beacon record"));
    connect(addBeacon, &QAction::triggered, this, [this] { ActionAddBeaconExecute(); });

    // File.
    auto* fileNew = make("FileNew", QStringLiteral("&New"), QKeySequence(QStringLiteral("Ctrl+N")));
    hint(fileNew, QStringLiteral("New project"));
    fileNew->setIcon(QIcon::fromTheme(QStringLiteral("document-new")));
    connect(fileNew, &QAction::triggered, this, [this] { FileNewCommand(); });
    auto* open = make("FileOpenProject", QStringLiteral("&Open project..."), QKeySequence(QStringLiteral("Ctrl+O")));
    hint(open, QStringLiteral("Open project"));
    open->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    connect(open, &QAction::triggered, this, [this] { FileOpenProjectExecute(); });
    auto* saveResults = make("FileResultsSave", QStringLiteral("&Save results"), QKeySequence(QStringLiteral("Ctrl+S")));
    hint(saveResults, QStringLiteral("Save results"));
    saveResults->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    connect(saveResults, &QAction::triggered, this, [this] { FileResultsSaveExecute(); });
    auto* saveResultsAs = make("FileResultsSaveAs", QStringLiteral("Save results &as..."));
    hint(saveResultsAs, QStringLiteral("Save results as"));
    connect(saveResultsAs, &QAction::triggered, this, [this] { FileResultsSaveAsExecute(); });
    auto* saveProject = make("FileProjectSave", QStringLiteral("Save p&roject"), QKeySequence(QStringLiteral("Ctrl+J")));
    hint(saveProject, QStringLiteral("Save project"));
    connect(saveProject, &QAction::triggered, this, [this] { FileProjectSaveExecute(); });
    auto* saveProjectAs = make("FileProjectSaveAs", QStringLiteral("Save projec&t as..."));
    hint(saveProjectAs, QStringLiteral("Save project as"));
    connect(saveProjectAs, &QAction::triggered, this, [this] { FileProjectSaveAsExecute(); });
    auto* print = make("FilePrintDlg", QStringLiteral("&Print..."), QKeySequence(QStringLiteral("Ctrl+P")));
    hint(print, QStringLiteral("Print results"));
    print->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    connect(print, &QAction::triggered, this, [this] { FilePrintDlgExecute(); });
    auto* printSetup = make("FilePrintSetup", QStringLiteral("Printer Set&up..."));
    hint(printSetup, QStringLiteral("Printer setup"));
    connect(printSetup, &QAction::triggered, this, [this] { FilePrintSetupExecute(); });
    auto* exit = make("FileExit", QStringLiteral("E&xit"));
    hint(exit, QStringLiteral("Quit"));
    // Exit only asks the window to close, so closeEvent's save question and bounds saving still
    // run.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    // Help.
    auto* help = make("HelpHelp", QStringLiteral("&Help..."), QKeySequence(Qt::Key_F1));
    hint(help, QStringLiteral("Help"));
    help->setIcon(QIcon::fromTheme(QStringLiteral("help-contents")));
    connect(help, &QAction::triggered, this, [this] { HelpHelpExecute(); });
    auto* about = make("HelpAbout", QStringLiteral("&About..."), QKeySequence(QStringLiteral("Ctrl+F1")));
    hint(about, QStringLiteral("About"));
    connect(about, &QAction::triggered, this, [this] { HelpAboutExecute(); });

    // Find and replace; replace is kept out of reach.
    auto* find = make("SearchFind", QStringLiteral("&Find..."), QKeySequence(QStringLiteral("Ctrl+F")));
    hint(find, QStringLiteral("Find"));
    find->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    connect(find, &QAction::triggered, this, [this] { SearchFindExecute(); });
    auto* replace = make("SearchReplace", QStringLiteral("&Replace"));
    replace->setVisible(false);
    replace->setEnabled(false);
    connect(replace, &QAction::triggered, this, [this] { SearchReplaceExecute(); });

    // Editing on the focused edit control, formats on the results pane.
    struct EditDef {
        const char* name;
        const char* text;
        QKeySequence key;
        const char* icon;
        void (TMainQuorinForm::*fn)();
    };
    const EditDef edits[] = {
        {"EditUndo", "&Undo", QKeySequence::Undo, "edit-undo", &TMainQuorinForm::EditUndo},
        {"EditCut", "Cu&t", QKeySequence::Cut, "edit-cut", &TMainQuorinForm::EditCut},
        {"EditCopy", "&Copy", QKeySequence::Copy, "edit-copy", &TMainQuorinForm::EditCopy},
        {"EditPaste", "&Paste", QKeySequence::Paste, "edit-paste", &TMainQuorinForm::EditPaste},
        {"EditDelete", "&Delete", QKeySequence(Qt::Key_Delete), "edit-delete", &TMainQuorinForm::EditDelete},
        {"EditSelectAll", "Select &All", QKeySequence::SelectAll, "edit-select-all", &TMainQuorinForm::EditSelectAll},
    };
    for (const EditDef& e : edits) {
        auto* a = make(e.name, QString::fromLatin1(e.text), e.key);
        // With this context, the shortcut fires only while the focus is inside a widget the action
        // was added to. CreateMenusAndToolBar adds these actions to the window itself, which
        // covers every child.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setIcon(QIcon::fromTheme(QString::fromLatin1(e.icon)));
        // The member pointer is copied out of the table, so the lambda does not refer to the local
        // array after this function returns.
        auto fn = e.fn;
        connect(a, &QAction::triggered, this, [this, fn] { (this->*fn)(); });
    }
    const char* formats[3][3] = {{"RichEditBold1", "&Bold", "Ctrl+B"},
                                 {"RichEditItalic1", "&Italic", "Ctrl+I"},
                                 {"RichEditUnderline1", "&Underline", "Ctrl+U"}};
    const char* formatIcons[3] = {"format-text-bold", "format-text-italic", "format-text-underline"};
    for (int i = 0; i < 3; ++i) {
        auto* a = make(formats[i][0], QString::fromLatin1(formats[i][1]), QKeySequence(QString::fromLatin1(formats[i][2])));
        a->setIcon(QIcon::fromTheme(QString::fromLatin1(formatIcons[i])));
        // The index is captured by value; FormatToggle maps 0, 1 and 2 to bold, italic and
        // underline.
        connect(a, &QAction::triggered, this, [this, i] { FormatToggle(i); });
    }
}

void TMainQuorinForm::CreateMenusAndToolBar()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(Action(QStringLiteral("FileNew")));
    file->addAction(Action(QStringLiteral("FileOpenProject")));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("FileResultsSave")));
    file->addAction(Action(QStringLiteral("FileResultsSaveAs")));
    file->addAction(Action(QStringLiteral("FileProjectSave")));
    file->addAction(Action(QStringLiteral("FileProjectSaveAs")));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("FilePrintDlg")));
    file->addAction(Action(QStringLiteral("FilePrintSetup")));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("FileExit")));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(Action(QStringLiteral("EditUndo")));
    edit->addSeparator();
    edit->addAction(Action(QStringLiteral("EditCut")));
    edit->addAction(Action(QStringLiteral("EditCopy")));
    edit->addAction(Action(QStringLiteral("EditDelete")));
    edit->addSeparator();
    edit->addAction(Action(QStringLiteral("EditPaste")));
    edit->addAction(Action(QStringLiteral("EditSelectAll")));
    edit->addSeparator();
    edit->addAction(Action(QStringLiteral("SearchFind")));
    edit->addAction(Action(QStringLiteral("SearchReplace")));

    QMenu* format = menuBar()->addMenu(QStringLiteral("F&ormat"));
    format->addAction(Action(QStringLiteral("RichEditBold1")));
    format->addAction(Action(QStringLiteral("RichEditItalic1")));
    format->addAction(Action(QStringLiteral("RichEditUnderline1")));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(Action(QStringLiteral("HelpHelp")));
    help->addSeparator();
    help->addAction(Action(QStringLiteral("HelpAbout")));

    QToolBar* bar = addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->addAction(Action(QStringLiteral("FileNew")));
    // A tool button with an instant popup: clicking it only opens the menu holding the two save
    // actions.
    auto* saveButton = new QToolButton(bar);
    saveButton->setObjectName(QStringLiteral("TBSave"));
    auto* saveMenu = new QMenu(saveButton);
    saveMenu->addAction(Action(QStringLiteral("FileResultsSave")));
    saveMenu->addAction(Action(QStringLiteral("FileProjectSave")));
    saveButton->setMenu(saveMenu);
    // The button belongs to neither action: it stays enabled, so "Save
    // project" is reachable while there are no results to save.
    saveButton->setText(QStringLiteral("Save results"));
    saveButton->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    saveButton->setPopupMode(QToolButton::InstantPopup);
    SetHint(saveButton, QStringLiteral("Save results"));
    bar->addWidget(saveButton);
    bar->addAction(Action(QStringLiteral("FileOpenProject")));
    bar->addAction(Action(QStringLiteral("FilePrintDlg")));
    bar->addSeparator();
    bar->addAction(Action(QStringLiteral("EditUndo")));
    bar->addSeparator();
    bar->addAction(Action(QStringLiteral("EditCut")));
    bar->addAction(Action(QStringLiteral("EditCopy")));
    bar->addAction(Action(QStringLiteral("EditPaste")));
    bar->addSeparator();
    bar->addAction(Action(QStringLiteral("RichEditBold1")));
    bar->addAction(Action(QStringLiteral("RichEditItalic1")));
    bar->addAction(Action(QStringLiteral("RichEditUnderline1")));
    bar->addSeparator();
    bar->addAction(Action(QStringLiteral("SearchFind")));
    bar->addAction(Action(QStringLiteral("HelpHelp")));
    // The edit shortcuts work wherever the focus is in the window.
    for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditDelete", "EditSelectAll"})
        addAction(Action(QString::fromLatin1(name)));
}

namespace {

// The trailing stretch keeps the panels packed at the top; panels are inserted just before it, at
// count() - 1. The new layout is returned through the reference parameter.
QScrollArea* MakeScrollBox(QWidget* parent, QVBoxLayout*& layout, const char* name)
{
    auto* area = new QScrollArea(parent);
    area->setObjectName(QString::fromLatin1(name));
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(area);
    layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    area->setWidget(inner);
    return area;
}

// The lists of panels leave the panels the page's width but for a narrow
// border, so that the partner boxes have room for their names.
void NarrowSideMargins(QVBoxLayout* layout)
{
    QMargins m = layout->contentsMargins();
    m.setLeft(std::min(m.left(), 4));
    m.setRight(std::min(m.right(), 4));
    layout->setContentsMargins(m);
}

QToolButton* ActionButton(QWidget* parent, QAction* action, const char* name)
{
    // The button mirrors the action's text, enabled state and hint, and triggers the action when
    // clicked.
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(90);
    return b;
}

} // namespace

QWidget* TMainQuorinForm::CreatePrimersPage()
{
    auto* page = new QWidget(pageControl_);
    auto* v = new QVBoxLayout(page);
    NarrowSideMargins(v);
    // Sets sbPrimers_ and primersLayout_, which every primer-panel method after this relies on.
    sbPrimers_ = MakeScrollBox(page, primersLayout_, "SBPrimers");
    v->addWidget(sbPrimers_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(ActionButton(page, Action(QStringLiteral("AnalyzeAllMultiplexPrimers")), "BtnAnalyzeMultiplex"));
    row->addStretch(1);
    row->addWidget(ActionButton(page, Action(QStringLiteral("ActionAddPrimer")), "BtnAdd"));
    v->addLayout(row);
    return page;
}

QWidget* TMainQuorinForm::CreateBeaconsPage()
{
    auto* page = new QWidget(pageControl_);
    auto* v = new QVBoxLayout(page);
    NarrowSideMargins(v);
    sbBeacons_ = MakeScrollBox(page, beaconsLayout_, "SBBeacons");
    v->addWidget(sbBeacons_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ActionButton(page, Action(QStringLiteral("ActionAddBeacon")), "BtnAddBeacon"));
    v->addLayout(row);
    return page;
}

QWidget* TMainQuorinForm::CreateNotesPage()
{
    auto* page = new QWidget(pageControl_);
    auto* v = new QVBoxLayout(page);
    auto* caption = new QLabel(QStringLiteral("  Project notes:"), page);
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    v->addWidget(caption);
    memoNotes_ = new QPlainTextEdit(page);
    memoNotes_->setObjectName(QStringLiteral("MemoNotes"));
    memoNotes_->setFont(f);
    v->addWidget(memoNotes_, 1);
    // Any notes edit, including the clearing done by FileNewExecute, marks the project modified;
    // FileNewExecute resets the flag afterwards.
    connect(memoNotes_, &QPlainTextEdit::textChanged, this, [this] { MarkProjectModified(); });
    return page;
}

QWidget* TMainQuorinForm::CreateOptionsPage()
{
    auto* page = new QWidget(pageControl_);
    auto* v = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("  Parameters   "), page);
    auto* grid = new QGridLayout(group);
    // These ranges stay fixed, but the values are overwritten when the settings file is read.
    // MaxChars limits typed digits to the width of the range's maximum.
    spinTaildGLength_ = MakeSpin(group, {.Value = 7, .Min = 1, .Max = 99, .MaxChars = 2});
    spinSalt_ = MakeSpin(group, {.Value = 50, .Min = 1, .Max = 9999, .MaxChars = 4});
    spinDNAConc_ = MakeSpin(group, {.Value = 250, .Min = 1, .Max = 999, .MaxChars = 3});
    spinMaxPrimerLength_ = MakeSpin(group, {.Value = 100, .Min = 20, .Max = 999, .MaxChars = 3});
    spinTaildGLength_->setObjectName(QStringLiteral("SpinTaildGLength"));
    spinSalt_->setObjectName(QStringLiteral("SpinSalt"));
    spinDNAConc_->setObjectName(QStringLiteral("SpinDNAConc"));
    spinMaxPrimerLength_->setObjectName(QStringLiteral("SpinMaxPrimerLength"));
    struct Row {
        const char* label;
        TSpinFloatEdit* spin;
        const char* unit;
    };
    const Row rows[] = {{"3\u00B4-tail length", spinTaildGLength_, ""},
                        {"Salt consentration", spinSalt_, "mM"},
                        {"DNA conc", spinDNAConc_, "nM"},
                        {"Maximum primer length", spinMaxPrimerLength_, ""}};
    int r = 0;
    for (const Row& row : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(row.label), group), r, 0);
        grid->addWidget(row.spin, r, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(row.unit), group), r, 2);
        ++r;
    }
    // The empty fourth column takes the spare width, keeping labels, spins and units packed at the
    // left.
    grid->setColumnStretch(3, 1);
    v->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* defaults = ActionButton(page, Action(QStringLiteral("AnalyzeReadDefaults")), "BtnDefaults");
    buttons->addWidget(defaults);
    buttons->addWidget(ActionButton(page, Action(QStringLiteral("ActionSaveSettings")), "BtnSaveSettings"));
    buttons->addStretch(1);
    v->addLayout(buttons);
    v->addStretch(1);
    return page;
}

// --- life cycle ----------------------------------------------------------------

void TMainQuorinForm::showEvent(QShowEvent* event)
{
    // FileNewExecute runs on the first show only. Opening a project named on the command line is
    // queued, so it happens after the window is on screen.
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    FileNewExecute();
    QTimer::singleShot(0, this, [this] { FormActivateOnce(); });
}

void TMainQuorinForm::FormActivateOnce()
{
    if (activated_)
        return;
    activated_ = true;
    // Only the first argument is tried, and only when it names an existing regular file; anything
    // else leaves the new empty project.
    if (!arguments_.isEmpty() && QFileInfo(arguments_.front()).isFile())
        OpenProject(arguments_.front());
}

bool TMainQuorinForm::FormCloseQuery()
{
    // Returns false to keep the window open. The bounds are saved after the project question, so
    // they are also written when the user answers No.
    Hold hold(this);
    if (projectModified_) {
        const PromptButton answer = zv::ask(QString::fromLatin1(kProjectChangedQuestion),
                                            PromptIcon::Information,
                                            PromptButton::Yes | PromptButton::No | PromptButton::Cancel, this);
        if (answer == PromptButton::Cancel)
            return false;
        // A save that did not happen (its dialog cancelled, or the file could
        // not be written) keeps the window open.
        if (answer == PromptButton::Yes && !FileProjectSaveExecute())
            return false;
    }
    if (!configMissing_) {
        try {
            // The file is loaded first so that writing four keys keeps the rest of its content. A
            // failure shows its message but does not stop the close.
            IniFile ini((appDir_ + QString::fromLatin1(kConfigIniName)).toStdString());
            ini.Load();
            ini.WriteInteger("MainForm", "Top", y());
            ini.WriteInteger("MainForm", "Left", x());
            ini.WriteInteger("MainForm", "Width", width());
            ini.WriteInteger("MainForm", "Height", height());
            ini.Save();
        } catch (const std::exception& e) {
            zv::showMessage(QString::fromStdString(e.what()), PromptIcon::Error, this);
        }
    }
    return true;
}

void TMainQuorinForm::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TMainQuorinForm::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // The hint of the control under the pointer goes to the first panel.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // The tooltip repeats the hint so text cut off by a narrow panel can still be read.
        // Returning true keeps QMainWindow from showing the tip as a temporary status message.
        statusPanels_[0]->setText(tip);
        statusPanels_[0]->setToolTip(tip);
        return true;
    }
    return QMainWindow::event(event);
}

// --- settings ------------------------------------------------------------------

void TMainQuorinForm::ReadSettingsFrom(const QString& iniPath)
{
    // Fills the writer's settings, then copies four of them into the spins. Temp and dGLimit have
    // no spin and stay in the settings only.
    IniFile ini(iniPath.toStdString());
    ini.Load();  // a missing file gives every default
    TAnalysisSettings& s = writer_.Settings;
    s.Temp = ini.ReadInteger(kSettingsSection, "Temp", 25);
    s.TailLength = ini.ReadInteger(kSettingsSection, "TailLength", 7);
    s.DNAConc = ini.ReadInteger(kSettingsSection, "DNAConc", 250);
    s.SaltConc = ini.ReadInteger(kSettingsSection, "SaltConc", 50);
    s.dGLimit = static_cast<float>(ini.ReadInteger(kSettingsSection, "dGLimit", 2));
    s.MaxPrimerLength = ini.ReadInteger(kSettingsSection, "MaxPrimerLength", 100);
    spinTaildGLength_->SetValue(s.TailLength);
    spinSalt_->SetValue(s.SaltConc);
    spinDNAConc_->SetValue(s.DNAConc);
    spinMaxPrimerLength_->SetValue(s.MaxPrimerLength);
}

void TMainQuorinForm::ActionReadSettingsExecute()
{
    ReadSettingsFrom(appDir_ + QString::fromLatin1(kConfigIniName));
}

void TMainQuorinForm::AnalyzeReadDefaultsExecute()
{
    // Reads the same keys as from the settings file, but from the defaults file; nothing is
    // written until the user saves.
    ReadSettingsFrom(appDir_ + QString::fromLatin1(kDefaultsIniName));
}

void TMainQuorinForm::ActionSaveSettingsExecute()
{
    // Writes only the four spin values, truncated by Whole, so Temp and dGLimit in the file stay
    // as they were. The file is loaded first to keep its other keys.
    Hold hold(this);
    try {
        IniFile ini((appDir_ + QString::fromLatin1(kConfigIniName)).toStdString());
        ini.Load();
        ini.WriteInteger(kSettingsSection, "TailLength", Whole(spinTaildGLength_->Value()));
        ini.WriteInteger(kSettingsSection, "DNAConc", Whole(spinDNAConc_->Value()));
        ini.WriteInteger(kSettingsSection, "SaltConc", Whole(spinSalt_->Value()));
        ini.WriteInteger(kSettingsSection, "MaxPrimerLength", Whole(spinMaxPrimerLength_->Value()));
        ini.Save();
    } catch (const std::exception& e) {
        zv::showMessage(QString::fromStdString(e.what()), PromptIcon::Error, this);
    }
}

// --- panel lists ---------------------------------------------------------------

void TMainQuorinForm::ShowPage(int index) { pageControl_->setCurrentIndex(index); }

void TMainQuorinForm::MarkProjectModified()
{
    // Scheduling the update lets the Save project action follow the flag.
    projectModified_ = true;
    ScheduleActionUpdate();
}

void TMainQuorinForm::FileNewExecute()
{
    // The order matters. A running report is cancelled before the panels it was built from are
    // deleted. The header is written to pane_ and shown before the settings are read and the first
    // panels are added.
    CancelReport();
    ClearPrimerPanels();
    ClearBeaconPanels();
    writer_.WriteReportHeader();
    renderPending_ = true;
    RenderPaneIfWritten();
    // The header alone does not count as results, so Save results stays disabled.
    writer_.ResultsPresent = false;
    projectModified_ = false;
    resultsFile_.clear();
    projectFile_.clear();
    projectDisk_.Clear();
    statusPanels_[0]->clear();
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    memoNotes_->clear();
    ActionReadSettingsExecute();
    ActionAddPrimerExecute();
    ActionAddBeaconExecute();
    ShowPage(PagePrimers);
    // A fresh project with its two empty panels holds nothing to lose.
    projectModified_ = false;
    ScheduleActionUpdate();
}

void TMainQuorinForm::FileNewCommand()
{
    if (ConfirmReplaceProject())
        FileNewExecute();
}

bool TMainQuorinForm::ConfirmReplaceProject()
{
    // Returns true when the current project may be replaced: it is unchanged, the user answered
    // No, or the user answered Yes and the save succeeded.
    if (!projectModified_)
        return true;
    Hold hold(this);
    const PromptButton answer = zv::ask(QString::fromLatin1(kProjectChangedQuestion), PromptIcon::Information,
                                        PromptButton::Yes | PromptButton::No | PromptButton::Cancel, this);
    if (answer == PromptButton::Cancel)
        return false;
    return answer == PromptButton::No || FileProjectSaveExecute();
}

void TMainQuorinForm::ActionAddPrimerExecute()
{
    // The counter and a check over the current panels let NextAutomaticName skip names already in
    // use.
    const std::string name = NextAutomaticName("Primer ", PrimerCount, [this](const std::string& n) {
        return PrimerNameExists(QString::fromStdString(n));
    });
    AddPrimerPanel(QString(), QString::fromStdString(name));
}

void TMainQuorinForm::ActionAddBeaconExecute()
{
    const std::string name = NextAutomaticName("Beacon ", BeaconCount, [this](const std::string& n) {
        return BeaconNameExists(QString::fromStdString(n));
    });
    AddBeaconPanel(QString(), QString::fromStdString(name));
}

bool TMainQuorinForm::PrimerNameExists(const QString& name) const
{
    for (const auto* p : primerPanels_)
        if (p->PrimerName() == name)
            return true;
    return false;
}

bool TMainQuorinForm::BeaconNameExists(const QString& name) const
{
    for (const auto* p : beaconPanels_)
        if (p->PrimerName() == name)
            return true;
    return false;
}

namespace {

void ScrollToEnd(QScrollArea* area)
{
    QPointer<QScrollArea> guard(area);
    QTimer::singleShot(0, area, [guard] {
        if (guard)
            guard->verticalScrollBar()->setValue(guard->verticalScrollBar()->maximum());
    });
}

} // namespace

TMPPrimerInsert3* TMainQuorinForm::AddPrimerPanel(const QString& sequence, const QString& name)
{
    auto* panel = new TMPPrimerInsert3(sbPrimers_->widget());
    panel->SetSequence(sequence);
    panel->SetPrimerName(name);
    // Tag is the panel's index in primerPanels_, and primerNames_ holds its name at the same
    // index; RemovePrimerPanel renumbers the tags to keep this true.
    panel->Tag = static_cast<int>(primerPanels_.size());
    // While bulk_ is above zero, the partner list is left empty; EndBulkPanels fills every box
    // once, after the last panel is in.
    if (bulk_ == 0)
        panel->SetPairList(primerNames_);
    WirePrimerPanel(panel);
    // Inserted before the stretch that ends the layout.
    primersLayout_->insertWidget(primersLayout_->count() - 1, panel);
    panel->show();
    primerPanels_.append(panel);
    primerNames_.append(panel->PrimerName());
    projectModified_ = true;
    if (bulk_ > 0)
        return panel;  // the boxes are filled once the last panel is in
    // A drop-down list selects an entry only when that name is listed.
    panel->PartnerBox()->setCurrentIndex(
        panel->PartnerBox()->findText(panel->PrimerName(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Gives every box the new name list, widens the pages for it and marks the project modified.
    RefreshPairLists(this);
    ScrollToEnd(sbPrimers_);
    ShowPage(PagePrimers);
    ActionUpdateUpdate();
    return panel;
}

TBeaconInsert* TMainQuorinForm::AddBeaconPanel(const QString& sequence, const QString& name)
{
    auto* panel = new TBeaconInsert(sbBeacons_->widget());
    panel->SetSequence(sequence);
    panel->SetPrimerName(name);
    // Beacons have no partner list, so no name list is kept for them.
    panel->Tag = static_cast<int>(beaconPanels_.size());
    WireBeaconPanel(panel);
    beaconsLayout_->insertWidget(beaconsLayout_->count() - 1, panel);
    panel->show();
    beaconPanels_.append(panel);
    projectModified_ = true;
    if (bulk_ > 0)
        return panel;
    ScrollToEnd(sbBeacons_);
    ShowPage(PageBeacons);
    ActionUpdateUpdate();
    return panel;
}

void TMainQuorinForm::WirePrimerPanel(TMPPrimerInsert3* panel)
{
    // Close requests go through PanelCloseRequest, which queues the removal so the panel is not
    // deleted from inside its own signal.
    connect(panel, &TPrimerInsert::OnClose, this, &TMainQuorinForm::PanelCloseRequest);
    connect(panel, &TMPPrimerInsert2::OnPairWith, this, [this](TPrimerInsert* s) { AnalyzePrimerPairExecute(s); });
    connect(panel, &TMPPrimerInsert::OnMultiplex, this, [this](TPrimerInsert* s) { AnalyzeMultiplexExecute(s); });
    connect(panel, &TMPPrimerInsert::OnProperties, this,
            [this](TPrimerInsert* s) { AnalyzeMPPrimerPropertiesExecute(s); });
    // Renaming a primer updates the shared name list and every partner box.
    connect(panel, &TPrimerInsert::OnNameChange, this, [this](TPrimerInsert* s) { RefreshPairLists(s); });
    // Every edit that a project file keeps, or that the analyses read, marks
    // the project changed so it is never lost without a question.
    connect(panel, &TPrimerInsert::OnSequenceChange, this, [this] { MarkProjectModified(); });
    connect(panel, &TMPPrimerInsert::OnIncludeChange, this, [this] { MarkProjectModified(); });
    // Choosing a partner changes only the button states, not the project.
    connect(panel->PartnerBox(), &QComboBox::currentIndexChanged, this, [this] { ScheduleActionUpdate(); });
}

void TMainQuorinForm::WireBeaconPanel(TBeaconInsert* panel)
{
    connect(panel, &TPrimerInsert::OnClose, this, &TMainQuorinForm::PanelCloseRequest);
    connect(panel, &TBeaconInsert::OnProperties, this, [this](TPrimerInsert* s) { AnalyzeBeaconPropertiesExecute(s); });
    // Beacon names feed no list, so a rename only marks the project modified.
    connect(panel, &TPrimerInsert::OnNameChange, this, [this] { MarkProjectModified(); });
    connect(panel, &TPrimerInsert::OnSequenceChange, this, [this] { MarkProjectModified(); });
    connect(panel, &TBeaconInsert::OnStemLengthChange, this, [this] { MarkProjectModified(); });
}

void TMainQuorinForm::ClearPrimerPanels()
{
    // Deleting a panel removes it from its layout; the name list is then cleared to stay parallel
    // with the empty panel list.
    while (!primerPanels_.isEmpty())
        delete primerPanels_.takeLast();
    primerNames_.clear();
    sbPrimers_->verticalScrollBar()->setValue(0);
    // With no panels left, the pages fall back to their 300-pixel minimum.
    FitPagesToPartnerNames();
}

void TMainQuorinForm::ClearBeaconPanels()
{
    while (!beaconPanels_.isEmpty())
        delete beaconPanels_.takeLast();
    sbBeacons_->verticalScrollBar()->setValue(0);
}

void TMainQuorinForm::RemovePrimerPanel(int index)
{
    // Indices outside the list are ignored.
    if (index < 0 || index >= primerPanels_.size())
        return;
    delete primerPanels_.takeAt(index);
    primerNames_.removeAt(index);
    for (int i = 0; i < primerPanels_.size(); ++i) {
        TMPPrimerInsert3* p = primerPanels_[i];
        p->Tag = i;
        // Partner choices follow their primer: a box that pointed at the
        // removed one shows no choice, one behind it moves up with it.
        const int chosen = PartnerAfterRemoval(p->PartnerBox()->currentIndex(), index);
        // The chosen index is read before SetPairList replaces the box's entries.
        p->SetPairList(primerNames_);
        p->PartnerBox()->setCurrentIndex(chosen);
    }
    projectModified_ = true;
    sbPrimers_->verticalScrollBar()->setValue(0);
    ShowPage(PagePrimers);
    // Passing the window as sender skips the rename step, since the window is not a primer panel;
    // the call only refreshes lists and width and marks the project.
    RefreshPairLists(this);
    ActionUpdateUpdate();
}

void TMainQuorinForm::RemoveBeaconPanel(int index)
{
    if (index < 0 || index >= beaconPanels_.size())
        return;
    delete beaconPanels_.takeAt(index);
    for (int i = 0; i < beaconPanels_.size(); ++i)
        beaconPanels_[i]->Tag = i;
    projectModified_ = true;
    sbBeacons_->verticalScrollBar()->setValue(0);
    ShowPage(PageBeacons);
    ActionUpdateUpdate();
}

void TMainQuorinForm::RefreshPairLists(QObject* sender)
{
    if (auto* p = qobject_cast<TMPPrimerInsert3*>(sender)) {
        // The name is written at the panel's tag only while tag and list still agree, so a stale
        // tag never overwrites another panel's name.
        if (p->Tag >= 0 && p->Tag < primerNames_.size() && primerPanels_.value(p->Tag) == p)
            primerNames_[p->Tag] = p->PrimerName();
    }
    for (qsizetype i = primerPanels_.size() - 1; i >= 0; --i) {
        TMPPrimerInsert3* p = primerPanels_[i];
        const int chosen = p->PartnerBox()->currentIndex();
        p->SetPairList(primerNames_);
        // Each box keeps its chosen index; an index past the end of the list becomes -1, no
        // choice. For example, with two names, a box that chose index 2 is cleared.
        p->PartnerBox()->setCurrentIndex(chosen < primerNames_.size() ? chosen : -1);
    }
    FitPagesToPartnerNames();
    MarkProjectModified();
}

void TMainQuorinForm::FitPagesToPartnerNames()
{
    // The Primers page holds a panel that shows every partner name in full
    // beside its buttons, with room for the list's frame and scroll bar and
    // for the page's margins and the frame of the pages.
    int wanted = kPagesMinWidth;
    if (!primerPanels_.isEmpty()) {
        const QMargins margins = sbPrimers_->parentWidget()->layout()->contentsMargins();
        // The width one panel needs, plus both frame edges of the scroll box, its vertical scroll
        // bar, and the page's left and right margins.
        const int page = primerPanels_.front()->WidthForReadablePartner() + 2 * sbPrimers_->frameWidth() +
                         sbPrimers_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                          sbPrimers_->verticalScrollBar()) +
                         margins.left() + margins.right();
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(pageControl_);
        // sizeFromContents turns that page width into the tab widget's outer width, adding the
        // style's frame.
        wanted = pageControl_->style()->sizeFromContents(QStyle::CT_TabWidget, &frame, QSize(page, 0), pageControl_)
                     .width();
    }
    // The pages grow for it as far as the smallest window leaves room beside
    // the results pane.
    auto* splitter = qobject_cast<QSplitter*>(centralWidget());
    const int room = kWindowMinWidth - kResultsPaneMinWidth - (splitter ? splitter->handleWidth() : 0);
    // For example, with a 5-pixel handle the room is 500 - 120 - 5 = 375: a wanted width of 420
    // gives a minimum of 375, and a wanted width of 250 gives 300. The full wanted width is kept
    // in pagesWanted_ for GrowPagesToPartnerNames.
    pageControl_->setMinimumWidth(std::clamp(wanted, kPagesMinWidth, std::max(kPagesMinWidth, room)));
    pagesWanted_ = wanted;
    GrowPagesToPartnerNames();
}

void TMainQuorinForm::GrowPagesToPartnerNames()
{
    // A window larger than the smallest gives the pages what they still lack
    // from the results pane (a long name, such as one handed over by the
    // design program); pages the user made wider stay as they are.
    auto* splitter = qobject_cast<QSplitter*>(centralWidget());
    // Nothing is done before the splitter is shown.
    if (!splitter || !splitter->isVisible())
        return;
    const QList<int> sizes = splitter->sizes();
    if (sizes.size() != 2 || sizes[1] >= pagesWanted_)
        return;
    const int total = sizes[0] + sizes[1];
    // For example, sizes of 600 and 300 with 420 wanted give a total of 900 and pages of min(420,
    // 780) = 420, so the new sizes are 480 and 420. The pane never drops below 120.
    const int pages = std::min(pagesWanted_, total - kResultsPaneMinWidth);
    if (pages > sizes[1])
        splitter->setSizes({total - pages, pages});
}

void TMainQuorinForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A larger window may now leave room for pages that the minimum width held back.
    GrowPagesToPartnerNames();
}

void TMainQuorinForm::EndBulkPanels()
{
    // Each box selects its own primer, as a panel added alone does.
    for (TMPPrimerInsert3* p : primerPanels_) {
        // Fills the partner lists that AddPrimerPanel left empty while bulk_ was above zero; the
        // list is given to each box once, not once per added panel.
        p->SetPairList(primerNames_);
        p->PartnerBox()->setCurrentIndex(
            p->PartnerBox()->findText(p->PrimerName(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    sbPrimers_->verticalScrollBar()->setValue(0);
    FitPagesToPartnerNames();
    ActionUpdateUpdate();
}

void TMainQuorinForm::PanelCloseRequest(TPrimerInsert* sender)
{
    // Senders of any other type are ignored.
    if (!qobject_cast<TMPPrimerInsert3*>(sender) && !qobject_cast<TBeaconInsert*>(sender))
        return;
    // Queued, so the panel is freed after its own click has finished; the
    // message carries the panel itself, never an index that may go stale.
    QPointer<TPrimerInsert> panel(sender);
    QMetaObject::invokeMethod(this, [this, panel] { WMRemovePanel(panel); }, Qt::QueuedConnection);
}

void TMainQuorinForm::WMRemovePanel(QPointer<TPrimerInsert> panel)
{
    // The pointer is null when the panel was deleted before the queued call ran, for example by
    // ClearPrimerPanels; a panel found in neither list is ignored as well.
    if (!panel)
        return;
    if (auto* p = qobject_cast<TMPPrimerInsert3*>(panel.data())) {
        const qsizetype index = primerPanels_.indexOf(p);
        if (index >= 0)
            RemovePrimerPanel(static_cast<int>(index));
    } else if (auto* b = qobject_cast<TBeaconInsert*>(panel.data())) {
        const qsizetype index = beaconPanels_.indexOf(b);
        if (index >= 0)
            RemoveBeaconPanel(static_cast<int>(index));
    }
}

// --- analysis commands -----------------------------------------------------------

void TMainQuorinForm::SyncCommandPanels()
{
    // Copies each panel's widget state into plain data in panel order, so entry i in the command
    // lists matches panel tag i. The commands and report threads read only these copies.
    commands_.PrimerPanels.clear();
    for (const TMPPrimerInsert3* p : primerPanels_) {
        TPrimerPanelData d;
        d.Sequence = p->Sequence().toStdString();
        d.PrimerName = p->PrimerName().toStdString();
        d.Included = p->GetIncluded();
        // -1 when no partner is chosen.
        d.PartnerIndex = p->PartnerBox()->currentIndex();
        commands_.PrimerPanels.emplace_back(std::move(d));
    }
    commands_.BeaconPanels.clear();
    for (const TBeaconInsert* b : beaconPanels_) {
        TBeaconPanelData d;
        d.Sequence = b->Sequence().toStdString();
        d.PrimerName = b->PrimerName().toStdString();
        d.StemLength = b->StemLength();
        commands_.BeaconPanels.emplace_back(std::move(d));
    }
}

void TMainQuorinForm::RenderPaneIfWritten()
{
    // renderPending_ is set after the writer has written. This call shows pane_ once and clears
    // the flag, so repeated calls before the next write do nothing.
    if (!renderPending_)
        return;
    renderPending_ = false;
    // The command may go on writing after a message shown half-way.
    richEdit2_->SetText(pane_);
    // The writer decides where the caret goes: at the start, the pane also takes the focus; at the
    // end, the focus stays where it is.
    if (writer_.CaretAtStart) {
        richEdit2_->MoveCaretToStart();
        richEdit2_->setFocus();
    } else {
        richEdit2_->MoveCaretToEnd();
    }
}

void TMainQuorinForm::RunCommand(const std::function<void()>& command)
{
    Hold hold(this);
    // A running report is stopped first, so its later result cannot replace this command's output.
    CancelReport();
    SyncCommandPanels();
    const bool wasPresent = writer_.ResultsPresent;
    // Only the report header sets the flag: it tells whether the command
    // wrote to the pane (a refused check leaves the pane untouched).
    writer_.ResultsPresent = false;
    command();
    if (writer_.ResultsPresent) {
        // The pane no longer holds what was saved: the next save asks for a name.
        resultsFile_.clear();
        renderPending_ = true;
        RenderPaneIfWritten();
    } else {
        // A command that wrote nothing restores the earlier flag, so results already shown stay
        // saveable.
        writer_.ResultsPresent = wasPresent;
    }
    ScheduleActionUpdate();
}

// Runs a command for the panel that sent the request, using that panel's tag. A sender of another
// type, such as a menu action, does nothing. The tag is read before the command runs.
template <typename Panel>
void TMainQuorinForm::RunPanelCommand(QObject* sender, void (TAnalysisCommands::*command)(int))
{
    auto* panel = qobject_cast<Panel*>(sender);
    if (!panel)
        return;
    const int tag = panel->Tag;
    RunCommand([this, command, tag] { (commands_.*command)(tag); });
}

void TMainQuorinForm::AnalyzePrimerPairExecute(QObject* sender)
{
    RunPanelCommand<TMPPrimerInsert3>(sender, &TAnalysisCommands::AnalyzePrimerPairExecute);
}

void TMainQuorinForm::AnalyzeMultiplexExecute(QObject* sender)
{
    auto* panel = qobject_cast<TMPPrimerInsert3*>(sender);
    if (!panel)
        return;
    const int tag = panel->Tag;
    {
        // The checks ask on the window; the dimers are written away from it.
        Hold hold(this);
        CancelReport();
        SyncCommandPanels();
        // The checks run on the window's thread with the real prompter; a refusal ends here, with
        // no report started.
        if (!commands_.CheckMultiplex(tag))
            return;
    }
    // The progress total is the number of included panels less one, never below zero; for example,
    // four included panels give three.
    long long others = 0;
    for (const auto& slot : commands_.PrimerPanels)
        if (slot && slot->Included)
            ++others;
    StartReport([tag](TAnalysisCommands& c) { c.AnalyzeOneVsAll(tag); }, std::max(0LL, others - 1));
}

void TMainQuorinForm::AnalyzeAllMultiplexPrimersExecute()
{
    TAnalysisCommands::TAllPairsPlan plan;
    {
        Hold hold(this);
        CancelReport();
        SyncCommandPanels();
        // The plan is made on the window's thread and copied into the worker; plan.Pairs gives the
        // progress total.
        plan = commands_.PlanAllPairs();
    }
    StartReport([plan](TAnalysisCommands& c) { c.WriteAllPairs(plan); }, plan.Pairs);
}

// --- long reports --------------------------------------------------------------

namespace {

// The commands of a report thread ask nothing: their checks ran on the window.
class SilentPrompter : public TAnalysisPrompter {
public:
    // Inform does nothing and AskOk returns true, so a command on a worker thread never waits on a
    // dialog.
    void Inform(const std::string&) override {}
    bool AskOk(const std::string&) override { return true; }
    void Beep() override {}
};

} // namespace

void TMainQuorinForm::StartReport(std::function<void(TAnalysisCommands&)> work, long long total)
{
    // Only one report runs at a time: any earlier one is cancelled and waited for first.
    CancelReport();
    // Everything the thread reads is copied here, on the window's thread.
    TAnalysisSettings settings = writer_.Settings;
    const std::string version = writer_.AppVersion;
    const TOptionSpins spins = writer_.Spins ? writer_.Spins() : TOptionSpins{};
    const std::string today = writer_.Today ? writer_.Today() : std::string();
    auto primers = commands_.PrimerPanels;
    auto beacons = commands_.BeaconPanels;
    // cancel and done are shared with the worker. The window reads done to show progress and sets
    // cancel to stop the work. The worker holds its own copies, so EndReport's reset does not free
    // them under it.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto done = std::make_shared<std::atomic<long long>>(0);
    // Each report gets a new serial, and its result is accepted only while that serial is still
    // the current one.
    const int serial = ++job_.serial;
    QPointer<TMainQuorinForm> self(this);

    QThread* thread = QThread::create([=, work = std::move(work), primers = std::move(primers),
                                       beacons = std::move(beacons)]() mutable {
        // The worker builds its own text, writer and commands from the copies, so it touches
        // neither the widgets nor the window's members.
        auto text = std::make_shared<StyledText>();
        TReportWriter writer(*text);
        writer.Settings = settings;
        writer.AppVersion = version;
        writer.Spins = [spins] { return spins; };
        writer.Today = [today] { return today; };
        SilentPrompter silent;
        TAnalysisCommands commands(writer, silent);
        commands.PrimerPanels = std::move(primers);
        commands.BeaconPanels = std::move(beacons);
        commands.Cancel = cancel.get();
        commands.Progress = done.get();
        work(commands);
        // A cancelled report posts nothing back.
        if (cancel->load())
            return;
        const bool caretAtStart = writer.CaretAtStart;
        // The result is posted to the window's thread, and the QPointer check drops it if the
        // window is gone by then.
        QMetaObject::invokeMethod(
            self.data(), [self, serial, text, caretAtStart] {
                if (self)
                    self->FinishReport(serial, text, caretAtStart);
            },
            Qt::QueuedConnection);
    });
    // The thread object deletes itself after it finishes.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    job_.thread = thread;
    job_.cancel = cancel;
    job_.done = done;
    // The total is at least 1, so UpdateReportProgress never divides by zero.
    job_.total = std::max(1LL, total);
    // The bar counts in tenths of a percent.
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    progress_->show();
    cancelButton_->show();
    statusPanels_[0]->setText(QStringLiteral("Writing the report..."));
    progressTimer_->start();
    // Low priority keeps the window responsive while the report is written.
    thread->start(QThread::LowPriority);
}

void TMainQuorinForm::UpdateReportProgress()
{
    if (!job_.thread)
        return;
    const long long done = job_.done->load();
    // For example, 3 done of a total of 12 gives 3 * 1000 / 12 = 250, a quarter of the bar; counts
    // past the total are capped at 1000.
    progress_->setValue(static_cast<int>(std::min(1000LL, done * 1000 / job_.total)));
}

void TMainQuorinForm::FinishReport(int serial, std::shared_ptr<StyledText> text, bool caretAtStart)
{
    if (serial != job_.serial || !job_.thread)
        return;  // a report cancelled or replaced in the meantime
    // The worker posts this result just before it returns, so the wait is short; it makes sure the
    // worker has finished before the job is cleared.
    job_.thread->wait();
    EndReport();
    // The worker's text is moved into the view, and the shared pointer is then released.
    richEdit2_->SetText(std::move(*text));
    text.reset();
    // Unlike RunCommand, there is no header check here: a finished report always counts as
    // results.
    writer_.ResultsPresent = true;
    writer_.CaretAtStart = caretAtStart;
    resultsFile_.clear();
    // The report was written while the user went on working: the caret goes
    // to its start, but the keyboard focus stays where the user has it, so
    // typing never lands in the results.
    if (caretAtStart) {
        richEdit2_->MoveCaretToStart();
    } else {
        richEdit2_->MoveCaretToEnd();
    }
    statusPanels_[0]->clear();
    ScheduleActionUpdate();
}

void TMainQuorinForm::CancelReport()
{
    if (!job_.thread)
        return;
    // Setting the flag asks the worker to stop, and raising the serial makes FinishReport ignore
    // any result the worker has already posted. wait blocks the window until the worker returns.
    job_.cancel->store(true);
    ++job_.serial;
    job_.thread->wait();
    EndReport();
    statusPanels_[0]->setText(QStringLiteral("Report cancelled"));
}

void TMainQuorinForm::EndReport()
{
    // The serial is left unchanged, so results posted by an ended job are still recognised as
    // stale.
    job_.thread = nullptr;
    job_.cancel.reset();
    job_.done.reset();
    progressTimer_->stop();
    progress_->hide();
    cancelButton_->hide();
}

void TMainQuorinForm::AnalyzeMPPrimerPropertiesExecute(QObject* sender)
{
    RunPanelCommand<TMPPrimerInsert3>(sender, &TAnalysisCommands::AnalyzeMPPrimerPropertiesExecute);
}

void TMainQuorinForm::AnalyzeBeaconPropertiesExecute(QObject* sender)
{
    RunPanelCommand<TBeaconInsert>(sender, &TAnalysisCommands::AnalyzeBeaconPropertiesExecute);
}

// --- action states -------------------------------------------------------------

void TMainQuorinForm::ScheduleActionUpdate()
{
    // A timer already pending is left running, so every call in a burst shares one update.
    if (!updateTimer_->isActive())
        updateTimer_->start();
}

void TMainQuorinForm::ActionUpdateUpdate()
{
    statusPanels_[1]->setText(resultsFile_.isEmpty() ? QStringLiteral("Results not saved!")
                                                     : QStringLiteral(" Results: ") + QFileInfo(resultsFile_).fileName());
    statusPanels_[2]->setText(projectFile_.isEmpty() ? QStringLiteral(" Project: Not saved!")
                                                     : QStringLiteral(" Project: ") + QFileInfo(projectFile_).fileName());
    // Six pixels a character, widened where this screen's font needs more so
    // that the text is never cut.
    const QString panelText = statusPanels_[1]->text();
    // For example, "Results not saved!" has 18 characters, so the panel is at least 108 pixels
    // wide, or wider when the measured text plus margins, frame and 4 pixels needs more.
    const int textWidth = statusPanels_[1]->fontMetrics().horizontalAdvance(panelText) +
                          2 * statusPanels_[1]->margin() + 2 * statusPanels_[1]->frameWidth() + 4;
    statusPanels_[1]->setFixedWidth(std::max(6 * static_cast<int>(panelText.size()), textWidth));
    const QString projectText = statusPanels_[2]->text();
    statusPanels_[2]->setFixedWidth(std::max(50, statusPanels_[2]->fontMetrics().horizontalAdvance(projectText) +
                                                     2 * statusPanels_[2]->margin() +
                                                     2 * statusPanels_[2]->frameWidth() + 4));

    // Save project follows the modified flag, and Save results follows whether results are shown.
    Action(QStringLiteral("FileProjectSave"))->setEnabled(projectModified_);
    Action(QStringLiteral("FileResultsSave"))->setEnabled(writer_.ResultsPresent);

    // n counts the included panels whose sequence is not blank after TrimText; Multiplex all needs
    // at least two.
    int n = 0;
    for (const TMPPrimerInsert3* p : primerPanels_)
        if (p->GetIncluded() && !TPrimerPanel::TrimText(p->Sequence()).isEmpty())
            ++n;
    Action(QStringLiteral("AnalyzeAllMultiplexPrimers"))->setEnabled(n >= 2);

    for (qsizetype i = primerPanels_.size() - 1; i >= 0; --i) {
        TMPPrimerInsert3* p = primerPanels_[i];
        const bool hasSequence = !p->Sequence().isEmpty();
        // A panel's own multiplex button needs a sequence and at least two counted panels. Its
        // pair-with button also needs a chosen partner whose name is not empty.
        p->SetMultiplexEnabled(hasSequence && n >= 2);
        p->SetPairWithEnabled(p->PartnerBox()->currentIndex() >= 0 && hasSequence &&
                              !p->PartnerBox()->currentText().isEmpty());
        p->SetReverseEnabled(!p->SequenceEdit()->text().isEmpty());
    }
}

// --- hand-over holds -----------------------------------------------------------

void TMainQuorinForm::AttachInstanceServer(InstanceServer* server)
{
    // Holds taken before a server was attached are replayed on it, one hold call per count.
    server_ = server;
    for (int i = 0; i < holds_ && server_; ++i)
        server_->hold();
}

void TMainQuorinForm::HoldHandOver()
{
    // The count is kept even with no server, so AttachInstanceServer can replay it later.
    ++holds_;
    if (server_)
        server_->hold();
}

void TMainQuorinForm::ReleaseHandOver()
{
    // The count never drops below zero.
    if (holds_ > 0)
        --holds_;
    if (server_)
        server_->release();
}

// --- editing -------------------------------------------------------------------

namespace {

// Calls fn on the focused widget when it is a line edit, the results view or a plain text edit,
// tried in that order, with the first match used; any other focus makes the edit actions do
// nothing. fn is generic, so each branch calls the member of that widget's own type.
template <typename Fn>
void OnFocusedEdit(Fn&& fn)
{
    QWidget* w = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        fn(line);
    else if (auto* results = qobject_cast<TResultsView*>(w))
        fn(results);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        fn(plain);
}

} // namespace

void TMainQuorinForm::EditUndo()
{
    OnFocusedEdit([](auto* e) { e->undo(); });
}

void TMainQuorinForm::EditCut()
{
    OnFocusedEdit([](auto* e) { e->cut(); });
}

void TMainQuorinForm::EditCopy()
{
    OnFocusedEdit([](auto* e) { e->copy(); });
}

void TMainQuorinForm::EditPaste()
{
    OnFocusedEdit([](auto* e) { e->paste(); });
}

void TMainQuorinForm::EditDelete()
{
    // Delete has no common member across the three widget types, so each is handled on its own.
    QWidget* w = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->del();
    } else if (auto* results = qobject_cast<TResultsView*>(w)) {
        results->deleteForward();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor c = plain->textCursor();
        // With no selection, the next character is selected so that Delete removes it; at the end
        // of the text nothing is selected and nothing is removed.
        if (!c.hasSelection())
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
}

void TMainQuorinForm::EditSelectAll()
{
    OnFocusedEdit([](auto* e) { e->selectAll(); });
}

void TMainQuorinForm::FormatToggle(int which)
{
    static constexpr TStyleFlag flags[] = {TStyleFlag::Bold, TStyleFlag::Italic, TStyleFlag::Underline};
    // The index is clamped, so any value above 2 toggles underline and any value below 0 toggles
    // bold.
    richEdit2_->ToggleStyle(flags[std::clamp(which, 0, 2)]);
}

// --- help ------------------------------------------------------------------------

void TMainQuorinForm::HelpHelpExecute()
{
    Hold hold(this);
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString name = QString::fromLatin1(kHelpFileName);
    // The help document is looked for beside the executable, then in a share folder one level up,
    // and the first one found is opened; unlike the licence, the program folder from appDir is not
    // searched.
    for (const QString& dir : {exeDir, QDir::cleanPath(exeDir + QStringLiteral("/../share/zentrovia"))}) {
        const QString path = QDir(dir).filePath(name);
        if (QFileInfo(path).isFile()) {
            shellOpener().openDocument(path);
            return;
        }
    }
    zv::showMessage(QStringLiteral("Help-file not found! Please download Help-file from website."), PromptIcon::Error,
                    this);
}

void TMainQuorinForm::HelpAboutExecute()
{
    Hold hold(this);
    // The dialog runs modally with the window as its owner, so it centres on the window and takes
    // the window's AppVersion as its version default.
    TAboutBox box(this);
    box.exec();
}

} // namespace zv::analysis
