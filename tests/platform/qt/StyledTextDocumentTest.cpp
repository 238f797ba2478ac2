/*
 * Tests how the StyledText model is rendered into a QTextDocument and read back. It covers font
 * families, sizes, bold, italic, underline, colours and paragraph indents kept in twips, round
 * trips, editor edits flowing back into the model, appending, and the format of empty lines.
 * Report() builds one fixed model that several tests share, and FormatAt reads the character
 * format at a block and offset.
 */
#include "platform/qt/StyledTextDocument.h"
#include "tests/platform/StyledTextTestSupport.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace zv {
namespace {

using zvtest::Style;

// A report as the writers build it: grey bold header, bold underlined
// heading, regular body with a tab and the report signs, an italic line in
// another font and colour, and paragraph indents.
StyledText Report()
{
    StyledText t;
    // First-line indent 200 twips and left margin 0 for the paragraphs that follow, until the call
    // before the last line changes them.
    t.setIndents(200, 0);
    // The leading "\r\n" gives an empty first paragraph and the trailing one ends the header. The
    // document thus has six blocks: empty, header, heading, label and value, note, and a final
    // empty one. The plain text shows each "\r\n" as "\n".
    t.append("\r\nBrellicor - 1.0\r\n", Style(true, false, false, 0x808080, 10, "Courier New"));
    t.appendLine("Primer 1", Style(true, false, true, 0x000000, 10, "Courier New"));
    // No line end, so the value appended next stays in the same paragraph (block 3) as a second
    // run, 14-point and blue.
    t.append("Tm (NN)      : ", Style(false, false, false, 0x000000, 10, "Courier New"));
    t.appendLine("61.2 \u00baC\t5\u00b4", Style(false, false, false, 0x0000FF, 14, "Courier New"));
    // A negative first-line indent with a 400-twip left margin, for the note only.
    t.setIndents(-100, 400);
    t.appendLine("note", Style(false, true, false, 0xFF0000, 8, "DejaVu Sans"));
    return t;
}

QTextCharFormat FormatAt(QTextDocument& doc, int block, int offset)
{
    QTextCursor c(doc.findBlockByNumber(block));
    // Moves one character past the offset, because charFormat reports the character before the
    // cursor; offset 0 thus reads the block's first character.
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, offset + 1);
    return c.charFormat();  // the format of the character before the cursor
}

