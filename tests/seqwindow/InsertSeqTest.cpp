/*
 * Drives the sequence entry window (TInsertSeqForm) through its actions the way a user would. It
 * checks the pane, the buffer Mol, the mode, the caption and the questions the window asks. Each
 * test builds a Window, whose recording prompter answers every message box from a queue while the
 * Chooser answers file dialogs from another queue. Tests therefore queue answers before triggering
 * an action and read the recorded requests afterwards, with temporary folders holding the files
 * read and written. Later tests use long generated sequences to check that a pane split into
 * pieces of TBaseSeqEdit::PieceSize bases still edits, searches and numbers its lines as one text.
 */
#include "seqwindow/InsertSeq.h"

#include "EntryWindowDriver.h"

#include "controls/FindDialog.h"

#include "controls/SeqEdit.h"
#include "platform/TextCodec.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/SaveDialogDriver.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

using entrywindow::Chooser;

// Member order matters. The prompter scope, the chooser and workingDir are built before the form
// and destroyed after it, so the form's prompts and dialogs reach the recorders for its whole
// life. The form is handed workingDir's address and writes into it the folder of files it opens or
// saves.
struct Window {
    zv::RecordingPrompter prompts;
    zv::ScopedPrompter scope{&prompts};
    Chooser chooser;
    QString workingDir;
    TInsertSeqForm form{nullptr, &workingDir};
    // The pane's text as the editor reports it, which the tests compare with Mol.Sequence after
    // Accept.
    QString Pane() const { return form.SeqEdit->Text(); }
};

// With an empty pane, Cancel closes at once with Rejected. Once the pane holds bases, Cancel and
// New ask first, and the wording depends on the mode.
TEST(InsertSeq, CancelAndNewAskOnlyWhenThereIsASequence)
{
    {
        Window w;
        w.form.CancelAction->trigger();
        EXPECT_TRUE(w.prompts.requests.isEmpty());
        EXPECT_EQ(w.form.result(), QDialog::Rejected);
    }
    {
        Window w;
        w.form.Mode = zv::kInsertModeEdit;
        w.form.FileNew->trigger();
        EXPECT_TRUE(w.prompts.requests.isEmpty()) << "New with an empty pane does nothing";
        EXPECT_EQ(w.form.Mode, zv::kInsertModeEdit);

        w.form.SeqEdit->SetText("ACGT");
        // Answering Cancel leaves the window open, so result() is still 0 rather than Accepted or
        // Rejected.
        w.prompts.answers = {zv::PromptButton::Cancel};
        w.form.CancelAction->trigger();
        ASSERT_EQ(w.prompts.requests.size(), 1);
        EXPECT_EQ(w.prompts.requests[0].text, "\r\nThis operation will abandon all changes!");
        EXPECT_EQ(w.prompts.requests[0].icon, zv::PromptIcon::Information);
        EXPECT_EQ(w.prompts.requests[0].buttons, zv::PromptButton::Ok | zv::PromptButton::Cancel);
        EXPECT_EQ(w.form.result(), 0) << "still open";

        w.prompts.answers = {zv::PromptButton::Ok};
        // New empties the pane and switches to kInsertModeNew; from then on the abandon question
        // speaks of the current sequence instead of all changes.
        w.form.FileNew->trigger();
        EXPECT_EQ(w.Pane(), "");
        EXPECT_EQ(w.form.Mode, zv::kInsertModeNew);
        w.form.SeqEdit->SetText("ACGT");
        w.prompts.answers = {zv::PromptButton::Ok};
        w.form.CancelAction->trigger();
        EXPECT_EQ(w.prompts.requests.last().text, "\r\nThis operation will abandon the current sequence!");
        EXPECT_EQ(w.form.result(), QDialog::Rejected);
    }
}

TEST(InsertSeq, SaveAsksForANameForANewSequenceAndNeverOverwritesTheEditedFile)
{
    QTemporaryDir dir;
    const QString edited = dir.filePath("edited.txt");
    zv::WriteFileAtomic(edited.toStdString(), "GGGGCCCC\n");
    Window w;
    // Edit mode, as the sequence window prepares it.
    w.form.Mol.ChangeFileName(edited.toStdString());
    w.form.Mode = zv::kInsertModeEdit;
    w.form.SeqEdit->SetText("GGGGCCCCAA");
    w.form.FileSave->trigger();
    // In edit mode with a file name, Save writes straight to that file, so the chooser records no
    // request.
    EXPECT_TRUE(w.chooser.kinds.isEmpty()) << "a named file is saved without a dialog";
    EXPECT_NE(zv::ReadTextFile(edited.toStdString()).find("GGGGCCCCAA"), std::string::npos);

    // New, then Save: the edited file stays as it is; Save As is asked.
    w.prompts.answers = {zv::PromptButton::Ok};
    // After New, Save must ask for a name. The previously edited file keeps what was saved before,
    // and the new file gets the bases in capitals.
    w.form.FileNew->trigger();
    w.form.SeqEdit->SetText("ttttaaaa");
    const QString fresh = dir.filePath("fresh.txt");
    w.chooser.answers = {fresh};
    w.form.FileSave->trigger();
    ASSERT_EQ(w.chooser.kinds.size(), 1);
    EXPECT_EQ(w.chooser.kinds[0], TInsertSeqForm::TFileDialogKind::Save);
    EXPECT_NE(zv::ReadTextFile(edited.toStdString()).find("GGGGCCCCAA"), std::string::npos);
    EXPECT_NE(zv::ReadTextFile(fresh.toStdString()).find("TTTTAAAA"), std::string::npos);
    // The form wrote the saved file's folder through the workingDir pointer it was given.
    EXPECT_EQ(w.workingDir, QFileInfo(fresh).absolutePath());
    EXPECT_EQ(w.Pane(), "TTTTAAAA") << "the saved buffer's sequence is shown";
    EXPECT_EQ(w.form.Mode, zv::kInsertModeNew);

    // Cancelling the dialog saves nothing.
    w.form.FileSaveAs->trigger();
    // The queue is now empty, so the chooser's empty answer cancels the dialog and only the
    // request count grows, from 1 to 2.
    EXPECT_EQ(w.chooser.kinds.size(), 2);
}

