// The main window: opening roads, menus merged with the active sequence
// window, tool-bar dispatch by tag and its mirrored states, status panels,
// options reload, retrieval, exit with the save prompts, the bounds and the
// temporary folder.
#include "FrameEnvironment.h"
#include "FrameHttpServer.h"
#include "platform/qt/PrintScheduler.h"
#include "platform/qt/PrintSetupDriver.h"
#include "platform/qt/SaveDialogDriver.h"
#include "seqwindow/EntryWindowDriver.h"
#include "seqwindow/ReportTestSupport.h"

#include "controls/ALStatusBar.h"
#include "frame/About.h"
#include "frame/ExportPrimer.h"
#include "frame/Main.h"
#include "frame/Options.h"
#include "frame/RetrieveSeqForm.h"
#include "platform/IniFile.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/TempFolder.h"
#include "seqwindow/ChildWin.h"
#include "seqwindow/InsertSeq.h"
#include "seqwindow/PrimerProperties.h"
#include "seqwindow/PrintPreview.h"
#include "controls/SeqEdit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkProxy>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace zv::frame;

using zv::reporttest::PdfPageSize;

namespace {

const bool kEnvReady = (zvtest::Env(), true);

// The main window's fixture; `Base` is the test's own fixture (the
// system-printer tests' one, or none).
template <typename Base>
class MainWindowOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(kEnvReady);
        home = zvtest::Env().home;
        zvtest::WriteBytes(home + "Config.ini", zvtest::TestConfig());
        QFile::setPermissions(home + "Config.ini", QFile::ReadOwner | QFile::WriteOwner);
        zvtest::WriteBytes(home + "demo.gb", zvtest::GenBankEntry("DEMO1", 600));
        zvtest::WriteBytes(home + "other.gb", zvtest::GenBankEntry("OTHER1", 300));
    }

    // Ends the window's run without prompts (documents left unchanged).
    void TearDown() override
    {
        if (window) {
            for (TChildFormSeq* c : window->Children()) {
                c->Mol().Modified = false;
                c->Mol().Stored = true;
            }
            window->close();
            delete window;
        }
    }

    TMainVantorForm* MakeWindow(const QStringList& args = {})
    {
        window = new TMainVantorForm(args, home);
        window->show();
        return window;
    }

    QString home;
    TMainVantorForm* window = nullptr;
    zv::RecordingPrompter prompts;
    zv::ScopedPrompter scoped{&prompts};
};

using MainWindow = MainWindowOn<::testing::Test>;

QStringList MenuTitles(QMenuBar* bar)
{
    QStringList titles;
    for (QAction* a : bar->actions())
        titles << a->text();
    return titles;
}

// Runs "Printer Set&up..." and chooses in it the print into `pdf` on A5
// across; false when the set-up dialog did not show.
bool SetUpA5AcrossInto(QAction* setup, const QString& pdf)
{
    return zv::printsetuptest::SetUpAsItRuns([setup] { setup->trigger(); }, {pdf});
}

// Runs the property report `command` of the sequence window, pressing
// Print in it as it runs, then OK; false when the report did not show.
bool PrintPropertyReport(TChildFormSeq* child, const QString& command)
{
    QAction* properties = child->Action(command);
    if (properties == nullptr)
        return false;
    bool pressed = false;
    QTimer::singleShot(0, [&pressed] {
        auto* dlg = qobject_cast<TFormPrimerProperties*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        pressed = true;
        dlg->BtnPrint()->click();
        dlg->BtnOK()->click();
    });
    properties->trigger();
    return pressed;
}

// Runs `item`, which shows the print preview, prints from it through its
// print dialog (the preview's Print button first when `pressPrint`; else
// the preview opens the dialog by itself), answered by `answer`, and closes
// it. Returns whether the dialog was accepted.
bool PrintFromPreview(QAction* item, bool pressPrint, const std::function<bool(QPrintDialog&)>& answer)
{
    bool printed = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<TFormPrintPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        preview->ExecPrintDialog = [&](QPrintDialog& dialog) {
            printed = answer(dialog);
            return printed;
        };
        if (pressPrint)
            preview->PrintAction()->trigger();
        static_cast<void>(QTest::qWaitFor([&] { return printed; }, 10000));
        preview->CloseAction()->trigger();
    });
    item->trigger();
    return printed;
}

} // namespace

