/*
 * TResultsView is a scroll area that paints styled paragraphs, one paragraph per line with no
 * wrapping, and lets the user move a caret, select, edit, restyle and undo through the text_
 * object. Positions are TTextPos pairs of a paragraph index and a byte offset into that
 * paragraph's UTF-8 text. The vertical scroll bar counts whole paragraphs, while the horizontal
 * one counts pixels. Every edit goes through InsertText or ToggleStyle and then Edited, which
 * refreshes the scroll ranges, keeps the caret in view, repaints and emits TextEdited. Fonts are
 * cached per run style in fonts_ and dropped whenever the widget font changes.
 */
#include "analysis/ResultsView.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace zv::analysis {

namespace {

constexpr int kMargin = 4;          // text area margin, pixels
// IndentPixels converts indents with this: 720 twips at 96 dpi gives 720 * 96 / 1440 = 48 pixels.
constexpr int kTwipsPerInch = 1440;

// The text as drawn: a tab shows as four blanks.
QString Display(std::string_view utf8)
{
    QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (s.contains(QLatin1Char('\t')))
        s.replace(QLatin1Char('\t'), QStringLiteral("    "));
    return s;
}

// Byte count of a UTF-8 sequence, judged from its lead byte. Any byte matching none of the tests,
// including a stray continuation byte 0x80–0xBF, counts as 4, and PosAt caps the count at the
// bytes left in the run.
size_t Utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    return 4;
}

} // namespace

TResultsView::TResultsView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A null event runs the metric setup once at construction without passing anything to the base
    // class.
    changeEvent(nullptr);
}

void TResultsView::changeEvent(QEvent* event)
{
    if (event)
        QAbstractScrollArea::changeEvent(event);
    // Only a font change, or the null call, rebuilds the metrics. Other change events stop after
    // the base handling.
    if (event && event->type() != QEvent::FontChange)
        return;
    // Cached fonts were built from the old widget font, so they would be stale.
    fonts_.clear();
    const QFontMetrics fm(font());
    lineHeight_ = std::max(1, fm.lineSpacing());
    ascent_ = fm.ascent();
    // The width of 'M' is the column unit for the scroll range, the scroll step and the caret
    // margins. It and the line height are kept at least 1 because both are used as divisors or
    // step sizes.
    charWidth_ = std::max(1, fm.horizontalAdvance(QLatin1Char('M')));
    UpdateScrollRanges();
    viewport()->update();
}

const QFont& TResultsView::FontOf(const TextStyle& style)
{
    // A style is found by equality with a cached one. On a miss, a font is built from the style
    // and appended.
    for (const auto& [s, f] : fonts_)
        if (s == style)
            return f;
    QFont f(QString::fromStdString(style.font));
    f.setStyleHint(font().styleHint());
    if (f.family() != font().family() && style.font == "Courier New")
        f = font();  // the pane's own fixed-pitch stand-in
    // A size of zero or less keeps the pane's own point size.
    f.setPointSize(style.sizePt > 0 ? style.sizePt : font().pointSize());
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    fonts_.emplace_back(style, f);
    return fonts_.back().second;
}

int TResultsView::IndentPixels(const Paragraph& p) const
{
    // Each paragraph is a single line, so the first-line indent always adds to the left indent.
    // For example, 360 + 360 twips becomes 48 pixels at 96 dpi, and the integer division
    // truncates.
    const int twips = p.leftIndentTwips + p.firstIndentTwips;
    return twips * logicalDpiX() / kTwipsPerInch;
}

void TResultsView::SetText(StyledText text)
{
    text_.Reset(std::move(text));
    anchor_ = caret_ = {};
    preferredColumn_ = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollRanges();
    viewport()->update();
}

// Paragraphs are joined with "\n", which is the layout that Position counts in.
QString TResultsView::toPlainText() const { return QString::fromStdString(text_.Text().plainText("\n")); }

QString TResultsView::SelectedText() const
{
    return QString::fromStdString(text_.TextBetween(SelectionStart(), SelectionEnd()));
}

