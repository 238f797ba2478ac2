// The sequence window: settings, menus and actions, the save prompt, find,
// the shaded search region, the stepping keys, the action states, BLAST, the
// clipboard, the file commands and the search started from the window (to
// the end, cancelled half way, and with the window closed while it runs).
#include "ChildWinTestHost.h"
#include "EntryWindowDriver.h"
#include "search/ui/SearchUiTestSupport.h"

#include "controls/FindDialog.h"
#include "controls/PaintBoxMouseOver.h"
#include "controls/FlEdit.h"
#include "platform/IniFile.h"
#include "platform/Rtf.h"
#include "platform/qt/TempFolder.h"
#include "search/ui/PrimerPairParams.h"
#include "search/ui/PrimerWizard.h"
#include "search/ui/ProgressForm.h"
#include "search/ui/SearchOptions.h"
#include "seqwindow/ChildWin.h"
#include "search/ui/PrimerParams.h"
#include "seqwindow/Advanced.h"
#include "seqwindow/Dimers.h"
#include "seqwindow/InsertSeq.h"
#include "seqwindow/PrimerList.h"
#include "seqwindow/QtCanvas.h"
#include "seqwindow/SeqGraphPanel.h"
#include "controls/SeqEdit.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace zv::search;

namespace {

using namespace childwintest;
using namespace entrywindow;

// Drives the sequence window class TChildFormSeq through its actions, keys, mouse events and
// document, and checks the document fields, action states, prompts and files each step leaves
// behind. Every test uses the ChildWin fixture. SetUp writes Config.ini and Defaults.ini into the
// test home and installs a recording shell opener. The member prompter records each message and
// answers from a queued list. Windows made through NewWindow or Open are kept as guarded pointers
// and deleted in TearDown, together with any search progress form still open. Search tests run the
// real worker and meet it through the reached semaphore and paused flag that HoldInPairStage uses,
// waiting at most kWaitMs.
const bool kHomeSet = SetTestHome();
// Upper bound in milliseconds for every qWaitFor on the worker and for the busy-wait inside
// HoldInPairStage. A stuck search fails its test after this time instead of hanging it.
constexpr int kWaitMs = 60000;

// Fixture shared by all tests. It rewrites the settings files before each test and owns every
// window a test makes, so tests delete windows themselves only where the deletion is the thing
// under test.
class ChildWin : public ::testing::Test {
protected:
    // Config.ini is rewritten from the config member before every test, so a test that overwrites
    // it (colours, BLAST address) starts the next one from the same Analyse settings. The ASSERT
    // stops the test if the home folder could not be set at static initialisation.
    void SetUp() override
    {
        ASSERT_TRUE(kHomeSet);
        WriteFile(TestHome() + QStringLiteral("Config.ini"), config);
        WriteFile(TestHome() + QStringLiteral("Defaults.ini"), kSearchDefaults);
        // Sends whatever the window would open to the recording shell, whose addresses and
        // documents the BLAST test reads back; TearDown clears it again.
        zv::setShellOpener(&shell);
    }
    void TearDown() override
    {
        zv::setShellOpener(nullptr);
        // A QPointer reads null once its window has been deleted, for example by a close in the
        // test. Deleting through data() then deletes a null pointer, which does nothing.
        for (auto& w : windows)
            delete w.data();
        // The global SearchProgressForm pointer is guarded as well; any form still open at the end
        // of a test is deleted here, so the next test starts without one.
        delete SearchProgressForm.data();
    }

    // Makes a window parented by the host and sized 1000 by 700 so the graph strip has room. Given
    // a sequence, it also gives the document a file name and marks it unmodified and stored, as
    // after opening a file. The final ActionStateUpdateUpdate brings the actions in line with the
    // document before the test looks at them.
    TChildFormSeq* NewWindow(const std::string& sequence = {})
    {
        auto* w = new TChildFormSeq(&host);
        w->resize(1000, 700);
        windows.append(w);
        if (!sequence.empty()) {
            w->Mol().SetSequence(sequence);
            w->Mol().ChangeFileName("/data/seqs/sample.fasta");
            w->Mol().Modified = false;
            w->Mol().Stored = true;
        }
        w->ActionStateUpdateUpdate();
        return w;
    }

    // A new window that has opened `file`.
    TChildFormSeq* Open(const QString& file)
    {
        // FileOpenExecute reads from the document's FileName, so the name is set first. The window
        // may close itself when the file holds no sequence, as OpenSaveAndReload checks.
        TChildFormSeq* w = NewWindow();
        w->Mol().FileName = file.toStdString();
        w->FileOpenExecute();
        return w;
    }

    // Looks the action up by its object name and reports its enabled state as it stands, without
    // calling ActionStateUpdateUpdate first.
    bool Enabled(TChildFormSeq* w, const char* name) { return w->Action(QString::fromLatin1(name))->isEnabled(); }

    // Holds the worker of the window's next search in the pair stage, after
    // the first pairs, until the search is cancelled (bounded).
    void HoldInPairStage(TChildFormSeq* w)
    {
        // BeforeSearchStart is handed the wizard before the search begins. This lets the fixture
        // set its run options, with a progress interval of 0, and install a hook that the worker
        // calls with each progress report.
        w->BeforeSearchStart = [this](TPrimerWizard* t) {
            t->RunOptions.ProgressIntervalMs = 0;
            t->WorkerProgressHook = [this, t](const TSearchProgress& p) {
                // Only the first report of the pair stage with at least one pair found goes on.
                // paused.exchange(true) returns false once, so later reports return at once until
                // a test resets paused for another held search.
                if (p.Stage != TSearchStage::PrimerPairs || p.Found < 1 || paused.exchange(true))
                    return;
                // Releases the semaphore the test thread polls with tryAcquire. The worker then
                // spins until the wizard reports Terminated or kWaitMs has passed, which keeps the
                // search in its pair stage while the test acts on the window.
                reached.release();
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
                while (!t->Terminated() && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
            };
        };
    }

    // Analyse settings the window reads when it is created; the first test checks each of them on
    // the document. There is no [Visualization] section, so the colours take their defaults.
    QByteArray config = "[Analyse]\nNaConc=60\nDNAConc=300\nTmMethod=1\nGraphMethod=0\nBasesFromEnd=6\n";
    // The window's host. Tests read and set its main actions, the exports it receives, the names
    // proposed to its save dialog and the saveAnswer that dialog returns.
    TestHost host;
    RecordingShell shell;
    // Records each message request and answers from its answers list.
    zv::RecordingPrompter prompts;
    // Makes prompts the prompter while the fixture lives. It is declared after prompts, so it is
    // destroyed before prompts is.
    zv::ScopedPrompter scoped{&prompts};
    // Guarded pointers to every window NewWindow made, deleted in TearDown.
    QList<QPointer<TChildFormSeq>> windows;
    // reached is released by the worker hook once it holds the search. paused makes that hold
    // happen once per search; tests that start a second held search reset it.
    QSemaphore reached;
    std::atomic<bool> paused{false};
};

// ---- creation and settings -----------------------------------------------------------

TEST_F(ChildWin, SettingsGiveTheDocumentValuesAndTheFiveColours)
{
    TChildFormSeq* w = NewWindow();
    // Each Analyse value from the config member reaches the document unchanged.
    EXPECT_EQ(w->Mol().NaConc, 60);
    EXPECT_EQ(w->Mol().DNAConc, 300);
    EXPECT_EQ(w->Mol().TmMethod, 1);
    EXPECT_EQ(w->Mol().GraphMethod, 0);
    EXPECT_EQ(w->Mol().BasesFromEnd, 6);
    // No [Visualization]: red, blue, purple, black, green.
    EXPECT_EQ(w->UpperColor(), QColor(255, 0, 0));
    EXPECT_EQ(w->LowerColor(), QColor(0, 0, 255));
    EXPECT_EQ(w->PCRColor(), QColor(128, 0, 128));
    EXPECT_EQ(w->TaqManColor(), QColor(0, 0, 0));
    EXPECT_EQ(w->BeaconColor(), QColor(0, 128, 0));
    EXPECT_EQ(w->PageControl()->currentIndex(), 0);
    EXPECT_EQ(w->PageControl()->tabText(0), QStringLiteral("&Graph"));
    EXPECT_EQ(w->PageControl()->tabText(1), QStringLiteral("P&rimer pairs"));

    // Names and $00BBGGRR numbers; a bad text stops the colours that follow.
    WriteFile(TestHome() + QStringLiteral("Config.ini"),
              "[Visualization]\nUpperColor=clTeal\nLowerColor=$0000FF00\nPCRColor=reddish\nTaqManColor=clRed\n");
    w->LoadSettings();
    // clTeal gives (0,128,128). $0000FF00 read as $00BBGGRR has BB=00, GG=FF and RR=00, which is
    // pure green. PCRColor=reddish raises the one error, so PCRColor and TaqManColor keep their
    // defaults, although TaqManColor=clRed is valid on its own.
    EXPECT_EQ(w->UpperColor(), QColor(0, 128, 128));
    EXPECT_EQ(w->LowerColor(), QColor(0, 255, 0));
    EXPECT_EQ(w->PCRColor(), QColor(128, 0, 128));
    EXPECT_EQ(w->TaqManColor(), QColor(0, 0, 0));
    // Exactly one prompt: reading stops at the first bad value, so nothing after it is reported.
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].text, QStringLiteral("'reddish' is not a valid integer value"));
    EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Error);

    // Blanks around "=" and the value, as an edited file may hold them: a new
    // window opens without a message and with those colours.
    WriteFile(TestHome() + QStringLiteral("Config.ini"),
              "[Visualization]\nUpperColor = clTeal\nLowerColor =\t$0000FF00 \nPCRColor = clRed\n"
              "TaqManColor = 255\nBeaconColor=\tclNavy\n");
    prompts.requests.clear();
    // A window made now reads the file afresh. TaqManColor=255 is $000000FF with RR=FF, which is
    // red, and clNavy is (0,0,128).
    TChildFormSeq* blanks = NewWindow();
    EXPECT_TRUE(prompts.requests.empty());
    EXPECT_EQ(blanks->UpperColor(), QColor(0, 128, 128));
    EXPECT_EQ(blanks->LowerColor(), QColor(0, 255, 0));
    EXPECT_EQ(blanks->PCRColor(), QColor(255, 0, 0));
    EXPECT_EQ(blanks->TaqManColor(), QColor(255, 0, 0));
    EXPECT_EQ(blanks->BeaconColor(), QColor(0, 0, 128));
}

