/*
 * Checks TBaseSeqEdit, an editor made of a sequence pane (MemoS) and a read-only, disabled number
 * gutter (MemoN) beside it. Keys and pastes pass through a base filter: rejected keys beep, U
 * becomes T, and pasted text is cut down to bases, upper-cased and written back to the clipboard,
 * with a message counting the letters left out. The gutter shows, for each displayed line of the
 * pane, the position of that line's first base, and it scrolls with the pane. HookRecorder catches
 * the beeps and messages. EditorWindow shows the editor at a set size, and WrapAt finds a width
 * that gives a wanted line length.
 */
#include "controls/SeqEdit.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

struct EditorWindow {
    QWidget window;
    TBaseSeqEdit* editor;

    EditorWindow()
    {
        editor = new TBaseSeqEdit(&window);
        editor->setGeometry(0, 0, 400, 200);
        window.resize(400, 200);
        window.show();
    }
    bool Ready() { return QTest::qWaitForWindowExposed(&window); }

    // Narrows the editor until the pane's first line holds `bases` letters.
    bool WrapAt(int bases)
    {
        // Tries widths from 60 to 2999 pixels, one pixel at a time, and stops at the first one
        // whose first displayed line holds exactly `bases` letters; it returns false if none does.
        // It needs text in the pane to measure.
        for (int w = 60; w < 3000; ++w) {
            editor->resize(w, editor->height());
            const QList<int> lines = editor->DisplayedLineLengths();
            if (!lines.isEmpty() && lines.front() == bases)
                return true;
        }
        return false;
    }
};

QString Bases(int n)
{
    // A repeating 10-letter unit cut to n letters; for example, Bases(25) is
    // "ACGTTGCAACACGTTGCAACACGTT".
    const QString unit = QStringLiteral("ACGTTGCAAC");
    QString s;
    while (s.size() < n)
        s += unit;
    return s.left(n);
}