TEST_F(MainWindow, OpensFileMergesMenusAndShowsStatus)
{
    MakeWindow();
    EXPECT_EQ(MenuTitles(window->menuBar()),
              (QStringList{"&File", "&Edit", "&Window", "&Help"}));
    TChildFormSeq* child = window->OpenFileInNewChild(home + "demo.gb");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(window->ActiveChild(), child);
    EXPECT_EQ(child->Mol().SeqLength, 600);
    EXPECT_EQ(MenuTitles(window->menuBar()),
              (QStringList{"&File", "&Edit", "&View", "&Oligos", "&Sequence", "Sea&rch", "&Window", "&Help"}));
    EXPECT_EQ(window->StatusBar()->PanelText(1), QStringLiteral(" File: demo.gb"));
    EXPECT_TRUE(window->StatusBar()->PanelText(2).startsWith(QStringLiteral(" Length: 600 bp (GC: ")));
    EXPECT_TRUE(window->StatusBar()->PanelText(2).endsWith(QStringLiteral("%)")));

    // A file without a sequence gives no window.
    zvtest::WriteBytes(home + "empty.txt", "\n");
    EXPECT_EQ(window->OpenFileInNewChild(home + "empty.txt"), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->MdiArea()->subWindowList().size() == 1; }, 5000));
    EXPECT_EQ(window->OpenFileInNewChild(QString()), nullptr);

    // The Window menu's commands follow whether windows exist.
    window->MMWindowClick();
    EXPECT_TRUE(window->MainAction("FileCloseChild")->isEnabled());
    window->MainAction("FileCloseChild")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Children().isEmpty(); }, 5000));
    window->MMWindowClick();
    EXPECT_FALSE(window->MainAction("FileCloseChild")->isEnabled());
    EXPECT_EQ(window->StatusBar()->PanelText(1), QString());
}

TEST_F(MainWindow, OpenDialogStartsInTheWorkingFolderAndFollowsTheChoice)
{
    MakeWindow();
    QString startedIn = QStringLiteral("unset");
    window->OpenDialog = [&](QWidget*, const QString& dir) {
        startedIn = dir;
        return home + QStringLiteral("demo.gb");
    };
    window->SetWorkingDir(QString());
    window->MainAction("FileOpen")->trigger();
    EXPECT_TRUE(startedIn.isEmpty());
    ASSERT_EQ(window->Children().size(), 1);
    EXPECT_EQ(window->WorkingDir() + QLatin1Char('/'), home);
    window->OpenDialog = [&](QWidget*, const QString& dir) {
        startedIn = dir;
        return QString();  // cancelled
    };
    window->MainAction("FileOpen")->trigger();
    EXPECT_EQ(startedIn + QLatin1Char('/'), home);
    EXPECT_EQ(window->Children().size(), 1);
}

TEST_F(MainWindow, CommandLineFileOpensOnceAfterStart)
{
    MakeWindow({home + "demo.gb"});
    EXPECT_TRUE(window->Children().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Children().size() == 1; }, 5000));
    QTest::qWait(700);  // the timer does not fire again
    EXPECT_EQ(window->Children().size(), 1);
}

