// Saves of the sequence window over its own file: a save never silently
// undoes a newer save of the same file by another window, a failed Save as
// keeps the document's name, and the longest file names save.
#include "ChildWinTestHost.h"
#include "EntryWindowDriver.h"

#include "controls/FlEdit.h"
#include "controls/SeqEdit.h"
#include "platform/qt/SaveOver.h"
#include "search/ui/PrimerParams.h"
#include "search/ui/SearchOptions.h"
#include "seqwindow/ChildWin.h"
#include "seqwindow/InsertSeq.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace childwintest;
using namespace entrywindow;

const bool kHomeSet = SetTestHome();

class SaveOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kHomeSet);
        ASSERT_TRUE(dir.isValid());
        WriteFile(TestHome() + QStringLiteral("Config.ini"), "[Analyse]\nTmMethod=1\n");
        WriteFile(TestHome() + QStringLiteral("Defaults.ini"), kSearchDefaults);
    }
    void TearDown() override
    {
        for (auto& w : windows)
            delete w.data();
    }

    // A window that has opened `file`, as the main window opens one.
    TChildFormSeq* Open(const QString& file)
    {
        auto* w = new TChildFormSeq(&host);
        windows.append(w);
        w->Mol().ChangeFileName(file.toStdString());
        w->FileOpenExecute();
        return w;
    }

    // A file of `kind` (".fst" or ".zvx") holding `bases`.
    QString MakeFile(const QString& name, const std::string& bases)
    {
        const QString file = dir.filePath(name);
        if (name.endsWith(QStringLiteral(".zvx"))) {
            QByteArray text = "[Sequence]\n";
            for (std::size_t i = 0; i < bases.size(); i += 50)
                text += "Line" + QByteArray::number(static_cast<int>(i / 50)) + "=" +
                        QByteArray::fromStdString(bases.substr(i, 50)) + "\n";
            WriteFile(file, text);
        } else {
            WriteFile(file, ">a\n" + QByteArray::fromStdString(bases) + "\n");
        }
        return file;
    }

    // The sequence a fresh window reads from `file`.
    std::string OnDisk(const QString& file)
    {
        TChildFormSeq* w = Open(file);
        const std::string bases = w->Mol().Sequence;
        windows.removeAll(w);
        delete w;
        return bases;
    }

    // The edit of the sequence entry window: the window's file is kept, and
    // the next Save asks for a name, proposing it.
    static void EditSequence(TChildFormSeq* w, const std::string& bases)
    {
        w->Mol().SetSequence(bases);
        w->Mol().Modified = true;
        w->Mol().Stored = false;
    }

    QTemporaryDir dir;
    TestHost host;
    zv::RecordingPrompter prompts;
    zv::ScopedPrompter scoped{&prompts};
    QList<QPointer<TChildFormSeq>> windows;
};

// Two windows on one file: the second saves an insertion, then the first
// (unchanged) saves. It asks first, naming the file; No writes nothing.
TEST_F(SaveOver, ASaveOverANewerSaveOfAnotherWindowAsksFirst)
{
    const std::string original = RandomSequence(1000, 3);
    const std::string inserted = original.substr(0, 500) + "ACGTACGTAC" + original.substr(500);
    const struct {
        const char* name;
        bool saveAs;  // the first window saves through Save as onto its own file
        zv::PromptButton answer;
    } cases[] = {
        {"a.fst", false, zv::PromptButton::No},  {"a.fst", false, zv::PromptButton::Yes},
        {"a.fst", true, zv::PromptButton::No},   {"p.zvx", false, zv::PromptButton::No},
        {"p.zvx", false, zv::PromptButton::Yes}, {"p.zvx", true, zv::PromptButton::Yes},
    };
    for (const auto& c : cases) {
        const QString what = QStringLiteral("%1 %2 %3").arg(c.name).arg(c.saveAs).arg(int(c.answer));
        const QString file = MakeFile(QString::fromLatin1(c.name), original);
        TChildFormSeq* first = Open(file);
        TChildFormSeq* second = Open(file);
        ASSERT_EQ(second->Mol().Sequence, original);

        EditSequence(second, inserted);
        host.saveAnswer = file;  // the dialog proposes the file; the user keeps it
        second->FileSaveSequenceExecute();
        ASSERT_EQ(OnDisk(file), inserted) << what.toStdString();
        EXPECT_TRUE(prompts.requests.isEmpty()) << "the second window saves its own version";
        const QByteArray newer = ReadFile(file);

        prompts.answers = {c.answer};
        if (c.saveAs)
            first->FileSaveSequenceAsExecute();
        else
            first->FileSaveSequenceExecute();
        ASSERT_EQ(prompts.requests.size(), 1) << what.toStdString();
        EXPECT_EQ(prompts.requests[0].text, zv::changedOnDiskQuestion(file));
        EXPECT_TRUE(prompts.requests[0].text.contains(file));
        EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Warning);
        EXPECT_EQ(prompts.requests[0].buttons, zv::PromptButton::Yes | zv::PromptButton::No);
        EXPECT_EQ(first->Mol().FileName, file.toStdString());
        if (c.answer == zv::PromptButton::No) {
            EXPECT_EQ(ReadFile(file), newer) << what.toStdString();
        } else {
            EXPECT_EQ(OnDisk(file), original) << what.toStdString();
            // Its own version now: saving again asks nothing, but the
            // other window's next save does.
            prompts.requests.clear();
            first->FileSaveSequenceExecute();
            EXPECT_TRUE(prompts.requests.isEmpty());
            prompts.answers = {zv::PromptButton::No};
            second->FileSaveSequenceExecute();
            EXPECT_EQ(prompts.requests.size(), 1);
            EXPECT_EQ(OnDisk(file), original);
        }
        prompts.requests.clear();
        for (auto& w : windows)
            delete w.data();
        windows.clear();
    }
}