TEST_F(ChildWin, MenusActionsAndKeys)
{
    TChildFormSeq* w = NewWindow();
    struct MenuCase {
        const char* title;
        int group;
    };
    // The six menus in their order, with the mergeGroup property each is expected to carry: File
    // 0, Edit and View 1, Oligos 2, Sequence and Search 3.
    const MenuCase menus[] = {{"&File", 0}, {"&Edit", 1}, {"&View", 1}, {"&Oligos", 2}, {"&Sequence", 3}, {"Sea&rch", 3}};
    const QList<QMenu*> got = w->Menus();
    ASSERT_EQ(got.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(got[i]->title(), QString::fromLatin1(menus[i].title));
        EXPECT_EQ(got[i]->property("mergeGroup").toInt(), menus[i].group);
    }
    // The main window's actions stand in the child's menus.
    EXPECT_TRUE(got[0]->actions().contains(host.main.value("FileNew")));
    EXPECT_TRUE(got[0]->actions().contains(host.main.value("FileExit")));
    EXPECT_TRUE(got[1]->actions().contains(host.main.value("OptionsAction")));
    // The options action has its own group, 10, apart from the 1 of the Edit menu it sits in.
    EXPECT_EQ(host.main.value("OptionsAction")->property("mergeGroup").toInt(), 10);
    // Finds a submenu of the Oligos menu by its exact text, & marker included. It returns null
    // when there is none, which the ASSERTs below catch.
    auto submenu = [menu = got[3]](const char* title) -> QMenu* {
        for (QAction* item : menu->actions())
            if (item->menu() && item->text() == QLatin1String(title))
                return item->menu();
        return nullptr;
    };
    // "&Define fixed primer": one radio group, the custom primer the default.
    QMenu* fixed = submenu("&Define fixed primer");
    ASSERT_NE(fixed, nullptr);
    const QList<QAction*> fixItems = fixed->actions();
    ASSERT_EQ(fixItems.size(), 3);
    EXPECT_EQ(fixItems[0], w->Action("FixCurrentUpperPrimer"));
    EXPECT_EQ(fixItems[1], w->Action("FixCurrentLowerPrimer"));
    EXPECT_EQ(fixItems[2], w->Action("FixCustomPrimer"));
    EXPECT_EQ(fixed->defaultAction(), w->Action("FixCustomPrimer"));
    // Each item must belong to a group, and it must be the same group as the first item's.
    for (QAction* item : fixItems) {
        ASSERT_NE(item->actionGroup(), nullptr);
        EXPECT_EQ(item->actionGroup(), fixItems[0]->actionGroup());
    }
    // "Export primers" names the analysis program the primers go to.
    QMenu* exports = submenu("Export primers");
    ASSERT_NE(exports, nullptr);
    const QList<QAction*> exportItems = exports->actions();
    ASSERT_EQ(exportItems.size(), 2);
    // Object names and displayed texts name different programs; the window's actions are looked up
    // by object name only.
    EXPECT_EQ(exportItems[0], w->Action("ExportUpperToQuorin"));
    EXPECT_EQ(exportItems[1], w->Action("ExportLowerToQuorin"));
    EXPECT_EQ(exportItems[0]->text(), QStringLiteral("Export upper primer to Brellicor"));
    EXPECT_EQ(exportItems[1]->text(), QStringLiteral("Export lower primer to Brellicor"));

    struct KeyCase {
        const char* action;
        QKeySequence key;
    };
    // F5 to F8 work the upper primer and F9 to F12 the lower. Each group runs in the order
    // shorter, step backward, step forward, longer.
    const KeyCase keys[] = {
        {"UpperLengthShorter", QKeySequence(Qt::Key_F5)}, {"UpperStepBackward", QKeySequence(Qt::Key_F6)},
        {"UpperStepForward", QKeySequence(Qt::Key_F7)},   {"UpperLengthLonger", QKeySequence(Qt::Key_F8)},
        {"LowerLengthShorter", QKeySequence(Qt::Key_F9)}, {"LowerStepBackward", QKeySequence(Qt::Key_F10)},
        {"LowerStepForward", QKeySequence(Qt::Key_F11)},  {"LowerLengthLonger", QKeySequence(Qt::Key_F12)},
        {"SearchFindSeq", QKeySequence(Qt::CTRL | Qt::Key_F)}, {"FilePrint", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"FileClose", QKeySequence(Qt::CTRL | Qt::Key_X)},
        // The reload command leaves Ctrl+O to the main window's Open.
        {"FileOpen", QKeySequence()},
    };
    for (const KeyCase& k : keys) {
        QAction* a = w->Action(QString::fromLatin1(k.action));
        ASSERT_NE(a, nullptr) << k.action;
        EXPECT_EQ(a->shortcut(), k.key) << k.action;
    }
    // Every action the window must offer by name; a null result names the missing one in the
    // failure message.
    for (const char* name :
         {"PSSearch", "PSParameters", "PSSearchLog", "ViewGraph", "ViewPrimerPairs", "ViewUpperPrimerDimers",
          "ViewLowerPrimerDimers", "ViewTaqManProbeDimers", "ViewBeaconDimers", "BlastUpperPrimer",
          "BlastLowerPrimer", "BlastPCRProduct", "BlastTaqMan", "BlastBeacon", "ChoosePrimers", "ChooseTaqMans",
          "ChooseBeacons", "ExportUpperToQuorin", "ExportLowerToQuorin", "ChangeUpperPrimerLength",
          "ChangeLowerPrimerLength", "ChangeTaqManLength", "EditSequence", "FileSaveSequence",
          "FileSaveSequenceAs", "FilePrintPreview", "MoveToBeacon", "EraseBeacon", "FixCustomPrimer",
          "SequenceProperties", "PrimerProperties", "ActionState"})
        EXPECT_NE(w->Action(QString::fromLatin1(name)), nullptr) << name;
    // The Choose group starts on primers. Triggering another choice unchecks it and switches the
    // graph panel's placement kind to match.
    EXPECT_TRUE(w->Action("ChoosePrimers")->isChecked());
    w->Action("ChooseBeacons")->trigger();
    EXPECT_TRUE(w->Action("ChooseBeacons")->isChecked());
    EXPECT_FALSE(w->Action("ChoosePrimers")->isChecked());
    EXPECT_EQ(w->GraphPanel()->PlaceKind(), zv::seqview::TSeqGraphPanel::TPlaceKind::Beacons);
    w->Action("ChooseTaqMans")->trigger();
    EXPECT_EQ(w->GraphPanel()->PlaceKind(), zv::seqview::TSeqGraphPanel::TPlaceKind::TaqMans);

    // The host records one export per trigger as a (window, flag) pair; the lower primer's export
    // carries false.
    w->Action("ExportLowerToQuorin")->trigger();
    ASSERT_EQ(host.exports.size(), 1);
    EXPECT_EQ(host.exports[0], std::make_pair(w, false));
}

TEST_F(ChildWin, ActivationInTheMdiAreaShowsTheDocumentsState)
{
    QMdiArea area;
    TChildFormSeq* a = NewWindow(RandomSequence(300, 41));
    TChildFormSeq* b = NewWindow(RandomSequence(300, 42));
    // Both windows sit in a shown MDI area, so switching the active subwindow sends them real
    // activation events.
    QMdiSubWindow* subA = area.addSubWindow(a);
    QMdiSubWindow* subB = area.addSubWindow(b);
    area.resize(1200, 900);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    area.setActiveSubWindow(subB);
    // A length written without the document's events shows once the
    // window is activated.
    a->Mol().UpperLength = 33;
    // Activating a again has its dimers panel read the document, so the spin shows 33 although no
    // document event announced the change.
    area.setActiveSubWindow(subA);
    EXPECT_EQ(static_cast<int>(a->Dimers()->SpinUpperLength->Value()), 33);
    // Deleting each removed subwindow deletes the window inside it as its child, so the fixture's
    // guarded pointers read null in TearDown.
    area.removeSubWindow(subA);
    area.removeSubWindow(subB);
    delete subA;
    delete subB;
}

// ---- closing -----------------------------------------------------------------------------

TEST_F(ChildWin, SavePromptOnClose)
{
    QTemporaryDir dir;
    struct Case {
        const char* file;
        bool modified;
        QList<zv::PromptButton> answers;
        QString saveAs;  // the save dialog's answer
        bool asked;
        bool closes;
    };
    const QString saved = dir.filePath(QStringLiteral("saved.fst"));
    // Columns: file name, modified flag, queued prompt answers, the save dialog's answer, whether
    // a prompt is expected, and whether the window is gone after close. An unmodified .zvx asks,
    // while the same name in capitals does not. A Yes followed by an empty dialog answer keeps the
    // window open.
    const Case cases[] = {
        {"/d/p.zvx", false, {zv::PromptButton::Cancel}, {}, true, false},
        {"/d/p.ZVX", false, {}, {}, false, true},
        {"/d/s.fst", true, {zv::PromptButton::No}, {}, true, true},
        {"/d/s.fst", true, {zv::PromptButton::Yes}, {}, true, false},     // save dialog cancelled
        {"/d/s.fst", true, {zv::PromptButton::Yes}, saved, true, true},
    };
    for (const Case& c : cases) {
        TChildFormSeq* w = NewWindow(RandomSequence(300, 1));
        // The name goes through ChangeFileName. Modified is set afterwards so that each case
        // decides it, whatever the name change left.
        w->Mol().ChangeFileName(c.file);
        w->Mol().Modified = c.modified;
        prompts.requests.clear();
        prompts.answers = c.answers;
        host.saveAnswer = c.saveAs;
        // close() may end with a deferred delete. The guard tells whether the window went, once
        // posted DeferredDelete events are flushed.
        QPointer<TChildFormSeq> guard(w);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(prompts.requests.size(), c.asked ? 1 : 0) << c.file;
        if (c.asked) {
            const QString name = QFileInfo(QString::fromLatin1(c.file)).fileName();
            EXPECT_EQ(prompts.requests[0].text,
                      QStringLiteral("File (%1) has been changed! Do you want to save changes?").arg(name));
            EXPECT_EQ(prompts.requests[0].buttons,
                      zv::PromptButton::Yes | zv::PromptButton::No | zv::PromptButton::Cancel);
        }
        EXPECT_EQ(guard.isNull(), c.closes) << c.file;
    }
    // Only the last case writes a file, to saved.fst in the temporary folder.
    EXPECT_TRUE(QFileInfo::exists(saved));
}

// ---- find and navigation -------------------------------------------------------------------