TEST_F(MainWindow, ToolBarRunsTheActiveWindowsCommandByTag)
{
    MakeWindow();
    // Without a sequence window a click does nothing.
    window->ToolBarSeqClick(41);
    window->ToolBarSeqClick(50);

    TChildFormSeq* first = window->OpenFileInNewChild(home + "demo.gb");
    TChildFormSeq* second = window->OpenFileInNewChild(home + "other.gb");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(window->ActiveChild(), second);

    struct Case {
        int tag;
        const char* childAction;
    } choose[] = {{41, "ChooseTaqMans"}, {42, "ChooseBeacons"}, {40, "ChoosePrimers"}};
    for (const Case& c : choose) {
        window->ToolButton(c.tag)->trigger();
        EXPECT_TRUE(second->Action(c.childAction)->isChecked()) << c.tag;
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->ToolButton(c.tag)->isChecked(); }, 2000)) << c.tag;
    }
    window->ToolButton(41)->trigger();
    EXPECT_FALSE(first->Action("ChooseTaqMans")->isChecked());  // only the active window

    // Erase upper primer (tag 50) acts on the active window's document.
    second->Mol().SetUpperPrimer(false, 10, second->Mol().Sequence.substr(9, 20), 20);
    second->ActionStateUpdateUpdate();
    ASSERT_FALSE(second->Mol().UpperPrimer.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->ToolButton(60)->isEnabled(); }, 2000));
    window->ToolButton(50)->trigger();
    EXPECT_TRUE(second->Mol().UpperPrimer.empty());
    // The buttons mirror the active window's states: no upper primer, no jump to it.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return window->ToolButton(60)->isEnabled() == second->Action("MoveToUpperPrimer")->isEnabled();
    }, 2000));
    EXPECT_FALSE(window->ToolButton(60)->isEnabled());

    // Switching windows mirrors the other window's states.
    window->MdiArea()->setActiveSubWindow(window->MdiArea()->subWindowList().first());
    ASSERT_EQ(window->ActiveChild(), first);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->ToolButton(40)->isChecked(); }, 2000));
    // An unknown tag does nothing.
    window->ToolBarSeqClick(99);
}

TEST_F(MainWindow, ExitWithChangedDocumentsAndCancel)
{
    MakeWindow();
    TChildFormSeq* a = window->OpenFileInNewChild(home + "demo.gb");
    TChildFormSeq* b = window->OpenFileInNewChild(home + "other.gb");
    ASSERT_TRUE(a && b);
    a->Mol().Modified = true;
    b->Mol().Modified = true;
    const QByteArray before = zvtest::ReadBytes(home + "Config.ini");

    prompts.answers = {zv::PromptButton::No, zv::PromptButton::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompts.requests.size(), 2);
    EXPECT_TRUE(prompts.requests[0].text.contains(QStringLiteral("has been changed! Do you want to save changes?")));
    EXPECT_EQ(window->Children().size(), 2);  // no window closed
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(zvtest::ReadBytes(home + "Config.ini"), before);

    prompts.requests.clear();
    prompts.answers = {zv::PromptButton::No, zv::PromptButton::No};
    window->move(33, 44);
    window->resize(810, 620);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompts.requests.size(), 2);  // each window asked once
    EXPECT_TRUE(window->Children().isEmpty());
    zv::IniFile ini((home + "Config.ini").toStdString());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 0), 810);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Height", 0), 620);
    EXPECT_EQ(ini.ReadString("Analyze", "Temp", ""), "25");  // the other program's section kept
}