// Closing a changed window: Yes to saving, then No to replacing the newer
// file, keeps the window open and the file as the other window saved it.
TEST_F(SaveOver, RefusingToReplaceANewerFileKeepsTheWindowOpen)
{
    const QString file = MakeFile(QStringLiteral("a.fst"), RandomSequence(400, 5));
    TChildFormSeq* first = Open(file);
    TChildFormSeq* second = Open(file);
    second->Mol().SetSequence(RandomSequence(410, 6));
    second->FileSaveSequenceExecute();
    const QByteArray newer = ReadFile(file);

    first->Mol().SetSequence(RandomSequence(390, 7));
    host.saveAnswer = file;  // the close's save asks for the name, proposing the file
    prompts.answers = {zv::PromptButton::Yes, zv::PromptButton::No};
    QPointer<TChildFormSeq> guard(first);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(prompts.requests.size(), 2);
    EXPECT_EQ(prompts.requests[1].text, zv::changedOnDiskQuestion(file));
    EXPECT_FALSE(guard.isNull()) << "nothing was saved, so the window stays";
    EXPECT_EQ(ReadFile(file), newer);
    EXPECT_TRUE(first->Mol().Modified);
}

// The window's own writes of its project (the search settings on OK) keep
// the file its own; they never hide another window's newer save.
TEST_F(SaveOver, SearchSettingsWrittenIntoTheProjectAreTheWindowsOwn)
{
    const std::string bases = RandomSequence(600, 8);
    const QString file = MakeFile(QStringLiteral("p.zvx"), bases);
    TChildFormSeq* w = Open(file);
    w->SearchOptions()->FramePrimerParams->SpinPrimerHighestLength->SetValue(24);
    w->SearchOptions()->OKBtnClick();
    ASSERT_TRUE(ReadFile(file).contains("PrimerHighestLength=24"));
    w->Mol().SetSequence(bases + "ACGT");
    w->FileSaveSequenceExecute();
    EXPECT_TRUE(prompts.requests.isEmpty());
    EXPECT_EQ(OnDisk(file), bases + "ACGT");

    // Another window saves; this one's OK merges its settings into that
    // file, and its next save still asks.
    TChildFormSeq* other = Open(file);
    other->Mol().SetSequence(bases);
    other->FileSaveSequenceExecute();
    w->SearchOptions()->OKBtnClick();
    prompts.answers = {zv::PromptButton::No};
    w->FileSaveSequenceExecute();
    EXPECT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(OnDisk(file), bases);
}

