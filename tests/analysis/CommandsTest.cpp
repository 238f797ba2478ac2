// The analysis commands through the real window: checks and their
// messages, what reaches the results pane, and find and replace in it.
#include "AnalysisWindowSupport.h"

#include "controls/FindDialog.h"
#include "analysis/PrimerInsert.h"
#include "platform/qt/DecimalSeparator.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace zv::analysis;
using zv::PromptButton;
using zv::ReportDecimalSeparator;
using zv::PromptIcon;
using zv::analysis::test::WindowRig;

namespace {

// The maximum primer length is 30, so 31 bases are the shortest input that raises the length
// question; the config has no MainForm section.
const QByteArray kMax30Config =
    "[Application]\nAppversion=2.1\n[Analyze]\nMaxPrimerLength=30\n";

// Gives n bases of 'A' with the second one changed to 'C', e.g. Bases(5) is "ACAAA"; the callers
// pass 19 to 31.
QString Bases(int n) { return QString(n, QLatin1Char('A')).replace(1, 1, QLatin1Char('C')); }

} // namespace

TEST(AnalysisCommands, ChecksAskAndTellThroughTheWindow)
{
    // Each case holds the answers queued for the prompter, the prompt texts expected, the buttons
    // of the first prompt, and whether a report must reach the results pane.
    struct Case {
        const char* what;
        QString sequence;
        bool beacon;
        QList<PromptButton> answers;
        QStringList expectedTexts;
        zv::PromptButtons expectedFirstButtons;
        bool reportWritten;
    };
    const QString longQ = QStringLiteral(
        "Primer 'X' is longer than 30bp! Very long primer causes long computation time. Do you want to continue?");
    // "ACGTNNXA" expects a count of 3, matching the two N and the X; a 19-base beacon is refused
    // as too short, while a 20-base one passes.
    const Case cases[] = {
        {"exactly the maximum", Bases(30), false, {}, {}, {}, true},
        {"one base more, OK", Bases(31), false, {PromptButton::Ok}, {longQ}, PromptButton::No | PromptButton::Ok, true},
        {"one base more, No", Bases(31), false, {PromptButton::No}, {longQ}, PromptButton::No | PromptButton::Ok, false},
        {"unresolved characters", QStringLiteral("ACGTNNXA"), false, {},
         {QStringLiteral("Primer 'X' contains 3 unacceptable characters\r\nCheck your Primers!")},
         PromptButton::Ok, false},
        {"beacon of 19", Bases(19), true, {}, {QStringLiteral("Beacon 'X' is shorter than 20 bp!")}, PromptButton::Ok,
         false},
        {"beacon of 20", QStringLiteral("GCGAGCAAAAAAAAGCTCGC"), true, {}, {}, {}, true},
        {"long beacon, OK", Bases(31), true, {PromptButton::Ok}, {longQ}, PromptButton::No | PromptButton::Ok, true},
        {"beacon characters", QStringLiteral("GCGAGCAAAAAAAAGCTCGN"), true, {},
         {QStringLiteral("Beacon 'X' contains 1 unacceptable characters\r\nCheck your Beacon!")}, PromptButton::Ok,
         false},
    };
    // Each case builds a fresh WindowRig, so prompts, panels and pane text never carry over from
    // the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRig rig(kMax30Config);
        auto& w = rig.w();
        // The pane text before the click is kept so a refused check can be shown to change
        // nothing.
        const QString before = w.ResultsPane()->toPlainText();
        rig.prompter.answers = c.answers;
        if (c.beacon) {
            w.BeaconPanels()[0]->SetSequence(c.sequence);
            w.BeaconPanels()[0]->SetPrimerName(QStringLiteral("X"));
            w.BeaconPanels()[0]->PropertiesButton()->click();
        } else {
            w.PrimerPanels()[0]->SetSequence(c.sequence);
            w.PrimerPanels()[0]->SetPrimerName(QStringLiteral("X"));
            w.PrimerPanels()[0]->PropertiesButton()->click();
        }
        EXPECT_EQ(rig.Texts(), c.expectedTexts);
        // Every prompt in these cases carries the information icon, the Ok/No length question
        // included.
        for (const auto& r : rig.prompter.requests)
            EXPECT_EQ(r.icon, PromptIcon::Information);
        if (!rig.prompter.requests.isEmpty()) {
            EXPECT_EQ(rig.prompter.requests[0].buttons, c.expectedFirstButtons);
        }
        const QString after = w.ResultsPane()->toPlainText();
        if (c.reportWritten) {
            EXPECT_TRUE(after.contains(c.beacon ? QStringLiteral("X - All loops:") : QStringLiteral("X loops:")));
            // After a written report the caret must sit at the default TTextPos, the start of the
            // pane.
            EXPECT_EQ(w.ResultsPane()->CaretPosition(), TTextPos{});
        } else {
            EXPECT_EQ(after, before);  // a refused check leaves the pane untouched
        }
    }
}