TEST_F(MainWindow, UnwritableSettingsReportedOnceAndExitGoesOn)
{
    MakeWindow();
    QFile::setPermissions(home + "Config.ini", QFile::ReadOwner);
    EXPECT_TRUE(window->close());
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_TRUE(prompts.requests[0].text.startsWith(QStringLiteral("Unable to write to ")));
    EXPECT_FALSE(window->isVisible());
    QFile::setPermissions(home + "Config.ini", QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(MainWindow, ClosingRemovesOnlyTheFilesThisRunWrote)
{
    MakeWindow();
    zv::TempFolder& temp = zv::processTempFolder();
    const QString ours = temp.filePath(QStringLiteral("AB1.fst"));
    zvtest::WriteBytes(ours, ">AB1\nACGT\n");
    const QString foreign = temp.path() + QStringLiteral("not-ours.txt");
    zvtest::WriteBytes(foreign, "keep");
    QDir().mkdir(temp.path() + QStringLiteral("sub"));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(QFile::exists(ours));
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_TRUE(QFileInfo(temp.path() + QStringLiteral("sub")).isDir());
    QFile::remove(foreign);
    QDir().rmdir(temp.path() + QStringLiteral("sub"));
}

TEST_F(MainWindow, OptionsReloadEveryWindow)
{
    MakeWindow();
    TChildFormSeq* a = window->OpenFileInNewChild(home + "demo.gb");
    TChildFormSeq* b = window->OpenFileInNewChild(home + "other.gb");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->UpperColor(), QColor(255, 0, 0));
    window->ExecDialog = [](QDialog& d) {
        auto& dlg = dynamic_cast<TOptionsDlg&>(d);
        dlg.ChooseColor = [](QWidget*) { return QColor(0, 128, 128); };
        dlg.BtnUpperColor->click();
        dlg.EditBrellicor->setText(QStringLiteral(" /opt/brellicor/analyze "));
        dlg.OKBtn->click();
        return dlg.result();
    };
    window->OptionsActionExecute();
    EXPECT_EQ(a->UpperColor(), QColor(0, 128, 128));
    EXPECT_EQ(b->UpperColor(), QColor(0, 128, 128));
    EXPECT_EQ(window->AnalysisProgramPath(), QStringLiteral("/opt/brellicor/analyze"));

    // Cancel still reloads (nothing changed on disk, nothing changes).
    window->ExecDialog = [](QDialog& d) {
        d.reject();
        return d.result();
    };
    window->OptionsActionExecute();
    EXPECT_EQ(a->UpperColor(), QColor(0, 128, 128));
}

TEST_F(MainWindow, HelpAndAbout)
{
    MakeWindow();
    window->HelpActionExecute();
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].text, QStringLiteral("Help file not found!"));
    window->AboutActionExecute();
    auto* about = window->findChild<QWidget*>(QStringLiteral("AboutZVQRDlg"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
}

TEST_F(MainWindow, RetrievedEntryOpensChangedAndIsNeverSavedIntoTheTempFolder)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    zvtest::LocalHttpServer server;
    server.Route = [](const QByteArray&) { return zvtest::Response{200, zvtest::GenBankEntry("AB000001", 400)}; };
    zvtest::WriteBytes(home + "Config.ini",
                       zvtest::TestConfig() + "\n[Retrieval]\nGenBank=http://127.0.0.1:" +
                           QByteArray::number(server.Port()) + "/efetch?id={accession}&rettype={format}\n");
    MakeWindow();
    window->ExecDialog = zvtest::RetrieveAndAccept(QStringLiteral("AB000001"));
    window->FileOpenLocationExecute();
    ASSERT_EQ(window->Children().size(), 1);
    TChildFormSeq* child = window->Children().front();
    EXPECT_EQ(child->Mol().SeqLength, 400);
    EXPECT_TRUE(child->Mol().Modified);
    EXPECT_FALSE(child->Mol().Stored);
    const QString temp = zv::processTempFolder().path();
    EXPECT_EQ(QString::fromStdString(child->Mol().FileName), temp + QStringLiteral("AB000001"));

    QString proposed = QStringLiteral("unset");
    window->SaveDialog = [&proposed](QWidget*, const QString& p) {
        proposed = p;
        return QString();
    };
    child->FileSaveSequenceAsExecute();
    EXPECT_NE(proposed, QStringLiteral("unset"));
    EXPECT_FALSE(QFileInfo(proposed).absoluteFilePath().startsWith(temp)) << proposed.toStdString();

    // Cancelled retrieval changes no window.
    window->ExecDialog = [](QDialog& d) {
        d.reject();
        return d.result();
    };
    window->FileOpenLocationExecute();
    EXPECT_EQ(window->Children().size(), 1);
    EXPECT_TRUE(child->Mol().Modified);
}