TEST(SeqEdit, StartsWithItsDefaults)
{
    TBaseSeqEdit editor;
    // A freshly made editor has extended bases and upper case on, blocks of 10, and a 60-pixel
    // gutter that does not wrap, while the pane wraps at its width and takes plain text only.
    EXPECT_TRUE(editor.ExtendedBases());
    EXPECT_TRUE(editor.UpperCaseSeq());
    EXPECT_EQ(editor.BlockSize(), 10);
    EXPECT_EQ(editor.WidthNum(), 60);
    EXPECT_EQ(editor.MemoN()->width(), 60);
    EXPECT_FALSE(editor.MemoN()->isEnabled());
    EXPECT_TRUE(editor.MemoN()->isReadOnly());
    EXPECT_EQ(editor.MemoN()->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(editor.MemoS()->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_TRUE(editor.MemoS()->isEnabled());
    EXPECT_FALSE(editor.MemoS()->acceptRichText());
    EXPECT_EQ(editor.font().pointSize(), 12);
    // The gutter's maximum width follows a changed width number.
    editor.ChangeWidthNum(55);
    EXPECT_EQ(editor.WidthNum(), 55);
    EXPECT_EQ(editor.MemoN()->maximumWidth(), 55);
}

TEST(SeqEdit, KeyFilterFromTable)
{
    // Each row gives whether extended bases are on, the key typed, the text that must result and
    // the number of beeps expected.
    struct Case { bool extended; char key; const char* text; int beeps; };
    // R and Y pass only with extended bases. x, E, a blank and a digit beep in both modes, and N
    // and A pass in both.
    const Case cases[] = {
        {true, 'x', "", 1},  {true, 'n', "n", 0}, {true, 'R', "R", 0},  {false, 'R', "", 1},
        {false, 'a', "a", 0}, {false, 'N', "N", 0}, {true, 'y', "y", 0}, {true, ' ', "", 1},
        {true, '1', "", 1},  {true, 'E', "", 1},
        // U is taken as T, as in a sequence file.
        {false, 'u', "t", 0}, {true, 'U', "T", 0},
    };
    for (const auto& c : cases) {
        // A new recorder and editor for each case, so that beeps and text do not carry over from
        // the case before.
        HookRecorder hooks;
        TBaseSeqEdit editor;
        editor.SetExtendedBases(c.extended);
        QTest::keyClick(editor.MemoS(), c.key);
        EXPECT_EQ(editor.Text().toStdString(), c.text) << c.key << " extended " << c.extended;
        EXPECT_EQ(hooks.beeps, c.beeps) << c.key << " extended " << c.extended;
    }
}

TEST(SeqEdit, BackspacePassesAndReturnsAreNotTaken)
{
    HookRecorder hooks;
    TBaseSeqEdit editor;
    QTest::keyClicks(editor.MemoS(), "acgt");
    QTest::keyClick(editor.MemoS(), Qt::Key_Backspace);
    QTest::keyClick(editor.MemoS(), Qt::Key_Return);
    // Backspace removes the last t, Return inserts nothing and does not beep, and lower case stays
    // lower because typed letters are not re-cased.
    EXPECT_EQ(editor.Text(), "acg") << "typed letters keep their case";
    EXPECT_EQ(hooks.beeps, 0);
}

TEST(SeqEdit, PasteKeepsOnlyBasesUpperCasedAndLeavesThemOnTheClipboard)
{
    HookRecorder hooks;
    TBaseSeqEdit editor;
    // The caret goes between the two A's, so the pasted bases land in the middle.
    editor.SetText("AA");
    QTextCursor c = editor.MemoS()->textCursor();
    c.setPosition(1);
    editor.MemoS()->setTextCursor(c);
    QApplication::clipboard()->setText("acg t\r\n12tt");
    QTest::keyClick(editor.MemoS(), Qt::Key_V, Qt::ControlModifier);
    // "acg t\r\n12tt" loses its blanks, line break and digits, leaving ACGTTT, which goes between
    // the A's: A + ACGTTT + A.
    EXPECT_EQ(editor.Text(), "AACGTTTA");
    EXPECT_EQ(QApplication::clipboard()->text(), "ACGTTT");

    // The edit action's paste goes the same way.
    QApplication::clipboard()->setText(" x n\tr ");
    // Everything is selected, so the paste replaces the whole text.
    editor.MemoS()->selectAll();
    editor.MemoS()->paste();
    EXPECT_EQ(editor.Text(), "NR");
    EXPECT_EQ(QApplication::clipboard()->text(), "NR");
    // The letter that is no base is not dropped without a word; layout is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hooks.messages.isEmpty(); }, 5000));
    EXPECT_EQ(hooks.messages, QStringList{"1 letter that is not an IUPAC base was left out."});

    // U is read as T and said so, with the letters left out.
    hooks.messages.clear();
    // a, c and g stay; the three u or U letters become T; x and j are counted as left out, which
    // gives ACGTTT and two notices in one message.
    QApplication::clipboard()->setText("acgu uUxj");
    editor.MemoS()->selectAll();
    editor.MemoS()->paste();
    EXPECT_EQ(editor.Text(), "ACGTTT");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hooks.messages.isEmpty(); }, 5000));
    EXPECT_EQ(hooks.messages, QStringList{"U was read as T at 3 positions.\n"
                                          "2 letters that are not IUPAC bases were left out."});
    EXPECT_EQ(hooks.beeps, 0);
}

