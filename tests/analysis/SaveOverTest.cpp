// Saves of the project and the results: a save never silently undoes a
// newer save of the same project by another window, a failed Save as keeps
// the name the window had, and the longest file names save.
#include "AnalysisWindowSupport.h"

#include "analysis/PrimerInsert.h"
#include "platform/qt/SaveOver.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::analysis;
using zv::analysis::test::ReadFile;
using zv::analysis::test::WindowRig;
using zv::analysis::test::WriteFile;

namespace {

const QByteArray kProject = "[Multiplex]\nPrimer0=ACGTACGTAC\nPrimerName0=Fwd\n";

// Two windows hold one project; the second saves a change, then the first
// saves. It asks first, naming the file; No writes nothing and keeps the
// project changed.
TEST(SaveOver, ASaveOverANewerSaveOfAnotherWindowAsksFirst)
{
    enum class Route { Save, SaveAs, Close };
    const struct {
        const char* what;
        Route route;
        zv::PromptButton answer;
    } cases[] = {
        {"Save, No", Route::Save, zv::PromptButton::No},       {"Save, Yes", Route::Save, zv::PromptButton::Yes},
        {"Save as, No", Route::SaveAs, zv::PromptButton::No},  {"Save as, Yes", Route::SaveAs, zv::PromptButton::Yes},
        {"Close, No", Route::Close, zv::PromptButton::No},     {"Close, Yes", Route::Close, zv::PromptButton::Yes},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shared.qrw"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(file, kProject);
        WindowRig first;
        WindowRig second;
        // One prompter answers both windows.
        zv::RecordingPrompter prompts;
        zv::ScopedPrompter scope(&prompts);
        ASSERT_TRUE(first.w().OpenProject(file));
        ASSERT_TRUE(second.w().OpenProject(file));
        second.w().PrimerPanels()[0]->SetPrimerName(QStringLiteral("Newer"));
        ASSERT_TRUE(second.w().FileProjectSaveExecute());
        EXPECT_TRUE(prompts.requests.isEmpty());
        const QByteArray newer = ReadFile(file);
        ASSERT_TRUE(newer.contains("PrimerName0=Newer"));

        first.nextFile = file;
        bool saved = false;
        switch (c.route) {
        case Route::Save:
            prompts.answers = {c.answer};
            saved = first.w().FileProjectSaveExecute();
            break;
        case Route::SaveAs:
            prompts.answers = {c.answer};
            saved = first.w().FileProjectSaveAsExecute();
            break;
        case Route::Close:
            prompts.answers = {zv::PromptButton::Yes, c.answer};
            saved = first.w().close();
            ASSERT_FALSE(prompts.requests.isEmpty());
            prompts.requests.removeFirst();  // the close question
            break;
        }
        ASSERT_EQ(prompts.requests.size(), 1);
        EXPECT_EQ(prompts.requests[0].text, zv::changedOnDiskQuestion(file));
        EXPECT_TRUE(prompts.requests[0].text.contains(QLatin1Char('"') + file + QLatin1Char('"')));
        EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Warning);
        EXPECT_EQ(prompts.requests[0].buttons, zv::PromptButton::Yes | zv::PromptButton::No);
        EXPECT_EQ(first.w().ProjectFile(), file);
        if (c.answer == zv::PromptButton::No) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(ReadFile(file), newer);
            EXPECT_TRUE(first.w().ProjectModified());
            EXPECT_TRUE(first.w().isVisible());
        } else {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(ReadFile(file).contains("PrimerName0=Fwd"));
            // The first window's own version now: the second one asks.
            prompts.requests.clear();
            prompts.answers = {zv::PromptButton::No};
            second.w().PrimerPanels()[0]->SetPrimerName(QStringLiteral("Third"));
            EXPECT_FALSE(second.w().FileProjectSaveExecute());
            EXPECT_EQ(prompts.requests.size(), 1);
        }
    }
}