// The window's Save As offers only the types the document writes; a name
// typed without extension gets the chosen type's, and the file is written
// in that type.
TEST_F(MainWindow, SaveAsWritesTheTypeChosenInTheDialog)
{
    MakeWindow();
    TChildFormSeq* child = window->OpenFileInNewChild(home + "demo.gb");
    ASSERT_NE(child, nullptr);
    // A project's name would make the closing at the end ask to save it.
    const auto forget = qScopeGuard([child] { child->Mol().FileName.clear(); });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        QStringList types;  // picked in the dialog; none: the type shown
        const char* typed;
        const char* written;
        const char* begins;
    } cases[] = {
        {{}, "project", "project.zvx", "[PrimerPair]"},
        {{QStringLiteral("Fasta 'Pearson' (*.fst)")}, "fsttest", "fsttest.fst", ">Test entry.\nATCGGGGTCA"},
        {{QStringLiteral("Text files (*.txt)")}, "plain", "plain.txt", "ATCGGGGTCA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const zv::savedialogtest::SaveDialogSeen seen = zv::savedialogtest::SaveAsItRuns(
            [&] { child->FileSaveSequenceAsExecute(); },
            {dir.path(), c.types, QString::fromLatin1(c.typed)});
        ASSERT_TRUE(seen.answered);
        EXPECT_EQ(seen.types.join(QStringLiteral(" | ")).toStdString(),
                  "Zentrovia project (*.zvx) | Text files (*.txt) | Fasta 'Pearson' (*.fst) | All files (*)");
        EXPECT_EQ(seen.typeShown.toStdString(), "Zentrovia project (*.zvx)");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString(), c.written);
        const QString written = dir.filePath(QString::fromLatin1(c.written));
        EXPECT_TRUE(zvtest::ReadBytes(written).startsWith(c.begins)) << zvtest::ReadBytes(written).left(40).constData();
        EXPECT_EQ(child->Mol().FileName, written.toStdString());
        QFile::remove(written);
    }
}

TEST_F(MainWindow, NewSequenceFromTheEntryWindow)
{
    MakeWindow();
    window->ExecDialog = [](QDialog& d) {
        d.reject();
        return d.result();
    };
    window->FileNewExecute();
    EXPECT_TRUE(window->Children().isEmpty());  // Cancel: no window

    window->ExecDialog = [](QDialog& d) {
        auto& form = dynamic_cast<TInsertSeqForm&>(d);
        form.SeqEdit->SetText(QStringLiteral("ACGTACGTTTGGCCAAACGTACGTTTGGCCAA"));
        form.AcceptActionExecute();
        return form.result();
    };
    window->FileNewExecute();
    ASSERT_EQ(window->Children().size(), 1);
    TChildFormSeq* child = window->Children().front();
    EXPECT_EQ(child->Mol().Sequence, "ACGTACGTTTGGCCAAACGTACGTTTGGCCAA");
    EXPECT_TRUE(child->Mol().Modified);
    EXPECT_FALSE(child->Mol().Stored);
    EXPECT_EQ(QString::fromStdString(window->Mol.Sequence).toUpper(), QStringLiteral("ACGTACGTTTGGCCAAACGTACGTTTGGCCAA"));

    // A file opened in the entry window: the new window holds its sequence
    // under its file's name and its own, which the header keeps on Save.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("clone.fst"));
    zvtest::WriteBytes(file, ">clone 7 sample\nACGTACGTTTGGCCAAACGT\n");
    window->ExecDialog = [&file](QDialog& d) {
        auto& form = dynamic_cast<TInsertSeqForm&>(d);
        entrywindow::OpenInEntryWindow(&form, file);
        form.AcceptActionExecute();
        return form.result();
    };
    window->FileNewExecute();
    ASSERT_EQ(window->Children().size(), 2);
    TChildFormSeq* opened = window->Children().back();
    EXPECT_EQ(opened->Mol().Sequence, "ACGTACGTTTGGCCAAACGT");
    EXPECT_EQ(opened->Mol().FileName, file.toStdString());
    EXPECT_EQ(opened->Mol().MolName, "clone 7 sample");
}