// Turns a TTextPos into a character index in toPlainText(). It counts the UTF-16 length of each
// earlier paragraph plus one for its "\n", then the converted prefix of its own paragraph. For
// example, with "AB" and "CDE", {1,2} gives 3 + 2 = 5.
int TResultsView::Position(TTextPos pos) const
{
    pos = text_.Clamp(pos);
    qsizetype n = 0;
    for (size_t i = 0; i < pos.Para; ++i)
        n += QString::fromStdString(text_.ParagraphText(i)).size() + 1;
    const std::string t = text_.ParagraphText(pos.Para).substr(0, pos.Offset);
    return static_cast<int>(n + QString::fromStdString(t).size());
}

// The scroll value is the index of the top paragraph, not a pixel offset.
size_t TResultsView::FirstVisibleLine() const { return static_cast<size_t>(verticalScrollBar()->value()); }

int TResultsView::VisibleLineCount() const { return std::max(1, viewport()->height() / lineHeight_); }

void TResultsView::UpdateScrollRanges()
{
    const auto lines = static_cast<long long>(text_.ParagraphCount());
    const int visible = VisibleLineCount();
    // With 100 paragraphs and 30 visible, the range is 0..70. With fewer paragraphs than fit, the
    // range is 0..0.
    verticalScrollBar()->setRange(0, static_cast<int>(std::clamp<long long>(lines - visible, 0, INT32_MAX)));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    // The width is estimated from the longest paragraph times the 'M' width, plus both margins and
    // 40 pixels of slack, without measuring runs. For example, 80 * 8 + 8 + 40 = 688, so a
    // 500-pixel viewport gets the range 0..188.
    const long long width = static_cast<long long>(text_.LongestParagraph()) * charWidth_ + 2 * kMargin + 40;
    horizontalScrollBar()->setRange(0, static_cast<int>(std::clamp<long long>(width - viewport()->width(), 0, INT32_MAX)));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(charWidth_);
}

void TResultsView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
}

// Pixel x of a byte offset, measured from the indent with each run's own font. It excludes kMargin
// and the horizontal scroll, which callers add as xShift. An offset past the end yields the full
// paragraph width.
int TResultsView::XOf(size_t para, size_t offset)
{
    const Paragraph& p = text_.At(para);
    int x = IndentPixels(p);
    size_t at = 0;
    for (const TextRun& run : p.runs) {
        if (offset <= at)
            break;
        const size_t take = std::min(run.text.size(), offset - at);
        x += QFontMetrics(FontOf(run.style)).horizontalAdvance(Display(std::string_view(run.text).substr(0, take)));
        at += run.text.size();
    }
    return x;
}

TTextPos TResultsView::PosAt(const QPoint& pt)
{
    // A negative y clamps to the top visible row, so dragging above the view hits that line. A row
    // below the text clamps to the last paragraph.
    const long long line =
        static_cast<long long>(FirstVisibleLine()) + std::max(0, pt.y()) / lineHeight_;
    const size_t para = static_cast<size_t>(std::min<long long>(line, static_cast<long long>(text_.ParagraphCount()) - 1));
    // Moves the point into paragraph coordinates by adding the horizontal scroll and removing the
    // margin.
    const int target = pt.x() + horizontalScrollBar()->value() - kMargin;
    const Paragraph& p = text_.At(para);
    int x = IndentPixels(p);
    size_t at = 0;
    for (const TextRun& run : p.runs) {
        const QFontMetrics fm(FontOf(run.style));
        size_t i = 0;
        while (i < run.text.size()) {
            // Steps one UTF-8 character at a time, so a hit never lands inside a multibyte
            // sequence.
            const size_t len = std::min(Utf8Length(static_cast<unsigned char>(run.text[i])), run.text.size() - i);
            const int w = fm.horizontalAdvance(Display(std::string_view(run.text).substr(i, len)));
            // A point left of a character's midpoint lands before it. For a character at x = 40
            // with width 10, a target of 44 gives the offset before it and 45 the offset after.
            if (target < x + w / 2)
                return {para, at + i};
            x += w;
            i += len;
        }
        at += run.text.size();
    }
    // A point right of every character lands at the paragraph end.
    return {para, at};
}

