// Project and results files, settings and the close question of the main
// window.
#include "AnalysisWindowSupport.h"

#include "analysis/PrimerInsert.h"
#include "controls/FlEdit.h"
#include "platform/Rtf.h"
#include "platform/qt/SaveDialogDriver.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace zv::analysis;
using zv::analysis::test::ReadFile;
using zv::analysis::test::TestHome;
using zv::analysis::test::WindowRig;
using zv::analysis::test::WriteFile;

// Saves a project with three primer panels where the middle one stays empty, checks the exact
// bytes written, then opens the file in a second window to see what comes back.
TEST(ProjectFile, RoundTripWithGapsAndNotes)
{
    const QString file = TestHome() + QStringLiteral("round.qrw");
    QFile::remove(file);
    // A section of another program stays as it is.
    WriteFile(file, "[Other]\nKeep=1\n[Multiplex]\nPrimer9=OLD\n");
    {
        // The block ends the first window before the file is read back and before a second window
        // opens it.
        WindowRig rig;
        auto& w = rig.w();
        // Two adds give three primer panels; panel 1 is left empty so the saved keys show how an
        // empty panel is stored.
        w.ActionAddPrimerExecute();
        w.ActionAddPrimerExecute();
        // The spaces around the sequence and name, and the lower case, must be gone in the saved
        // rows, which read "ACGTACGTAC" and "Fwd".
        w.PrimerPanels()[0]->SetSequence(QStringLiteral(" acgtacgtac "));
        w.PrimerPanels()[0]->SetPrimerName(QStringLiteral(" Fwd "));
        w.PrimerPanels()[2]->SetSequence(QStringLiteral("GGGCCCAAAT"));
        w.PrimerPanels()[2]->SetPrimerName(QStringLiteral("Rev"));
        w.BeaconPanels()[0]->SetSequence(QStringLiteral("GCGAGCAAAAAAAAAAAAAAAAAAGCTCGC"));
        w.MemoNotes()->setPlainText(QStringLiteral("first note\nkey=value line\n  indented"));
        w.SpinTaildGLength()->SetValue(5);
        w.SpinSalt()->SetValue(60);
        w.SpinDNAConc()->SetValue(300);
        // The name the rig's save dialog answers, so saving needs no real dialog.
        rig.nextFile = file;
        ASSERT_TRUE(w.FileProjectSaveExecute());
        EXPECT_FALSE(w.ProjectModified());
        EXPECT_EQ(w.ProjectFile(), file);
    }
    // The foreign [Other] section stays first and untouched, while the old Primer9=OLD row is
    // gone. The empty panel 1 gives no row, so the keys jump from 0 to 2. The unnamed beacon is
    // stored as "Beacon 1", and each notes line is one row that keeps its "=" and leading spaces.
    EXPECT_EQ(ReadFile(file),
              QByteArray("[Other]\nKeep=1\n"
                         "[Params]\nTailLength=5\nSaltConc=60\nDNAConc=300\n"
                         "[Multiplex]\nPrimer0=ACGTACGTAC\nPrimerName0=Fwd\nPrimer2=GGGCCCAAAT\nPrimerName2=Rev\n"
                         "[Beacons]\nBeacon0=GCGAGCAAAAAAAAAAAAAAAAAAGCTCGC\nBeaconName0=Beacon 1\n"
                         "[Notes]\nLine0=first note\nLine1=key=value line\nLine2=  indented\n"));

    WindowRig rig;
    auto& w = rig.w();
    rig.nextFile = file;
    w.FileOpenProjectExecute();
    EXPECT_TRUE(rig.prompter.requests.isEmpty());
    // Only the two filled primers come back, packed together: the second sits at index 1 with Tag
    // 1, not at its key's index 2.
    ASSERT_EQ(w.PrimerPanels().size(), 2);
    EXPECT_EQ(w.PrimerPanels()[0]->Sequence(), QStringLiteral("ACGTACGTAC"));
    EXPECT_EQ(w.PrimerPanels()[0]->PrimerName(), QStringLiteral("Fwd"));
    EXPECT_EQ(w.PrimerPanels()[1]->PrimerName(), QStringLiteral("Rev"));
    EXPECT_EQ(w.PrimerPanels()[1]->Tag, 1);
    EXPECT_EQ(w.PrimerNames(), (QStringList{QStringLiteral("Fwd"), QStringLiteral("Rev")}));
    // The partner box holds two entries, as many as the primers reopened.
    EXPECT_EQ(w.PrimerPanels()[0]->PartnerBox()->count(), 2);
    ASSERT_EQ(w.BeaconPanels().size(), 1);
    EXPECT_EQ(w.BeaconPanels()[0]->PrimerName(), QStringLiteral("Beacon 1"));
    EXPECT_EQ(w.MemoNotes()->toPlainText(), QStringLiteral("first note\nkey=value line\n  indented"));
    EXPECT_EQ(static_cast<int>(w.SpinTaildGLength()->Value()), 5);
    EXPECT_EQ(static_cast<int>(w.SpinSalt()->Value()), 60);
    EXPECT_EQ(static_cast<int>(w.SpinDNAConc()->Value()), 300);
    EXPECT_EQ(w.ProjectFile(), file);
    EXPECT_TRUE(w.ProjectModified());  // an opened project counts as changed
    // The status bar shows only the file's name, after a leading space, not its folder.
    EXPECT_EQ(w.StatusPanel(2)->text(), QStringLiteral(" Project: round.qrw"));
}