TEST_F(MainWindow, MissingSettingsFileEndsTheProgramWithoutWritingOne)
{
    QTemporaryDir empty;
    const QString dir = empty.path() + QLatin1Char('/');
    TMainVantorForm w({}, dir);
    EXPECT_TRUE(w.ConfigMissing());
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].text, QStringLiteral("INI-file not found! Application will terminate!"));
    EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Error);
    w.FormClose();
    EXPECT_FALSE(QFile::exists(dir + "Config.ini"));
}

TEST_F(MainWindow, SplashAtStartClosesByItselfOrOnClick)
{
    QByteArray config = zvtest::TestConfig();
    config.replace("ShowSplashScreen=0", "ShowSplashScreen=1");
    zvtest::WriteBytes(home + "Config.ini", config);
    MakeWindow();
    QPointer<TAboutZVQRDlg> splash = window->findChild<TAboutZVQRDlg*>();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->CloseTimer->isActive());
    EXPECT_EQ(splash->CloseTimer->interval(), 4000);
    EXPECT_EQ(splash->LabelApplication->text(), QStringLiteral("1.1.2"));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    QTest::mouseClick(splash->Image1, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 2000));  // freed once closed

    // The about box has no timer and stays until its picture is clicked.
    window->AboutActionExecute();
    QPointer<TAboutZVQRDlg> about = window->findChild<TAboutZVQRDlg*>();
    ASSERT_TRUE(about);
    EXPECT_FALSE(about->CloseTimer->isActive());
    about->CloseTimerTimer();  // a splash's time-out closes its own window
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.isNull(); }, 2000));
}

TEST_F(MainWindow, SplashAndAboutShowTheVersionAsPlainText)
{
    // A version text that would read as markup: shown as written.
    const QString version = QStringLiteral("<b>2.0</b> &amp; <i>beta</i>");
    QByteArray config = zvtest::TestConfig();
    config.replace("ShowSplashScreen=0", "ShowSplashScreen=1");
    config.replace("Appversion=1.1.2", "Appversion=" + version.toUtf8());
    zvtest::WriteBytes(home + "Config.ini", config);
    MakeWindow();
    QPointer<TAboutZVQRDlg> splash = window->findChild<TAboutZVQRDlg*>();
    ASSERT_TRUE(splash);
    window->AboutActionExecute();
    QList<TAboutZVQRDlg*> shown = window->findChildren<TAboutZVQRDlg*>();
    ASSERT_EQ(shown.size(), 2);
    for (TAboutZVQRDlg* dlg : shown) {
        SCOPED_TRACE(dlg->CloseTimer->isActive() ? "splash" : "about");
        QLabel* label = dlg->LabelApplication;
        EXPECT_EQ(label->text(), version);
        // Every character takes its room: markup would leave "2.0 & beta".
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(version));
    }
}

