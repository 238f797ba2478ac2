/*
 * Runs the main multi-document window, which hosts sequence windows (TChildFormSeq) in a QMdiArea.
 * Whenever the active window changes, the menu bar is rebuilt by merge group so that the active
 * window's menus replace the main menus of the same group. The tool bar copies the enabled and
 * checked state of the active window's actions through a zero-interval single-shot timer, and a
 * click runs the matching command in that window. Files are opened from the first program argument
 * 500 ms after start, from the open dialog, from database retrieval, from the entry form and from
 * hand-over messages. Closing asks every window before any of them closes, then saves the window
 * bounds and clears the temporary folder.
 */
#include "frame/Main.h"

#include "controls/ALStatusBar.h"
#include "frame/About.h"
#include "frame/ExportPrimer.h"
#include "frame/Options.h"
#include "frame/RetrieveSeqForm.h"
#include "frame/Settings.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "platform/qt/AppDir.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/PrintSetup.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/ShellOpener.h"
#include "platform/qt/TempFolder.h"
#include "seqwindow/ChildWin.h"
#include "seqwindow/InsertSeq.h"
#include "seqwindow/core/Export.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <memory>

namespace zv::frame {

namespace {

// Each ";;"-separated entry is one filter; the last one offers all the listed sequence extensions
// together.
constexpr char kOpenFilter[] =
    "Zentrovia project (*.zvx);;Text files (*.txt);;Fasta 'Pearson' (*.fs);;EMBL (*.emb);;GeneBank (*.gb);;"
    "All files (*);;Sequence files (*.zvx *.txt *.fs *.emb *.gb)";

// Merge groups of the main window's own menus; a sequence window's menu of
// the same group takes the place of the main window's.
constexpr int kFileGroup = 0;
// RebuildMenuBar sorts by these numbers, so a sequence window's menu of group 2 to 7 lands between
// Edit and Window.
constexpr int kEditGroup = 1;
constexpr int kWindowGroup = 8;
constexpr int kHelpGroup = 9;

using Command = void (TChildFormSeq::*)();

// One row per button or hidden command; tag is the key in toolButtons_, in FindTag and in
// ToolBarSeqClick.
struct ToolButtonDef {
    int tag;
    const char* name;        // the button
    const char* hint;
    const char* childAction; // the sequence window's action whose state it shows
    Command command;         // what it runs in the active sequence window
    // Group 1 buttons go into an exclusive-optional group, where at most one is checked. Group 2
    // buttons go into an exclusive group, where checking one unchecks the others.
    int group;               // 0 none, 1 fixing, 2 choosing
    // A non-empty glyph draws letters with GlyphIcon; a null or empty glyph uses the style icon in
    // the next field.
    const char* glyph;       // picture: a style icon (empty) or letters
    QStyle::StandardPixmap icon;
};

// Tool bar order; a null name is a separator.
const ToolButtonDef kToolButtons[] = {
    {23, "TBSave", "Save sequence", "FileSaveSequence", &TChildFormSeq::FileSaveSequenceExecute, 0, "", QStyle::SP_DialogSaveButton},
    {0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, QStyle::SP_CustomBase},
    {2, "TBPrint", "Print results", "FilePrint", &TChildFormSeq::FilePrintExecute, 0, "Pr", QStyle::SP_CustomBase},
    {3, "TBPrintPreview", "Print preview", "FilePrintPreview", &TChildFormSeq::FilePrintPreviewExecute, 0, "Pv", QStyle::SP_CustomBase},
    {0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, QStyle::SP_CustomBase},
    {24, "TBFind", "Finds the specified text", "SearchFindSeq", &TChildFormSeq::SearchFindSeqExecute, 0, "", QStyle::SP_FileDialogContentsView},
    {0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, QStyle::SP_CustomBase},
    {4, "TBBeginning", "To the beginning", "ToTheBeginning", &TChildFormSeq::ToTheBeginningExecute, 0, "", QStyle::SP_MediaSkipBackward},
    {5, "TBJumpRev", "Jump backward", "JumpBackward", &TChildFormSeq::JumpBackwardExecute, 0, "", QStyle::SP_MediaSeekBackward},
    {6, "TBStepRev", "Step backward", "StepBackward", &TChildFormSeq::StepBackwardExecute, 0, "", QStyle::SP_ArrowLeft},
    {7, "TBMiddle", "To the middle", "ToTheMiddle", &TChildFormSeq::ToTheMiddleExecute, 0, "M", QStyle::SP_CustomBase},
    {8, "TBStepFor", "Step forward", "StepForward", &TChildFormSeq::StepForwardExecute, 0, "", QStyle::SP_ArrowRight},
    {9, "TBJumpFor", "Jump forward", "JumpForward", &TChildFormSeq::JumpForwardExecute, 0, "", QStyle::SP_MediaSeekForward},
    {10, "TBEnd", "To the end", "ToTheEnd", &TChildFormSeq::ToTheEndExecute, 0, "", QStyle::SP_MediaSkipForward},
    {0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, QStyle::SP_CustomBase},
    {40, "TBChoosePrimers", "Choose primers", "ChoosePrimers", &TChildFormSeq::ChoosePrimersExecute, 2, "P", QStyle::SP_CustomBase},
    {41, "TBChooseTaqMans", "Choose TaqMan probes", "ChooseTaqMans", &TChildFormSeq::ChooseTaqMansExecute, 2, "T", QStyle::SP_CustomBase},
    {42, "TBChooseBeacons", "Choose Beacon probes", "ChooseBeacons", &TChildFormSeq::ChooseBeaconsExecute, 2, "B", QStyle::SP_CustomBase},
    {0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, QStyle::SP_CustomBase},
    {60, "TBMoveToUpper", "Jump to upper primer location", "MoveToUpperPrimer", &TChildFormSeq::MoveToUpperPrimerExecute, 0, ">U", QStyle::SP_CustomBase},
    {61, "TBMoveToLower", "Jump to lower primer location", "MoveToLowerPrimer", &TChildFormSeq::MoveToLowerPrimerExecute, 0, ">L", QStyle::SP_CustomBase},
    {62, "TBMoveToTaqMan", "Jump to TaqMan probe location", "MoveToTaqMan", &TChildFormSeq::MoveToTaqManExecute, 0, ">T", QStyle::SP_CustomBase},
    {63, "TBMoveToBeacon", "Jump to Beacon probe location", "MoveToBeacon", &TChildFormSeq::MoveToBeaconExecute, 0, ">B", QStyle::SP_CustomBase},
    {0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, QStyle::SP_CustomBase},
    {50, "TBEraseUpper", "Erase upper primer", "EraseUpperPrimer", &TChildFormSeq::EraseUpperPrimerExecute, 0, "xU", QStyle::SP_CustomBase},
    {51, "TBEraseLower", "Erase lower primer", "EraseLowerPrimer", &TChildFormSeq::EraseLowerPrimerExecute, 0, "xL", QStyle::SP_CustomBase},
    {52, "TBEraseTaqMan", "", "EraseTaqMan", &TChildFormSeq::EraseTaqManExecute, 0, "xT", QStyle::SP_CustomBase},
    {53, "TBEraseBeacon", "", "EraseBeacon", &TChildFormSeq::EraseBeaconExecute, 0, "xB", QStyle::SP_CustomBase},
    {0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, QStyle::SP_CustomBase},
    {17, "TBFixCurrentUpperPrimer", "Fix current upper primer", "FixCurrentUpperPrimer", &TChildFormSeq::FixCurrentUpperPrimerExecute, 1, "FU", QStyle::SP_CustomBase},
    {18, "TBFixCurrentLowerPrimer", "Fix current lower primer", "FixCurrentLowerPrimer", &TChildFormSeq::FixCurrentLowerPrimerExecute, 1, "FL", QStyle::SP_CustomBase},
    {19, "TBFixCustomPrimer", "Fix custom primer", "FixCustomPrimer", &TChildFormSeq::FixCustomPrimerExecute, 1, "FC", QStyle::SP_CustomBase},
    {0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, QStyle::SP_CustomBase},
    {30, "TBExportUpper", "Export current upper primer to Brellicor", "ExportUpperToQuorin", nullptr, 0, "eU", QStyle::SP_CustomBase},
    {31, "TBExportLower", "Export current lower primer to Brellicor", "ExportLowerToQuorin", nullptr, 0, "eL", QStyle::SP_CustomBase},
};

// Tags that run a command without a button of their own.
const ToolButtonDef kHiddenTags[] = {
    {11, "ChangeUpperPrimerLength", "", "ChangeUpperPrimerLength", &TChildFormSeq::ChangeUpperPrimerLengthExecute, 0, nullptr, QStyle::SP_CustomBase},
    {12, "ChangeLowerPrimerLength", "", "ChangeLowerPrimerLength", &TChildFormSeq::ChangeLowerPrimerLengthExecute, 0, nullptr, QStyle::SP_CustomBase},
};

// Separator rows are skipped by their null name, so FindTag(0) returns nullptr. A tag such as 11,
// which has no button, is found in kHiddenTags.
const ToolButtonDef* FindTag(int tag)
{
    for (const ToolButtonDef& d : kToolButtons)
        if (d.name && d.tag == tag)
            return &d;
    for (const ToolButtonDef& d : kHiddenTags)
        if (d.tag == tag)
            return &d;
    return nullptr;
}

// A small picture of one or two letters for a button without a style icon.
QIcon GlyphIcon(const QString& text, const QColor& color)
{
    // 20 x 20 matches the tool bar's icon size set in CreateToolBar.
    QPixmap pix(20, 20);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Sans Serif"));
    // Two letters get 10 px and a single letter gets 13 px, e.g. "Pr" is drawn at 10 px and "M" at
    // 13 px.
    f.setPixelSize(text.size() > 1 ? 10 : 13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(pix.rect(), Qt::AlignCenter, text);
    p.end();
    return QIcon(pix);
}

// Going by the table's hints, the upper-primer buttons (jump, erase, fix, export) are red and the
// lower ones are blue. The TaqMan and Beacon rows get their own colours, and all other tags, 40
// included, fall to the default grey.
QColor GlyphColor(int tag)
{
    switch (tag) {
    case 60: case 50: case 17: case 30: return QColor(200, 0, 0);
    case 61: case 51: case 18: case 31: return QColor(0, 0, 200);
    case 62: case 52: case 41: return QColor(40, 40, 40);
    case 63: case 53: case 42: return QColor(0, 128, 0);
    default: return QColor(60, 60, 60);
    }
}

} // namespace

// Calls hold on construction and release on destruction, so each modal command that creates a Hold
// pairs the two calls even on an early return. A null server makes both calls no-ops.
TMainVantorForm::Hold::Hold(zv::InstanceServer* server) : server_(server)
{
    if (server_)
        server_->hold();
}

TMainVantorForm::Hold::~Hold()
{
    if (server_)
        server_->release();
}

// Returns the text after the first bar, or the whole hint when there is none: "Open|Opens an
// existing file" gives "Opens an existing file".
QString LongHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

// An empty programDir falls back to zv::appDir(). ExecDialog, OpenDialog and SaveDialog are
// members that every dialog run here goes through, so any callable assigned to them replaces the
// real dialogs.
TMainVantorForm::TMainVantorForm(const QStringList& arguments, const QString& programDir, QWidget* parent)
    : QMainWindow(parent), programDir_(programDir.isEmpty() ? zv::appDir() : programDir), arguments_(arguments),
      appVersion_(QString::fromLatin1(kDefaultAppVersion))
{
    setObjectName(QStringLiteral("MainVantorForm"));
    ExecDialog = [](QDialog& dialog) { return dialog.exec(); };
    OpenDialog = [](QWidget* owner, const QString& dir) {
        return QFileDialog::getOpenFileName(owner, QString(), dir, QString::fromLatin1(kOpenFilter));
    };
    SaveDialog = [this](QWidget* owner, const QString& proposed) {
        return seqwin::TChildHost::ExecSaveSeqDialog(owner, proposed);
    };
    Mol.MolName = "Untitled";
    Mol.ExtendedBases = false;
    Mol.UpperCaseSeq = false;
    // The exporter has this as its parent, so it is destroyed with the window and its destructor
    // waits for a send still under way.
    exporter_ = new TPrimerExporter(this);
    FormCreate();
}

TMainVantorForm::~TMainVantorForm()
{
    // The sequence windows go first: they still talk to this window. Closed
    // frames whose deletion is still pending are among the area's children.
    if (mdiArea_) {
        // Deleting the frames here, before the base destructor deletes the children, makes the
        // sequence windows go while this window is still whole.
        const QList<QMdiSubWindow*> windows =
            mdiArea_->viewport()->findChildren<QMdiSubWindow*>(Qt::FindDirectChildrenOnly);
        for (QMdiSubWindow* w : windows)
            delete w;
    }
}

void TMainVantorForm::FormCreate()
{
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MdiArea"));
    mdiArea_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TMainVantorForm::SubWindowActivated);