// A Save as into a path that cannot be written (a folder under a regular
// file, which fails for root too) says so and keeps the name the window had:
// the status bar and the next Save go to it.
TEST(SaveOver, AFailedSaveAsKeepsTheName)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("plain")), "a file, not a folder\n");
    const QString failedProject = dir.filePath(QStringLiteral("plain/sub/x.qrw"));
    const QString own = dir.filePath(QStringLiteral("own.qrw"));

    for (const bool hadName : {true, false}) {
        SCOPED_TRACE(hadName);
        WriteFile(own, kProject);
        WindowRig rig;
        auto& w = rig.w();
        if (hadName) {
            ASSERT_TRUE(w.OpenProject(own));
        }
        w.PrimerPanels()[0]->SetSequence(QStringLiteral("GGGGCCCCAA"));
        rig.nextFile = failedProject;
        EXPECT_FALSE(w.FileProjectSaveAsExecute());
        ASSERT_EQ(rig.prompter.requests.size(), 1);
        EXPECT_EQ(rig.prompter.requests[0].icon, zv::PromptIcon::Error);
        EXPECT_EQ(rig.prompter.requests[0].text, QStringLiteral("Unable to write to ") + failedProject);
        EXPECT_TRUE(w.ProjectModified());
        w.ActionUpdateUpdate();
        EXPECT_EQ(w.ProjectFile(), hadName ? own : QString());
        EXPECT_EQ(w.StatusPanel(2)->text(),
                  hadName ? QStringLiteral(" Project: own.qrw") : QStringLiteral(" Project: Not saved!"));

        // Ctrl+J: to the window's own file, or to the dialog again.
        rig.saveDialogs = 0;
        rig.nextFile = own;
        w.Action(QStringLiteral("FileProjectSave"))->trigger();
        EXPECT_EQ(rig.saveDialogs, hadName ? 0 : 1);
        EXPECT_TRUE(ReadFile(own).contains("Primer0=GGGGCCCCAA"));
        EXPECT_FALSE(w.ProjectModified());
        EXPECT_EQ(rig.prompter.requests.size(), 1);
    }

    // The results: Ctrl+S after a failed Save results as asks for a name
    // again instead of going back to the failed path.
    WindowRig rig;
    auto& w = rig.w();
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTAC"));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    ASSERT_TRUE(w.ResultsPresent());
    rig.nextFile = dir.filePath(QStringLiteral("plain/sub/results.rtf"));
    EXPECT_FALSE(w.FileResultsSaveAsExecute());
    EXPECT_EQ(rig.prompter.requests.size(), 1);
    EXPECT_TRUE(w.ResultsFile().isEmpty());
    EXPECT_TRUE(w.ResultsPresent());
    w.ActionUpdateUpdate();
    EXPECT_EQ(w.StatusPanel(1)->text(), QStringLiteral("Results not saved!"));
    const QString results = dir.filePath(QStringLiteral("results.txt"));
    rig.nextFile = results;
    rig.saveDialogs = 0;
    w.Action(QStringLiteral("FileResultsSave"))->trigger();
    EXPECT_EQ(rig.saveDialogs, 1);
    EXPECT_EQ(w.ResultsFile(), results);
    EXPECT_TRUE(ReadFile(results).contains("ACGTACGTAC"));
}

// Projects and results under names of 244 and 255 bytes save.
TEST(SaveOver, TheLongestFileNamesSave)
{
    QTemporaryDir dir;
    for (const int length : {244, 255}) {
        SCOPED_TRACE(length);
        const QString project = dir.filePath(QString(length - 4, QLatin1Char('p')) + QStringLiteral(".qrw"));
        const QString results = dir.filePath(QString(length - 4, QLatin1Char('r')) + QStringLiteral(".rtf"));
        WriteFile(project, kProject);
        WindowRig rig;
        auto& w = rig.w();
        ASSERT_TRUE(w.OpenProject(project));
        w.PrimerPanels()[0]->SetSequence(QStringLiteral("GGGGCCCCAA"));
        EXPECT_TRUE(w.FileProjectSaveExecute());
        EXPECT_TRUE(ReadFile(project).contains("Primer0=GGGGCCCCAA"));
        w.PrimerPanels()[0]->PropertiesButton()->click();
        rig.nextFile = results;
        EXPECT_TRUE(w.FileResultsSaveAsExecute());
        EXPECT_TRUE(ReadFile(results).startsWith("{\\rtf1"));
        EXPECT_TRUE(rig.prompter.requests.isEmpty());
    }
}

} // namespace