TEST(InsertSeq, BothOpenCommandsLoadTheChosenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("seq.txt");
    zv::WriteFileAtomic(path.toStdString(), "acgtacgtaa\n");
    // FileOpen and FileOpen1 must behave alike; each round builds a fresh Window, so the prompt
    // and chooser records start empty.
    for (const char* command : {"FileOpen", "FileOpen1"}) {
        Window w;
        w.chooser.answers = {path};
        w.form.Action(command)->trigger();
        EXPECT_TRUE(w.prompts.requests.isEmpty()) << command << ": empty pane, no question";
        EXPECT_EQ(w.Pane(), "ACGTACGTAA") << command;
        EXPECT_EQ(w.form.Mol.FileName, path.toStdString());
        EXPECT_EQ(w.workingDir, dir.path());

        // A second load asks first; Cancel keeps the sequence.
        w.prompts.answers = {zv::PromptButton::Cancel};
        // Cancel at the question stops before any file dialog, so the chooser still holds only the
        // first request.
        w.form.Action(command)->trigger();
        ASSERT_EQ(w.prompts.requests.size(), 1);
        EXPECT_EQ(w.prompts.requests[0].text, "\r\nThis operation will replace the current sequence! Would you "
                                              "like to load new sequence from file anyway?");
        EXPECT_EQ(w.chooser.kinds.size(), 1);
    }
    // Ctrl+O belongs to FileOpen1.
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_O), Window().form.FileOpen1->shortcut());

    // An unrecognised file is reported and leaves the pane empty.
    const QString bad = dir.filePath("notes.xyz");
    zv::WriteFileAtomic(bad.toStdString(), "hello\n");
    Window w;
    w.chooser.answers = {bad};
    w.form.FileOpen1->trigger();
    ASSERT_FALSE(w.prompts.requests.isEmpty());
    EXPECT_EQ(w.prompts.requests.last().text, "Sequence file was not recognized!");
    EXPECT_EQ(w.Pane(), "");
}

// A file of several records loads its first and says so; Save then asks
// for a name instead of writing the one record over the file.
TEST(InsertSeq, OpenOfSeveralRecordsLoadsTheFirstAndSaysSo)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("two.fst");
    // The test data is copied so that any write by the form lands in the temporary folder, where
    // the file can be compared after the cancelled save.
    const std::string text = zv::ReadTextFile(ZV_TEST_DATA_DIR "/documents/two_records.fst");
    zv::WriteFileAtomic(file.toStdString(), text);
    Window w;
    w.chooser.answers = {file};
    w.form.FileOpen1->trigger();
    // Only the first record's bases reach the pane, and a warning names the record count.
    EXPECT_EQ(w.Pane(), "ACGTACGTACGTACGTACGTACGTACGTAC");
    ASSERT_EQ(w.prompts.requests.size(), 1);
    EXPECT_EQ(w.prompts.requests[0].text, "The file holds 2 records; the first is shown.");
    EXPECT_EQ(w.prompts.requests[0].icon, zv::PromptIcon::Warning);

    w.form.SeqEdit->SetText("ACGTACGTACGTACGTACGTACGTACGTACGG");
    // The loaded file holds several records, so Save opens the dialog as the second request after
    // the open's. The empty queue cancels it, and the file's text stays byte for byte as it was.
    w.form.FileSave->trigger();  // the dialog is cancelled
    ASSERT_EQ(w.chooser.kinds.size(), 2);
    EXPECT_EQ(w.chooser.kinds[1], TInsertSeqForm::TFileDialogKind::Save);
    EXPECT_EQ(zv::ReadTextFile(file.toStdString()), text);
}