    // Five panels: 0 shows the hint, 1 the file, 2 the length, 3 stays empty and 4 has a fixed 50.
    statusBar_ = new TALStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->SetPanels({365, 160, 160, 120, 50});
    setStatusBar(statusBar_);

    // A zero-interval single-shot timer merges any number of ScheduleMirror calls into a single
    // MirrorToolButtons call once control returns to the event loop.
    mirrorTimer_ = new QTimer(this);
    mirrorTimer_->setSingleShot(true);
    mirrorTimer_->setInterval(0);
    connect(mirrorTimer_, &QTimer::timeout, this, &TMainVantorForm::MirrorToolButtons);

    // The actions must exist first, because menus and tool bar fetch them from actions_ by name;
    // the menu bar can only be built once mainMenus_ is filled.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    RebuildMenuBar();

    const QString config = programDir_ + QString::fromLatin1(zv::kConfigIniName);
    if (QFileInfo(config).isFile()) {
        IniFile ini(config.toStdString());
        ini.Load();
        const TStartSettings s = LoadStartSettings(ini);
        appVersion_ = QString::fromStdString(s.AppVersion);
        QCoreApplication::setApplicationVersion(appVersion_);  // the reports' and the log's header
        analysisProgramPath_ = QString::fromStdString(s.AnalysisProgramPath);
        SetWorkingDir(QString::fromStdString(s.WorkingDir));
        // The lower limits guard against tiny stored sizes, e.g. a stored width of 0 becomes 200.
        resize(std::max(200, s.Width), std::max(150, s.Height));
        move(s.Left, s.Top);
        if (s.ShowSplashScreen)
            TAboutZVQRDlg::ShowWindow(this, appVersion_, true);
    } else {
        zv::showMessage(QString::fromLatin1(zv::kIniNotFoundMessage), zv::PromptIcon::Error, this);
        // configMissing_ keeps FormClose from writing bounds. The return skips enabling the
        // buttons and starting the file-open timer, so a file given as an argument is not opened.
        configMissing_ = true;
        return;
    }
    EnableTaggedToolButtons();