TEST_F(ChildWin, FindHighlightsAndMovesOn)
{
    // Every G and C becomes A, leaving exactly two G, at 0-based 150 and 200. The window numbers
    // these 151 and 201.
    std::string seq = RandomSequence(400, 3);
    for (char& c : seq)
        if (c == 'G' || c == 'C')
            c = 'A';
    seq[150] = 'G';
    seq[200] = 'G';
    TChildFormSeq* w = NewWindow(seq);
    w->SearchFindSeqExecute();
    ASSERT_NE(w->FindDialog(), nullptr);
    EXPECT_TRUE(w->FindDialog()->isVisible());
    // "g" is found on the sense strand, and Find Next moves on.
    w->FindDialogFind(QStringLiteral("g"));
    EXPECT_EQ(w->SelStart(), 151);
    EXPECT_EQ(w->SelLength(), 1);
    w->FindDialogFind(QStringLiteral("g"));
    EXPECT_EQ(w->SelStart(), 201);
    w->FindDialogFind(QStringLiteral("g"));
    // A third Find past the last hit clears the selection to 0 and shows one information prompt
    // instead of going back to 151.
    EXPECT_EQ(w->SelStart(), 0);
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].text, QStringLiteral("Search string 'g' not found"));
    EXPECT_EQ(prompts.requests[0].caption, QStringLiteral("Information"));
    // The complement strand: C under G.
    w->FindDialogFind(QStringLiteral("C"));
    // C has no match on the sense strand any more, so this hit is the complement strand's C under
    // the G at 151.
    EXPECT_EQ(w->SelStart(), 151);
    // Closing the dialog removes the highlight.
    w->FindDialog()->reject();
    EXPECT_EQ(w->SelStart(), 0);
    EXPECT_EQ(w->SelLength(), 0);
}

TEST_F(ChildWin, SteppingKeysMoveAndResizeThePrimersOnTheGraphPageOnly)
{
    TChildFormSeq* w = NewWindow(RandomSequence(500, 5));
    TPrimerMolInfo& m = w->Mol();
    // Both primers are free and 20 bases long, the upper at 100 and the lower at 300.
    m.SetUpperPrimer(false, 100, "", 20);
    m.SetLowerPrimer(false, 300, "", 20);
    struct Case {
        Qt::Key key;
        int upperPos, upperLen, lowerPos, lowerLen;
    };
    // Each row is the state after one key, applied to the previous row's state. F7 moves the upper
    // primer to 101 and F6 back to 100. F5 shortens 100..119 from its start to 101..119, and F8
    // grows it back to 100..119. The lower keys act at the lower primer's end: F12 gives 300..320,
    // 21 bases.
    const Case cases[] = {
        {Qt::Key_F7, 101, 20, 300, 20},  {Qt::Key_F6, 100, 20, 300, 20}, {Qt::Key_F5, 101, 19, 300, 20},
        {Qt::Key_F8, 100, 20, 300, 20},  {Qt::Key_F11, 100, 20, 301, 20}, {Qt::Key_F10, 100, 20, 300, 20},
        {Qt::Key_F12, 100, 20, 300, 21}, {Qt::Key_F9, 100, 20, 300, 20},
    };
    // The keys are sent as key clicks, so the window is shown, activated and focused before the
    // first one.
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->setFocus();
    for (const Case& c : cases) {
        QTest::keyClick(w, c.key);
        EXPECT_EQ(m.UpperPos, c.upperPos) << c.key;
        EXPECT_EQ(m.UpperLength, c.upperLen) << c.key;
        EXPECT_EQ(m.LowerPos, c.lowerPos) << c.key;
        EXPECT_EQ(m.LowerLength, c.lowerLen) << c.key;
    }
    // A 10-base primer cannot get shorter; a fixed one does not move.
    m.SetUpperPrimer(false, 100, "", 10);
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(m.UpperLength, 10);
    m.SetUpperPrimer(true, 100, "", 20);
    QTest::keyClick(w, Qt::Key_F7);
    EXPECT_EQ(m.UpperPos, 100);
    // On the primer-pairs page the keys do nothing.
    w->Action("ViewPrimerPairs")->trigger();
    EXPECT_EQ(w->PageControl()->currentIndex(), 1);
    QTest::keyClick(w, Qt::Key_F11);
    EXPECT_EQ(m.LowerPos, 300);
}

TEST_F(ChildWin, NavigationMovesTheVisibleStretch)
{
    TChildFormSeq* w = NewWindow(RandomSequence(1000, 21));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    zv::seqview::TSeqGraphPanel* g = w->GraphPanel();
    ASSERT_NE(g, nullptr);
    TPrimerMolInfo& m = w->Mol();
    m.SetUpperPrimer(false, 400, "", 20);
    m.SetLowerPrimer(false, 700, "", 20);
    // Positions are 1-based first visible bases. LargeChange is taken as one page, and the asserts
    // below fix the maximum at 1000 minus a page.
    g->SetScrollPosition(300);
    ASSERT_EQ(g->ScrollPosition(), 300);
    const int lc = g->LargeChange();
    const int mx = g->ScrollMaximum();
    ASSERT_GT(lc, 20);
    ASSERT_EQ(mx, 1000 - lc);
    struct Case {
        const char* action;
        int from, expected;
    };
    // Jumps are clamped at 1 and at the maximum. MoveToUpperPrimer puts the first visible base at
    // 398, two before the primer's 400. MoveToLowerPrimer puts it at 721 - lc, so the page's last
    // base is 720, one past the primer's last base, 719. ToTheMiddle gives half the maximum.
    const Case cases[] = {
        {"StepForward", 300, 301},       {"StepBackward", 300, 299},         {"JumpForward", 300, 300 + lc},
        {"JumpBackward", 300, 300 - lc}, {"JumpBackward", 10, 1},            {"JumpForward", mx - 3, mx},
        {"ToTheMiddle", 300, mx / 2},    {"ToTheEnd", 300, 1000 - lc},       {"ToTheBeginning", 300, 1},
        {"MoveToUpperPrimer", 1, 398},   {"MoveToLowerPrimer", 1, 720 - lc + 1},
        {"MoveToTaqMan", 300, 300},      // no probe: nothing moves
    };
    for (const Case& c : cases) {
        g->SetScrollPosition(c.from);
        w->Action(QString::fromLatin1(c.action))->trigger();
        EXPECT_EQ(g->ScrollPosition(), c.expected) << c.action << " from " << c.from;
        // FirstVisible must agree with ScrollPosition after every action.
        EXPECT_EQ(g->FirstVisible(), c.expected) << c.action;
    }

    // F7 scrolls one base and moves the primer; F5 only shortens it.
    g->SetScrollPosition(300);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F7);
    EXPECT_EQ(g->ScrollPosition(), 301);
    EXPECT_EQ(m.UpperPos, 401);
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(g->ScrollPosition(), 301);
    // 402 and 19: shortening moves the upper primer's start on by one, so 401..420 becomes
    // 402..420, and the strip does not scroll.
    EXPECT_EQ(m.UpperPos, 402);
    EXPECT_EQ(m.UpperLength, 19);

    // A hit is centred and highlighted on the strip.
    const std::string probe = m.Sequence.substr(849, 12);
    w->FindDialogFind(QString::fromStdString(probe));
    ASSERT_GT(w->SelStart(), 0);
    EXPECT_EQ(g->SelStart(), w->SelStart());
    EXPECT_EQ(g->SelLength(), 12);
    // Centring puts the hit's middle, SelStart + 6, half a page from the left edge, but never past
    // the maximum.
    EXPECT_EQ(g->ScrollPosition(), std::min(mx, w->SelStart() - lc / 2 + 6));

    // A region dragged out on the strip becomes the pair search's region.
    emit g->RegionChanged(100, 11);
    auto* pair = w->SearchOptions()->FramePrimerPairParams;
    EXPECT_EQ(static_cast<int>(pair->SpinStart->Value()), 100);
    EXPECT_EQ(static_cast<int>(pair->SpinStop->Value()), 111);
    EXPECT_EQ(static_cast<int>(pair->SpinUpperHighestLimit->Value()), 105);
    EXPECT_EQ(static_cast<int>(pair->SpinLowerLowestLimit->Value()), 105);
}