// The save dialog offers the types the document writes, shows "Text files"
// first, and a name typed without extension gets the chosen type's.
TEST(InsertSeq, SaveDialogWritesTheChosenType)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        QStringList types;  // picked in the dialog; none: the type shown
        const char* typed;
        const char* written;
        const char* text;
    } cases[] = {
        {{}, "shown", "shown.txt", "ACGTTGCA\n"},
        {{QStringLiteral("Fasta 'Pearson' (*.fst)")}, "fsttest", "fsttest.fst", ">Untitled\nACGTTGCA\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Window w;
        // Clearing the hook sends the form to the desktop's save dialog, which SaveAsItRuns fills
        // in and accepts; the Window's Chooser restores the hook it found when it is destroyed.
        TInsertSeqForm::FileChooser = nullptr;  // the desktop's dialog
        w.form.SeqEdit->SetText("ACGTTGCA");
        // The dialog starts in the temporary folder with the case's type picked and its name
        // typed. With no type picked the shown Text files type applies, so "shown" becomes
        // shown.txt with plain bases. The Fasta type adds .fst and a header line named Untitled.
        const zv::savedialogtest::SaveDialogSeen seen = zv::savedialogtest::SaveAsItRuns(
            [&] { w.form.FileSaveAs->trigger(); },
            {dir.path(), c.types, QString::fromLatin1(c.typed)});
        ASSERT_TRUE(seen.answered);
        EXPECT_EQ(seen.types.join(QStringLiteral(" | ")).toStdString(),
                  "Zentrovia project (*.zvx) | Text files (*.txt) | Fasta 'Pearson' (*.fst) | All files (*)");
        EXPECT_EQ(seen.typeShown.toStdString(), "Text files (*.txt)");
        const QString written = dir.filePath(QString::fromLatin1(c.written));
        EXPECT_EQ(zv::ReadTextFile(written.toStdString()), c.text);
        EXPECT_EQ(w.form.Mol.FileName, written.toStdString());
    }
}

// File and sequence commands need bases: with an empty pane they are disabled and the length reads
// 0.
TEST(InsertSeq, AcceptCaseReverseComplementAndStatus)
{
    Window w;
    for (const char* name : {"FileSave", "FileSaveAs", "AcceptAction", "ReverseSequence", "ComplementSequence"})
        EXPECT_FALSE(w.form.Action(name)->isEnabled()) << name;
    EXPECT_EQ(w.form.LengthStatus(), "Length: 0");

    EXPECT_FALSE(w.form.EditCopy->isEnabled());
    EXPECT_FALSE(w.form.EditUndo->isEnabled());
    // Setting text makes an undo step, and a full selection enables cut and delete.
    w.form.SeqEdit->SetText("AcgTRyn");
    EXPECT_TRUE(w.form.EditUndo->isEnabled());
    w.form.SeqEdit->MemoS()->selectAll();
    EXPECT_TRUE(w.form.EditCut->isEnabled());
    EXPECT_TRUE(w.form.EditDelete->isEnabled());
    for (const char* name : {"FileSave", "FileSaveAs", "AcceptAction", "ReverseSequence", "ComplementSequence"})
        EXPECT_TRUE(w.form.Action(name)->isEnabled()) << name;
    EXPECT_EQ(w.form.LengthStatus(), "Length: 7");
    // Complement keeps each letter's case and maps ambiguity codes to their partners, so AcgTRyn
    // becomes TgcAYrn.
    w.form.ComplementSequence->trigger();
    EXPECT_EQ(w.Pane(), "TgcAYrn") << "case kept; ambiguity letters complemented";
    // Complemented twice, every letter comes back.
    const QString letters = QStringLiteral("ACGTNNNNNRYKMSWBDHVacgtnrykmswbdhv");
    w.form.SeqEdit->SetText(letters);
    w.form.ComplementSequence->trigger();
    EXPECT_EQ(w.Pane(), "TGCANNNNNYRMKSWVHDBtgcanyrmkswvhdb");
    w.form.ComplementSequence->trigger();
    EXPECT_EQ(w.Pane(), letters);
    // The reverse of AACGTC is CTGCAA, and its complement is GACGTT, the reverse complement.
    w.form.SeqEdit->SetText("AACGTC");
    w.form.ReverseSequence->trigger();
    w.form.ComplementSequence->trigger();
    EXPECT_EQ(w.Pane(), "GACGTT") << "reverse complement";

    w.form.ViewLowerCase->trigger();
    EXPECT_EQ(w.Pane(), "gacgtt");
    w.form.ViewUppercase->trigger();
    EXPECT_EQ(w.Pane(), "GACGTT");

    QTextCursor c = w.form.SeqEdit->MemoS()->textCursor();
    c.setPosition(2);
    // Cursor positions 2 to 6 cover the characters at indices 2 to 5, which are reported 1-based
    // as bases 3 to 6. A one-base selection prints a single number, and no selection gives an
    // empty status.
    c.setPosition(7 - 1 + 1 - 1, QTextCursor::KeepAnchor);
    w.form.SeqEdit->MemoS()->setTextCursor(c);
    EXPECT_EQ(w.form.SelectionStatus(), "Selection: 3 - 6");
    c.setPosition(2);
    c.setPosition(3, QTextCursor::KeepAnchor);
    w.form.SeqEdit->MemoS()->setTextCursor(c);
    EXPECT_EQ(w.form.SelectionStatus(), "Selection: 3");
    c.clearSelection();
    w.form.SeqEdit->MemoS()->setTextCursor(c);
    EXPECT_EQ(w.form.SelectionStatus(), "");

    // Pasted digits and blanks never reach the buffer.
    w.form.SeqEdit->SetText("");
    // The pasted text carries digits, blanks and a line break. Only the letters acgt ttag reach
    // the pane, and Accept stores them in capitals in Mol.Sequence and shows them in capitals.
    QApplication::clipboard()->setText("12 acg t\n99 ttag");
    w.form.SeqEdit->MemoS()->paste();
    w.form.AcceptAction->trigger();
    EXPECT_EQ(w.form.result(), QDialog::Accepted);
    EXPECT_EQ(w.form.Mol.Sequence, "ACGTTTAG");
    EXPECT_EQ(w.Pane(), "ACGTTTAG");
}