    timerOpenFile_ = new QTimer(this);
    timerOpenFile_->setObjectName(QStringLiteral("TimerOpenFile"));
    // The timer ticks once, since TimerOpenFileTimer stops it on its first timeout.
    timerOpenFile_->setInterval(500);
    connect(timerOpenFile_, &QTimer::timeout, this, &TMainVantorForm::TimerOpenFileTimer);
    timerOpenFile_->start();
}

// The text before the first bar becomes the tooltip and the text after it the status tip.
// "Exit|Quits the application" gives "Exit" and "Quits the application", and a hint without a bar
// is used for both. The action is also registered in actions_ under its name.
QAction* TMainVantorForm::AddAction(const QString& name, const QString& caption, const QString& hint)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    a->setToolTip(bar < 0 ? hint : hint.left(bar));
    a->setStatusTip(LongHint(hint));
    actions_.insert(name, a);
    return a;
}

void TMainVantorForm::CreateActions()
{
    QAction* a = AddAction(QStringLiteral("FileNew"), QStringLiteral("&New"), QStringLiteral("New sequence"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    a->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    connect(a, &QAction::triggered, this, &TMainVantorForm::FileNewExecute);

    a = AddAction(QStringLiteral("FileOpen"), QStringLiteral("&Open from file..."), QStringLiteral("Open|Opens an existing file"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    a->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    // FileOpenAccept reads this property: a new window is opened only while it is 0.
    a->setProperty("tag", 0);
    connect(a, &QAction::triggered, this, &TMainVantorForm::FileOpenExecute);

    a = AddAction(QStringLiteral("FileOpenLocation"), QStringLiteral("Open from &database..."),
                  QStringLiteral("Retrieve sequence from GeneBank"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    a->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    connect(a, &QAction::triggered, this, &TMainVantorForm::FileOpenLocationExecute);

    a = AddAction(QStringLiteral("FilePrintSetup"), QStringLiteral("Printer Set&up..."), QStringLiteral("Printer setup"));
    connect(a, &QAction::triggered, this, &TMainVantorForm::FilePrintSetupExecute);

    a = AddAction(QStringLiteral("FileExit"), QStringLiteral("E&xit"), QStringLiteral("Exit|Quits the application"));
    // Exit goes through close, and so through closeEvent and its save questions.
    connect(a, &QAction::triggered, this, &QWidget::close);

    a = AddAction(QStringLiteral("OptionsAction"), QStringLiteral("&Options..."),
                  QStringLiteral("Configure application parameters"));
    connect(a, &QAction::triggered, this, &TMainVantorForm::OptionsActionExecute);

    a = AddAction(QStringLiteral("FileCloseChild"), QStringLiteral("&Close"), QString());
    connect(a, &QAction::triggered, this, &TMainVantorForm::FileCloseChildExecute);

    a = AddAction(QStringLiteral("HelpAction"), QStringLiteral("&Help..."), QStringLiteral("Help"));
    a->setShortcut(QKeySequence(Qt::Key_F1));
    connect(a, &QAction::triggered, this, &TMainVantorForm::HelpActionExecute);

    a = AddAction(QStringLiteral("AboutAction"), QStringLiteral("&About..."), QStringLiteral("About Zentrovia"));
    connect(a, &QAction::triggered, this, &TMainVantorForm::AboutActionExecute);

    a = AddAction(QStringLiteral("UpdateAction"), QStringLiteral("Update"), QString());
    connect(a, &QAction::triggered, this, &TMainVantorForm::UpdateActionExecute);

    // Added to the main window itself, the shortcuts keep working even when a sequence window's
    // menus have replaced these menus in the bar.
    for (QAction* action : std::as_const(actions_))
        addAction(action);  // shortcuts work with any sequence window's menus in the bar
}

void TMainVantorForm::CreateMenus()
{
    // The mergeGroup property set here is what RebuildMenuBar reads to order and replace menus.
    auto menu = [this](const QString& title, const char* name, int group) {
        auto* m = new QMenu(title, this);
        m->setObjectName(QString::fromLatin1(name));
        m->setProperty("mergeGroup", group);
        mainMenus_.append(m);
        return m;
    };
    QMenu* file = menu(QStringLiteral("&File"), "MMFile", kFileGroup);
    file->addAction(actions_.value(QStringLiteral("FileNew")));
    QMenu* open = file->addMenu(QStringLiteral("&Open"));
    open->setObjectName(QStringLiteral("MMOpen"));
    open->addAction(actions_.value(QStringLiteral("FileOpenLocation")));
    open->addAction(actions_.value(QStringLiteral("FileOpen")));
    file->addSeparator();
    file->addAction(actions_.value(QStringLiteral("FileExit")));

    QMenu* edit = menu(QStringLiteral("&Edit"), "MMEdit", kEditGroup);
    edit->addAction(actions_.value(QStringLiteral("OptionsAction")));

    mmWindow_ = menu(QStringLiteral("&Window"), "MMWindow", kWindowGroup);
    QAction* arrange = mmWindow_->addAction(QStringLiteral("&Arrange"), this, &TMainVantorForm::WindowArrangeExecute);
    QAction* cascade = mmWindow_->addAction(QStringLiteral("&Cascade"), mdiArea_, &QMdiArea::cascadeSubWindows);
    QAction* minimize = mmWindow_->addAction(QStringLiteral("&Minimize All"), this, [this] {
        for (QMdiSubWindow* w : mdiArea_->subWindowList())
            w->showMinimized();
    });
    // Kept so MMWindowClick can enable these four commands only while some window is open.
    windowCommands_ = {arrange, cascade, minimize, actions_.value(QStringLiteral("FileCloseChild"))};
    mmWindow_->addAction(windowCommands_.last());
    // The window list is rebuilt each time the menu is about to show, so it always matches the
    // open windows.
    connect(mmWindow_, &QMenu::aboutToShow, this, &TMainVantorForm::MMWindowClick);

    QMenu* help = menu(QStringLiteral("&Help"), "MMHelp", kHelpGroup);
    help->addAction(actions_.value(QStringLiteral("HelpAction")));
    help->addAction(actions_.value(QStringLiteral("AboutAction")));
}

void TMainVantorForm::CreateToolBar()
{
    toolBarSeq_ = new QToolBar(QStringLiteral("ToolBarSeq"), this);
    toolBarSeq_->setObjectName(QStringLiteral("ToolBarSeq"));
    toolBarSeq_->setMovable(false);
    toolBarSeq_->setIconSize(QSize(20, 20));
    addToolBar(Qt::TopToolBarArea, toolBarSeq_);

    toolBarSeq_->addAction(actions_.value(QStringLiteral("FileNew")));
    // The open button shows a hint of its own and runs the open command.
    auto* tbOpen = new QAction(actions_.value(QStringLiteral("FileOpen"))->icon(), QStringLiteral("Open"), this);
    tbOpen->setObjectName(QStringLiteral("TBOpen"));
    tbOpen->setToolTip(QStringLiteral("Open new sequence from file"));
    tbOpen->setStatusTip(QStringLiteral("Open new sequence from file"));
    connect(tbOpen, &QAction::triggered, actions_.value(QStringLiteral("FileOpen")), &QAction::trigger);
    toolBarSeq_->addAction(tbOpen);
    toolBarSeq_->addAction(actions_.value(QStringLiteral("FileOpenLocation")));

    auto* fixGroup = new QActionGroup(this);
    fixGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    auto* chooseGroup = new QActionGroup(this);
    for (const ToolButtonDef& d : kToolButtons) {
        if (!d.name) {
            toolBarSeq_->addSeparator();
            continue;
        }
        const QIcon icon = d.glyph && *d.glyph ? GlyphIcon(QString::fromLatin1(d.glyph), GlyphColor(d.tag))
                                               : style()->standardIcon(d.icon);
        auto* a = new QAction(icon, QString::fromLatin1(d.hint), this);
        a->setObjectName(QString::fromLatin1(d.name));
        a->setToolTip(QString::fromLatin1(d.hint));
        a->setStatusTip(LongHint(QString::fromLatin1(d.hint)));
        a->setProperty("tag", d.tag);
        if (d.group == 1) {
            a->setCheckable(true);
            fixGroup->addAction(a);
        } else if (d.group == 2) {
            a->setCheckable(true);
            chooseGroup->addAction(a);
        }
        const int tag = d.tag;
        connect(a, &QAction::triggered, this, [this, tag] { ToolBarSeqClick(tag); });
        toolBarSeq_->addAction(a);
        toolButtons_.insert(d.tag, a);
    }
    // Tag 40 is in the table, so value(40) is never null here; choosing primers starts as the
    // checked choice.
    toolButtons_.value(40)->setChecked(true);
}

// Only the active window's menus take part, and a main menu is kept only when that window has no
// menu in its group. The stable sort orders by group and keeps insertion order within a group.
// Example: a window with menus of groups 0 and 2 gives its File (0), main Edit (1), its group 2
// menu, Window (8), Help (9).
void TMainVantorForm::RebuildMenuBar()
{
    QMenuBar* bar = menuBar();
    bar->clear();
    struct Entry {
        int group;
        QMenu* menu;
    };
    QList<Entry> entries;
    QList<int> childGroups;
    if (TChildFormSeq* child = ActiveChild()) {
        for (QMenu* m : child->Menus()) {
            const int g = m->property("mergeGroup").toInt();
            entries.append({g, m});
            childGroups.append(g);
        }
    }
    for (QMenu* m : std::as_const(mainMenus_)) {
        const int g = m->property("mergeGroup").toInt();
        if (!childGroups.contains(g))
            entries.append({g, m});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.group < b.group; });
    for (const Entry& e : entries)
        bar->addMenu(e.menu);
}

// Null when there is no area, no active frame, or the frame's widget is not a sequence window.
TChildFormSeq* TMainVantorForm::ActiveChild() const
{
    QMdiSubWindow* w = mdiArea_ ? mdiArea_->activeSubWindow() : nullptr;
    return w ? qobject_cast<TChildFormSeq*>(w->widget()) : nullptr;
}

QList<TChildFormSeq*> TMainVantorForm::Children() const
{
    QList<TChildFormSeq*> list;
    if (!mdiArea_)
        return list;
    for (QMdiSubWindow* w : mdiArea_->subWindowList())
        if (auto* c = qobject_cast<TChildFormSeq*>(w->widget()))
            list.append(c);
    return list;
}

void TMainVantorForm::SubWindowActivated(QMdiSubWindow*)
{
    RebuildMenuBar();
    MirrorToolButtons();
    UpdateStatusBar();
}

// ---- status bar and tool buttons ----------------------------------------------------

void TMainVantorForm::UpdateStatusBar()
{
    // texts[i] goes to panel i+1. texts[2] is never filled, so panel 3 is always cleared.
    QString texts[3];
    if (TChildFormSeq* child = ActiveChild()) {
        const TPrimerMolInfo& mol = child->Mol();
        // Both checks come before the division, so an empty or zero-length sequence shows nothing
        // rather than dividing by zero.
        if (!mol.Sequence.empty() && mol.SeqLength > 0) {
            texts[0] = QStringLiteral(" File: ") + QFileInfo(QString::fromStdString(mol.FileName)).fileName();
            // GCCount 45 with SeqLength 300 gives 15, which is passed to FormatFixed with 1.
            const long double gc = static_cast<long double>(mol.GCCount) / mol.SeqLength * 100;
            texts[1] = QStringLiteral(" Length: %1 bp (GC: %2%)")
                           .arg(mol.SeqLength)
                           .arg(QString::fromStdString(zv::FormatFixed(gc, 1)));
        }
    }
    // pointSize is -1 when the font was set in pixels, hence the fallback of 9.
    int points = statusBar_->font().pointSize();
    if (points <= 0)
        points = 9;
    if (!texts[0].isEmpty()) {
        // Widths are text length times point size, e.g. " File: ab.zvx" (13 characters) at 9 pt
        // gives 117. Without a file text the previous widths stay.
        statusBar_->SetPanels({365, static_cast<int>(texts[0].size()) * points,
                               static_cast<int>(texts[1].size()) * points, 0, 50});
    }
    for (int i = 0; i < 3; ++i)
        statusBar_->SetPanelText(i + 1, texts[i]);
    statusBar_->SetPanelText(0, LongHint(hint_));
    // A status change can follow a change of state, so the tool buttons are refreshed too, but
    // only once per event loop pass.
    ScheduleMirror();
}

// Every row in kToolButtons has a non-zero tag, so this enables every table button.
void TMainVantorForm::EnableTaggedToolButtons()
{
    for (QAction* a : std::as_const(toolButtons_))
        if (a->property("tag").toInt() != 0)
            a->setEnabled(true);
}

void TMainVantorForm::UpdateActionExecute()
{
    EnableTaggedToolButtons();
    MirrorToolButtons();
}

// Does nothing before the timer exists during construction, and does nothing while a mirror is
// already pending.
void TMainVantorForm::ScheduleMirror()
{
    if (mirrorTimer_ && !mirrorTimer_->isActive())
        mirrorTimer_->start();
}

// When the active window changes, the changed signals move from the old window's actions to the
// new one's. UniqueConnection stops repeated calls from stacking connections. Each button then
// copies the enabled state, and the checked state for checkable buttons, of the window action
// named in its row. Buttons without a matching action keep their state, and with no window every
// button is enabled.
void TMainVantorForm::MirrorToolButtons()
{
    TChildFormSeq* child = ActiveChild();
    if (child != mirroredChild_) {
        // The buttons follow the active window's actions as they change.
        if (mirroredChild_)
            for (QAction* a : mirroredChild_->Actions())
                disconnect(a, &QAction::changed, this, &TMainVantorForm::ScheduleMirror);
        mirroredChild_ = child;
        if (child)
            for (QAction* a : child->Actions())
                connect(a, &QAction::changed, this, &TMainVantorForm::ScheduleMirror, Qt::UniqueConnection);
    }
    if (!child) {
        EnableTaggedToolButtons();
        return;
    }
    for (auto it = toolButtons_.cbegin(); it != toolButtons_.cend(); ++it) {
        const ToolButtonDef* d = FindTag(it.key());
        QAction* source = d ? child->Action(QString::fromLatin1(d->childAction)) : nullptr;
        if (!source)
            continue;
        it.value()->setEnabled(source->isEnabled());
        if (it.value()->isCheckable())
            it.value()->setChecked(source->isChecked());
    }
}

// Export tags 30 and 30's partner 31 have no command in the table and go to the exporter instead;
// 30 sends the upper primer. Other tags call their member function on the active window.
void TMainVantorForm::ToolBarSeqClick(int tag)
{
    TChildFormSeq* child = ActiveChild();
    if (!child)
        return;
    if (tag == 30 || tag == 31) {
        ExportPrimer(child, tag == 30);
        return;
    }
    const ToolButtonDef* d = FindTag(tag);
    if (!d || !d->command)
        return;
    (child->*(d->command))();
    ScheduleMirror();
}

// ---- opening -----------------------------------------------------------------------

QMdiSubWindow* TMainVantorForm::AddChildWindow(TChildFormSeq* child)
{
    QMdiSubWindow* sub = mdiArea_->addSubWindow(child);
    // The frame deletes itself when closed, so closing a window needs no further cleanup here.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(child->windowTitle());
    connect(child, &TChildFormSeq::CaptionChanged, sub, &QWidget::setWindowTitle);
    // A window that closes itself (no sequence in its file) takes its frame along.
    QPointer<QMdiSubWindow> guard(sub);
    // The frame is closed from a zero-delay timer once control is back in the event loop, not
    // inside the destroyed signal. The guard skips frames already gone, and mdiArea_ as the
    // context drops the connection when the area dies.
    connect(child, &QObject::destroyed, mdiArea_, [guard] {
        QTimer::singleShot(0, [guard] {
            if (guard)
                guard->close();
        });
    });
    // New windows cascade from the top left corner of the area, as large as
    // the main window allows and never beyond the area's right edge or bottom,
    // so that every frame keeps its buttons in reach.
    const int n = static_cast<int>(mdiArea_->subWindowList().size() - 1) % 10;
    // Before the area is shown its viewport can have zero size, so the main window's size stands
    // in.
    const int areaWidth = mdiArea_->viewport()->width() > 0 ? mdiArea_->viewport()->width() : width();
    const int areaHeight = mdiArea_->viewport()->height() > 0 ? mdiArea_->viewport()->height() : height() - 100;
    sub->resize(std::max(300, std::min(width() - 50, areaWidth - n * 24)),
                std::max(200, std::min(height() - 100, areaHeight - n * 24)));
    sub->move(n * 24, n * 24);
    sub->show();
    return sub;
}

TChildFormSeq* TMainVantorForm::OpenFileInNewChild(const QString& fileName)
{
    if (fileName.isEmpty())
        return nullptr;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* child = new TChildFormSeq(this);
    // FileOpenExecute can destroy the child (a file without a sequence), so only the QPointer is
    // trusted afterwards. nullptr is returned then, and also when the window stays open with an
    // empty sequence.
    QPointer<TChildFormSeq> guard(child);
    AddChildWindow(child);
    child->Mol().ChangeFileName(fileName.toStdString());
    child->FileOpenExecute();
    QApplication::restoreOverrideCursor();
    if (!guard || guard->Mol().Sequence.empty())
        return nullptr;
    UpdateStatusBar();
    return guard;
}

void TMainVantorForm::HandleHandOver(const zv::HandOverMessage& message)
{
    // Only OpenFile messages with a non-empty text open anything; every other message is ignored.
    if (message.kind == zv::HandOverKind::OpenFile && !message.text.isEmpty())
        OpenFileInNewChild(message.text);
}

void TMainVantorForm::TimerOpenFileTimer()
{
    timerOpenFile_->stop();
    if (arguments_.isEmpty())
        return;
    // Only the first argument is used. A relative path is resolved against the current folder, and
    // an argument that is not a file is ignored.
    const QFileInfo info(arguments_.front());
    if (info.isFile())
        OpenFileInNewChild(info.absoluteFilePath());
}

QString TMainVantorForm::FileOpenBeforeExecute() const
{
    // Empty: the dialog's own choice of folder.
    return WorkingDir();
}

void TMainVantorForm::FileOpenExecute()
{
    Hold hold(server_);
    // A cancelled dialog returns an empty name, which FileOpenAccept ignores.
    FileOpenAccept(OpenDialog(this, FileOpenBeforeExecute()));
}

void TMainVantorForm::FileOpenAccept(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    QAction* open = actions_.value(QStringLiteral("FileOpen"));
    // Tag 1: the sequence entry window borrowed the dialog and reads the file itself.
    if (open->property("tag").toInt() == 0)
        OpenFileInNewChild(fileName);
    // The working folder follows the chosen file even when the entry window read it.
    SetWorkingDir(QFileInfo(fileName).absolutePath());
}

void TMainVantorForm::FileOpenLocationExecute()
{
    Hold hold(server_);
    TRestrieveSeqForm dlg(this, programDir_);
    QPointer<TChildFormSeq> made;
    // The callback keeps the window of the most recent open request. QPointer makes made null if
    // that window has closed itself.
    dlg.OpenRequest = [this, &made](const QString& path) { made = OpenFileInNewChild(path); };
    if (ExecDialog(dlg) != QDialog::Accepted || !made)
        return;
    // The entry lives in the temporary folder: saving asks for a name.
    TPrimerMolInfo& mol = made->Mol();
    mol.Modified = true;
    mol.Stored = false;
    const QFileInfo info(QString::fromStdString(mol.FileName));
    // Only the last suffix is dropped: "AB123.gb" in the temporary folder becomes "AB123" in the
    // same folder.
    mol.ChangeFileName(QDir(info.path()).filePath(info.completeBaseName()).toStdString());
    made->ActionStateUpdateUpdate();
}

void TMainVantorForm::FileNewExecute()
{
    Hold hold(server_);
    QString workingDir = WorkingDir();
    // The form gets the working folder by pointer and may change it; the value is written back
    // even when the form is cancelled.
    auto form = std::make_unique<TInsertSeqForm>(this, &workingDir);
    form->AddHelpActions({actions_.value(QStringLiteral("HelpAction")), actions_.value(QStringLiteral("AboutAction"))});
    form->Mol.ChangeFileName("Untitled");
    const int result = ExecDialog(*form);
    SetWorkingDir(workingDir);
    if (result != QDialog::Accepted)
        return;
    // The main window's Mol takes the entered sequence and name as well as the new window.
    Mol.SetSequence(form->Mol.Sequence);
    Mol.ChangeFileName(form->Mol.FileName);
    auto* child = new TChildFormSeq(this);
    AddChildWindow(child);
    // A sequence opened from a file in the entry window comes with the
    // file's name and its own, which a save writes into the header.
    child->Mol().ChangeFileName(form->Mol.FileName);
    child->Mol().ChangeMolName(form->Mol.MolName);
    child->Mol().SetSequence(form->Mol.Sequence);
    child->Mol().Modified = true;
    child->Mol().Stored = false;
    child->ActionStateUpdateUpdate();
}

QString TMainVantorForm::ExecSaveSeqDialog(QWidget* parent, const QString& proposed)
{
    // The private temporary folder is never offered as the place to save.
    QString name = proposed;
    const QString temp = zv::processTempFolder().path();
    // The empty check matters because every path starts with an empty string. A path under the
    // temporary folder offers only its file name, e.g. "seq.gb".
    if (!temp.isEmpty() && QFileInfo(proposed).absoluteFilePath().startsWith(temp))
        name = QFileInfo(proposed).fileName();
    return SaveDialog(parent, name);
}

// ---- commands ----------------------------------------------------------------------

QAction* TMainVantorForm::MainAction(const QString& name)
{
    // Unknown names give nullptr.
    return actions_.value(name, nullptr);
}

void TMainVantorForm::ExportPrimer(TChildFormSeq* child, bool upper)
{
    if (!child)
        return;
    // The sequence window is the owner of the exporter's message boxes. The path comes from the
    // settings read at start or after Options.
    exporter_->Export(QString::fromStdString(zv::PrimerExportText(child->Mol(), upper)), analysisProgramPath_, child);
}

void TMainVantorForm::MMWindowClick()
{
    const bool any = !mdiArea_->subWindowList().isEmpty();
    for (QAction* a : std::as_const(windowCommands_))
        a->setEnabled(any);
    // The list of windows after the commands.
    const QList<QAction*> items = mmWindow_->actions();
    // Window entries are recognised by the windowItem property, so the fixed commands stay. They
    // are deleted later because the menu may still be using them.
    for (QAction* a : items)
        if (a->property("windowItem").toBool()) {
            mmWindow_->removeAction(a);
            a->deleteLater();
        }
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (windows.isEmpty())
        return;
    QAction* sep = mmWindow_->addSeparator();
    sep->setProperty("windowItem", true);
    int n = 1;
    for (QMdiSubWindow* w : windows) {
        // The running number gives the entries keyboard mnemonics &1, &2 and so on; the active
        // window's entry is checked.
        QAction* a = mmWindow_->addAction(QStringLiteral("&%1 %2").arg(n++).arg(w->windowTitle()));
        a->setProperty("windowItem", true);
        a->setCheckable(true);
        a->setChecked(w == mdiArea_->activeSubWindow());
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target)
                mdiArea_->setActiveSubWindow(target);
        });
    }
}

void TMainVantorForm::WindowArrangeExecute()
{
    // The tiling grows the main window until every tile has the windows'
    // smallest size; bounded by its present size the main window stays as it
    // is, and the tiles that do not fit are reached by scrolling the area.
    const QSize bound = maximumSize();
    // The old bound is put back at once, so the main window can be resized freely again after
    // tiling.
    setMaximumSize(size());
    mdiArea_->tileSubWindows();
    setMaximumSize(bound);
}

void TMainVantorForm::OptionsActionExecute()
{
    Hold hold(server_);
    // A ColorConversionError from the dialog is shown as a message; the settings below are
    // reloaded whether or not it occurred.
    try {
        TOptionsDlg dlg(this, programDir_);
        ExecDialog(dlg);
    } catch (const ColorConversionError& e) {
        zv::showMessage(QString::fromStdString(e.what()), zv::PromptIcon::Error, this);
    }
    IniFile ini((programDir_ + QString::fromLatin1(zv::kConfigIniName)).toStdString());
    ini.Load();
    // Only the analysis program path is re-read here; each sequence window reloads its own
    // settings from the loop below.
    analysisProgramPath_ = QString::fromStdString(ini.ReadString("Externals", "Brellicor", ""));
    const QList<TChildFormSeq*> children = Children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        (*it)->LoadSettings();
        (*it)->ActionStateUpdateUpdate();
    }
}

void TMainVantorForm::AboutActionExecute()
{
    TAboutZVQRDlg::ShowWindow(this, appVersion_, false);
}

void TMainVantorForm::HelpActionExecute()
{
    // The help file is looked for beside the executable, not in programDir_.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kHelpFileName));
    if (QFileInfo(path).isFile())
        zv::shellOpener().openDocument(path);
    else
        zv::showMessage(QString::fromLatin1(kHelpNotFound), zv::PromptIcon::Error, this);
}

QPrinter* TMainVantorForm::Printer()
{
    // Created once on first use and kept, so print setup and later printing share the same
    // settings.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return printer_.get();
}

void TMainVantorForm::FilePrintSetupExecute()
{
    Hold hold(server_);
    zv::PrintSetupDialog dialog(*Printer(), this);
    ExecDialog(dialog);
}

void TMainVantorForm::FileCloseChildExecute()
{
    // Closing asks to save a changed document, as any other close does.
    if (QMdiSubWindow* w = mdiArea_->activeSubWindow())
        w->close();
}

// ---- closing ------------------------------------------------------------------------

bool TMainVantorForm::FormCloseQuery()
{
    // Nothing closes until every window has agreed: the first refusal returns false with all
    // windows still open.
    Hold hold(server_);
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    for (QMdiSubWindow* w : windows)
        if (auto* child = qobject_cast<TChildFormSeq*>(w->widget()))
            if (!child->CloseQuery())
                return false;
    // Every window may go: they close without asking again. Each frame is
    // freed once control is back in the event loop (it deletes itself on
    // close), since the command that ends the program may be running from a
    // sequence window's own menu.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        // DropCloseQuery comes before close so a window that already agreed is not asked a second
        // time; closing runs from the last window to the first.
        if (auto* child = qobject_cast<TChildFormSeq*>((*it)->widget()))
            child->DropCloseQuery();
        (*it)->close();
    }
    return true;
}