// The entry window's Save writes the window's own file: over another
// window's newer save it asks as the window's Save does, and a save of its
// own leaves the window's next Save without a question.
TEST_F(SaveOver, TheEntryWindowsSaveIsTheWindowsOwn)
{
    const std::string original = RandomSequence(500, 13);
    const QString file = MakeFile(QStringLiteral("a.fst"), original);
    TChildFormSeq* first = Open(file);
    TChildFormSeq* second = Open(file);
    second->Mol().SetSequence(original + "ACGTACGTAC");
    second->FileSaveSequenceExecute();
    const QByteArray newer = ReadFile(file);

    // In the entry window: a base typed, Save, and `accept` to close it.
    const auto typeSaveAndClose = [](bool accept) {
        WhenEntryWindowOpens([accept](TInsertSeqForm* form) {
            form->SeqEdit->SetText(form->SeqEdit->Text() + QStringLiteral("G"));
            form->FileSave->trigger();
            form->done(accept ? QDialog::Accepted : QDialog::Rejected);
        });
    };
    prompts.requests.clear();
    prompts.answers = {zv::PromptButton::No};
    typeSaveAndClose(false);
    first->EditSequenceExecute();
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].text, zv::changedOnDiskQuestion(file));
    EXPECT_EQ(ReadFile(file), newer);

    // The window that saved last: its entry window saves without a
    // question, and so does the window after accepting the edit.
    prompts.requests.clear();
    typeSaveAndClose(true);
    second->EditSequenceExecute();
    EXPECT_TRUE(prompts.requests.isEmpty());
    EXPECT_EQ(OnDisk(file), original + "ACGTACGTACG");
    ASSERT_EQ(second->Mol().Sequence, original + "ACGTACGTACG");
    second->FileSaveSequenceExecute();
    EXPECT_TRUE(prompts.requests.isEmpty());
    EXPECT_EQ(OnDisk(file), original + "ACGTACGTACG");
}

// A Save as that cannot be written (a folder under a regular file, which
// fails for root too) says so and keeps the name: the next Save goes to the
// file the window had.
TEST_F(SaveOver, AFailedSaveAsKeepsTheName)
{
    WriteFile(dir.filePath(QStringLiteral("plain")), "a file, not a folder\n");
    for (const char* kind : {".fst", ".zvx"}) {
        const QString file = MakeFile(QStringLiteral("a") + QLatin1String(kind), RandomSequence(300, 9));
        TChildFormSeq* w = Open(file);
        const std::string edited = RandomSequence(320, 10);
        w->Mol().SetSequence(edited);
        const QString failed = dir.filePath(QStringLiteral("plain/sub/b") + QLatin1String(kind));
        host.saveAnswer = failed;
        prompts.requests.clear();
        w->FileSaveSequenceAsExecute();
        ASSERT_EQ(prompts.requests.size(), 1) << kind;
        EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Error);
        EXPECT_EQ(prompts.requests[0].text, QStringLiteral("Unable to write to ") + failed);
        EXPECT_EQ(w->Mol().FileName, file.toStdString());
        EXPECT_TRUE(w->Mol().Modified);
        EXPECT_TRUE(w->Mol().Stored);

        host.saveAnswer.clear();
        host.proposedNames.clear();
        w->FileSaveSequenceExecute();
        EXPECT_TRUE(host.proposedNames.isEmpty()) << "Save goes to the window's file";
        EXPECT_EQ(OnDisk(file), edited) << kind;
    }

    // The same in the sequence entry window.
    QString workingDir;
    TInsertSeqForm form(nullptr, &workingDir);
    form.Mol.ChangeFileName(dir.filePath(QStringLiteral("entry.fst")).toStdString());
    form.SeqEdit->SetText(QStringLiteral("ACGTACGTAC"));
    prompts.requests.clear();
    {
        Chooser chooser;
        chooser.answers = {dir.filePath(QStringLiteral("plain/sub/c.fst"))};
        form.FileSaveAsExecute();
    }
    EXPECT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(form.Mol.FileName, dir.filePath(QStringLiteral("entry.fst")).toStdString());
}

// Files whose names have 244 and 255 bytes open and save.
TEST_F(SaveOver, TheLongestFileNamesSave)
{
    for (const int length : {244, 255}) {
        for (const char* kind : {".fst", ".zvx"}) {
            const QString name = QString(length - 4, QLatin1Char('n')) + QLatin1String(kind);
            ASSERT_EQ(name.toUtf8().size(), length);
            const QString file = MakeFile(name, RandomSequence(200, 11));
            TChildFormSeq* w = Open(file);
            ASSERT_EQ(w->Mol().SeqLength, 200) << length << kind;
            const std::string edited = RandomSequence(210, 12);
            w->Mol().SetSequence(edited);
            prompts.requests.clear();
            w->FileSaveSequenceExecute();
            EXPECT_TRUE(prompts.requests.isEmpty()) << length << kind;
            EXPECT_EQ(OnDisk(file), edited) << length << kind;
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")).size(), 0);
        }
    }
}

} // namespace