// The pane's sequence as the sequence window prepares it for editing: the
// buffer named after the window's file and sequence, shown, so that editing
// starts there.
void PrepareEdit(Window& w, const QString& file, const char* name, const QString& bases)
{
    w.form.Mol.ChangeFileName(file.toStdString());
    w.form.Mol.ChangeMolName(name);
    // Buffer and pane get the same bases before any user action, so the undo history starts at
    // this sequence.
    w.form.Mol.SetSequence(bases.toStdString());
    w.form.SeqEdit->SetText(bases);
    w.form.Mode = zv::kInsertModeEdit;
    w.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form));
}

// Open (of a file that loads or of one that does not) and New put another
// sequence in the pane together with its file name: Undo brings back the
// sequence and the name it came with, Redo the replacement with its name.
TEST(InsertSeq, UndoPastAnOpenOrANewBringsBackTheSequenceWithItsName)
{
    // The display name is part of the caption checked below; the guard clears it at the end so
    // later tests see no name.
    QApplication::setApplicationDisplayName("Zentrovia");
    const auto unnamed = qScopeGuard([] { QApplication::setApplicationDisplayName(QString()); });
    QTemporaryDir dir;
    const QString mine = dir.filePath("mine.fst");
    const QString other = dir.filePath("other.fst");
    const QString bad = dir.filePath("notes.xyz");
    const QString two = dir.filePath("two.fst");
    zv::WriteFileAtomic(other.toStdString(), ">other\nttttgggg\n");
    zv::WriteFileAtomic(two.toStdString(), ">first\naaaacccc\n>second\nggggtttt\n");
    zv::WriteFileAtomic(bad.toStdString(), "hello\n");
    struct Case {
        const char* name;
        QString chosen;  // empty: New
        QString pane;
        std::string fileName;
        std::string molName;
        int mode;
        int messages;  // message boxes after the question
        bool fileProtected;  // its Save asks for another name
    };
    // Each case replaces the prepared mine.fst in a different way. A good open loads the file. An
    // unrecognised file leaves an empty pane named Untitled after one error message. New empties
    // the pane. A two-record file loads its first record, warns once and is marked protected.
    const Case cases[] = {
        {"Open another file", other, "TTTTGGGG", other.toStdString(), "other", zv::kInsertModeEdit, 0, false},
        {"Open a file that is not recognised", bad, "", "Untitled", "Untitled", zv::kInsertModeEdit, 1, false},
        {"New", {}, "", "Untitled", "Untitled", zv::kInsertModeNew, 0, false},
        {"Open a file of two records", two, "AAAACCCC", two.toStdString(), "first", zv::kInsertModeEdit, 1, true},
    };
    for (const Case& c : cases) {
        Window w;
        PrepareEdit(w, mine, "mine", "ACGTACGTAC");
        // The queued Ok answers the question about replacing the pane's sequence; c.messages
        // counts the message boxes that follow it.
        w.prompts.answers = {zv::PromptButton::Ok};
        w.chooser.answers = {c.chosen};
        if (c.chosen.isEmpty())
            w.form.FileNew->trigger();
        else
            w.form.FileOpen1->trigger();
        EXPECT_EQ(w.prompts.requests.size(), 1 + c.messages) << c.name;
        auto expectReplaced = [&](const char* when) {
            EXPECT_EQ(w.Pane(), c.pane) << c.name << when;
            EXPECT_EQ(w.form.Mol.FileName, c.fileName) << c.name << when;
            EXPECT_EQ(w.form.Mol.MolName, c.molName) << c.name << when;
            EXPECT_EQ(w.form.Mode, c.mode) << c.name << when;
            EXPECT_EQ(w.form.Mol.Protected, c.fileProtected) << c.name << when;
            EXPECT_TRUE(w.form.SequenceReplaced) << c.name << when;
        };
        expectReplaced("");
        // The caption shows Insert new sequence in New mode and otherwise the file name without
        // its folder.
        EXPECT_EQ(w.form.windowTitle(), c.mode == zv::kInsertModeNew
                                            ? QString("Zentrovia - Insert new sequence")
                                            : "Zentrovia - " + QFileInfo(QString::fromStdString(c.fileName)).fileName())
            << c.name;

        ASSERT_TRUE(w.form.EditUndo->isEnabled()) << c.name;
        // Undo goes back to the prepared sequence and restores the file name, molecule name, mode
        // and protected flag with it. That is the first state, so Undo is then disabled.
        w.form.EditUndo->trigger();
        EXPECT_EQ(w.Pane(), "ACGTACGTAC") << c.name;
        EXPECT_EQ(w.form.Mol.FileName, mine.toStdString()) << c.name;
        EXPECT_EQ(w.form.Mol.MolName, "mine") << c.name;
        EXPECT_EQ(w.form.Mode, zv::kInsertModeEdit) << c.name;
        EXPECT_FALSE(w.form.Mol.Protected) << c.name;
        EXPECT_FALSE(w.form.SequenceReplaced) << c.name;
        EXPECT_EQ(w.form.windowTitle(), "Zentrovia - mine.fst") << c.name;
        EXPECT_FALSE(w.form.EditUndo->isEnabled()) << c.name << ": where editing started";

        // Redo on the pane itself brings back the replacement together with its name.
        w.form.SeqEdit->MemoS()->redo();
        expectReplaced(", redone");
        w.form.EditUndo->trigger();

        // An edit after the Undo is an edit of the window's own sequence.
        w.form.SeqEdit->SelectBases(10, 0);
        QTest::keyClick(w.form.SeqEdit->MemoS(), 'g');
        w.form.AcceptAction->trigger();
        EXPECT_EQ(w.form.Mol.Sequence, "ACGTACGTACG") << c.name;
        EXPECT_EQ(w.form.Mol.FileName, mine.toStdString()) << c.name;
        EXPECT_FALSE(w.form.SequenceReplaced) << c.name;
    }
}