// A region dragged out on the strip is shaded as the search takes it after
// every change: an edit that moves its end, one that cuts it, a region typed
// in the search parameters. A region the search still takes as dragged keeps
// its shading, and another sequence put in the window's place has none.
TEST_F(ChildWin, TheShadedRegionIsTheOneTheSearchTakes)
{
    // 3075 bases, so that a region can end on the last base and a cut to 3030 falls inside the
    // region 3000..3060.
    const std::string bases = RandomSequence(3075, 41);
    // Edit sequence: the entry window answers with this text, after New when
    // `fresh` is set.
    auto edit = [this](const std::string& text, bool fresh = false) {
        // The change queues a one-shot answer for the entry window and then triggers Edit
        // sequence. The handler reads text by reference from this closure, which the Case table
        // keeps alive while the handler runs.
        return [this, text, fresh](TChildFormSeq* w) {
            WhenEntryWindowOpens([this, &text, fresh](TInsertSeqForm* form) {
                if (fresh) {
                    // Ok is queued for the prompt that New may raise, so the pane is cleared
                    // before the new text goes in.
                    prompts.answers = {zv::PromptButton::Ok};
                    form->FileNew->trigger();
                }
                form->SeqEdit->SetText(QString::fromStdString(text));
                form->AcceptAction->trigger();
            });
            w->Action("EditSequence")->trigger();
        };
    };
    // The user types a value into a spin of the pair page and stays in it.
    auto type = [](TSpinFloatEdit* TFramePrimerPairParams::*spin, int value) {
        return [spin, value](TChildFormSeq* w) {
            Type(w->SearchOptions()->FramePrimerPairParams->*spin, value, SpinFocus::Keep);
        };
    };
    struct Case {
        const char* name;
        int from, to;  // dragged
        std::function<void(TChildFormSeq*)> change;
        int selStart, selLength;
    };
    // Each row drags a region, makes one change and gives the region expected afterwards. Adding
    // 50 bases to 3036..3075 stretches it to the new end, 3036..3125, 90 bases. An A typed in at
    // position 6 leaves 100..110 as it is. Cutting to 3030 bases makes 3000..3060 into 3000..3030,
    // 31 bases. A stop typed as 150 gives 100..150, 51 bases.
    const Case cases[] = {
        {"to the last base, 50 bases added", 3036, 3075, edit(bases + RandomSequence(50, 42)), 3036, 90},
        {"a base typed in before it", 100, 110, edit(bases.substr(0, 5) + "A" + bases.substr(5)), 100, 11},
        {"cut inside it", 3000, 3060, edit(bases.substr(0, 3030)), 3000, 31},
        {"its end typed in the search parameters", 100, 110, type(&TFramePrimerPairParams::SpinStop, 150), 100, 51},
        {"separate regions, the lower one's end typed",
         100, 110,
         [&](TChildFormSeq* w) {
             // The radio button switches the page to separate upper and lower regions. A lower
             // highest limit of 200 then makes the shading run from 100 to 200, 101 bases.
             w->SearchOptions()->FramePrimerPairParams->RBUpLoPrimers->click();
             type(&TFramePrimerPairParams::SpinLowerHighestLimit, 200)(w);
         },
         100, 101},
        {"another sequence", 100, 110, edit(RandomSequence(3075, 43), true), 0, 0},
    };
    for (const Case& c : cases) {
        TChildFormSeq* w = NewWindow(bases);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        zv::seqview::TSeqGraphPanel* g = w->GraphPanel();
        // The pointer reaches the last base when the strip is half a column
        // wider than its whole columns.
        constexpr int column = zv::seqview::BaseColumnWidth;
        // Widens the window by (column + column/2 - width % column) % column pixels, between 0 and
        // column - 1, so the strip's width modulo a column becomes half a column. For example,
        // with 8-pixel columns and a strip 803 wide, (8 + 4 - 3) % 8 = 1 pixel gives 804, and 804
        // % 8 = 4.
        w->resize(w->width() + (column + column / 2 - g->PaintBoxSekv->width() % column) % column, w->height());
        // The layout settles after the resize, so the test waits until the width meets the
        // condition instead of taking it for granted.
        ASSERT_TRUE(QTest::qWaitFor([g] { return g->PaintBoxSekv->width() % column == column / 2; }, kWaitMs));
        // Puts the region's start 20 bases into the visible strip before the mouse events.
        g->SetScrollPosition(c.from - 20);
        auto send = [g](QEvent::Type kind, int base, Qt::MouseButton button, Qt::MouseButtons buttons,
                        Qt::KeyboardModifiers mods) {
            // x lies 3 pixels into the column that is (base - ScrollPosition + 1) column widths
            // from the strip's left edge; y 20 lies inside the strip.
            const QPointF at((base - g->ScrollPosition() + 1) * zv::seqview::BaseColumnWidth + 3, 20);
            QMouseEvent e(kind, at, g->PaintBoxSekv->mapToGlobal(at), button, buttons, mods);
            QApplication::sendEvent(g->PaintBoxSekv, &e);
        };
        // The drag runs with Ctrl held from press to release. A last move with no buttons follows,
        // so hovering after the drag is part of what the asserts check.
        send(QEvent::MouseButtonPress, c.from, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        send(QEvent::MouseMove, c.to, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        send(QEvent::MouseButtonRelease, c.to, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
        send(QEvent::MouseMove, c.to, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // A drag from `from` to `to` covers both ends: to - from + 1 bases, 11 for 100..110.
        ASSERT_EQ(g->SelStart(), c.from) << c.name;
        ASSERT_EQ(g->SelLength(), c.to - c.from + 1) << c.name;

        c.change(w);
        // The strip and the window must report the same region after the change.
        EXPECT_EQ(g->SelStart(), c.selStart) << c.name;
        EXPECT_EQ(g->SelLength(), c.selLength) << c.name;
        EXPECT_EQ(w->SelStart(), c.selStart) << c.name;
        EXPECT_EQ(w->SelLength(), c.selLength) << c.name;
        // A region of length 0 has no shading to look for.
        if (c.selLength == 0)
            continue;
        // The overview shades that stretch of the whole sequence.
        const QImage overview = g->PaintBoxLengths->grab().toImage();
        // The overview maps the whole sequence onto its width less 10 pixels at each side, so base
        // offset b falls at x = b * scale + 10.
        const double scale = double(overview.width() - 20) / w->Mol().SeqLength;
        int left = -1, right = -1;
        // Scans pixel row 7 for the highlight colour, keeping the first and last columns that
        // match.
        for (int x = 0; x < overview.width(); ++x) {
            if (overview.pixelColor(x, 7) == zv::seqview::ToQColor(zv::seqview::HighlightColor)) {
                right = x;
                if (left < 0)
                    left = x;
            }
        }
        // From the column of its first base to the one before the base after it.
        EXPECT_NEAR(left, int(c.selStart * scale + 10), 1) << c.name;
        // One pixel of tolerance at each end covers the rounding of the scaled columns.
        EXPECT_NEAR(right, int((c.selStart + c.selLength) * scale + 10) - 1, 1) << c.name;
    }
}

// ---- lengths ---------------------------------------------------------------------------------

TEST_F(ChildWin, LengthSpinsFollowTheDocumentAndChangeIt)
{
    // 105 bases, so that a lower primer at 90..104 can grow by one to the last base but not by
    // two.
    TChildFormSeq* w = NewWindow(RandomSequence(105, 23));
    TPrimerMolInfo& m = w->Mol();
    TFrameDimers* d = w->Dimers();
    ASSERT_NE(d, nullptr);
    // Showing a primer longer than 50 bases keeps it whole.
    m.SetUpperPrimer(false, 5, "", 60);
    EXPECT_EQ(m.UpperLength, 60);
    EXPECT_EQ(static_cast<int>(d->SpinUpperLength->Value()), 60);
    EXPECT_EQ(m.UpperPos, 5);

    struct Case {
        const char* what;
        TSpinFloatEdit* spin;
        int upperPos, upperLen, lowerPos, lowerLen;  // before
        int value;
        int wantPos, wantLen, wantSpin;              // the changed oligo afterwards
        bool upper;
    };
    // The upper primer grows at its start and keeps its end: 5..24 set to 22 becomes 3..24, while
    // 25 would need a start of 0, so the document keeps 20 and the spin goes back to 20. The lower
    // primer grows at its end: 90..104 set to 16 ends on base 105, the last, while 17 would run
    // past it.
    const Case cases[] = {
        {"upper 5..24 to 25: start would be 0", d->SpinUpperLength, 5, 20, 90, 15, 25, 5, 20, 20, true},
        {"upper 5..24 to 22", d->SpinUpperLength, 5, 20, 90, 15, 22, 3, 22, 22, true},
        {"lower 90..104 to 17: past the end", d->SpinLowerLength, 5, 20, 90, 15, 17, 90, 15, 15, false},
        {"lower 90..104 to 16", d->SpinLowerLength, 5, 20, 90, 15, 16, 90, 16, 16, false},
    };
    for (const Case& c : cases) {
        // Each case sets both primers afresh, so no row depends on the one before.
        m.SetUpperPrimer(false, c.upperPos, "", c.upperLen);
        m.SetLowerPrimer(false, c.lowerPos, "", c.lowerLen);
        // Makes sure the lower primer really sits at its starting position before the spin
        // changes.
        ASSERT_EQ(m.LowerPos, c.lowerPos) << c.what;
        c.spin->SetValue(c.value);
        EXPECT_EQ(c.upper ? m.UpperPos : m.LowerPos, c.wantPos) << c.what;
        EXPECT_EQ(c.upper ? m.UpperLength : m.LowerLength, c.wantLen) << c.what;
        EXPECT_EQ(static_cast<int>(c.spin->Value()), c.wantSpin) << c.what;
    }
    // A fixed primer's spin is disabled and goes back.
    m.SetUpperPrimer(true, 5, "", 20);
    EXPECT_FALSE(d->SpinUpperLength->isEnabled());
    d->SpinUpperLength->SetValue(22);
    EXPECT_EQ(static_cast<int>(d->SpinUpperLength->Value()), 20);
    EXPECT_EQ(m.UpperLength, 20);

    // The views bring the dimers panel's tabs to the front.
    w->Action("ViewTaqManProbeDimers")->trigger();
    // ViewTaqManProbeDimers brings tab 2 to the front; its checked state follows only after the
    // states are updated.
    EXPECT_EQ(d->PageControl->currentIndex(), 2);
    w->ActionStateUpdateUpdate();
    EXPECT_TRUE(w->Action("ViewTaqManProbeDimers")->isChecked());
    w->Action("ViewBeaconDimers")->trigger();
    EXPECT_EQ(d->PageControl->currentIndex(), 3);
}

// A length typed into a box takes effect once, when it is complete: "2" on
// the way to "25" is never given to the document. The arrows still change
// the oligo at once.
TEST_F(ChildWin, TypedLengthTakesEffectOnceComplete)
{
    TChildFormSeq* w = NewWindow(RandomSequence(105, 23));
    TPrimerMolInfo& m = w->Mol();
    TFrameDimers* d = w->Dimers();
    ASSERT_NE(d, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    enum Oligo { Upper, Lower, TaqMan };
    enum How { Enter, Tab, UpArrow, DownArrow };
    struct Case {
        const char* what;
        Oligo oligo;
        int pos, len;      // the oligo before
        const char* typed;
        How how;
        QList<QPair<int, int>> seen;  // (position, length) at each change of the document
        int wantSpin;
    };
    // Typed values keep the upper primer's end: 10..29 set to 25 becomes 5..29. The TaqMan grows
    // at its end: 40..59 becomes 40..69. 80..99 set to 30 would end at 109, past the 105 bases, so
    // the document never changes and the spin goes back to 20. The arrows change a length by one
    // at once: upper up gives 9..29 and lower down gives 60..73.
    const Case cases[] = {
        {"upper 5..24 to 25: start would be 0", Upper, 5, 20, "25", Enter, {}, 20},
        {"upper 10..29 to 25", Upper, 10, 20, "25", Enter, {{5, 25}}, 25},
        {"upper 5..24 to 22, Tab", Upper, 5, 20, "22", Tab, {{3, 22}}, 22},
        {"lower 60..74 to 25", Lower, 60, 15, "25", Enter, {{60, 25}}, 25},
        {"lower 90..104 to 17: past the end", Lower, 90, 15, "17", Enter, {}, 15},
        {"lower 90..104 to 16, Tab", Lower, 90, 15, "16", Tab, {{90, 16}}, 16},
        {"TaqMan 40..59 to 30", TaqMan, 40, 20, "30", Enter, {{40, 30}}, 30},
        {"TaqMan 80..99 to 30: past the end", TaqMan, 80, 20, "30", Tab, {}, 20},
        {"upper arrow up", Upper, 10, 20, "", UpArrow, {{9, 21}}, 21},
        {"lower arrow down", Lower, 60, 15, "", DownArrow, {{60, 14}}, 14},
        {"TaqMan arrow up", TaqMan, 40, 20, "", UpArrow, {{40, 21}}, 21},
    };
    // Records (position, length) of the watched oligo at every OnPrimerChange. An intermediate
    // value such as the 2 of 25 would show up as an extra entry.
    QList<QPair<int, int>> seen;
    Oligo watched = Upper;
    const auto token = m.OnPrimerChange.subscribe([&](TMolInfo&) {
        if (watched == Upper)
            seen.append({m.UpperPos, m.UpperLength});
        else if (watched == Lower)
            seen.append({m.LowerPos, m.LowerLength});
        else
            seen.append({m.TaqManPos, m.TaqManLength});
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three oligos are reset each case; the two not under test sit at fixed values that
        // are valid on 105 bases.
        m.SetUpperPrimer(false, c.oligo == Upper ? c.pos : 5, "", c.oligo == Upper ? c.len : 20);
        m.SetLowerPrimer(false, c.oligo == Lower ? c.pos : 90, "", c.oligo == Lower ? c.len : 15);
        m.SetTaqMan(c.oligo == TaqMan ? c.pos : 40, c.oligo == TaqMan ? c.len : 20, 0);
        TSpinFloatEdit* spin = c.oligo == Upper   ? d->SpinUpperLength
                               : c.oligo == Lower ? d->SpinLowerLength
                                                  : d->SpinTaqManLength;
        d->PageControl->setCurrentIndex(static_cast<int>(c.oligo));
        ASSERT_EQ(static_cast<int>(spin->Value()), c.len);
        w->setFocus(Qt::TabFocusReason);
        // Focus is moved with a tab reason, and hasFocus is asserted so that the key clicks reach
        // the spin.
        spin->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(spin->hasFocus());
        // The watched oligo and the seen list are reset after the setup, so only changes caused by
        // the keys are recorded.
        watched = c.oligo;
        seen.clear();
        QTest::keyClicks(spin, QString::fromLatin1(c.typed));
        if (c.how == Enter)
            QTest::keyClick(spin, Qt::Key_Return);
        else if (c.how == Tab)
            w->setFocus(Qt::TabFocusReason);
        else
            QTest::keyClick(spin, c.how == UpArrow ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(static_cast<int>(spin->Value()), c.wantSpin);
        // Where no change was seen, the document must still hold the length set up for the case.
        if (c.seen.isEmpty()) {
            EXPECT_EQ(c.oligo == Upper ? m.UpperLength : c.oligo == Lower ? m.LowerLength : m.TaqManLength, c.len);
        }
    }
    m.OnPrimerChange.unsubscribe(token);
}

// ---- editing ------------------------------------------------------------------------------

TEST_F(ChildWin, EditSequenceReplacesTheSequenceOnlyWhenChanged)
{
    TChildFormSeq* w = NewWindow(RandomSequence(400, 31));
    TPrimerMolInfo& m = w->Mol();
    m.SetUpperPrimer(false, 20, "", 20);
    // One empty pair record, so the test can see whether an unchanged edit keeps the list.
    w->PairList().Add(std::make_unique<TPrimerPairsRecord>());
    // The entry window answers with this text (empty: Accept unchanged).
    QString answer;
    auto answerEntryWindow = [&] {
        WhenEntryWindowOpens([&](TInsertSeqForm* form) {
            // Edit sequence opens the entry window in mode 1 with the current sequence in its
            // pane.
            EXPECT_EQ(form->Mode, 1);
            EXPECT_EQ(form->SeqEdit->Text().toStdString(), m.Sequence);
            // The program's help and about commands, as File > New shows them.
            QAction* help = host.MainAction(QStringLiteral("HelpAction"));
            QAction* about = host.MainAction(QStringLiteral("AboutAction"));
            QMenu* helpMenu = nullptr;
            for (QAction* item : form->MenuBar()->actions())
                if (item->text() == QStringLiteral("&Help") && item->isVisible())
                    helpMenu = item->menu();
            EXPECT_NE(helpMenu, nullptr);
            if (helpMenu) {
                EXPECT_EQ(helpMenu->actions(), (QList<QAction*>{help, about}));
            }
            EXPECT_TRUE(form->ToolBar()->actions().contains(help));
            if (!answer.isEmpty())
                form->SeqEdit->SetText(answer);
            form->AcceptAction->trigger();
        });
    };
    answerEntryWindow();
    w->Action("EditSequence")->trigger();
    // Accepting the same text changes nothing: the primer, the pair list and both saved flags stay
    // as they were.
    EXPECT_EQ(m.UpperPos, 20);
    EXPECT_EQ(w->PairList().Count(), 1);
    EXPECT_FALSE(m.Modified);
    EXPECT_TRUE(m.Stored);

    // The cursor is on 50 before the edit, so the move to 10 can be seen.
    const int cursorBefore = w->CursorPosition();
    answer = QString::fromStdString(RandomSequence(300, 32));
    answerEntryWindow();
    w->Action("EditSequence")->trigger();
    EXPECT_EQ(m.Sequence, answer.toStdString());
    // The view starts over at the beginning, the cursor on base 10.
    EXPECT_EQ(cursorBefore, 50);
    EXPECT_EQ(w->CursorPosition(), 10);
    EXPECT_EQ(w->GraphPanel()->ScrollPosition(), 1);
    // -1 is the document's mark for no upper primer. A new sequence also drops the pairs, empties
    // the list view and marks the document modified and not stored.
    EXPECT_EQ(m.UpperPos, -1);
    EXPECT_TRUE(m.Modified);
    EXPECT_FALSE(m.Stored);
    EXPECT_EQ(w->PairList().Count(), 0);
    EXPECT_EQ(w->PrimerList()->RowCount(), 0);
    // Save now asks for a name.
    w->FileSaveSequenceExecute();
    // One proposed name means that Save opened the save dialog instead of writing in place.
    EXPECT_EQ(host.proposedNames.size(), 1);
}

TEST_F(ChildWin, EditingDuringASearchEndsTheSearchFirst)
{
    TChildFormSeq* w = NewWindow(RandomSequence(600, 7));
    HoldInPairStage(w);
    w->PSSearchExecute();
    // Waits until the worker hook holds the search in its pair stage with at least one pair found.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reached.tryAcquire(); }, kWaitMs));
    EXPECT_FALSE(Enabled(w, "EditSequence"));
    // The list view shows nothing while the worker fills the list.
    EXPECT_EQ(w->PrimerList()->RowCount(), 0);
    const std::string fresh = RandomSequence(500, 33);
    // The answer is queued first. EditSequenceExecute is then called directly, because a disabled
    // QAction ignores trigger().
    WhenEntryWindowOpens([&](TInsertSeqForm* form) {
        form->SeqEdit->SetText(QString::fromStdString(fresh));
        form->AcceptAction->trigger();
    });
    w->EditSequenceExecute();
    // The edit ends the search before it replaces the sequence: no search runs, the progress form
    // is gone, and the pairs found so far go with the old sequence.
    EXPECT_FALSE(w->SearchRunning());
    EXPECT_TRUE(SearchProgressForm.isNull());
    EXPECT_EQ(w->Mol().Sequence, fresh);
    EXPECT_EQ(w->PairList().Count(), 0);
}

// The entry window's Save leaves the window's project to the window: it asks
// for a file's name, and the project keeps its sequence and primers. A
// sequence file it writes with the pane's sequence under the file's own
// header, and Cancel then says that the file keeps it.
TEST_F(ChildWin, TheEntryWindowsSaveLeavesTheWindowsProjectAsItIs)
{
    QTemporaryDir dir;
    Chooser chosen;  // no answers: the dialog cancelled
    // In the entry window: five bases typed, Save, then Cancel answered OK.
    QString pane;
    auto saveThenCancel = [&] {
        WhenEntryWindowOpens([&](TInsertSeqForm* form) {
            QTest::keyClicks(form->SeqEdit->MemoS(), "acgta");
            form->FileSave->trigger();
            // The pane is read after Save so the written file can be compared with it; the queued
            // Ok answers the abandon prompt that Cancel raises.
            pane = form->SeqEdit->Text();
            prompts.answers = {zv::PromptButton::Ok};
            form->CancelAction->trigger();
        });
    };

    // A project with two primers, written by a separate window through the host's save answer.
    const QString project = dir.filePath(QStringLiteral("p.zvx"));
    {
        TChildFormSeq* maker = NewWindow(RandomSequence(1000, 41));
        maker->Mol().SetUpperPrimer(false, 26, "", 25);
        maker->Mol().SetLowerPrimer(false, 100, "", 22);
        host.saveAnswer = project;
        maker->FileSaveSequenceAsExecute();
    }
    // The project's bytes are kept to show that the entry window's Save does not rewrite the
    // project.
    const QByteArray saved = ReadFile(project);
    TChildFormSeq* w = Open(project);
    ASSERT_EQ(w->Mol().UpperPos, 26);
    const std::string sequence = w->Mol().Sequence;
    saveThenCancel();
    w->Action("EditSequence")->trigger();
    // Only a Save dialog was asked for, and since the Chooser has no answers it was cancelled.
    EXPECT_EQ(chosen.kinds, (QList<TInsertSeqForm::TFileDialogKind>{TInsertSeqForm::TFileDialogKind::Save}));
    EXPECT_EQ(ReadFile(project), saved);
    ASSERT_EQ(prompts.requests.size(), 1);
    // The abandon prompt names no file, because nothing was saved.
    EXPECT_EQ(prompts.requests[0].text, "\r\nThis operation will abandon all changes!");
    EXPECT_EQ(w->Mol().Sequence, sequence);
    EXPECT_EQ(w->Mol().UpperPos, 26);
    EXPECT_EQ(w->Mol().UpperLength, 25);
    EXPECT_EQ(w->Mol().LowerPos, 100);
    EXPECT_EQ(w->Mol().LowerLength, 22);

    // A one-record FASTA file with its own header; the entry window's Save writes the pane there
    // without a dialog.
    const QString file = dir.filePath(QStringLiteral("demo.fst"));
    WriteFile(file, ">demo sample one\n" + QByteArray::fromStdString(RandomSequence(300, 42)) + "\n");
    TChildFormSeq* plain = Open(file);
    const std::string before = plain->Mol().Sequence;
    prompts.requests.clear();
    saveThenCancel();
    plain->Action("EditSequence")->trigger();
    // The kinds list still holds just the project's dialog; none was added for the sequence file.
    EXPECT_EQ(chosen.kinds.size(), 1) << "a sequence file is saved without a dialog";
    TMolInfo onDisk;
    onDisk.OpenFromFile(file.toStdString());
    EXPECT_EQ(onDisk.MolName, "demo sample one");
    EXPECT_EQ(onDisk.Sequence, pane.toStdString());
    // The 300 bases plus the 5 typed ones.
    EXPECT_EQ(onDisk.SeqLength, 305);
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].text, "\r\nThis operation will abandon all changes!\r\nThe sequence already saved to " +
                                            file + " stays in that file.");
    EXPECT_EQ(plain->Mol().Sequence, before) << "the window keeps its sequence";
}

// ---- action states --------------------------------------------------------------------------

TEST_F(ChildWin, ActionStatesFollowTheDocumentAndThePages)
{
    // An empty window: nothing to save or edit, no primer to BLAST and no log, while Print is
    // enabled.
    TChildFormSeq* w = NewWindow();
    EXPECT_FALSE(Enabled(w, "FileSaveSequence"));
    EXPECT_FALSE(Enabled(w, "EditSequence"));
    EXPECT_TRUE(Enabled(w, "FilePrint"));
    EXPECT_FALSE(Enabled(w, "BlastUpperPrimer"));
    EXPECT_FALSE(Enabled(w, "PSSearchLog"));
    w->Mol().SetSequence(RandomSequence(300, 9));
    w->Mol().SetUpperPrimer(false, 10, "", 20);
    // The primer change updates the states at once.
    EXPECT_TRUE(Enabled(w, "EraseUpperPrimer"));
    EXPECT_TRUE(Enabled(w, "BlastUpperPrimer"));
    EXPECT_TRUE(Enabled(w, "MoveToUpperPrimer"));
    EXPECT_FALSE(Enabled(w, "EraseLowerPrimer"));
    EXPECT_FALSE(Enabled(w, "BlastPCRProduct"));
    // Fixing the current upper primer checks its item and disables changing its length; erasing
    // the primer clears the fix and unchecks the item.
    w->Action("FixCurrentUpperPrimer")->trigger();
    EXPECT_TRUE(w->Mol().UpperFixed);
    EXPECT_TRUE(w->Action("FixCurrentUpperPrimer")->isChecked());
    EXPECT_FALSE(Enabled(w, "ChangeUpperPrimerLength"));
    w->Action("EraseUpperPrimer")->trigger();
    EXPECT_FALSE(w->Mol().UpperFixed);
    EXPECT_FALSE(Enabled(w, "EraseUpperPrimer"));
    EXPECT_FALSE(w->Action("FixCurrentUpperPrimer")->isChecked());
    // A typed-in fixed primer checks the custom command.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TChildFormAdvanced*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->EditFixedPrimer->setText(QStringLiteral("ACGTACGTACGTACGTACGT"));
        dlg->BtnOK->click();
    });
    w->Action("FixCustomPrimer")->trigger();
    EXPECT_TRUE(w->Mol().UpperFixed);
    // A typed-in primer is fixed but has no position, -1, so there is nothing to move to.
    EXPECT_EQ(w->Mol().UpperPos, -1);
    EXPECT_TRUE(w->Action("FixCustomPrimer")->isChecked());
    EXPECT_FALSE(Enabled(w, "MoveToUpperPrimer"));
    // Erased on the document directly, so the part about pages starts without a fixed primer.
    w->Mol().EraseUpperPrimer(false);
    // The page in front checks its view.
    w->Action("ViewPrimerPairs")->trigger();
    w->ActionStateUpdateUpdate();
    EXPECT_TRUE(w->Action("ViewPrimerPairs")->isChecked());
    EXPECT_FALSE(w->Action("ViewGraph")->isChecked());
    w->ToTheEndExecute();
    EXPECT_EQ(w->PageControl()->currentIndex(), 1);  // "To the end" stays on the page
    w->ToTheBeginningExecute();
    EXPECT_EQ(w->PageControl()->currentIndex(), 0);
    // The title is empty while the document has no file name; after an update it is the name
    // without its folders.
    EXPECT_EQ(w->windowTitle(), QString());
    w->Mol().ChangeFileName("/x/y/demo.fst");
    w->ActionStateUpdateUpdate();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("demo.fst"));
}

// ---- clipboard and BLAST ---------------------------------------------------------------------

TEST_F(ChildWin, ClipboardAndBlastSendOligos5To3)
{
    TChildFormSeq* w = NewWindow(RandomSequence(400, 11));
    TPrimerMolInfo& m = w->Mol();
    m.SetUpperPrimer(false, 20, "", 20);
    m.SetLowerPrimer(false, 250, "", 20);
    m.SetTaqMan(100, 20, -1);
    struct Case {
        const char* action;
        std::string text;
    };
    // substr(19, ...) starts at 0-based 19, which is the upper primer's first base at position 20,
    // and runs for the product length.
    const std::string product = m.Sequence.substr(19, static_cast<std::size_t>(m.ProductLength));
    // Oligos are copied 5' to 3': the upper primer as it is and the lower as LowerPrimerRev.
    const Case copies[] = {
        {"EditCopyUpperPrimerToClipBoard", m.UpperPrimer},
        {"EditCopyLowerPrimerToClipBoard", m.LowerPrimerRev},
        {"EditCopySequenceToClipBoard", m.Sequence},
        {"EditCopyPCRProductToClipBoard", product},
    };
    for (const Case& c : copies) {
        w->Action(QString::fromLatin1(c.action))->trigger();
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.text) << c.action;
    }

    // The probe was set on strand -1, and BLAST is sent the TaqManProbe text read back to front.
    const std::string probe(m.TaqManProbe.rbegin(), m.TaqManProbe.rend());
    w->Action("BlastTaqMan")->trigger();
    w->Action("BlastLowerPrimer")->trigger();
    ASSERT_EQ(shell.addresses.size(), 2);
    // Without a [Blast] section, the default query prefix is used and the bases follow it
    // directly.
    const QString base = QStringLiteral("https://blast.ncbi.nlm.nih.gov/Blast.cgi?PROGRAM=blastn&PAGE_TYPE=BlastSearch&QUERY=");
    EXPECT_EQ(shell.addresses[0], base + QString::fromStdString(probe));
    EXPECT_EQ(shell.addresses[1], base + QString::fromStdString(m.LowerPrimerRev));
    EXPECT_FALSE(Enabled(w, "BlastPCRProduct"));

    // A configured address is used as written; anything but a web address
    // opens nothing.
    WriteFile(TestHome() + QStringLiteral("Config.ini"), "[Blast]\nConnStr=http://blast.example.org/q?seq=\n");
    w->Action("BlastUpperPrimer")->trigger();
    ASSERT_EQ(shell.addresses.size(), 3);
    EXPECT_EQ(shell.addresses[2], QStringLiteral("http://blast.example.org/q?seq=") + QString::fromStdString(m.UpperPrimer));
    // A command line in place of an address opens neither an address nor a document.
    WriteFile(TestHome() + QStringLiteral("Config.ini"), "[Blast]\nConnStr=/usr/bin/xterm -e \n");
    w->Action("BlastUpperPrimer")->trigger();
    EXPECT_EQ(shell.addresses.size(), 3);
    EXPECT_TRUE(shell.documents.isEmpty());
}

// ---- files -----------------------------------------------------------------------------------------

// Without a working folder yet, Save as opens in the document's own folder,
// else in the home folder, never in the folder the program was started from
// nor in the private temporary folder.
TEST_F(ChildWin, SaveAsWithoutAWorkingFolderProposesTheDocumentsFolderElseHome)
{
    QTemporaryDir dir;
    // The process's own temporary folder. Names are appended to its path directly, so the path
    // ends with a separator.
    const QString temp = zv::processTempFolder().path();
    ASSERT_FALSE(temp.isEmpty());
    struct Case {
        const char* what;
        QString fileName;
        QString proposed;
    };
    // A bare name goes to the home folder, a file keeps its own path, and a name inside the
    // temporary folder goes to the home folder with its base name.
    const Case cases[] = {
        {"a new sequence", QStringLiteral("Untitled"), QDir::homePath() + QStringLiteral("/Untitled")},
        {"a file", dir.filePath(QStringLiteral("demo.fst")), dir.filePath(QStringLiteral("demo.fst"))},
        {"a retrieved entry", temp + QStringLiteral("AB000001"), QDir::homePath() + QStringLiteral("/AB000001")},
    };
    ASSERT_TRUE(host.WorkingDir().isEmpty());
    for (const Case& c : cases) {
        TChildFormSeq* w = NewWindow(RandomSequence(200, 3));
        w->Mol().ChangeFileName(c.fileName.toStdString());
        host.proposedNames.clear();
        // host.saveAnswer is empty here, so the dialog returns no name.
        w->FileSaveSequenceAsExecute();  // cancelled
        ASSERT_EQ(host.proposedNames.size(), 1) << c.what;
        EXPECT_EQ(host.proposedNames[0], c.proposed) << c.what;
        EXPECT_TRUE(host.WorkingDir().isEmpty()) << "a cancelled dialog sets no folder";
    }
}

TEST_F(ChildWin, OpenSaveAndReload)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.fst"));
    WriteFile(file, ">demo\n" + QByteArray::fromStdString(RandomSequence(300, 13)) + "\n");
    TChildFormSeq* w = Open(file);
    // 300 bases read from the FASTA file; the title is the file's name alone.
    EXPECT_EQ(w->Mol().SeqLength, 300);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("demo.fst"));
    EXPECT_TRUE(Enabled(w, "FileSaveSequence"));

    // Reloading an edited document asks first; No keeps the edits.
    const std::string edited = RandomSequence(250, 14);
    w->Mol().SetSequence(edited);
    ASSERT_TRUE(w->Mol().Modified);
    // No to the reload prompt keeps the 250 edited bases; Yes then reloads the 300 from the file.
    prompts.answers = {zv::PromptButton::No};
    w->FileOpenExecute();
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Confirmation);
    EXPECT_EQ(w->Mol().Sequence, edited);
    prompts.answers = {zv::PromptButton::Yes};
    w->FileOpenExecute();
    EXPECT_EQ(w->Mol().SeqLength, 300);

    // Save as proposes the working folder with the base name, never the
    // private temporary folder the document may come from.
    w->Mol().ChangeFileName((zv::processTempFolder().path() + QStringLiteral("NM_1.gb")).toStdString());
    // With a working folder set, the proposal is that folder plus NM_1.gb, although the answer
    // given is a .zvx project.
    host.SetWorkingDir(dir.path());
    host.saveAnswer = dir.filePath(QStringLiteral("project.zvx"));
    w->FileSaveSequenceAsExecute();
    ASSERT_EQ(host.proposedNames.size(), 1);
    EXPECT_EQ(host.proposedNames[0], dir.filePath(QStringLiteral("NM_1.gb")));
    // The project file holds the document and the search settings.
    const QByteArray project = ReadFile(host.saveAnswer);
    EXPECT_TRUE(project.contains("[Sequence]"));
    EXPECT_TRUE(project.contains("[PCRWizard]"));
    EXPECT_TRUE(w->Mol().Stored);
    EXPECT_FALSE(w->Mol().Modified);

    // Saving again writes to that name without asking.
    w->SearchOptions()->FramePrimerParams->SpinPrimerHighestLength->SetValue(25);
    w->FileSaveSequenceExecute();
    // Still one proposal: the second Save wrote to project.zvx without the dialog.
    EXPECT_EQ(host.proposedNames.size(), 1);

    // The project reopens with its search settings.
    TChildFormSeq* reopened = Open(host.saveAnswer);
    EXPECT_EQ(reopened->Mol().Sequence, w->Mol().Sequence);
    // The reopened window takes its search settings from the project, which becomes its
    // SettingsFile.
    EXPECT_EQ(reopened->SearchOptions()->SettingsFile, host.saveAnswer);
    EXPECT_EQ(static_cast<int>(reopened->SearchOptions()->FramePrimerParams->SpinPrimerHighestLength->Value()), 25);
    EXPECT_TRUE(reopened->Mol().OpenMessages.empty());

    // A project whose stored upper primer runs past the sequence opens
    // without it and says so.
    const QString broken = dir.filePath(QStringLiteral("broken.zvx"));
    // Primer1Pos 295 with length 20 runs to base 314 on a 300-base sequence.
    WriteFile(broken, ReadFile(host.saveAnswer));
    {
        zv::IniFile ini(broken.toStdString());
        ini.Load();
        ini.WriteString("PrimerPair", "Primer1Pos", "295");
        ini.WriteString("PrimerPair", "Primer1Length", "20");
        ini.Save();
    }
    prompts.requests.clear();
    TChildFormSeq* dropped = Open(broken);
    EXPECT_EQ(dropped->Mol().UpperPos, -1);
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Warning);
    // The window's text is the shared kUpperPrimerDroppedText.
    EXPECT_EQ(prompts.requests[0].text, QString::fromUtf8(zv::kUpperPrimerDroppedText));

    // A file without a sequence closes its window.
    QPointer<TChildFormSeq> guard(w);
    const QString empty = dir.filePath(QStringLiteral("empty.fst"));
    WriteFile(empty, ">nothing\n");
    // Reloads from a file whose record holds no bases. The window reports it and goes later, so
    // the guard is polled instead of checked at once.
    w->Mol().FileName = empty.toStdString();
    prompts.requests.clear();
    w->FileOpenExecute();
    ASSERT_FALSE(prompts.requests.isEmpty());
    EXPECT_EQ(prompts.requests.back().text, QStringLiteral("Sequence file was not recognized!"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 5000));
}

