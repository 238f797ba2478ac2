/*
 * Moves text between the StyledText model and Qt text documents in both directions.
 * InsertStyledText turns each model paragraph into a block and each run into text with a char
 * format from CharFormatOf. StyledTextFromDocument walks blocks and fragments, rebuilds styles
 * with StyleOf and merges neighbouring runs with AddRun. Indents are kept in twips in the model
 * and in pixels in the document, both converted with PixelsPerTwip, so a round trip at one screen
 * resolution gives back the same numbers.
 */
#include "platform/qt/StyledTextDocument.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

#include <cmath>

namespace zv {

namespace {

QTextCharFormat CharFormatOf(const TextStyle& style)
{
    QTextCharFormat f;
    const QString family = QString::fromStdString(style.font);
    f.setFontFamilies(QStringList{family});
    if (family.startsWith(QLatin1String("Courier"), Qt::CaseInsensitive))
        f.setFontStyleHint(QFont::TypeWriter);  // a fixed-pitch stand-in where the font is missing
    // A style size of zero or less becomes 1 point.
    f.setFontPointSize(style.sizePt > 0 ? style.sizePt : 1);
    f.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(style.italic);
    f.setFontUnderline(style.underline);
    // Only the low 24 bits of the colour are read, as red, green and blue.
    f.setForeground(QColor::fromRgb(static_cast<QRgb>(style.color & 0xFFFFFF)));
    return f;
}

void SetIndents(QTextCursor& cursor, const Paragraph& para)
{
    QTextBlockFormat bf = cursor.blockFormat();
    // Example at 96 dpi: 96 / 1440 ≈ 0.0667 pixels per twip, so an indent of 720 twips becomes 48
    // pixels.
    bf.setTextIndent(para.firstIndentTwips * PixelsPerTwip());
    bf.setLeftMargin(para.leftIndentTwips * PixelsPerTwip());
    cursor.setBlockFormat(bf);
}

TextStyle StyleOf(const QTextCharFormat& f, const QFont& base)
{
    TextStyle s;
    QString family;
    if (f.hasProperty(QTextFormat::FontFamilies))
        family = f.fontFamilies().toStringList().value(0);
    if (family.isEmpty() && f.hasProperty(QTextFormat::FontFamily))
        family = f.stringProperty(QTextFormat::FontFamily);
    if (family.isEmpty())
        family = base.family();
    s.font = family.toStdString();

    // A size the format does not set comes from the document's default font; a size of zero or
    // less falls back to TextStyle's default.
    double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : base.pointSizeF();
    if (points <= 0)
        points = TextStyle{}.sizePt;
    s.sizePt = static_cast<int>(std::lround(points));

    s.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold
                                                    : base.weight() >= QFont::DemiBold;
    s.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : base.italic();
    s.underline = f.hasProperty(QTextFormat::FontUnderline) || f.hasProperty(QTextFormat::TextUnderlineStyle)
        ? f.fontUnderline()
        : base.underline();
    const QBrush fg = f.foreground();
    // A format without a foreground brush reads as black.
    s.color = fg.style() != Qt::NoBrush ? (fg.color().rgb() & 0xFFFFFF) : 0x000000;
    return s;
}

void AddRun(Paragraph& para, const QString& text, const TextStyle& style)
{
    if (text.isEmpty())
        return;
    const std::string utf8 = text.toStdString();
    // Consecutive text of equal style becomes one run, so neighbouring pieces of one style merge.
    if (!para.runs.empty() && para.runs.back().style == style)
        para.runs.back().text += utf8;
    else
        para.runs.push_back(TextRun{utf8, style});
}

} // namespace

double PixelsPerTwip()
{
    double dpi = 96.0;
    if (QGuiApplication::instance() != nullptr)
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            dpi = screen->logicalDotsPerInchY();
    return dpi / 1440.0;
}

void InsertStyledText(QTextCursor& cursor, const StyledText& text)
{
    const auto& paras = text.paragraphs();
    // The edit block groups the whole insertion into one undo step.
    cursor.beginEditBlock();
    // textSeen starts true behind existing text, so the look-ahead below only runs at the very
    // start of the document.
    bool textSeen = !cursor.atStart();
    for (size_t i = 0; i < paras.size(); ++i) {
        const Paragraph& para = paras[i];
        // An empty line before any text takes the format of the first text
        // after it, so that it is as high as its neighbours (a log that
        // starts with an empty line); otherwise the format in force.
        const TextRun* formatRun = para.runs.empty() ? nullptr : &para.runs.front();
        for (size_t k = i + 1; formatRun == nullptr && !textSeen && k < paras.size(); ++k)
            if (!paras[k].runs.empty())
                formatRun = &paras[k].runs.front();
        const QTextCharFormat blockChars = formatRun ? CharFormatOf(formatRun->style) : cursor.charFormat();
        if (i > 0) {
            cursor.insertBlock(cursor.blockFormat(), blockChars);
        } else if (para.runs.empty() && formatRun != nullptr && cursor.block().length() == 1) {
            cursor.setBlockCharFormat(blockChars);
            cursor.setCharFormat(blockChars);
        }
        SetIndents(cursor, para);
        for (const TextRun& run : para.runs) {
            cursor.insertText(QString::fromStdString(run.text), CharFormatOf(run.style));
            textSeen = true;
        }
    }
    cursor.endEditBlock();
}

void RenderStyledText(QTextDocument* document, const StyledText& text)
{
    document->clear();
    QTextCursor cursor(document);
    InsertStyledText(cursor, text);
}

void SetStyledText(QTextEdit* edit, const StyledText& text)
{
    edit->clear();
    QTextCursor cursor(edit->document());
    InsertStyledText(cursor, text);
    cursor.movePosition(QTextCursor::Start);
    edit->setTextCursor(cursor);
    // Clearing after the insertion keeps the newly set content from being undone back to an empty
    // editor.
    edit->document()->clearUndoRedoStacks();
}

void AppendStyledText(QTextEdit* edit, const StyledText& text)
{
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    InsertStyledText(cursor, text);
}

StyledText StyledTextFromDocument(const QTextDocument* document)
{
    StyledText out;
    auto& paras = out.paragraphs();
    const QFont base = document->defaultFont();
    const double perTwip = PixelsPerTwip();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        Paragraph para;
        // Converting back divides by the same factor: 48 pixels at 96 dpi round to 720 twips.
        para.firstIndentTwips = static_cast<int>(std::lround(bf.textIndent() / perTwip));
        para.leftIndentTwips = static_cast<int>(std::lround(bf.leftMargin() / perTwip));
        paras.push_back(para);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const TextStyle style = StyleOf(fragment.charFormat(), base);
            const QString text = fragment.text();
            qsizetype start = 0;
            // Running k up to text.size() flushes the text after the last separator. A line
            // separator starts a new paragraph with the block's indents; an object replacement
            // character only ends the run and is dropped.
            for (qsizetype k = 0; k <= text.size(); ++k) {
                if (k < text.size() && text[k] != QChar::LineSeparator && text[k] != QChar::ObjectReplacementCharacter)
                    continue;
                AddRun(paras.back(), text.mid(start, k - start), style);
                if (k < text.size() && text[k] == QChar::LineSeparator) {
                    Paragraph next;
                    next.firstIndentTwips = para.firstIndentTwips;
                    next.leftIndentTwips = para.leftIndentTwips;
                    paras.push_back(next);
                }
                start = k + 1;
            }
        }
    }
    return out;
}

} // namespace zv