// Save on a project asks for a file's name, as Save As does, and never
// writes over the project of the sequence window; Save on a sequence file
// writes it. Once the window has saved, Cancel and New say which files keep
// what was saved.
TEST(InsertSeq, SaveKeepsTheWindowsProjectAndCancelSaysWhatIsOnDisk)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.zvx");
    {
        // A project written by TPrimerMolInfo with a primer, so its text holds Primer1Pos=3 and
        // any overwrite would show in the comparison with before.
        TPrimerMolInfo m;
        m.SetSequence("ACGTTGCAACGTTGCAACGTTGCAACGTTGCA");
        m.SetUpperPrimer(false, 3, "", 12);
        m.SaveToFile(project.toStdString());
    }
    const std::string before = zv::ReadTextFile(project.toStdString());
    ASSERT_NE(before.find("Primer1Pos=3"), std::string::npos);
    Window w;
    PrepareEdit(w, project, "p", "ACGTTGCAACGTTGCAACGTTGCAACGTTGCA");
    QTest::keyClicks(w.form.SeqEdit->MemoS(), "ggggg");
    const QString edited = w.Pane();
    // Five typed bases turn the 32-base sequence into 37.
    ASSERT_EQ(edited.size(), 37);

    // The dialog is asked for the name; cancelled, nothing is written.
    w.form.FileSave->trigger();
    ASSERT_EQ(w.chooser.kinds, (QList<TInsertSeqForm::TFileDialogKind>{TInsertSeqForm::TFileDialogKind::Save}));
    // The window's project chosen in the dialog is refused.
    w.chooser.answers = {project};
    w.form.FileSave->trigger();
    ASSERT_EQ(w.prompts.requests.size(), 1);
    EXPECT_EQ(w.prompts.requests[0].text, "\r\nThe project " + project +
                                              " keeps the primers and search settings of its window and is saved "
                                              "with the window.\r\nPlease save the sequence under another name.");
    EXPECT_EQ(w.prompts.requests[0].icon, zv::PromptIcon::Warning);
    EXPECT_EQ(zv::ReadTextFile(project.toStdString()), before);
    EXPECT_EQ(w.form.Mol.FileName, project.toStdString());
    EXPECT_EQ(w.Pane(), edited);

    // Another name takes the pane's sequence; Save then writes it there.
    const QString copy = dir.filePath("copy.fst");
    w.chooser.answers = {copy};
    w.form.FileSave->trigger();
    // The copy is written as FASTA under the molecule name p, with the bases in capitals.
    EXPECT_EQ(zv::ReadTextFile(copy.toStdString()), ">p\n" + edited.toUpper().toStdString() + "\n");
    EXPECT_EQ(w.form.Mol.FileName, copy.toStdString());
    QTest::keyClicks(w.form.SeqEdit->MemoS(), "c");
    w.form.FileSave->trigger();
    // There have been three requests so far: the cancelled one, the refused project and copy.fst.
    // Saving to a sequence file that already has a name asks for none.
    EXPECT_EQ(w.chooser.kinds.size(), 3) << "no dialog for the sequence file";
    EXPECT_EQ(zv::ReadTextFile(copy.toStdString()), ">p\n" + w.Pane().toStdString() + "\n");
    EXPECT_EQ(zv::ReadTextFile(project.toStdString()), before);

    // A save that fails keeps the name the buffer had.
    w.chooser.answers = {dir.filePath("copy.gb")};
    w.form.FileSaveAs->trigger();
    EXPECT_EQ(w.form.Mol.FileName, copy.toStdString());
    // After the failed .gb save through Save As, no file of that name exists.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("copy.gb")));

    w.prompts.requests.clear();
    w.prompts.answers = {zv::PromptButton::Cancel};
    // After a save to another file, the abandon question adds where the saved sequence stays, and
    // New asks the same question.
    w.form.CancelAction->trigger();
    ASSERT_EQ(w.prompts.requests.size(), 1);
    const QString abandonKeepingCopy =
        "\r\nThis operation will abandon all changes!\r\nThe sequence already saved to " + copy + " stays in that file.";
    EXPECT_EQ(w.prompts.requests[0].text, abandonKeepingCopy);
    EXPECT_EQ(w.form.result(), 0) << "still open";
    w.prompts.answers = {zv::PromptButton::Ok};
    w.form.FileNew->trigger();
    EXPECT_EQ(w.prompts.requests.last().text, abandonKeepingCopy);
}