void TResultsView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette pal = palette();
    const size_t first = FirstVisibleLine();
    const size_t count = text_.ParagraphCount();
    const int xShift = kMargin - horizontalScrollBar()->value();
    const TTextPos selA = SelectionStart(), selB = SelectionEnd();
    QColor highlight = pal.color(QPalette::Highlight);
    highlight.setAlpha(110);
    // One extra row covers the partly visible bottom line.
    const int rows = viewport()->height() / lineHeight_ + 1;
    for (int row = 0; row < rows && first + static_cast<size_t>(row) < count; ++row) {
        const size_t para = first + static_cast<size_t>(row);
        const int top = row * lineHeight_;
        // The highlight is filled before the text so the glyphs stay on top. A paragraph the
        // selection runs past gets half a column extra to show its line break is selected.
        if (HasSelection() && para >= selA.Para && para <= selB.Para) {
            const size_t len = text_.ParagraphLength(para);
            const int x1 = para == selA.Para ? XOf(para, selA.Offset) : IndentPixels(text_.At(para));
            int x2 = para == selB.Para ? XOf(para, selB.Offset) : XOf(para, len) + charWidth_ / 2;
            painter.fillRect(QRect(x1 + xShift, top, std::max(0, x2 - x1), lineHeight_), highlight);
        }
        const Paragraph& p = text_.At(para);
        int x = IndentPixels(p) + xShift;
        for (const TextRun& run : p.runs) {
            const QFont& f = FontOf(run.style);
            painter.setFont(f);
            // Only the low 24 bits of the style colour are used, and fromRgb makes them opaque.
            painter.setPen(QColor::fromRgb(static_cast<QRgb>(run.style.color & 0xFFFFFF)));
            const QString s = Display(run.text);
            painter.drawText(x, top + ascent_, s);
            x += QFontMetrics(f).horizontalAdvance(s);
            // Runs past the right edge are skipped, but runs scrolled off to the left are still
            // drawn.
            if (x > viewport()->width())
                break;
        }
    }
    // The caret is a 1-pixel bar drawn only while the view has focus and its paragraph is among
    // the painted rows. The focus handlers repaint for this reason.
    if (hasFocus() && caret_.Para >= first && caret_.Para < first + static_cast<size_t>(rows)) {
        const int top = static_cast<int>(caret_.Para - first) * lineHeight_;
        const int x = XOf(caret_.Para, caret_.Offset) + xShift;
        painter.fillRect(QRect(x, top, 1, lineHeight_), pal.color(QPalette::Text));
    }
}

void TResultsView::EnsureCaretVisible()
{
    QScrollBar* v = verticalScrollBar();
    const auto line = static_cast<long long>(caret_.Para);
    const int visible = VisibleLineCount();
    // A caret two or more lines above the top, or more than one line below the last visible line,
    // counts as a jump. A nearer caret scrolls by the least amount. For example, with 30 visible
    // and value 50, caret 20 sets 10, caret 49 sets 49, and caret 80 sets 51.
    if (line + 1 < v->value() || line > v->value() + visible) {
        // A jump (a find, Ctrl+End): the line comes to a third of the view.
        v->setValue(static_cast<int>(std::max<long long>(0, line - visible / 3)));
    } else if (line < v->value()) {
        v->setValue(static_cast<int>(line));
    } else if (line >= v->value() + visible) {
        v->setValue(static_cast<int>(line - visible + 1));
    }
    QScrollBar* h = horizontalScrollBar();
    const int x = XOf(caret_.Para, caret_.Offset);
    // Left of the view, the scroll leaves four columns of context. Past the right edge, less the
    // margins and one column, the caret ends up about four columns from the right.
    if (x < h->value())
        h->setValue(std::max(0, x - 4 * charWidth_));
    else if (x > h->value() + viewport()->width() - 2 * kMargin - charWidth_)
        h->setValue(x - viewport()->width() + 4 * charWidth_);
}

void TResultsView::SetSelection(TTextPos anchor, TTextPos caret)
{
    anchor_ = text_.Clamp(anchor);
    caret_ = text_.Clamp(caret);
    // Only SetSelection stores the preferred column itself. MoveCaret leaves it to its callers.
    preferredColumn_ = text_.Column(caret_);
    EnsureCaretVisible();
    viewport()->update();
}