// An RNA file with ambiguity letters: the window says that U was read as T,
// and the lower primer over the letters is copied as it is ordered.
TEST_F(ChildWin, OpeningSaysWhatTheFilterChangedAndCopiesTheLowerPrimerAsOrdered)
{
    prompts.requests.clear();
    TChildFormSeq* w = Open(QStringLiteral(ZV_TEST_DATA_DIR "/documents/rna_ambiguity.fst"));
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Warning);
    EXPECT_EQ(prompts.requests[0].text, QStringLiteral("U was read as T at 3 positions."));
    EXPECT_EQ(w->Mol().Sequence, "ACGTNNNNNRYKMSTTACGT");
    w->Mol().SetLowerPrimer(false, 1, "", 20);
    w->Action("EditCopyLowerPrimerToClipBoard")->trigger();
    // The lower primer over bases 1..20 is copied as its reverse complement, with the ambiguity
    // letters complemented too: R and Y swap, K and M swap, and S and N stay.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ACGTAASKMRYNNNNNACGT"));
}

// A file the window would write back poorer (another format, further
// records) keeps what it holds: Save asks for a name. A file of several
// records opens its first and says so. Other files save in place.
TEST_F(ChildWin, SaveAsksForANameWhereWritingBackWouldLoseWhatTheFileHolds)
{
    QTemporaryDir dir;
    const QByteArray bases = QByteArray::fromStdString(RandomSequence(90, 41));
    const QString data = QStringLiteral(ZV_TEST_DATA_DIR "/documents/");
    // Rows: the file, its text, whether Save must ask for a name, the length shown and the warning
    // expected on opening. Files of two records and a .txt file with a FASTA header ask; a
    // one-record .fst and a bare .txt are written in place.
    const struct Case {
        const char* file;
        QByteArray text;
        bool asks;
        int length;
        const char* notice;
    } cases[] = {
        {"genbank_entries.txt", ReadFile(data + "genbank_entries.txt"), true, 75,
         "The file holds 2 records; the first is shown."},
        {"two_records.fst", ReadFile(data + "two_records.fst"), true, 30,
         "The file holds 2 records; the first is shown."},
        {"named.txt", ">clone\n" + bases + "\n", true, 90, nullptr},
        {"one.fst", ">clone\n" + bases + "\n", false, 90, nullptr},
        {"bare.txt", bases + "\n", false, 90, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = dir.filePath(QString::fromLatin1(c.file));
        WriteFile(file, c.text);
        prompts.requests.clear();
        TChildFormSeq* w = Open(file);
        EXPECT_EQ(w->Mol().SeqLength, c.length);
        if (c.notice) {
            ASSERT_EQ(prompts.requests.size(), 1);
            EXPECT_EQ(prompts.requests[0].text, QString::fromLatin1(c.notice));
            EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Warning);
        } else {
            EXPECT_TRUE(prompts.requests.isEmpty());
        }

        host.proposedNames.clear();
        // An empty answer cancels any dialog, so a file that asks is left byte for byte as it was.
        host.saveAnswer.clear();  // the dialog, if any, is cancelled
        w->FileSaveSequenceExecute();
        EXPECT_EQ(host.proposedNames.size(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(host.proposedNames.value(0).toStdString(), file.toStdString());
            EXPECT_EQ(ReadFile(file).toStdString(), c.text.toStdString());
        } else {
            // Written in place: the bases now in lines of 60.
            EXPECT_NE(ReadFile(file), c.text);
            // The 90 bases are written back as one line of 60 and one of 30.
            EXPECT_TRUE(ReadFile(file).contains(bases.left(60) + "\n" + bases.mid(60) + "\n"));
        }
    }

    // Nor does the Save of the entry window that edits the sequence.
    const QString genbank = dir.filePath(QStringLiteral("genbank_entries.txt"));
    TChildFormSeq* edited = Open(genbank);
    QList<TInsertSeqForm::TFileDialogKind> asked;
    {
        Chooser chooser;  // no answers: the dialog cancelled
        // Two bases are added, Save is triggered, then the entry window is rejected. The Save must
        // go through a dialog and, once that is cancelled, leave the GenBank file untouched.
        WhenEntryWindowOpens([](TInsertSeqForm* form) {
            form->SeqEdit->SetText(form->SeqEdit->Text() + QStringLiteral("GG"));
            form->FileSave->trigger();
            form->done(QDialog::Rejected);
        });
        edited->EditSequenceExecute();
        asked = chooser.kinds;
    }
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], TInsertSeqForm::TFileDialogKind::Save);
    EXPECT_EQ(ReadFile(genbank).toStdString(), cases[0].text.toStdString());

    // Once saved under another name, Save writes there without asking.
    TChildFormSeq* w = Open(dir.filePath(QStringLiteral("two_records.fst")));
    host.proposedNames.clear();
    host.saveAnswer = dir.filePath(QStringLiteral("first.fst"));
    w->FileSaveSequenceExecute();
    EXPECT_EQ(host.proposedNames.size(), 1);
    // Only the first record, its header and its 30 bases, is written to first.fst.
    EXPECT_EQ(ReadFile(host.saveAnswer).toStdString(), ">rec1 first clone\nACGTACGTACGTACGTACGTACGTACGTAC\n");
    // With first.fst now the name, the second Save writes the 32 bases there in place.
    w->Mol().SetSequence(w->Mol().Sequence + "GG");
    w->FileSaveSequenceExecute();
    EXPECT_EQ(host.proposedNames.size(), 1);
    EXPECT_TRUE(ReadFile(host.saveAnswer).contains("ACGTACGTACGTACGTACGTACGTACGTACGG\n"));
}