// The [Multiplex] keys are arbitrary here, so rows are read in pairs by their position: sequence,
// then name. B/A fills panel 0 and X/Y fills panel 1. The leftover Z row makes no third panel.
// Values are trimmed and sequences upper-cased ("  tttt " becomes "TTTT").
TEST(ProjectFile, ReadsRowsByPositionAndDefaults)
{
    const QString file = TestHome() + QStringLiteral("rows.qrw");
    WriteFile(file, "[Params]\n[Multiplex]\nB=  tttt \nA= Name A \nX=CCCC\nY=Name B\nZ=odd\n"
                    "[Notes]\nLine0=\nLine1=a=b\nLine2=\nLine3=c\n");
    WindowRig rig;
    auto& w = rig.w();
    ASSERT_TRUE(w.OpenProject(file));
    ASSERT_EQ(w.PrimerPanels().size(), 2);
    EXPECT_EQ(w.PrimerPanels()[0]->Sequence(), QStringLiteral("TTTT"));
    EXPECT_EQ(w.PrimerPanels()[0]->PrimerName(), QStringLiteral("Name A"));
    EXPECT_EQ(w.PrimerPanels()[1]->PrimerName(), QStringLiteral("Name B"));
    // No beacons: one empty panel. Params without keys: 7, 50 and 200.
    ASSERT_EQ(w.BeaconPanels().size(), 1);
    // Without a [Beacons] section the single beacon panel has no name; "Beacon 1" appears only
    // when a project is saved.
    EXPECT_EQ(w.BeaconPanels()[0]->PrimerName(), QString());
    EXPECT_EQ(static_cast<int>(w.SpinDNAConc()->Value()), 200);
    EXPECT_EQ(static_cast<int>(w.SpinSalt()->Value()), 50);
    EXPECT_EQ(static_cast<int>(w.SpinTaildGLength()->Value()), 7);
    // Every notes row is one memo line, empty ones included.
    EXPECT_EQ(w.MemoNotes()->toPlainText(), QStringLiteral("\na=b\n\nc"));
}