// The default caption in New mode, then the file name without its folder in edit mode; the
// window's start and minimum sizes are fixed too.
TEST(InsertSeq, CaptionFollowsTheMode)
{
    QApplication::setApplicationDisplayName("Zentrovia");
    const auto unnamed = qScopeGuard([] { QApplication::setApplicationDisplayName(QString()); });
    Window w;
    w.form.UpdateCaption();
    EXPECT_EQ(w.form.windowTitle(), "Zentrovia - Insert new sequence");
    w.form.Mode = zv::kInsertModeEdit;
    w.form.Mol.ChangeFileName("/data/seqs/pBR322.gb");
    w.form.UpdateCaption();
    EXPECT_EQ(w.form.windowTitle(), "Zentrovia - pBR322.gb");
    EXPECT_EQ(w.form.size(), QSize(561, 556));
    EXPECT_EQ(w.form.minimumSize(), QSize(360, 424));
}

} // namespace

namespace {

// A linear congruential generator seeded with 7 picks each base from bits 16 and 17 of its state.
// Equal n always yields the same string, which the paste check relies on by calling it twice.
QString LongBases(int n)
{
    static const char kBases[] = "ACGT";
    QString s(n, QLatin1Char('A'));
    unsigned x = 7;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = QLatin1Char(kBases[(x >> 16) & 3]);
    }
    return s;
}