// ---- search ------------------------------------------------------------------------------------------

TEST_F(ChildWin, SearchRunsToTheEndAndShowsItsResults)
{
    TChildFormSeq* w = NewWindow(RandomSequence(600, 7));
    TChildFormSeq* other = NewWindow(RandomSequence(600, 8));
    // The two windows get different log names in the process temporary folder.
    EXPECT_NE(w->LogFileName(), other->LogFileName());
    EXPECT_TRUE(w->LogFileName().endsWith(QStringLiteral("Log.rtf")));
    EXPECT_TRUE(w->LogFileName().startsWith(zv::processTempFolder().path()));
    // The old log is removed, so the file read later is this search's.
    QFile::remove(w->LogFileName());

    // The dialog's Search button starts the search of the window that owns it.
    w->SearchOptions()->BtnSearchClick();
    ASSERT_TRUE(w->SearchRunning());
    EXPECT_FALSE(other->SearchRunning());
    EXPECT_FALSE(Enabled(w, "EditSequence"));
    EXPECT_FALSE(Enabled(w, "FileOpen"));
    EXPECT_FALSE(Enabled(w, "PSSearchLog"));
    // One global progress form, owned by the window whose search runs.
    ASSERT_TRUE(SearchProgressForm);
    EXPECT_EQ(SearchProgressForm->Owner(), w);

    // Another window's request only brings the progress window forward.
    other->PSSearchExecute();
    EXPECT_FALSE(other->SearchRunning());

    // The search runs to its end unhindered; afterwards the progress form is gone and the pairs
    // page is in front.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->SearchRunning(); }, kWaitMs));
    EXPECT_TRUE(SearchProgressForm.isNull());
    EXPECT_EQ(w->LogEdit(), nullptr);
    ASSERT_GT(w->PairList().Count(), 0);
    EXPECT_EQ(w->PageControl()->currentIndex(), 1);
    const QByteArray log = ReadFile(w->LogFileName());
    // The log is RTF and holds the search heading but no cancel note.
    EXPECT_TRUE(zv::LooksLikeRtf(log.toStdString()));
    const std::string text = zv::LoadRichTextFile(w->LogFileName().toStdString()).plainText();
    EXPECT_NE(text.find("Primer pair search:"), std::string::npos);
    EXPECT_EQ(text.find("canceled"), std::string::npos);
    // The log's paragraphs start 20 points in (400 twips).
    const zv::StyledText styled = zv::LoadRichTextFile(w->LogFileName().toStdString());
    ASSERT_GT(styled.paragraphs().size(), 10u);
    for (const auto& para : styled.paragraphs())
        EXPECT_EQ(para.firstIndentTwips, 400) << para.text();
    EXPECT_TRUE(Enabled(w, "PSSearchLog"));
    EXPECT_TRUE(Enabled(w, "EditSequence"));

    // The first pair is selected and placed; picking another places it.
    EXPECT_EQ(w->PrimerList()->RowCount(), w->PairList().Count());
    EXPECT_EQ(w->PrimerList()->SelectedRow(), 0);
    EXPECT_EQ(w->Mol().UpperPos, w->PairList().Items(0)->UpperPos);
    ASSERT_GT(w->PairList().Count(), 1);
    w->PrimerList()->SelectRow(1);
    const TPrimerPairsRecord& r = *w->PairList().Items(1);
    EXPECT_EQ(w->Mol().UpperPos, r.UpperPos);
    EXPECT_EQ(w->Mol().UpperLength, r.UpperLength);
    EXPECT_EQ(w->Mol().LowerPos, r.LowerPos);
    EXPECT_EQ(w->Mol().LowerLength, r.LowerLength);
}