void TResultsView::MoveCaret(TTextPos pos, bool keepAnchor)
{
    caret_ = text_.Clamp(pos);
    if (!keepAnchor)
        anchor_ = caret_;
    EnsureCaretVisible();
    viewport()->update();
}

void TResultsView::Edited()
{
    UpdateScrollRanges();
    EnsureCaretVisible();
    viewport()->update();
    emit TextEdited();
}

void TResultsView::InsertText(const QString& text)
{
    // Replace swaps the selection for the UTF-8 text and returns the caret after it, so an empty
    // string deletes the selection.
    caret_ = text_.Replace(SelectionStart(), SelectionEnd(), text.toStdString());
    anchor_ = caret_;
    preferredColumn_ = text_.Column(caret_);
    Edited();
}

void TResultsView::deleteForward()
{
    // With no selection, the selection is widened to the next position. At the end of the text,
    // Next returns the same position and nothing happens.
    if (!HasSelection()) {
        const TTextPos next = text_.Next(caret_);
        if (next == caret_)
            return;
        anchor_ = next;
    }
    InsertText(QString());
}

void TResultsView::undo()
{
    TTextPos a, c;
    // Undo fills the restored anchor and caret, and returns false when there is nothing to undo.
    if (!text_.Undo(a, c))
        return;
    anchor_ = a;
    caret_ = c;
    Edited();
}

void TResultsView::copy()
{
    if (HasSelection())
        QApplication::clipboard()->setText(SelectedText());
}

void TResultsView::cut()
{
    if (!HasSelection())
        return;
    copy();
    InsertText(QString());
}

void TResultsView::paste()
{
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty())
        InsertText(text);
}

// Unlike SetSelection, this neither scrolls nor resets the preferred column.
void TResultsView::selectAll()
{
    anchor_ = text_.Start();
    caret_ = text_.End();
    viewport()->update();
}

void TResultsView::ToggleStyle(TStyleFlag flag)
{
    if (!HasSelection())
        return;
    text_.ToggleStyle(SelectionStart(), SelectionEnd(), flag);
    Edited();
}