TEST(AnalysisCommands, PairMultiplexAndAllPairsReachThePane)
{
    WindowRig rig;
    auto& w = rig.w();
    // Two additions give three primer panels, since the rig starts with one.
    w.ActionAddPrimerExecute();
    w.ActionAddPrimerExecute();
    const QString seqs[] = {QStringLiteral("ACGTACGTAC"), QStringLiteral("GGGCCCAAAT"), QStringLiteral("TTTAGCGCAA")};
    for (int i = 0; i < 3; ++i)
        w.PrimerPanels()[i]->SetSequence(seqs[i]);
    // ActionUpdateUpdate is called after each change of sequences, partner or inclusion, before
    // the command that uses them.
    w.ActionUpdateUpdate();

    // A pair: both properties, the differences and the dimer.
    w.PrimerPanels()[0]->PartnerBox()->setCurrentIndex(1);
    w.ActionUpdateUpdate();
    w.PrimerPanels()[0]->PairButton()->click();
    QString text = w.ResultsPane()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("\nBrellicor - 2.1        ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Primer pair properties")));
    EXPECT_TRUE(text.contains(QStringLiteral("Primer 1 - Primer 2 annealing:")));
    EXPECT_TRUE(w.ResultsPresent());
    // The save action is polled for up to 5000 ms instead of being checked once.
    QTRY_VERIFY_WITH_TIMEOUT(w.Action(QStringLiteral("FileResultsSave"))->isEnabled(), 5000);

    // Paired with itself: the one-primer report.
    w.PrimerPanels()[0]->PartnerBox()->setCurrentIndex(0);
    w.PrimerPanels()[0]->PairButton()->click();
    text = w.ResultsPane()->toPlainText();
    EXPECT_FALSE(text.contains(QStringLiteral("Primer pair properties")));
    EXPECT_TRUE(text.contains(QStringLiteral("Primer 1 self annealing:")));

    // One against all, the excluded one left out.
    w.PrimerPanels()[2]->IncludeBox()->click();
    w.ActionUpdateUpdate();
    w.PrimerPanels()[0]->MultiplexButton()->click();
    // The multiplex report is waited for up to 10000 ms, until ReportRunning is false, before the
    // pane is read.
    QTRY_VERIFY_WITH_TIMEOUT(!w.ReportRunning(), 10000);
    text = w.ResultsPane()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Primer 1 - Primer 2 annealing:")));
    EXPECT_FALSE(text.contains(QStringLiteral("Primer 3")));

    // All pairs through the action.
    w.PrimerPanels()[2]->IncludeBox()->click();
    w.ActionUpdateUpdate();
    w.Action(QStringLiteral("AnalyzeAllMultiplexPrimers"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w.ReportRunning(), 10000);
    text = w.ResultsPane()->toPlainText();
    // With all three primers included, each of the three pairs must have its annealing section.
    for (const char* pair : {"Primer 1 - Primer 2", "Primer 1 - Primer 3", "Primer 2 - Primer 3"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(pair) + QStringLiteral(" annealing:"))) << pair;
    EXPECT_TRUE(rig.prompter.requests.isEmpty());

    // The panel actions do nothing without a panel as sender.
    w.Action(QStringLiteral("AnalyzeMPPrimerProperties"))->trigger();
    EXPECT_EQ(w.ResultsPane()->toPlainText(), text);
}