TEST(InsertSeq, LongSequenceEditsLikeOneText)
{
    Window w;
    w.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form));
    // Three full pieces and 123 more bases split the pane into four blocks, with a break between
    // pieces that takes one cursor position but no base.
    const int n = 3 * TBaseSeqEdit::PieceSize + 123;
    QString expected = LongBases(n);
    w.form.SeqEdit->SetText(expected);
    EXPECT_EQ(w.Pane(), expected);
    EXPECT_EQ(w.form.LengthStatus(), QStringLiteral("Length: %1").arg(n));
    TSeqMemo* pane = w.form.SeqEdit->MemoS();

    // Backspace just after a break between pieces removes the base before it.
    const int boundary = TBaseSeqEdit::PieceSize;
    QTextCursor c = pane->textCursor();
    // The first piece's bases take positions 0 to PieceSize - 1 and the break takes position
    // PieceSize. Position PieceSize + 1 is therefore base index PieceSize, and Backspace there
    // removes index PieceSize - 1 across the break.
    c.setPosition(boundary + 1);  // the start of the second piece
    pane->setTextCursor(c);
    ASSERT_EQ(w.form.SeqEdit->BaseIndex(c.position()), boundary);
    QTest::keyClick(pane, Qt::Key_Backspace);
    expected.remove(boundary - 1, 1);
    EXPECT_EQ(w.Pane(), expected);
    // Delete at the end of a piece removes the base after the break.
    c = pane->textCursor();
    c.movePosition(QTextCursor::EndOfBlock);
    // One position before block 1 starts is the end of the first piece. Delete there skips the
    // break and removes the base at the index BaseIndex gives, and the typed g goes into that same
    // index and stays lower case.
    c.setPosition(pane->document()->findBlockByNumber(1).position() - 1);
    pane->setTextCursor(c);
    const int at = w.form.SeqEdit->BaseIndex(c.position());
    QTest::keyClick(pane, Qt::Key_Delete);
    expected.remove(at, 1);
    EXPECT_EQ(w.Pane(), expected);
    QTest::keyClick(pane, 'g');
    expected.insert(at, QLatin1Char('g'));
    EXPECT_EQ(w.Pane(), expected);
    EXPECT_EQ(w.form.LengthStatus(), QStringLiteral("Length: %1").arg(expected.size()));

    // A selection across a break: status in bases, copy without the break.
    c.setPosition(pane->document()->findBlockByNumber(1).position() - 3);
    c.setPosition(pane->document()->findBlockByNumber(1).position() + 2, QTextCursor::KeepAnchor);
    pane->setTextCursor(c);
    const int first = w.form.SeqEdit->BaseIndex(c.selectionStart());
    EXPECT_EQ(w.form.SelectionStatus(), QStringLiteral("Selection: %1 - %2").arg(first + 1).arg(first + 4));
    pane->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), expected.mid(first, 4));
    pane->cut();
    expected.remove(first, 4);
    EXPECT_EQ(w.Pane(), expected);
    pane->undo();
    expected.insert(first, QApplication::clipboard()->text());
    EXPECT_EQ(w.Pane(), expected);

    // The gutter numbers each line beside it by its first base, also past
    // the breaks.
    QScrollBar* bar = pane->verticalScrollBar();
    for (int value : {bar->maximum(), bar->maximum() / 3, bar->maximum() / 3 * 2 + 5}) {
        bar->setValue(value);
        EXPECT_EQ(w.form.SeqEdit->MemoN()->verticalScrollBar()->value(), value);
        for (int y : {2, pane->viewport()->height() - 12}) {
            QTextCursor line = pane->cursorForPosition(QPoint(0, y));
            line.movePosition(QTextCursor::StartOfLine);
            QTextCursor number = w.form.SeqEdit->MemoN()->cursorForPosition(QPoint(2, y));
            number.movePosition(QTextCursor::StartOfLine);
            number.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
            EXPECT_EQ(number.selectedText(), QString::number(w.form.SeqEdit->BaseIndex(line.position()) + 1))
                << value << " at " << y;
        }
    }

    // A long paste keeps every piece short enough to lay out at once.
    QApplication::clipboard()->setText(LongBases(5 * TBaseSeqEdit::PieceSize).toLower());
    c.setPosition(10);
    pane->setTextCursor(c);
    pane->paste();
    expected.insert(10, LongBases(5 * TBaseSeqEdit::PieceSize));
    EXPECT_EQ(w.Pane(), expected);
    for (QTextBlock b = pane->document()->begin(); b.isValid(); b = b.next())
        EXPECT_LE(b.length() - 1, 2 * TBaseSeqEdit::PieceSize);
    // The gutter widens when its highest number would not fit.
    QFont large = w.form.SeqEdit->font();
    large.setPixelSize(40);
    w.form.SeqEdit->setFont(large);
    w.form.SeqEdit->SequenceNumbers();
    QTextEdit* gutter = w.form.SeqEdit->MemoN();
    EXPECT_GT(gutter->width(), w.form.SeqEdit->WidthNum());
    EXPECT_GE(gutter->width(), gutter->fontMetrics().horizontalAdvance(QString::number(expected.size())));

    // Accept copies the whole text, breaks excluded, into Mol.Sequence in capitals, including the
    // lower-case g typed earlier.
    w.form.AcceptAction->trigger();
    EXPECT_EQ(w.form.Mol.Sequence.size(), static_cast<std::size_t>(expected.size()));
    EXPECT_TRUE(w.form.Mol.Sequence == expected.toUpper().toStdString()) << "the buffer keeps capitals";
}

