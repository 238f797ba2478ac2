// Long reports (one primer against all, all pairs) are written away from the
// window: progress shows in the status bar, Cancel keeps what the pane showed
// before, and the text is the one the report writers give.
#include "AnalysisWindowSupport.h"

#include "analysis/PrimerInsert.h"
#include "analysis/core/AnalysisCommands.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>

#include <future>
#include <random>

#include "platform/qt/InstanceChannel.h"

#include <gtest/gtest.h>

using namespace zv::analysis;
using zv::analysis::test::WindowRig;

namespace {

QStringList RandomPrimers(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    QStringList out;
    for (int i = 0; i < n; ++i) {
        QString s;
        const int length = 18 + static_cast<int>(rng() % 8);
        for (int k = 0; k < length; ++k)
            s += QLatin1Char("ACGT"[rng() & 3]);
        out << s;
    }
    return out;
}

// The primers as an opened project named "Primer 1", "Primer 2", ...
void FillPrimers(TMainQuorinForm& w, const QStringList& seqs)
{
    QByteArray text = "[Multiplex]\n";
    for (qsizetype i = 0; i < seqs.size(); ++i)
        text += "Primer" + QByteArray::number(i) + "=" + seqs[i].toLatin1() + "\nPrimerName" + QByteArray::number(i) +
                "=Primer " + QByteArray::number(i + 1) + "\n";
    const QString file = zv::analysis::test::TestHome() + QStringLiteral("long-report.qrw");
    zv::analysis::test::WriteFile(file, text);
    ASSERT_TRUE(w.OpenProject(file));
    ASSERT_EQ(w.PrimerPanels().size(), seqs.size());
}

} // namespace

TEST(LongReport, AllPairsShowsProgressAndGivesTheWritersText)
{
    WindowRig rig;
    auto& w = rig.w();
    const QStringList seqs = RandomPrimers(12, 1);
    FillPrimers(w, seqs);
    w.Action(QStringLiteral("AnalyzeAllMultiplexPrimers"))->trigger();
    EXPECT_TRUE(w.ReportRunning());
    EXPECT_TRUE(w.ReportProgress()->isVisible());
    EXPECT_TRUE(w.ReportCancelButton()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!w.ReportRunning(), 20000);
    EXPECT_FALSE(w.ReportProgress()->isVisible());
    EXPECT_FALSE(w.ReportCancelButton()->isVisible());
    EXPECT_TRUE(w.ResultsPresent());
    EXPECT_EQ(w.ResultsPane()->CaretPosition(), TTextPos{});

    // The same report written directly by the commands, with the window's
    // settings, date and version.
    zv::StyledText expected;
    TReportWriter writer(expected);
    writer.Settings = w.Settings();
    writer.AppVersion = w.AppVersion().toStdString();
    const std::string today = w.ResultsPane()->Model().ParagraphText(1);
    writer.Today = [&] { return today.substr(today.find("        ") + 8); };
    struct Silent : TAnalysisPrompter {
        void Inform(const std::string&) override {}
        bool AskOk(const std::string&) override { return true; }
        void Beep() override {}
    } silent;
    TAnalysisCommands commands(writer, silent);
    for (qsizetype i = 0; i < seqs.size(); ++i)
        commands.PrimerPanels.push_back(TPrimerPanelData{seqs[i].toStdString(), w.PrimerPanels()[i]->PrimerName().toStdString(), true, -1});
    commands.AnalyzeAllMultiplexPrimersExecute();
    EXPECT_EQ(w.ResultsPane()->Text().paragraphs().size(), expected.paragraphs().size());
    EXPECT_TRUE(w.ResultsPane()->Text() == expected);
}