TEST_F(MainWindow, HandOverWaitsWhileTheExitPromptsAreOpen)
{
    MakeWindow();
    zv::InstanceServer server(QString::fromLatin1(zv::kDesignProgram));
    server.setHandler([this](const zv::HandOverMessage& m) { window->HandleHandOver(m); });
    ASSERT_TRUE(server.listen());
    window->AttachInstanceServer(&server);
    TChildFormSeq* a = window->OpenFileInNewChild(home + "demo.gb");
    ASSERT_TRUE(a);
    a->Mol().Modified = true;

    // While the prompt is open a second start hands a file over.
    struct SlowPrompter : zv::RecordingPrompter {
        std::function<void()> whileOpen;
        zv::PromptButton ask(const zv::PromptRequest& r) override
        {
            if (whileOpen)
                whileOpen();
            return RecordingPrompter::ask(r);
        }
    } slow;
    zv::ScopedPrompter scopedSlow(&slow);
    std::thread sender;
    int windowsWhilePromptOpen = -1;
    slow.whileOpen = [&] {
        sender = std::thread([this] {
            zv::sendHandOver(QString::fromLatin1(zv::kDesignProgram), zv::HandOverKind::OpenFile, home + "other.gb", 10000);
        });
        QTest::qWait(300);  // the box's own event loop
        windowsWhilePromptOpen = static_cast<int>(window->Children().size());
    };
    slow.answers = {zv::PromptButton::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(windowsWhilePromptOpen, 1);
    // Once the prompt is gone the waiting file opens.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Children().size() == 2; }, 10000));
    sender.join();
    window->AttachInstanceServer(nullptr);
}

TEST_F(MainWindow, CascadedWindowsStayInsideTheArea)
{
    MakeWindow();
    window->resize(1000, 750);
    QApplication::processEvents();
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(window->OpenFileInNewChild(home + "demo.gb"), nullptr);
    const QRect area = window->MdiArea()->viewport()->rect();
    for (QMdiSubWindow* sub : window->MdiArea()->subWindowList()) {
        // The frame's buttons at the top right stay reachable.
        EXPECT_LE(sub->geometry().right(), area.right()) << sub->windowTitle().toStdString();
        EXPECT_LE(sub->geometry().bottom(), area.bottom());
    }
}

TEST_F(MainWindow, ArrangeKeepsTheMainWindowsSize)
{
    MakeWindow();
    window->resize(900, 700);
    QApplication::processEvents();
    QAction* arrange = nullptr;
    for (QAction* a : window->WindowMenu()->actions())
        if (a->text() == QStringLiteral("&Arrange"))
            arrange = a;
    ASSERT_NE(arrange, nullptr);

    // Two windows fit side by side; eight need more room than the area has.
    for (const int count : {2, 8}) {
        SCOPED_TRACE(count);
        while (window->Children().size() < count)
            ASSERT_NE(window->OpenFileInNewChild(home + "demo.gb"), nullptr);
        emit window->WindowMenu()->aboutToShow();
        ASSERT_TRUE(arrange->isEnabled());
        arrange->trigger();
        QApplication::processEvents();
        EXPECT_EQ(window->size(), QSize(900, 700));
        if (count == 2) {  // tiles that fit fill the area side by side
            const QList<QMdiSubWindow*> subs = window->MdiArea()->subWindowList();
            EXPECT_FALSE(subs[0]->geometry().intersects(subs[1]->geometry()));
            for (QMdiSubWindow* sub : subs)
                EXPECT_TRUE(window->MdiArea()->viewport()->rect().contains(sub->geometry()));
        } else {  // tiles that do not fit are reached by scrolling
            QMdiArea* area = window->MdiArea();
            QRect all;
            for (QMdiSubWindow* sub : area->subWindowList())
                all |= sub->geometry();
            EXPECT_GT(all.width(), area->viewport()->width());
            EXPECT_GE(area->viewport()->width() + area->horizontalScrollBar()->maximum(), all.width());
            EXPECT_GE(area->viewport()->height() + area->verticalScrollBar()->maximum(), all.height());
        }
    }
    // The size kept is the size stored at exit.
    EXPECT_TRUE(window->close());
    zv::IniFile ini((home + "Config.ini").toStdString());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 0), 900);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Height", 0), 700);
}

TEST_F(MainWindow, PrinterSetupChoiceReachesTheNextPrint)
{
    MakeWindow();
    TChildFormSeq* child = window->OpenFileInNewChild(home + "demo.gb");
    ASSERT_NE(child, nullptr);
    // The set-up item of the sequence window's File menu is the main window's.
    QMenu* file = child->Menus().front();
    QStringList items;
    for (QAction* a : file->actions())
        items << (a->isSeparator() ? QStringLiteral("|") : a->text());
    ASSERT_EQ(items.join(QLatin1Char(' ')).toStdString(),
              "&New &Open &Save... &Save as... | Printer Set&up... &Print... &Print preview... | &Close | E&xit");
    QAction* setup = file->actions().at(5);
    EXPECT_EQ(setup, window->MainAction("FilePrintSetup"));

    const QString pdf = home + QStringLiteral("setup.pdf");
    ASSERT_TRUE(SetUpA5AcrossInto(setup, pdf));

    // The print button of the preview, and the Print command, which opens
    // the print dialog by itself: the dialog opens with what was set up,
    // and OK prints there.
    struct Road {
        const char* item;
        bool pressPrint;
    } roads[] = {{"&Print preview...", true}, {"&Print...", false}};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.item);
        QFile::remove(pdf);
        QAction* item = nullptr;
        for (QAction* a : file->actions())
            if (a->text() == QString::fromLatin1(road.item))
                item = a;
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(PrintFromPreview(item, road.pressPrint, zv::printsetuptest::AcceptAsShown));
        // The page of the printed file: A5 across is 595 x 420 points.
        const QSizeF page = PdfPageSize(pdf);
        EXPECT_NEAR(page.width(), 595.3, 1.0);
        EXPECT_NEAR(page.height(), 419.5, 1.0);
    }
}