TEST(SeqEdit, GutterNumbersThePositionOfEachLinesFirstBase)
{
    EditorWindow w;
    ASSERT_TRUE(w.Ready());
    QSignalSpy changes(w.editor, &TBaseSeqEdit::OnChange);
    EXPECT_EQ(w.editor->MemoN()->toPlainText(), "") << "an empty pane shows an empty gutter";
    // 150 bases at 60 per line give lines of 60, 60 and 30, numbered 1, 61 and 121, that is 1 + 60
    // × line index.
    w.editor->SetText(Bases(150));
    EXPECT_GE(changes.count(), 1);
    ASSERT_TRUE(w.WrapAt(60));
    EXPECT_EQ(w.editor->DisplayedLineLengths(), (QList<int>{60, 60, 30}));
    EXPECT_EQ(w.editor->MemoN()->toPlainText(), "1\n61\n121");

    // The gutter keeps its right-justified paragraph format and any indent
    // its owner gave it.
    QTextBlockFormat indent;
    indent.setRightMargin(5);
    // A cursor made on the document sits in its first block, so the margin is set on that block
    // only. After the keystroke rebuilds the numbers, every block must carry the margin and the
    // right alignment.
    QTextCursor(w.editor->MemoN()->document()).mergeBlockFormat(indent);
    QTest::keyClick(w.editor->MemoS(), 'g');
    for (QTextBlock b = w.editor->MemoN()->document()->begin(); b.isValid(); b = b.next()) {
        // The vertical alignment bits are masked off so that only the horizontal alignment is
        // compared.
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(b.blockFormat().rightMargin(), 5);
    }

    // Clear empties the gutter together with the pane.
    w.editor->Clear();
    EXPECT_EQ(w.editor->Text(), "");
    EXPECT_EQ(w.editor->MemoN()->toPlainText(), "");
}