// Each file below is refused with exactly one error prompt, and the window keeps its unsaved
// primer "ACGT" and has no project file afterwards.
TEST(ProjectFile, RefusedFilesKeepTheCurrentProject)
{
    struct Case {
        QString name;
        bool create;
        QString message;
    };
    const QString home = TestHome();
    // A real project body, refused for its upper-case extension; notes.txt is refused by its
    // extension alone.
    WriteFile(home + QStringLiteral("upper.QRW"), "[Multiplex]\nP=A\nN=B\n");
    // Removed so this case takes the "not found" path, the only message of a different shape.
    QFile::remove(home + QStringLiteral("missing.qrw"));
    // Expected texts carry the file name without its folder, followed directly by the rest of the
    // message.
    const Case cases[] = {
        {home + QStringLiteral("upper.QRW"), true, QStringLiteral("upper.QRWis not valid Brellicor project file!")},
        {home + QStringLiteral("notes.txt"), false, QStringLiteral("notes.txtis not valid Brellicor project file!")},
        {home + QStringLiteral("missing.qrw"), false, QStringLiteral("Project file 'missing.qrw' not found!")},
        // A file named like a project that holds none of its sections.
        {home + QStringLiteral("binary.qrw"), true, QStringLiteral("binary.qrwis not valid Brellicor project file!")},
        {home + QStringLiteral("text.qrw"), true, QStringLiteral("text.qrwis not valid Brellicor project file!")},
        {home + QStringLiteral("other.qrw"), true, QStringLiteral("other.qrwis not valid Brellicor project file!")},
    };
    // The length is given as 14 so that the embedded zero bytes are written too.
    WriteFile(home + QStringLiteral("binary.qrw"), QByteArray("\x7f" "ELF\x02\x01\x00\x00\xff\xfe[\x00\x01", 14));
    WriteFile(home + QStringLiteral("text.qrw"), "Dear colleague,\nthe primers are below.\nACGTACGT\n");
    WriteFile(home + QStringLiteral("other.qrw"), "[PrimerPair]\nUpper=ACGT\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        WindowRig rig;
        auto& w = rig.w();
        w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGT"));
        // OpenProject returns false for every refused file.
        EXPECT_FALSE(w.OpenProject(c.name));
        ASSERT_EQ(rig.prompter.requests.size(), 1);
        EXPECT_EQ(rig.prompter.requests[0].text, c.message);
        EXPECT_EQ(rig.prompter.requests[0].icon, zv::PromptIcon::Error);
        ASSERT_EQ(w.PrimerPanels().size(), 1);
        EXPECT_EQ(w.PrimerPanels()[0]->Sequence(), QStringLiteral("ACGT"));
        EXPECT_TRUE(w.ProjectFile().isEmpty());
    }
    // The refused file is never written over by a later save.
    EXPECT_EQ(ReadFile(home + QStringLiteral("text.qrw")), QByteArray("Dear colleague,\nthe primers are below.\nACGTACGT\n"));
}