void TMainVantorForm::FormClose()
{
    // closed_ makes the save run only once, even if the window gets more than one close.
    if (closed_)
        return;
    closed_ = true;
    const QString config = programDir_ + QString::fromLatin1(zv::kConfigIniName);
    // Bounds are written only when the settings file existed at start and still exists; errors
    // while saving are shown, and the temporary folder is cleared either way.
    if (!configMissing_ && QFileInfo(config).isFile()) {
        try {
            IniFile ini(config.toStdString());
            ini.Load();
            StoreMainFormBounds(ini, pos().x(), pos().y(), width(), height());
            ini.Save();
        } catch (const std::exception& e) {
            zv::showMessage(QString::fromStdString(e.what()), zv::PromptIcon::Error, this);
        }
    }
    zv::processTempFolder().clear();
}

void TMainVantorForm::closeEvent(QCloseEvent* event)
{
    // After FormClose has run, a further close is accepted without asking the windows again.
    if (closed_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TMainVantorForm::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // Every status tip is taken here: hint_ stores it, panel 0 shows its part after the bar,
        // and the event is consumed.
        hint_ = static_cast<QStatusTipEvent*>(event)->tip();
        UpdateStatusBar();
        return true;
    }
    return QMainWindow::event(event);
}

} // namespace zv::frame