TEST(SeqEdit, GutterScrollsWithThePane)
{
    EditorWindow w;
    ASSERT_TRUE(w.Ready());
    // WrapAt needs text to measure, so 100 bases are set first. The 6000 bases after them give 150
    // lines of 40, enough for a long scroll range.
    w.editor->SetText(Bases(100));
    ASSERT_TRUE(w.WrapAt(40));
    w.editor->SetText(Bases(6000));
    QScrollBar* pane = w.editor->MemoS()->verticalScrollBar();
    QScrollBar* gutter = w.editor->MemoN()->verticalScrollBar();
    ASSERT_GT(pane->maximum(), 1000);

    // The number beside a line of the pane is the position of that line's
    // first base, at the top of the view and further down (where a gutter
    // whose lines were a pixel taller than the pane's would have drifted).
    auto numberAt = [&](int y) {
        // Reads the whole gutter line shown at height y near the left edge.
        QTextCursor line = w.editor->MemoN()->cursorForPosition(QPoint(2, y));
        line.movePosition(QTextCursor::StartOfLine);
        line.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        return line.selectedText();
    };
    auto firstBaseAt = [&](int y) {
        QTextCursor line = w.editor->MemoS()->cursorForPosition(QPoint(0, y));
        line.movePosition(QTextCursor::StartOfLine);
        // Turns the pane position at the start of the line at height y into a 1-based base number,
        // the form the gutter shows.
        return QString::number(line.position() + 1);
    };
    // The scroll values cover a third, the end, the top and an odd value near the middle. Each is
    // checked at the top of the view and 12 pixels above its bottom.
    for (int value : {pane->maximum() / 3, pane->maximum(), 0, pane->maximum() / 2 + 7}) {
        pane->setValue(value);
        EXPECT_EQ(gutter->value(), pane->value());
        for (int y : {2, w.editor->MemoS()->viewport()->height() - 12}) {
            EXPECT_EQ(numberAt(y), firstBaseAt(y)) << value << " at " << y;
        }
    }

    // A long paste shows the caret at its end, like any paste, and the
    // gutter follows.
    pane->setValue(0);
    // The caret goes to the end and the view back to the top, so that the paste, not the caret's
    // old place, must bring the view down.
    w.editor->MemoS()->moveCursor(QTextCursor::End);
    pane->setValue(0);
    QApplication::clipboard()->setText(Bases(3000).toLower());
    w.editor->MemoS()->paste();
    // 6000 bases plus 3000 pasted, upper-cased on the way in.
    EXPECT_EQ(w.editor->Text().size(), 9000);
    EXPECT_GT(pane->value(), pane->maximum() / 2);
    EXPECT_TRUE(w.editor->MemoS()->viewport()->rect().contains(w.editor->MemoS()->cursorRect()));
    EXPECT_EQ(gutter->value(), pane->value());

    // Moving the caret to the end from the keyboard scrolls both.
    pane->setValue(0);
    w.editor->MemoS()->setFocus();
    // Ctrl+End moves the caret to the end of the text.
    QTest::keyClick(w.editor->MemoS(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(pane->value(), pane->maximum() / 2);
    EXPECT_EQ(gutter->value(), pane->value());
}

TEST(SeqEdit, CaseFollowsUpperCaseSeqOnlyWhenItChanges)
{
    TBaseSeqEdit editor;
    // SetText keeps the mixed case it is given.
    editor.SetText("AcGt");
    QSignalSpy changes(&editor, &TBaseSeqEdit::OnChange);
    // Upper case is already on, so this call must change neither the text nor fire OnChange.
    editor.ChangeUpperCaseSeq(true);
    EXPECT_EQ(editor.Text(), "AcGt") << "setting the value it already has changes nothing";
    EXPECT_EQ(changes.count(), 0);
    editor.ChangeUpperCaseSeq(false);
    EXPECT_EQ(editor.Text(), "acgt");
    editor.ChangeUpperCaseSeq(true);
    EXPECT_EQ(editor.Text(), "ACGT");
    // Only the two real changes of case fired OnChange.
    EXPECT_EQ(changes.count(), 2);
}

TEST(SeqEdit, SequenceBlockTrimsAndCases)
{
    TBaseSeqEdit editor;
    editor.SetText("  acgtn ");
    // The blanks around the bases are trimmed and the letters upper-cased, since upper case is on.
    editor.SequenceBlock();
    EXPECT_EQ(editor.Text(), "ACGTN");
    editor.ChangeUpperCaseSeq(false);
    // With upper case off, the tab and line break are trimmed and the letters lower-cased; one
    // line gives the single gutter number 1.
    editor.SetText("\tACGT\n");
    editor.SequenceBlock();
    EXPECT_EQ(editor.Text(), "acgt");
    EXPECT_EQ(editor.MemoN()->toPlainText(), "1");
    editor.SetText("");
    editor.SequenceBlock();
    // An empty text leaves an empty gutter, not a 1.
    EXPECT_EQ(editor.MemoN()->toPlainText(), "");
}

} // namespace

namespace {

TEST(SeqEdit, ANewTextShowsItsBeginning)
{
    // A text put into the pane (a loaded file, the reversed, complemented
    // or re-cased sequence) shows its first line with the caret before its
    // first base, short or in many pieces.
    EditorWindow w;
    ASSERT_TRUE(w.Ready());
    // A short text, a long one, and one a little over three times PieceSize, so that loading in
    // pieces is covered too.
    for (int n : {30, 6000, 3 * TBaseSeqEdit::PieceSize + 5}) {
        // The caret is put at the end first, so a caret at 0 afterwards comes from SetText itself.
        w.editor->MemoS()->moveCursor(QTextCursor::End);
        w.editor->SetText(Bases(n));
        EXPECT_EQ(w.editor->MemoS()->textCursor().position(), 0) << n;
        EXPECT_EQ(w.editor->MemoS()->verticalScrollBar()->value(), 0) << n;
        EXPECT_EQ(w.editor->MemoN()->verticalScrollBar()->value(), 0) << n;
        // Switching the case also rewrites the text, and the caret and view must again be at the
        // start.
        w.editor->ChangeUpperCaseSeq(!w.editor->UpperCaseSeq());
        EXPECT_EQ(w.editor->MemoS()->textCursor().position(), 0) << n;
        EXPECT_EQ(w.editor->MemoS()->verticalScrollBar()->value(), 0) << n;
    }
}

} // namespace