TEST(FindReplace, FindsForwardWithoutCaseAndReportsTheEnd)
{
    WindowRig rig;
    auto& w = rig.w();
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTAC"));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    TResultsView* pane = w.ResultsPane();
    const QString text = pane->toPlainText();
    // first is the case-sensitive index of "dG", yet the dialog searches for "dg"; the check below
    // only holds because finding ignores case.
    const int first = static_cast<int>(text.indexOf(QStringLiteral("dG")));

    w.SearchFindExecute();
    ASSERT_NE(w.FindDialog(), nullptr);
    EXPECT_TRUE(w.FindDialog()->isVisible());
    w.FindDialog()->SetFindText(QStringLiteral("dg"));
    w.FindDialog()->FindButton()->click();
    EXPECT_EQ(pane->Position(pane->SelectionStart()), first);
    EXPECT_EQ(pane->SelectedText(), QStringLiteral("dG"));

    // Press on to the last hit, then once more.
    const int count = static_cast<int>(text.count(QStringLiteral("dg"), Qt::CaseInsensitive));
    // The dialog already found the first hit, so count - 1 more finds reach the last one.
    for (int i = 1; i < count; ++i)
        ASSERT_TRUE(w.FindInResults(QStringLiteral("dg")));
    const int last = pane->Position(pane->SelectionStart());
    EXPECT_EQ(last, static_cast<int>(text.lastIndexOf(QStringLiteral("dg"), -1, Qt::CaseInsensitive)));
    // One find past the last hit fails, prompts exactly once with the information icon, and leaves
    // the selection on the last hit.
    EXPECT_FALSE(w.FindInResults(QStringLiteral("dg")));
    ASSERT_EQ(rig.prompter.requests.size(), 1);
    EXPECT_EQ(rig.prompter.requests[0].text, QStringLiteral("No search string 'dg' was found!"));
    EXPECT_EQ(rig.prompter.requests[0].icon, PromptIcon::Information);
    EXPECT_EQ(pane->Position(pane->SelectionStart()), last);

    // Replace: case matters, first occurrence of the whole text.
    EXPECT_FALSE(w.ReplaceInResults(QStringLiteral("dg"), QStringLiteral("x")));
    EXPECT_EQ(rig.prompter.requests.last().text, QStringLiteral("No search string 'dg' found!"));
    pane->MoveCaretToEnd();
    EXPECT_TRUE(w.ReplaceInResults(QStringLiteral("dG"), QStringLiteral("DeltaG")));
    EXPECT_EQ(pane->toPlainText().indexOf(QStringLiteral("DeltaG")), first);
    // The SearchReplace action is expected to stay hidden.
    EXPECT_FALSE(w.Action(QStringLiteral("SearchReplace"))->isVisible());
}

TEST(AnalysisCommands, ShortPrimerGetsNoLoopsInsteadOfACrash)
{
    WindowRig rig;
    auto& w = rig.w();
    // Six bases give the loop section the text "None!" and no crash.
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTAC"));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    EXPECT_TRUE(w.ResultsPane()->toPlainText().contains(QStringLiteral("Primer 1 loops:\n\n  None!")))
        << w.ResultsPane()->toPlainText().toStdString();
}

// German keeps its comma, while Persian and Arabic, whose separators are not ASCII, fall back to
// '.'.
TEST(AnalysisCommands, ReportSeparatorIsOneAsciiCharacter)
{
    // A locale whose separator is no ASCII character (Persian, Arabic) gets
    // ".", never a zero byte in every number of a report.
    const std::pair<QLocale, char> cases[] = {
        {QLocale::c(), '.'},
        {QLocale(QLocale::German, QLocale::Germany), ','},
        {QLocale(QLocale::Persian, QLocale::Iran), '.'},
        {QLocale(QLocale::Arabic, QLocale::Egypt), '.'},
    };
    for (const auto& [locale, sep] : cases) {
        // The locale name goes into the trace so a failure shows which case broke.
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_EQ(ReportDecimalSeparator(locale), sep);
    }
}