TEST(LongReport, CancelKeepsThePreviousResultsAndTheProject)
{
    WindowRig rig;
    auto& w = rig.w();
    FillPrimers(w, RandomPrimers(150, 2));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    const QString before = w.ResultsPane()->toPlainText();
    ASSERT_TRUE(before.contains(QStringLiteral("Tm (basic)")));
    const QString file = zv::analysis::test::TestHome() + QStringLiteral("kept.txt");
    rig.nextFile = file;
    ASSERT_TRUE(w.FileResultsSaveExecute());
    const bool modified = w.ProjectModified();

    // Cancel from the button, and a New that replaces a running report.
    w.Action(QStringLiteral("AnalyzeAllMultiplexPrimers"))->trigger();
    ASSERT_TRUE(w.ReportRunning());
    w.ReportCancelButton()->click();
    EXPECT_FALSE(w.ReportRunning());
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ResultsPane()->toPlainText(), before);
    EXPECT_EQ(w.ResultsFile(), file);
    EXPECT_EQ(w.PrimerPanels().size(), 150);
    EXPECT_EQ(w.ProjectModified(), modified);
    EXPECT_FALSE(w.ReportProgress()->isVisible());

    w.PrimerPanels()[0]->MultiplexButton()->click();
    w.Action(QStringLiteral("AnalyzeAllMultiplexPrimers"))->trigger();  // replaces the one against all
    ASSERT_TRUE(w.ReportRunning());
    w.FileNewExecute();
    EXPECT_FALSE(w.ReportRunning());
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ResultsPane()->Model().ParagraphCount(), 4u);  // the header alone
}

// A report finishes while the user types elsewhere: the caret of the results
// goes to the report's start, but the keyboard focus stays where the user
// has it, so the typing goes on where it began and never into the results.
TEST(LongReport, FinishedReportLeavesTheFocusWhereTheUserTypes)
{
    WindowRig rig;
    auto& w = rig.w();
    FillPrimers(w, RandomPrimers(40, 4));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.ResultsPane()->MoveCaretToEnd();

    w.Action(QStringLiteral("AnalyzeAllMultiplexPrimers"))->trigger();
    ASSERT_TRUE(w.ReportRunning());
    w.PageControl()->setCurrentIndex(2);
    w.MemoNotes()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.MemoNotes()->hasFocus(), 5000);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed "));
    QTRY_VERIFY_WITH_TIMEOUT(!w.ReportRunning(), 20000);
    QCoreApplication::processEvents();

    EXPECT_TRUE(w.ResultsPresent());
    EXPECT_EQ(w.ResultsPane()->CaretPosition(), TTextPos{});
    EXPECT_EQ(QApplication::focusWidget(), w.MemoNotes());
    const QString report = w.ResultsPane()->toPlainText();
    ASSERT_TRUE(report.contains(QStringLiteral("Primer 40")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("on"));
    EXPECT_EQ(w.MemoNotes()->toPlainText(), QStringLiteral("typed on"));
    EXPECT_EQ(w.ResultsPane()->toPlainText(), report);
}

// A hand-over that arrives while a report is written is handled at once,
// not after the report.
TEST(LongReport, HandOverIsAnsweredWhileAReportIsWritten)
{
    WindowRig rig;
    auto& w = rig.w();
    const QString program = QStringLiteral("analyze-long-report-test");
    zv::InstanceServer server(program);
    bool runningWhenHandled = false;
    server.setHandler([&](const zv::HandOverMessage& m) {
        runningWhenHandled = w.ReportRunning();
        w.HandleHandOver(m);
    });
    ASSERT_TRUE(server.listen());
    w.AttachInstanceServer(&server);
    FillPrimers(w, RandomPrimers(400, 3));

    w.Action(QStringLiteral("AnalyzeAllMultiplexPrimers"))->trigger();
    ASSERT_TRUE(w.ReportRunning());
    auto sent = std::async(std::launch::async, [program] {
        return zv::sendHandOver(program, zv::HandOverKind::Primer, QStringLiteral("ACGTTGCA + handed over"), 20000);
    });
    QTRY_VERIFY_WITH_TIMEOUT(sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 20000);
    EXPECT_EQ(sent.get(), zv::HandOverStatus::Handled);
    EXPECT_TRUE(runningWhenHandled);
    EXPECT_EQ(w.PrimerPanels().back()->PrimerName(), QStringLiteral("handed over"));
    w.CancelReport();
    w.AttachInstanceServer(nullptr);
}