// Both commands that show the property reports: the report's Print goes
// to the print into a file chosen in the set-up, on the paper set up there.
TEST_F(MainWindow, PropertyReportPrintsOnThePrinterSetUp)
{
    const zvtest::NoPrinters noPrinters;
    MakeWindow();
    TChildFormSeq* child = window->OpenFileInNewChild(home + "demo.gb");
    ASSERT_NE(child, nullptr);

    // With no printer installed and none set up, Print says so.
    ASSERT_TRUE(PrintPropertyReport(child, QStringLiteral("PrimerProperties")));
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].text, QStringLiteral("There is no default printer currently selected"));
    prompts.requests.clear();

    const QString pdf = home + QStringLiteral("report.pdf");
    ASSERT_TRUE(SetUpA5AcrossInto(window->MainAction("FilePrintSetup"), pdf));
    // The print into a file asks for its file; the one set up is taken.
    zv::reporttest::PrintFileAnswers files;
    for (const char* command : {"PrimerProperties", "SequenceProperties"}) {
        SCOPED_TRACE(command);
        QFile::remove(pdf);
        files.proposed.clear();
        ASSERT_TRUE(PrintPropertyReport(child, QString::fromLatin1(command)));
        EXPECT_EQ(files.proposed, QStringList{pdf});
        EXPECT_TRUE(prompts.requests.isEmpty());
        const QSizeF page = PdfPageSize(pdf);
        EXPECT_NEAR(page.width(), 595.3, 1.0);
        EXPECT_NEAR(page.height(), 419.5, 1.0);
    }
}

using SystemPrinterMainWindow = MainWindowOn<zvtest::SystemPrinterTest>;

// On a printer of the system: Printer Set-up chooses QA_Office, A5 across;
// the property report prints on it, File > Print accepted unchanged prints
// on it, and so does the report afterwards; Printer Set-up still shows it.
TEST_F(SystemPrinterMainWindow, SetUpPaperOutlivesFilePrint)
{
    MakeWindow();
    TChildFormSeq* child = window->OpenFileInNewChild(home + "demo.gb");
    ASSERT_NE(child, nullptr);
    QAction* setup = window->MainAction("FilePrintSetup");
    ASSERT_TRUE(zv::printsetuptest::SetUpAsItRuns(
        [setup] { setup->trigger(); },
        {QString(), QStringLiteral("A5"), QPageLayout::Landscape, QStringLiteral("QA_Office")}));
    // Each job on QA_Office, A5 across: 595 x 420 points.
    ExpectJob(PrintedJob([&] { return PrintPropertyReport(child, QStringLiteral("PrimerProperties")); }),
              "QA_Office", 595.3, 419.5);
    ExpectJob(PrintedJob([&] {
                  return PrintFromPreview(child->Action(QStringLiteral("FilePrint")), false,
                                          zv::printsetuptest::AcceptAsShown);
              }),
              "QA_Office", 595.3, 419.5);
    ExpectJob(PrintedJob([&] { return PrintPropertyReport(child, QStringLiteral("SequenceProperties")); }),
              "QA_Office", 595.3, 419.5);
    EXPECT_TRUE(prompts.requests.isEmpty());

    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<zv::PrintSetupDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        shown = zv::printsetuptest::Shown(*dialog);
        dialog->reject();
    });
    setup->trigger();
    EXPECT_EQ(shown, QStringLiteral("QA_Office|A5|across"));
}