TEST_F(ChildWin, ASearchThatFindsNothingStillEndsAsAnyOther)
{
    // No 18 to 20 base stretch of A holds 30% G+C: no primer, no pair.
    TChildFormSeq* w = NewWindow(std::string(600, 'A'));
    QFile::remove(w->LogFileName());
    w->PSSearchExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->SearchRunning(); }, kWaitMs));
    EXPECT_TRUE(SearchProgressForm.isNull());
    EXPECT_EQ(w->PairList().Count(), 0);
    EXPECT_EQ(w->PrimerList()->RowCount(), 0);
    EXPECT_EQ(w->PageControl()->currentIndex(), 1);
    EXPECT_TRUE(QFileInfo::exists(w->LogFileName()));
    EXPECT_TRUE(Enabled(w, "PSSearchLog"));
    EXPECT_EQ(w->Mol().UpperPos, -1);
}

TEST_F(ChildWin, PickingAResultPlacesItsOligosByThePlacementRules)
{
    const std::string seq = RandomSequence(500, 51);
    std::string complement;
    ComplementSeq(seq, complement);
    // A found pair: upper 30..49, lower 200..219, optionally a probe.
    auto pair = [&](int taqPos, int taqStrand, int beaconPos) {
        auto r = std::make_unique<TPrimerPairsRecord>();
        r->UpperPos = 30;
        r->UpperLength = 20;
        r->UpperSeq = seq.substr(29, 20);
        r->LowerPos = 200;
        r->LowerLength = 20;
        if (taqPos > 0) {
            r->TaqManPos = taqPos;
            r->TaqManLength = 22;
            r->TaqManStrand = taqStrand;
            // Stored as the search stores it: an antisense probe as its
            // stretch of the complement strand.
            r->TaqManSeq = (taqStrand < 0 ? complement : seq).substr(static_cast<std::size_t>(taqPos - 1), 22);
        }
        if (beaconPos > 0) {
            r->BeaconPos = beaconPos;
            r->BeaconProbeLength = 27;
            r->BeaconStrand = 1;
        }
        return r;
    };
    // Per case: a setup of the window's document, the pair's probe, whether the item is reported
    // as selected, and the window's oligos expected after picking.
    struct Case {
        const char* what;
        void (*before)(TPrimerMolInfo&);
        int taqPos, taqStrand, pairBeaconPos;  // the pair's probe
        bool selected;
        int upperPos, lowerPos, taqManPos, taqManLength, taqManStrand, beaconPos;  // the window's afterwards
    };
    // A typed-in fixed upper primer stays at -1, and a fixed lower one stays at 300. A pair
    // without probe keeps the window's TaqMan, and a pair's probe replaces it. A pair's beacon
    // removes the TaqMan, leaving position -1, strand 0 and the old length 25.
    const Case cases[] = {
        {"plain pair", [](TPrimerMolInfo&) {}, 0, 0, 0, true, 30, 200, -1, 20, 0, -1},
        {"the item's deselection places it too", [](TPrimerMolInfo&) {}, 0, 0, 0, false, 30, 200, -1, 20, 0, -1},
        {"a typed-in fixed upper primer stays",
         [](TPrimerMolInfo& m) { m.SetUpperPrimer(true, -1, "ACGTACGTACGTACGTACGT", 20); }, 0, 0, 0, true, -1, 200,
         -1, 20, 0, -1},
        {"a fixed lower primer stays in place", [](TPrimerMolInfo& m) { m.SetLowerPrimer(true, 300, "", 20); }, 0, 0,
         0, true, 30, 300, -1, 20, 0, -1},
        {"a pair without probe keeps the window's probe", [](TPrimerMolInfo& m) { m.SetTaqMan(100, 25, 1); }, 0, 0, 0,
         true, 30, 200, 100, 25, 1, -1},
        {"the pair's probe replaces it", [](TPrimerMolInfo& m) { m.SetTaqMan(100, 25, 1); }, 120, -1, 0, true, 30,
         200, 120, 22, -1, -1},
        {"a pair's beacon takes the probe's place", [](TPrimerMolInfo& m) { m.SetTaqMan(100, 25, 1); }, 0, 0, 150,
         true, 30, 200, -1, 25, 0, 150},
    };
    for (const Case& c : cases) {
        TChildFormSeq* w = NewWindow(seq);
        TPrimerMolInfo& m = w->Mol();
        c.before(m);
        w->PairList().Add(pair(c.taqPos, c.taqStrand, c.pairBeaconPos));
        // RefreshList fills the list view from PairList, so row 0 exists to pick.
        w->PrimerList()->RefreshList();
        // Called with both true and false: deselecting the item also places the pair.
        w->FramePrimerListListViewSelectItem(0, c.selected);
        EXPECT_EQ(m.UpperPos, c.upperPos) << c.what;
        EXPECT_EQ(m.LowerPos, c.lowerPos) << c.what;
        EXPECT_EQ(m.TaqManPos, c.taqManPos) << c.what;
        EXPECT_EQ(m.TaqManLength, c.taqManLength) << c.what;
        EXPECT_EQ(m.TaqManStrand, c.taqManStrand) << c.what;
        EXPECT_EQ(m.BeaconPos, c.beaconPos) << c.what;
        if (c.upperPos > 0) {
            EXPECT_EQ(m.UpperPrimer, seq.substr(static_cast<std::size_t>(c.upperPos - 1), 20)) << c.what;
        }
        if (c.taqPos > 0) {
            // The window's probe is the pair's stored sequence as it is, the stretch of the
            // complement for an antisense probe.
            EXPECT_EQ(m.TaqManProbe, w->PairList().Items(0)->TaqManSeq.str()) << c.what;
        }
    }
}