// A line without "=" and a final sequence row with no name row after it are both reported. The
// pair before them still fills one panel.
TEST(ProjectFile, RowsThatCannotBeReadAreReported)
{
    const QString file = TestHome() + QStringLiteral("rows.qrw");
    WriteFile(file, "[Multiplex]\nPrimer0=ACGTACGTAC\nPrimerName0=Fwd\nstray words\nPrimer1=GGGCCC\n");
    WindowRig rig;
    auto& w = rig.w();
    ASSERT_TRUE(w.OpenProject(file));
    ASSERT_EQ(w.PrimerPanels().size(), 1);
    EXPECT_EQ(w.PrimerPanels()[0]->PrimerName(), QStringLiteral("Fwd"));
    ASSERT_EQ(rig.prompter.requests.size(), 1);
    const QString text = rig.prompter.requests[0].text;
    // One warning names the file and quotes both rows that could not be read.
    EXPECT_TRUE(text.contains(QStringLiteral("rows.qrw"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("stray words"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Primer1=GGGCCC"))) << text.toStdString();
    EXPECT_EQ(w.PageControl()->currentIndex(), 0);  // the Primers page, not the last page filled
}

namespace {

// What the window shows of a project: every panel's sequence and name, and
// the notes.
QStringList ShownRows(const TMainQuorinForm& w)
{
    // Reads the edit widgets themselves, as "sequence/name" per panel, primers before beacons, and
    // then the whole notes text as the last entry.
    QStringList rows;
    for (const auto* p : w.PrimerPanels())
        rows << p->SequenceEdit()->text() + QLatin1Char('/') + p->NameEdit()->text();
    for (const auto* b : w.BeaconPanels())
        rows << b->SequenceEdit()->text() + QLatin1Char('/') + b->NameEdit()->text();
    rows << w.MemoNotes()->toPlainText();
    return rows;
}

} // namespace

// Two projects joined into one file: every primer, beacon and note of both
// shows, the parameter they disagree on is named, and Save project keeps
// every row, each section held once.
TEST(ProjectFile, JoinedProjectKeepsEveryRow)
{
    // Works on a copy in the test home, so the save later in the test writes there and not over
    // the test data.
    const QString file = TestHome() + QStringLiteral("joined.qrw");
    WriteFile(file, ReadFile(QStringLiteral(ZV_TEST_DATA_DIR "/analysis/joined.qrw")));
    // Panels keep the file's order, first project A's rows, then B's; the notes of both projects
    // become one text.
    const QStringList expected = {
        QStringLiteral("ACGTACGTAC/Fwd A"),
        QStringLiteral("GGGCCCAAAT/Rev A"),
        QStringLiteral("TTTTGGGGCC/Fwd B"),
        QStringLiteral("CGCGATACGTACGTACGTACGTATCGCG/Beacon A"),
        QStringLiteral("GCGAGCAAAAAAAAAAAAAAAAAAGCTCGC/Beacon B"),
        QStringLiteral("from project A\nfrom project B\nsecond line of B"),
    };
    {
        WindowRig rig;
        auto& w = rig.w();
        ASSERT_TRUE(w.OpenProject(file));
        EXPECT_EQ(ShownRows(w), expected);
        // The spin shows 50 while the warning quotes SaltConc=60, the value that was not taken.
        EXPECT_EQ(static_cast<int>(w.SpinSalt()->Value()), 50);
        ASSERT_EQ(rig.prompter.requests.size(), 1);
        EXPECT_EQ(rig.prompter.requests[0].icon, zv::PromptIcon::Warning);
        EXPECT_TRUE(rig.prompter.requests[0].text.contains(QStringLiteral("[Params] SaltConc=60")))
            << rig.prompter.requests[0].text.toStdString();
        ASSERT_TRUE(w.FileProjectSaveExecute());
    }
    // Lower-cased so that each section header is counted whatever its case in the file. After the
    // save, each appears once, including the foreign [other].
    const QByteArray saved = ReadFile(file).toLower();
    for (const char* section : {"[params]", "[multiplex]", "[beacons]", "[notes]", "[other]"})
        EXPECT_EQ(saved.count(section), 1) << section;

    // The saved file reopens to the same rows with no warning, since only one SaltConc is left.
    WindowRig rig;
    ASSERT_TRUE(rig.w().OpenProject(file));
    EXPECT_EQ(ShownRows(rig.w()), expected);
    EXPECT_TRUE(rig.prompter.requests.isEmpty());
}

// Text pasted with line breaks into the fields of both panels and into the
// notes: each field shows at once what a project keeps, and the project
// saved and opened again shows just that.
TEST(ProjectFile, PastedLineBreaksReopenAsShown)
{
    const QString file = TestHome() + QStringLiteral("pasted.qrw");
    QFile::remove(file);
    // Each case gives a way to reach one field, the clipboard text pasted there and the text the
    // field must show straight after the paste.
    const struct {
        QWidget* (*field)(TMainQuorinForm&);
        const char* pasted;
        const char* shown;
    } cases[] = {
        {[](TMainQuorinForm& w) -> QWidget* { return w.PrimerPanels()[0]->SequenceEdit(); },
         "acgtacgtac\nGGGCCCAAAT\r\nTTTT", "ACGTACGTACGGGCCCAAATTTTT"},
        {[](TMainQuorinForm& w) -> QWidget* { return w.PrimerPanels()[0]->NameEdit(); }, "Fwd\nfrom\r\nexon 2",
         "Fwd from exon 2"},
        {[](TMainQuorinForm& w) -> QWidget* { return w.BeaconPanels()[0]->SequenceEdit(); },
         "gcgagc\raaaaaaaaaaaaaaaaaa\r\ngctcgc", "GCGAGCAAAAAAAAAAAAAAAAAAGCTCGC"},
        {[](TMainQuorinForm& w) -> QWidget* { return w.BeaconPanels()[0]->NameEdit(); }, "Beacon\r\nB", "Beacon B"},
        {[](TMainQuorinForm& w) -> QWidget* { return w.MemoNotes(); }, "first\r\nsecond\rthird\nfourth",
         "first\nsecond\nthird\nfourth"},
    };
    // The notes field is a QPlainTextEdit; every other field here is a QLineEdit.
    const auto textOf = [](QWidget* field) {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
            return memo->toPlainText();
        return qobject_cast<QLineEdit*>(field)->text();
    };
    QStringList shown;
    {
        WindowRig rig;
        auto& w = rig.w();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.pasted);
            QWidget* field = c.field(w);
            QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
            // Select all, then paste, so the clipboard replaces the field's whole content.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(textOf(field), QString::fromLatin1(c.shown));
        }
        // The length label follows the pasted sequence: 24 letters give "24 bp".
        EXPECT_EQ(w.PrimerPanels()[0]->LengthLabel()->text(), QStringLiteral("24 bp"));
        shown = ShownRows(w);
        rig.nextFile = file;
        ASSERT_TRUE(w.FileProjectSaveExecute());
    }
    // The saved rows hold exactly what the fields showed, not the pasted text.
    EXPECT_TRUE(ReadFile(file).contains("\nPrimer0=ACGTACGTACGGGCCCAAATTTTT\nPrimerName0=Fwd from exon 2\n"));
    WindowRig rig;
    ASSERT_TRUE(rig.w().OpenProject(file));
    EXPECT_EQ(ShownRows(rig.w()), shown);
}

// New and Open ask the close prompt's question about a changed project;
// an untouched fresh project asks nothing, also when the window closes.
TEST(ProjectFile, NewAndOpenAskBeforeAChangedProjectGoes)
{
    // Each case is a command, whether the project was changed first, the answer to the question,
    // whether the project was then replaced, and whether it was saved first.
    const QString home = TestHome();
    const QString other = home + QStringLiteral("other-project.qrw");
    const QString saved = home + QStringLiteral("saved-first.qrw");
    WriteFile(other, "[Multiplex]\nPrimer0=GGGGCCCCAA\nPrimerName0=Other\n");
    enum class Command { New, Open };
    struct Case {
        Command command;
        bool changed;
        zv::PromptButton answer;
        bool replaced;
        bool savedFirst;
    };
    // An unchanged project is replaced without a question, even with Cancel queued. Once changed,
    // Cancel keeps it, No replaces it unsaved, and Yes saves to the save-as answer and then
    // replaces it.
    const Case cases[] = {
        {Command::New, false, zv::PromptButton::Cancel, true, false},
        {Command::New, true, zv::PromptButton::Cancel, false, false},
        {Command::New, true, zv::PromptButton::No, true, false},
        {Command::New, true, zv::PromptButton::Yes, true, true},
        {Command::Open, false, zv::PromptButton::Cancel, true, false},
        {Command::Open, true, zv::PromptButton::Cancel, false, false},
        {Command::Open, true, zv::PromptButton::No, true, false},
        {Command::Open, true, zv::PromptButton::Yes, true, true},
    };
    for (const Case& c : cases) {
        // The trace value is command times 10 plus changed; Open after a change gives 11. The
        // answer is not part of it, so cases with the same two values share a trace.
        SCOPED_TRACE(static_cast<int>(c.command) * 10 + static_cast<int>(c.changed));
        QFile::remove(saved);
        WindowRig rig;
        auto& w = rig.w();
        EXPECT_FALSE(w.ProjectModified());
        if (c.changed)
            w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTAC"));
        rig.prompter.answers = {c.answer};
        rig.nextFile = saved;  // what the save-as dialog answers
        if (c.command == Command::New)
            w.Action(QStringLiteral("FileNew"))->trigger();
        else
            w.FileOpenProjectAccept(other);
        EXPECT_EQ(rig.prompter.requests.size(), c.changed ? 1 : 0);
        if (c.changed) {
            EXPECT_EQ(rig.prompter.requests[0].text, QString::fromLatin1(kProjectChangedQuestion));
        }
        // After New the first panel is empty; after Open it holds the other project's sequence.
        const QString first = w.PrimerPanels()[0]->Sequence();
        if (!c.replaced)
            EXPECT_EQ(first, QStringLiteral("ACGTACGTAC"));
        else if (c.command == Command::Open)
            EXPECT_EQ(first, QStringLiteral("GGGGCCCCAA"));
        else
            EXPECT_TRUE(first.isEmpty());
        // The save-as file exists only when Yes was answered.
        EXPECT_EQ(QFileInfo::exists(saved), c.savedFirst);
    }
}

// A window nobody touched closes without a question, and close returns true.
TEST(CloseQuery, UntouchedWindowClosesWithoutAQuestion)
{
    WindowRig rig;
    EXPECT_TRUE(rig.w().close());
    EXPECT_TRUE(rig.prompter.requests.isEmpty());
}

// The save question's answer and the save dialog's answer together decide whether close succeeds
// and whether the project file is written.
TEST(CloseQuery, SaveQuestionAnswers)
{
    const QString file = TestHome() + QStringLiteral("close.qrw");
    struct Case {
        zv::PromptButton answer;
        QString dialogAnswer;  // the save dialog's answer
        bool closes;
        bool saved;
    };
    // Yes with an empty dialog answer means the save was cancelled, so the window stays open and
    // nothing is written.
    const Case cases[] = {
        {zv::PromptButton::Cancel, QString(), false, false},
        {zv::PromptButton::No, QString(), true, false},
        {zv::PromptButton::Yes, QString(), false, false},  // save dialog cancelled: stay open
        {zv::PromptButton::Yes, file, true, true},
    };
    for (const Case& c : cases) {
        QFile::remove(file);
        WindowRig rig;
        auto& w = rig.w();
        w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTAC"));
        rig.prompter.answers = {c.answer};
        rig.nextFile = c.dialogAnswer;
        EXPECT_EQ(w.close(), c.closes);
        // Only the first request is checked, so at least one is required.
        ASSERT_GE(rig.prompter.requests.size(), 1);
        EXPECT_EQ(rig.prompter.requests[0].text, QStringLiteral("Project has been changed! Do you want to save changes?"));
        EXPECT_EQ(rig.prompter.requests[0].buttons,
                  zv::PromptButton::Yes | zv::PromptButton::No | zv::PromptButton::Cancel);
        EXPECT_EQ(QFileInfo::exists(file), c.saved);
        EXPECT_EQ(w.isVisible(), !c.closes);
        // A window that closed has written its position and size under [MainForm] in Config.ini.
        if (c.closes) {
            const QByteArray config = ReadFile(TestHome() + QStringLiteral("Config.ini"));
            EXPECT_TRUE(config.contains("[MainForm]\nLeft="));
            EXPECT_TRUE(config.contains("\nWidth="));
        }
    }
}

// Only a lower-case ".txt" name gives plain text; "results.TXT" is written as RTF.
TEST(ResultsFile, PlainTextOnlyForLowerCaseTxt)
{
    WindowRig rig;
    auto& w = rig.w();
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTAC"));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    ASSERT_TRUE(w.ResultsPresent());
    const QString txt = TestHome() + QStringLiteral("results.txt");
    rig.nextFile = txt;
    // After the save, ResultsPresent turns false and the results file is the one saved.
    ASSERT_TRUE(w.FileResultsSaveExecute());
    EXPECT_FALSE(w.ResultsPresent());
    EXPECT_EQ(w.ResultsFile(), txt);
    const QByteArray plain = ReadFile(txt);
    EXPECT_TRUE(plain.startsWith("\nBrellicor - 2.1        "));
    EXPECT_TRUE(plain.contains("\nPrimer        : 5\xC2\xB4-ACGTACGTAC-3\xC2\xB4\n"));
    // Plain text uses "\n" line ends only.
    EXPECT_FALSE(plain.contains('\r'));

    WindowRig rig2;
    rig2.w().PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTAC"));
    rig2.w().PrimerPanels()[0]->PropertiesButton()->click();
    const QString upper = TestHome() + QStringLiteral("results.TXT");
    rig2.nextFile = upper;
    ASSERT_TRUE(rig2.w().FileResultsSaveAsExecute());
    const QByteArray rtf = ReadFile(upper);
    EXPECT_TRUE(zv::LooksLikeRtf(rtf.toStdString()));
    // The RTF is read back to plain text to check that the report's lines survive the round trip.
    const zv::StyledText back = zv::ReadRtf(rtf.toStdString());
    EXPECT_NE(back.plainText().find("Tm (basic)    : 30.0 \xC2\xBA" "C"), std::string::npos);
}

// "Save results as..." through the desktop's save dialog, driven as a user
// does: a name typed without extension gets the extension of the file type
// the dialog shows, also after another type was picked; "All files" gives
// the default ".txt". The file is then written as that extension says.
TEST(ResultsFile, SaveDialogAppendsTheExtensionOfTheChosenType)
{
    // Each case lists the file types picked in the dialog in order, the name typed, the file
    // expected, and whether it must be RTF.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString rtf = QStringLiteral("Rich Text Format (*.rtf)");
    const QString text = QStringLiteral("Text files (*.txt)");
    const struct {
        QStringList types;  // picked in the dialog, one after the other
        const char* typed;
        const char* expected;
        bool rtf;
    } cases[] = {
        {{}, "shown", "shown.rtf", true},
        {{text}, "text", "text.txt", false},
        {{text, rtf}, "back", "back.rtf", true},
        {{QStringLiteral("All files (*)")}, "any", "any.txt", false},
        {{}, "typed.txt", "typed.txt", false},
    };
    // With nothing picked, the dialog's shown type is RTF; the last pick decides the extension;
    // "All files" gives ".txt"; a typed extension stays as typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        WindowRig rig;
        auto& w = rig.w();
        // Swaps in the desktop's save dialog, which SaveAsItRuns then drives like a user.
        w.FileDialogs = DesktopFileDialogs();
        w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTAC"));
        w.PrimerPanels()[0]->PropertiesButton()->click();

        bool saved = false;
        const zv::savedialogtest::SaveDialogSeen seen = zv::savedialogtest::SaveAsItRuns(
            [&] { saved = w.FileResultsSaveAsExecute(); }, {dir.path(), c.types, QString::fromLatin1(c.typed)});
        // The dialog was found and answered; without this the save result says nothing.
        ASSERT_TRUE(seen.answered);
        ASSERT_TRUE(saved);
        const QString expected = dir.filePath(QString::fromLatin1(c.expected));
        EXPECT_EQ(w.ResultsFile(), expected);
        const QByteArray written = ReadFile(expected);
        EXPECT_EQ(zv::LooksLikeRtf(written.toStdString()), c.rtf);
    }
}

// Save after a new analysis: the results file belongs to the report that
// was saved there; a new report asks for a name and leaves the file alone.
TEST(ResultsFile, NewReportIsNeverSavedOverTheEarlierFile)
{
    // After a new analysis the results file is forgotten: saving asks for a name again and never
    // touches the first file.
    WindowRig rig;
    auto& w = rig.w();
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTAC"));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    const QString first = TestHome() + QStringLiteral("first-results.txt");
    const QString second = TestHome() + QStringLiteral("second-results.txt");
    QFile::remove(second);
    rig.nextFile = first;
    ASSERT_TRUE(w.FileResultsSaveExecute());
    const QByteArray firstText = ReadFile(first);
    ASSERT_TRUE(firstText.contains("ACGTACGTAC"));

    w.PrimerPanels()[0]->SetSequence(QStringLiteral("GGGGCCCCTT"));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    EXPECT_TRUE(w.ResultsFile().isEmpty());
    // Refreshes the status panels before one is read.
    w.ActionUpdateUpdate();
    EXPECT_EQ(w.StatusPanel(1)->text(), QStringLiteral("Results not saved!"));
    // An empty answer cancels the save-as dialog, so the save returns false and the first file is
    // unchanged.
    rig.nextFile = QString();  // the save-as dialog is cancelled
    EXPECT_FALSE(w.FileResultsSaveExecute());
    EXPECT_EQ(ReadFile(first), firstText);
    rig.nextFile = second;
    ASSERT_TRUE(w.FileResultsSaveExecute());
    EXPECT_TRUE(ReadFile(second).contains("GGGGCCCCTT"));
    EXPECT_EQ(ReadFile(first), firstText);
}

// Config.ini holds odd values: dGLimit 1.5 is not a whole number and falls back to 2.0; SaltConc
// "x" falls back to 50.
TEST(Settings, ReadSaveAndDefaults)
{
    WindowRig rig(
        "[Application]\nAppversion=3.0\n[Analyze]\nMaxPrimerLength=30\ndGLimit=1.5\nTemp=37\nSaltConc=x\n");
    auto& w = rig.w();
    EXPECT_EQ(w.AppVersion(), QStringLiteral("3.0"));
    EXPECT_EQ(w.Settings().MaxPrimerLength, 30);
    EXPECT_EQ(w.Settings().dGLimit, 2.0f);  // not a whole number: the default
    EXPECT_EQ(w.Settings().Temp, 37);
    EXPECT_EQ(w.Settings().SaltConc, 50);
    EXPECT_EQ(static_cast<int>(w.SpinMaxPrimerLength()->Value()), 30);

    // The spin edit changes nothing for the checks until settings are read.
    w.SpinMaxPrimerLength()->SetValue(40);
    w.SpinSalt()->SetValue(70);
    // Still 30: the spin edit alone does not reach Settings.
    EXPECT_EQ(w.Settings().MaxPrimerLength, 30);
    w.ActionSaveSettingsExecute();
    const QByteArray config = ReadFile(TestHome() + QStringLiteral("Config.ini"));
    // Saving writes the spins' values, keeps dGLimit's text 1.5 though Settings holds 2.0, and
    // adds TailLength and DNAConc with 7 and 250.
    EXPECT_TRUE(config.contains("[Analyze]\nMaxPrimerLength=40\ndGLimit=1.5\nTemp=37\nSaltConc=70\nTailLength=7\nDNAConc=250\n"))
        << config.toStdString();
    // A new project reads the saved settings, so MaxPrimerLength becomes 40.
    w.FileNewExecute();
    EXPECT_EQ(w.Settings().MaxPrimerLength, 40);

    w.AnalyzeReadDefaultsExecute();  // Defaults.ini of the rig
    // The rig's Defaults.ini gives 100 and sets the salt spin back to 50.
    EXPECT_EQ(w.Settings().MaxPrimerLength, 100);
    EXPECT_EQ(static_cast<int>(w.SpinSalt()->Value()), 50);
}

// Builds the window directly, not through the rig, after removing Config.ini. The recording
// prompter is in scope while the window is built, so its error is caught.
TEST(Settings, MissingConfigIniEndsTheProgram)
{
    zv::analysis::test::WriteSettings();
    QFile::remove(TestHome() + QStringLiteral("Config.ini"));
    zv::RecordingPrompter prompter;
    zv::ScopedPrompter scope(&prompter);
    TMainQuorinForm w;
    EXPECT_TRUE(w.ConfigMissing());
    ASSERT_EQ(prompter.requests.size(), 1);
    EXPECT_EQ(prompter.requests[0].text, QStringLiteral("INI-file not found! Application will terminate!"));
    EXPECT_EQ(prompter.requests[0].icon, zv::PromptIcon::Error);
    // The missing file is not created again.
    EXPECT_FALSE(QFileInfo::exists(TestHome() + QStringLiteral("Config.ini")));
}

// The project named on the command line opens only once the window is first activated, so the
// check polls for up to 5000 ms.
TEST(ProjectFile, CommandLineProjectOpensOnFirstActivation)
{
    const QString file = TestHome() + QStringLiteral("start.qrw");
    WriteFile(file, "[Multiplex]\nPrimer0=ACGT\nPrimerName0=From start\n");
    WindowRig rig(zv::analysis::test::kDefaultConfig, {file});
    QTRY_COMPARE_WITH_TIMEOUT(rig.w().ProjectFile(), file, 5000);
    ASSERT_EQ(rig.w().PrimerPanels().size(), 1);
    EXPECT_EQ(rig.w().PrimerPanels()[0]->PrimerName(), QStringLiteral("From start"));
}

// A file name is shown as it is: markup in it is text, not formatting.
TEST(ProjectFile, FileNamesInTheStatusBarAreText)
{
    // The file name holds markup tags, so any status panel that read rich text would format it.
    const QString file = TestHome() + QStringLiteral("<font size=7><b>big.qrw");
    WriteFile(file, "[Multiplex]\nPrimer0=ACGTACGTAC\nPrimerName0=Fwd\n");
    WindowRig rig;
    auto& w = rig.w();
    ASSERT_TRUE(w.OpenProject(file));
    w.ActionUpdateUpdate();
    // All three status panels use plain text, and panel 2 shows the tags literally.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.StatusPanel(i)->textFormat(), Qt::PlainText) << i;
    EXPECT_EQ(w.StatusPanel(2)->text(), QStringLiteral(" Project: <font size=7><b>big.qrw"));
}