TEST(StyledTextDocument, RendersFontsSizesAttributesColoursAndIndents)
{
    QTextEdit edit;
    SetStyledText(&edit, Report());
    QTextDocument& doc = *edit.document();

    ASSERT_EQ(doc.blockCount(), 6);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("\nBrellicor - 1.0\nPrimer 1\nTm (NN)      : 61.2 \u00baC\t5\u00b4\nnote\n"));
    // Setting the text leaves the cursor at the start.
    EXPECT_EQ(edit.textCursor().position(), 0);

    const QTextCharFormat header = FormatAt(doc, 1, 0);
    EXPECT_EQ(header.fontWeight(), QFont::Bold);
    EXPECT_FALSE(header.fontUnderline());
    EXPECT_EQ(header.foreground().color(), QColor(128, 128, 128));
    EXPECT_EQ(header.fontFamilies().toStringList().value(0), "Courier New");
    EXPECT_DOUBLE_EQ(header.fontPointSize(), 10.0);

    const QTextCharFormat heading = FormatAt(doc, 2, 0);
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_TRUE(heading.fontUnderline());
    EXPECT_EQ(heading.foreground().color(), QColor(0, 0, 0));

    const QTextCharFormat label = FormatAt(doc, 3, 0);
    EXPECT_EQ(label.fontWeight(), QFont::Normal);
    EXPECT_FALSE(label.fontItalic());
    // "Tm (NN)      : " is 15 characters long, so offset 15 is the first character of the blue
    // value run.
    const QTextCharFormat value = FormatAt(doc, 3, 15);
    EXPECT_DOUBLE_EQ(value.fontPointSize(), 14.0);
    EXPECT_EQ(value.foreground().color(), QColor(0, 0, 255));

    const QTextCharFormat note = FormatAt(doc, 4, 0);
    EXPECT_TRUE(note.fontItalic());
    EXPECT_EQ(note.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(note.fontFamilies().toStringList().value(0), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(note.fontPointSize(), 8.0);

    // Indents are kept in twips and rendered in pixels: 200 twips becomes 200 * PixelsPerTwip.
    const double perTwip = PixelsPerTwip();
    EXPECT_NEAR(doc.findBlockByNumber(1).blockFormat().textIndent(), 200 * perTwip, 1e-9);
    EXPECT_NEAR(doc.findBlockByNumber(1).blockFormat().leftMargin(), 0.0, 1e-9);
    EXPECT_NEAR(doc.findBlockByNumber(4).blockFormat().textIndent(), -100 * perTwip, 1e-9);
    EXPECT_NEAR(doc.findBlockByNumber(4).blockFormat().leftMargin(), 400 * perTwip, 1e-9);
}

TEST(StyledTextDocument, DocumentReadsBackAsTheModel)
{
    QTextDocument doc;
    const StyledText report = Report();
    RenderStyledText(&doc, report);
    // Reading back gives an equal model, so the round trip loses and adds no text, style or
    // indent.
    EXPECT_EQ(StyledTextFromDocument(&doc), report);

    // Rendering again replaces the content.
    RenderStyledText(&doc, report);
    EXPECT_EQ(StyledTextFromDocument(&doc), report);
}

TEST(StyledTextDocument, EditsReachTheModel)
{
    QTextEdit edit;
    SetStyledText(&edit, Report());
    // Block 2 is the underlined heading "Primer 1".
    QTextCursor c(edit.document()->findBlockByNumber(2));
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertText("X");                   // typed text takes the heading's format
    c.insertText(QString(QChar::LineSeparator));  // Shift+Enter
    c.insertText("Y");

    const StyledText t = StyledTextFromDocument(edit.document());
    // The model treats the line separator as a paragraph break: "Primer 1X" and "Y" become
    // paragraphs 2 and 3, so the six paragraphs grow to seven.
    ASSERT_EQ(t.paragraphs().size(), 7u);
    EXPECT_EQ(t.paragraphs()[2].text(), "Primer 1X");
    ASSERT_EQ(t.paragraphs()[2].runs.size(), 1u);  // same format: one run
    EXPECT_TRUE(t.paragraphs()[2].runs[0].style.underline);
    EXPECT_EQ(t.paragraphs()[3].text(), "Y");
    // The split-off paragraph keeps the block's indent of 200 twips.
    EXPECT_EQ(t.paragraphs()[3].firstIndentTwips, 200);
}

TEST(StyledTextDocument, AppendContinuesTheLastLine)
{
    QTextEdit edit;
    const TextStyle body = Style(false, false, false, 0, 10, "Courier New");
    StyledText first;
    first.appendLine("one", body);
    SetStyledText(&edit, first);
    StyledText more;
    more.append("two\nthree", body);
    // The first text ended with a line end, leaving an empty last block. The appended text fills
    // that block instead of opening another one, so no blank line appears between "one" and "two".
    AppendStyledText(&edit, more);
    EXPECT_EQ(edit.toPlainText(), "one\ntwo\nthree");
}

TEST(StyledTextDocument, LeadingEmptyLineIsAsHighAsTheTextAfterIt)
{
    // A search log starts with an empty line; it shows in the log's font
    // and size, not in the document's default.
    QTextEdit edit;
    // A 12-point default, larger than the log's 8 points, so an empty line formatted with the
    // default would show.
    QFont big = edit.document()->defaultFont();
    big.setPointSize(12);
    edit.document()->setDefaultFont(big);
    StyledText log;
    const TextStyle small = Style(false, false, false, 0, 8, "Courier New");
    log.appendLine("", small);
    log.appendLine("Search started", small);
    SetStyledText(&edit, log);
    const QTextBlock first = edit.document()->firstBlock();
    // A block's length counts its separator, so an empty block has length 1.
    ASSERT_EQ(first.length(), 1);  // the empty line
    EXPECT_EQ(first.charFormat().fontPointSize(), 8.0);
    EXPECT_EQ(FormatAt(*edit.document(), 1, 0).fontPointSize(), 8.0);

    // The same when the log comes in by appending.
    QTextEdit appended;
    appended.document()->setDefaultFont(big);
    // Appending into an empty editor must give the leading empty line the same 8-point format that
    // SetStyledText gives it.
    AppendStyledText(&appended, log);
    EXPECT_EQ(appended.document()->firstBlock().charFormat().fontPointSize(), 8.0);
    // Later empty lines keep the format in force.
    StyledText more;
    more.appendLine("", Style(false, false, false, 0, 20, "Courier New"));
    more.appendLine("big", Style(false, false, false, 0, 20, "Courier New"));
    AppendStyledText(&appended, more);
    // The earlier text ended with a line end, so the new empty line fills the empty last block and
    // "big" follows on its own line.
    EXPECT_EQ(appended.toPlainText(), "\nSearch started\n\nbig\n");
}

TEST(StyledTextDocument, UnformattedTextTakesTheDocumentFont)
{
    QTextDocument doc;
    QFont font("DejaVu Sans Mono");
    font.setPointSize(11);
    doc.setDefaultFont(font);
    doc.setPlainText("plain");
    const StyledText t = StyledTextFromDocument(&doc);
    ASSERT_EQ(t.paragraphs().size(), 1u);
    // Text set as plain carries no character format; reading it back takes the document font's
    // family and size, in black and with no attributes.
    EXPECT_EQ(t.paragraphs()[0].runs[0].style, Style(false, false, false, 0, 11, "DejaVu Sans Mono"));
}

} // namespace
} // namespace zv