TEST_F(ChildWin, CancelHalfWayKeepsThePairsFoundAndNotesItInTheLog)
{
    TChildFormSeq* w = NewWindow(RandomSequence(600, 7));
    HoldInPairStage(w);
    w->PSSearchExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reached.tryAcquire(); }, kWaitMs));
    ASSERT_TRUE(SearchProgressForm);
    // Cancel is clicked on the real button while the worker spins in its hook; the wizard's
    // Terminated state then lets the worker leave.
    QTest::mouseClick(SearchProgressForm->BtnCancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->SearchRunning(); }, kWaitMs));
    EXPECT_TRUE(SearchProgressForm.isNull());
    // The pairs found before the cancel are kept.
    EXPECT_GE(w->PairList().Count(), 1);
    EXPECT_EQ(w->PageControl()->currentIndex(), 1);
    // The run holding the cancel text must be bold.
    const zv::StyledText log = zv::LoadRichTextFile(w->LogFileName().toStdString());
    bool boldNote = false;
    for (const auto& para : log.paragraphs())
        for (const auto& run : para.runs)
            if (run.text == "Search canceled by user!")
                boldNote = run.style.bold;
    EXPECT_TRUE(boldNote);
    // Two empty lines, the bold note, an empty line.
    const auto& paras = log.paragraphs();
    ASSERT_GE(paras.size(), 4u);
    EXPECT_EQ(paras[paras.size() - 4].text(), "");
    EXPECT_EQ(paras[paras.size() - 3].text(), "");
    EXPECT_EQ(paras[paras.size() - 2].text(), "Search canceled by user!");
    EXPECT_EQ(paras.back().text(), "");
    EXPECT_EQ(paras.back().firstIndentTwips, 400);
    EXPECT_TRUE(Enabled(w, "PSSearchLog"));

    // The next search starts afresh.
    paused = false;
    w->BeforeSearchStart = nullptr;
    w->PSSearchExecute();
    EXPECT_TRUE(w->SearchRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->SearchRunning(); }, kWaitMs));
}

TEST_F(ChildWin, ClosingDuringASearchStopsTheWorkerFirst)
{
    TChildFormSeq* w = NewWindow(RandomSequence(600, 7));
    HoldInPairStage(w);
    w->PSSearchExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reached.tryAcquire(); }, kWaitMs));
    // The worker is guarded so its deletion can be seen apart from the window's.
    QPointer<TPrimerWizard> worker = w->SearchThread();
    ASSERT_FALSE(worker.isNull());
    QPointer<TChildFormSeq> guard(w);
    // A No is queued in case the close asks to save.
    prompts.answers = {zv::PromptButton::No};
    w->close();
    // The worker has left the list before the window is gone.
    ASSERT_FALSE(worker.isNull());
    // By the time close returns, the worker has finished and the progress form is gone.
    EXPECT_TRUE(worker->isFinished());
    EXPECT_TRUE(SearchProgressForm.isNull());
    // Flushing deferred deletes lets both the window and the worker object go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull() && worker.isNull(); }, kWaitMs));

    // The same when the window is freed without a close.
    TChildFormSeq* v = NewWindow(RandomSequence(600, 7));
    // paused is reset so the second window's search is held as well.
    paused = false;
    HoldInPairStage(v);
    v->PSSearchExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reached.tryAcquire(); }, kWaitMs));
    worker = v->SearchThread();
    // Deleting the window outright must also stop and free the worker.
    delete v;
    EXPECT_TRUE(QTest::qWaitFor([&] { return worker.isNull(); }, kWaitMs));
    EXPECT_TRUE(SearchProgressForm.isNull());
}

TEST_F(ChildWin, AFailedLogSaveNeverBlocksTheNextSearch)
{
    TChildFormSeq* w = NewWindow(RandomSequence(600, 7));
    // A folder where the log file should be: the save fails.
    QFile::remove(w->LogFileName());
    // mkpath puts a directory at the log's path, so writing the log file fails.
    ASSERT_TRUE(QDir().mkpath(w->LogFileName()));
    w->PSSearchExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->SearchRunning(); }, kWaitMs));
    EXPECT_TRUE(SearchProgressForm.isNull());
    // The failure shows one error prompt, and the pairs found are still kept.
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Error);
    EXPECT_GT(w->PairList().Count(), 0);
    // With the directory gone, the next search starts and writes a real log file.
    QDir(w->LogFileName()).removeRecursively();
    w->PSSearchExecute();
    EXPECT_TRUE(w->SearchRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->SearchRunning(); }, kWaitMs));
    EXPECT_TRUE(QFileInfo(w->LogFileName()).isFile());
}

TEST_F(ChildWin, AShortWindowKeepsTheInformationRowsApart)
{
    TChildFormSeq* w = NewWindow(RandomSequence(600, 3));
    w->show();
    // A window cascaded far down the main window's area is this short.
    for (int height : {700, 420, 300}) {
        w->resize(1000, height);
        QApplication::processEvents();
        const TFrameDimers* d = w->Dimers();
        // Two label columns of the dimers panel, each listed from top to bottom.
        const QList<QList<QLabel*>> columns = {
            {d->LabelUpperPos, d->LabelUpperLength, d->LabelUpperGC, d->LabelUpperTm, d->LabelUpperdG,
             d->LabelUpperTailGC},
            {d->LabelPCRPos1, d->LabelPCRLength1, d->LabelPCRGCDif1, d->LabelPCRTmDif1}};
        for (const QList<QLabel*>& rows : columns)
            for (int i = 1; i < rows.size(); ++i) {
                const QRect above = rows[i - 1]->geometry();
                const QRect below = rows[i]->geometry();
                // At each of these heights, every label must start at least one size-hint height
                // below the top of the label above it, so no two rows overlap.
                EXPECT_GE(below.top(), above.top() + rows[i - 1]->sizeHint().height())
                    << "height " << height << ", row " << i;
            }
    }
}

} // namespace