// The Search menu is hidden yet holds Find, Find Next and Replace, so only their shortcuts reach
// them; Find Next stays disabled on an empty pane.
TEST(InsertSeq, SearchCommandsWorkByTheirKeysWithTheirMenuHidden)
{
    Window w;
    QMenu* search = nullptr;
    for (QAction* m : w.form.MenuBar()->actions()) {
        if (m->text() == "&Search")
            search = m->menu();
    }
    ASSERT_NE(search, nullptr);
    EXPECT_FALSE(search->menuAction()->isVisible());
    ASSERT_EQ(search->actions().size(), 3);
    EXPECT_EQ(search->actions()[0], w.form.SearchFind);
    EXPECT_EQ(search->actions()[1], w.form.SearchFindNext);
    EXPECT_EQ(search->actions()[2], w.form.SearchReplace);
    EXPECT_EQ(w.form.SearchFindNext->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_FALSE(w.form.SearchFindNext->isEnabled()) << "nothing to search in an empty pane";

    // A long sequence: hits on both sides of a break between pieces.
    const int boundary = TBaseSeqEdit::PieceSize;
    // Replacing T with A leaves T only in the two planted runs. TTTT at boundary - 2 straddles the
    // break, and the lower-case tttt at boundary + 30 is still matched by the search.
    QString bases = LongBases(2 * boundary + 50).replace(QLatin1Char('T'), QLatin1Char('A'));
    bases.replace(boundary - 2, 4, "TTTT");
    bases.replace(boundary + 30, 4, "tttt");
    w.form.SeqEdit->SetText(bases);
    w.form.show();
    w.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
    TSeqMemo* pane = w.form.SeqEdit->MemoS();
    pane->setFocus();
    pane->moveCursor(QTextCursor::Start);

    // F3 before any search asks for the text.
    QTest::keyClick(pane, Qt::Key_F3);
    zv::controls::TFindDialog* dialog = w.form.FindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->DialogMode(), zv::controls::TFindDialog::Mode::Find);
    dialog->SetFindText("tttt");
    dialog->FindButton()->click();
    int start = 0;
    int length = 0;
    w.form.SeqEdit->SelectedBases(start, length);
    EXPECT_EQ(start, boundary - 2) << "found across the break";
    EXPECT_EQ(length, 4);
    // The hit at 0-based boundary - 2 shows as 1-based boundary - 1 to boundary + 2.
    EXPECT_EQ(w.form.SelectionStatus(), QStringLiteral("Selection: %1 - %2").arg(boundary - 1).arg(boundary + 2));
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_F3);
    w.form.SeqEdit->SelectedBases(start, length);
    EXPECT_EQ(start, boundary + 30);
    EXPECT_TRUE(w.prompts.requests.isEmpty());
    // A third F3 finds nothing after the last hit; it reports the searched text and leaves the
    // selection where it was.
    QTest::keyClick(pane, Qt::Key_F3);
    ASSERT_EQ(w.prompts.requests.size(), 1);
    EXPECT_EQ(w.prompts.requests[0].text, "Text not found: \"tttt\"");
    w.form.SeqEdit->SelectedBases(start, length);
    EXPECT_EQ(start, boundary + 30) << "the selection stays";

    // Ctrl+H: replace the selected hit, then the next is selected; the
    // replacement keeps only bases. Replace All changes the rest at once.
    pane->setFocus();
    pane->moveCursor(QTextCursor::Start);
    QTest::keyClick(pane, Qt::Key_H, Qt::ControlModifier);
    dialog = w.form.FindDialog();
    ASSERT_EQ(dialog->DialogMode(), zv::controls::TFindDialog::Mode::Replace);
    EXPECT_EQ(dialog->FindText(), "tttt") << "the last text is offered again";
    dialog->SetReplaceText("g c");
    dialog->ReplaceButton()->click();  // nothing selected yet: selects the first hit
    EXPECT_EQ(w.Pane(), bases);
    // The second click replaces the selected TTTT with GC, with the blank in "g c" dropped and the
    // letters capitalised. It then selects the next hit, now at boundary + 28 because four bases
    // became two.
    dialog->ReplaceButton()->click();
    QString expected = bases;
    expected.replace(boundary - 2, 4, "GC");
    EXPECT_EQ(w.Pane(), expected);
    w.form.SeqEdit->SelectedBases(start, length);
    EXPECT_EQ(start, boundary + 28) << "the next hit is selected";
    // In TTTTAACTTTTTTTT the first TTTT and both halves of the run of eight become GC, giving
    // GCAACGCGC, and one undo restores the whole.
    w.form.SeqEdit->SetText("TTTTAACTTTTTTTT");
    dialog->ReplaceAllButton()->click();
    EXPECT_EQ(w.Pane(), "GCAACGCGC");
    pane->undo();
    EXPECT_EQ(w.Pane(), "TTTTAACTTTTTTTT") << "one undo step";
    QTest::keyClick(pane, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w.form.FindDialog()->DialogMode(), zv::controls::TFindDialog::Mode::Find);
    // F3 searches for what the dialog holds now.
    w.form.FindDialog()->SetFindText("aac");
    pane->setFocus();
    pane->moveCursor(QTextCursor::Start);
    QTest::keyClick(pane, Qt::Key_F3);
    w.form.SeqEdit->SelectedBases(start, length);
    // aac is matched regardless of case at 0-based 4 in TTTTAACTTTTTTTT.
    EXPECT_EQ(start, 4);
    EXPECT_EQ(length, 3);
}

TEST(InsertSeq, TheSequenceTheCallerPreparedIsNothingToUndo)
{
    // Edit mode as the sequence window prepares it: the buffer and the pane
    // get the sequence before the window is shown.
    Window w;
    w.form.Mol.SetSequence("ACGTACGTTT");
    w.form.SeqEdit->SetText("ACGTACGTTT");
    w.form.Mode = zv::kInsertModeEdit;
    w.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form));
    // The sequence put in before show is the start of the history: Undo is disabled and undo on
    // the pane changes nothing, while a Reverse afterwards is undone as usual.
    EXPECT_FALSE(w.form.EditUndo->isEnabled());
    w.form.SeqEdit->MemoS()->undo();
    EXPECT_EQ(w.Pane(), "ACGTACGTTT");

    // What the user does from then on is undone as usual.
    w.form.ReverseSequence->trigger();
    EXPECT_TRUE(w.form.EditUndo->isEnabled());
    w.form.EditUndo->trigger();
    EXPECT_EQ(w.Pane(), "ACGTACGTTT");
}

} // namespace