namespace {

// Bytes of 0x80 and above count as word bytes, so multibyte UTF-8 letters stay inside words.
bool IsWordByte(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

} // namespace

TTextPos TResultsView::WordStartAfter(TTextPos pos) const
{
    // Over the rest of this word and the gap behind it; a line end is one stop.
    const std::string t = text_.ParagraphText(pos.Para);
    // At or past the paragraph end, one step moves to whatever Next gives, so a line end is its
    // own stop.
    if (pos.Offset >= t.size())
        return text_.Next(pos);
    size_t o = pos.Offset;
    while (o < t.size() && IsWordByte(static_cast<unsigned char>(t[o])))
        ++o;
    while (o < t.size() && !IsWordByte(static_cast<unsigned char>(t[o])))
        ++o;
    return {pos.Para, o};
}

TTextPos TResultsView::WordStartBefore(TTextPos pos) const
{
    // At offset 0, the result is whatever Previous gives, which mirrors the line-end stop of
    // WordStartAfter.
    if (pos.Offset == 0)
        return text_.Previous(pos);
    const std::string t = text_.ParagraphText(pos.Para);
    size_t o = std::min(pos.Offset, t.size());
    // Backs over the gap first, then over the word, landing on the word's first byte.
    while (o > 0 && !IsWordByte(static_cast<unsigned char>(t[o - 1])))
        --o;
    while (o > 0 && IsWordByte(static_cast<unsigned char>(t[o - 1])))
        --o;
    return {pos.Para, o};
}

void TResultsView::keyPressEvent(QKeyEvent* e)
{
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        cut();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (e->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    // Vertical moves reuse the column of the last horizontal move, so passing through short
    // paragraphs does not lose it. The target paragraph is clamped to the text.
    auto vertical = [&](long long lines) {
        const long long target =
            std::clamp<long long>(static_cast<long long>(caret_.Para) + lines, 0,
                                  static_cast<long long>(text_.ParagraphCount()) - 1);
        const size_t column = preferredColumn_;
        MoveCaret(text_.AtColumn(static_cast<size_t>(target), column), shift);
        preferredColumn_ = column;
    };
    switch (e->key()) {
    case Qt::Key_Left:
        if (ctrl) {
            MoveCaret(WordStartBefore(caret_), shift);
            preferredColumn_ = text_.Column(caret_);
            return;
        }
        // Without Shift, Left on a selection collapses it to its start instead of stepping.
        MoveCaret(!shift && HasSelection() ? SelectionStart() : text_.Previous(caret_), shift);
        preferredColumn_ = text_.Column(caret_);
        return;
    case Qt::Key_Right:
        if (ctrl) {
            MoveCaret(WordStartAfter(caret_), shift);
            preferredColumn_ = text_.Column(caret_);
            return;
        }
        MoveCaret(!shift && HasSelection() ? SelectionEnd() : text_.Next(caret_), shift);
        preferredColumn_ = text_.Column(caret_);
        return;
    case Qt::Key_Up:
        vertical(-1);
        return;
    case Qt::Key_Down:
        vertical(1);
        return;
    case Qt::Key_PageUp:
        // The view scrolls a page first, with the scroll bar clamping, and then the caret moves
        // the same number of paragraphs.
        verticalScrollBar()->setValue(verticalScrollBar()->value() - VisibleLineCount());
        vertical(-VisibleLineCount());
        return;
    case Qt::Key_PageDown:
        verticalScrollBar()->setValue(verticalScrollBar()->value() + VisibleLineCount());
        vertical(VisibleLineCount());
        return;
    case Qt::Key_Home:
        MoveCaret(ctrl ? text_.Start() : TTextPos{caret_.Para, 0}, shift);
        preferredColumn_ = 0;
        return;
    case Qt::Key_End:
        MoveCaret(ctrl ? text_.End() : TTextPos{caret_.Para, text_.ParagraphLength(caret_.Para)}, shift);
        preferredColumn_ = text_.Column(caret_);
        return;
    case Qt::Key_Backspace:
        // Mirrors deleteForward toward the previous position.
        if (!HasSelection()) {
            const TTextPos prev = text_.Previous(caret_);
            if (prev == caret_)
                return;
            anchor_ = prev;
        }
        InsertText(QString());
        return;
    case Qt::Key_Delete:
        deleteForward();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        InsertText(QStringLiteral("\n"));
        return;
    case Qt::Key_Tab:
        InsertText(QStringLiteral("\t"));
        return;
    default:
        break;
    }
    const QString t = e->text();
    // Printable text typed without Ctrl is inserted. Everything else goes to the base class.
    if (!t.isEmpty() && !ctrl && t.front().isPrint()) {
        InsertText(t);
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void TResultsView::inputMethodEvent(QInputMethodEvent* e)
{
    // Only committed text is inserted, and preedit strings are never shown.
    if (!e->commitString().isEmpty())
        InsertText(e->commitString());
    e->accept();
}

void TResultsView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    // Shift-click keeps the anchor, so it extends the selection.
    MoveCaret(PosAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
    preferredColumn_ = text_.Column(caret_);
}

void TResultsView::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() & Qt::LeftButton) {
        // Dragging extends from the anchor that the press set.
        MoveCaret(PosAt(e->position().toPoint()), true);
        preferredColumn_ = text_.Column(caret_);
    }
}

void TResultsView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // A word: letters, digits and the characters of names and numbers.
    const TTextPos at = PosAt(e->position().toPoint());
    const std::string t = text_.ParagraphText(at.Para);
    // Unlike IsWordByte, '.' and ',' count here, so a number such as 1,234.5 selects whole.
    auto word = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c == ',' || c >= 0x80; };
    size_t a = std::min(at.Offset, t.size()), b = a;
    while (a > 0 && word(static_cast<unsigned char>(t[a - 1])))
        --a;
    while (b < t.size() && word(static_cast<unsigned char>(t[b])))
        ++b;
    // If the start lands on a UTF-8 continuation byte, it backs up to the lead byte.
    while (a > 0 && a < t.size() && (static_cast<unsigned char>(t[a]) & 0xC0) == 0x80)
        --a;
    SetSelection({at.Para, a}, {at.Para, b});
}

void TResultsView::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    // Repaints so the caret appears or disappears with focus.
    viewport()->update();
}

void TResultsView::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

} // namespace zv::analysis
