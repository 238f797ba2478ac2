/*
 * Implements the two-pane sequence editor. TSeqMemo filters keyboard, input-method and pasted
 * text, and reports scrolling, key and mouse activity through signals. TBaseSeqEdit connects those
 * signals so the read-only gutter stays numbered and scrolled in step with the pane. The sequence
 * is stored as text blocks of about PieceSize bases, and BaseIndex and PositionOf convert between
 * base indices and document positions by allowing one break character per earlier block. After
 * each text change, NormalisePieces rebalances the blocks, SequenceNumbers rebuilds the gutter for
 * a window around the view, and SyncronizeMemo copies the pane's scroll value to the gutter.
 */
#include "controls/SeqEdit.h"

#include "controls/ControlHooks.h"
#include "controls/PrimerInsert.h"
#include "thermo/molpri32.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextFrame>

#include <algorithm>

#include <string>

namespace {

// With Ctrl or Meta held the key is a shortcut, such as copy or paste, and its text is never
// filtered as typed input.
bool IsShortcut(const QKeyEvent* e) { return e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier); }

// The text with a block break after every PieceSize characters.
QString SplitIntoPieces(const QString& text)
{
    // For example, 40000 bases become pieces of 16384, 16384 and 7232 joined by two newlines, and
    // each newline becomes a block break when inserted.
    const qsizetype piece = TBaseSeqEdit::PieceSize;
    if (text.size() <= piece)
        return text;
    QString pieces;
    // Room is reserved for the text plus one separator per piece.
    pieces.reserve(text.size() + text.size() / piece + 1);
    for (qsizetype at = 0; at < text.size(); at += piece) {
        if (at > 0)
            pieces.append(QLatin1Char('\n'));
        pieces.append(QStringView(text).mid(at, piece));
    }
    return pieces;
}

// Printable characters and backspace count as typed; other control characters, such as tab,
// return, escape and delete, are left to QTextEdit.
bool IsTypedChar(QChar c) { return c == QLatin1Char('\b') || (c.unicode() >= 0x20 && c.unicode() != 0x7f); }

void SetTextColor(QWidget* w, const QColor& color)
{
    // The base colour is set to white in every group together with the text colour, so a disabled
    // widget, such as the gutter, still shows a white background.
    QPalette pal = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Text, color);
        pal.setColor(group, QPalette::Base, Qt::white);
    }
    w->setPalette(pal);
}

} // namespace

// ---------------------------------------------------------------------------
// TSeqMemo

TSeqMemo::TSeqMemo(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    viewport()->setMouseTracking(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TSeqMemo::OnVScroll);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TSeqMemo::OnHScroll);
}

// Each character is offered to OnKeyPress, which may replace it or set it to null; with no handler
// set, the text is kept unchanged.
QString TSeqMemo::FilterTyped(const QString& text)
{
    QString kept;
    for (QChar c : text) {
        QChar key = c;
        if (OnKeyPress)
            OnKeyPress(this, key);
        if (!key.isNull())
            kept.append(key);
    }
    return kept;
}

void TSeqMemo::keyPressEvent(QKeyEvent* e)
{
    emit OnKeyDown(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->ignore();  // returns are not taken; the window may use the key
        emit OnVScroll();
        return;
    }
    // Beside a break between two pieces, backspace and delete remove the
    // base beyond the break, never the break itself.
    QTextCursor c = textCursor();
    if (!isReadOnly() && !c.hasSelection() && e->modifiers() == Qt::NoModifier) {
        // The caret is at the start of a later piece, so the cursor steps back over the break and
        // deletes the last base of the previous piece.
        if (e->key() == Qt::Key_Backspace && c.positionInBlock() == 0 && c.blockNumber() > 0) {
            c.movePosition(QTextCursor::PreviousCharacter);
            c.deletePreviousChar();
            setTextCursor(c);
            e->accept();
            emit OnVScroll();
            return;
        }
        // The caret is at the end of a piece that has a successor, so the cursor steps over the
        // break and deletes the first base of the next piece.
        if (e->key() == Qt::Key_Delete && c.atBlockEnd() && c.block().next().isValid()) {
            c.movePosition(QTextCursor::NextCharacter);
            c.deleteChar();
            setTextCursor(c);
            e->accept();
            emit OnVScroll();
            return;
        }
    }
    const QString text = e->text();
    // Typed text is inserted here only when the filter changed it; unchanged text is handled by
    // QTextEdit as usual.
    if (!IsShortcut(e) && !text.isEmpty() && IsTypedChar(text.front())) {
        const QString kept = FilterTyped(text);
        if (kept != text) {
            // A result that is empty or only a backspace inserts nothing, but the key is still
            // consumed.
            if (!kept.isEmpty() && kept != QStringLiteral("\b"))
                insertPlainText(kept);
            e->accept();
            emit OnVScroll();
            return;
        }
    }
    QTextEdit::keyPressEvent(e);
    emit OnVScroll();
}

void TSeqMemo::keyReleaseEvent(QKeyEvent* e)
{
    QTextEdit::keyReleaseEvent(e);
    emit OnVScroll();
}

void TSeqMemo::inputMethodEvent(QInputMethodEvent* e)
{
    // An event with no committed text carries only pre-edit text, which is passed through
    // unfiltered.
    if (e->commitString().isEmpty()) {
        QTextEdit::inputMethodEvent(e);
        return;
    }
    // The event is rebuilt with the same pre-edit text and attributes, and only the committed
    // string is run through the key filter.
    QInputMethodEvent filtered(e->preeditString(), e->attributes());
    filtered.setCommitString(FilterTyped(e->commitString()), e->replacementStart(), e->replacementLength());
    QTextEdit::inputMethodEvent(&filtered);
    e->accept();
}

void TSeqMemo::mouseMoveEvent(QMouseEvent* e)
{
    QTextEdit::mouseMoveEvent(e);
    emit OnMouseMove(e);
    emit OnHScroll();
}

void TSeqMemo::mousePressEvent(QMouseEvent* e)
{
    QTextEdit::mousePressEvent(e);
    emit OnMouseDown(e);
}

void TSeqMemo::resizeEvent(QResizeEvent* e)
{
    QTextEdit::resizeEvent(e);
    emit OnResize();
}

void TSeqMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText() || isReadOnly())
        return;
    // This check must come before the clipboard is given new text, because setting the text
    // replaces the clipboard's data object.
    const bool fromClipboard = source == QGuiApplication::clipboard()->mimeData();
    std::string complement;
    std::string cleaned;
    // FilterIUPAC writes the cleaned letters to `cleaned` and returns counts of what it changed,
    // which are used for the message below.
    const zv::thermo::TFilterCounts counts = FilterIUPAC(source->text().toStdString(), complement, true, cleaned);
    const QString text = QString::fromLatin1(cleaned.data(), static_cast<qsizetype>(cleaned.size()));
    // `source` belongs to the clipboard: it is not touched once the
    // clipboard is given the cleaned text.
    textCursor().insertText(SplitIntoPieces(text));
    ensureCursorVisible();
    if (fromClipboard)
        QGuiApplication::clipboard()->setText(text);
    emit OnVScroll();
    // Say what the cleaning changed besides layout, once the paste or drop
    // has ended.
    if (counts.Any()) {
        QStringList lines;
        for (const std::string& line : zv::thermo::FilterNotices(counts))
            lines << QString::fromStdString(line);
        // The call is queued with this pane as its context, so the message appears after the edit
        // returns and is dropped if the pane is destroyed first; the joined text is captured by
        // value.
        QMetaObject::invokeMethod(
            this, [this, text = lines.join(QLatin1Char('\n'))] { zv::controls::ShowMessage(this, text); },
            Qt::QueuedConnection);
    }
}

QMimeData* TSeqMemo::createMimeDataFromSelection() const
{
    auto* mime = new QMimeData;
    QString text = textCursor().selectedText();
    // selectedText represents block breaks as U+2029, so removing that character copies only the
    // bases.
    text.remove(QChar(QChar::ParagraphSeparator));
    mime->setText(text);
    return mime;
}

// ---------------------------------------------------------------------------
// TBaseSeqEdit

const QString TBaseSeqEdit::ExtendedKeys = QStringLiteral("AacgtTCGmMrRwWsSyYkKvVhHdDbBnN");
const QString TBaseSeqEdit::BasicKeys = QStringLiteral("aAtTcCgGnN");

TBaseSeqEdit::TBaseSeqEdit(QWidget* parent)
    : QFrame(parent), memoN_(new QTextEdit(this)), memoS_(new TSeqMemo(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // A Courier font with the typewriter hint asks for a fixed-pitch font, so bases line up in
    // columns.
    QFont f(QStringLiteral("Courier"), 12);
    f.setStyleHint(QFont::TypeWriter);
    setFont(f);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(memoN_);
    layout->addWidget(memoS_, 1);

    // Gutter.
    memoN_->setFixedWidth(60);
    // A disabled gutter receives no mouse or keyboard input, so only the pane can be edited or
    // focused.
    memoN_->setEnabled(false);
    memoN_->setFrameShape(QFrame::NoFrame);
    memoN_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoN_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoN_->setLineWrapMode(QTextEdit::NoWrap);
    memoN_->setTabChangesFocus(true);
    memoN_->setReadOnly(true);
    memoN_->setAcceptRichText(false);
    memoN_->setUndoRedoEnabled(false);
    SetTextColor(memoN_, Qt::blue);
    {
        // The empty gutter's first block is right-aligned, and SetGutterText copies this block
        // format onto every later gutter text.
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        QTextCursor c(memoN_->document());
        c.setBlockFormat(right);
    }

    // Pane.
    memoS_->setFrameShape(QFrame::NoFrame);
    // With the vertical bar always shown, the pane's wrap width does not change when the text
    // grows past one screen.
    memoS_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoS_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoS_->setLineWrapMode(QTextEdit::WidgetWidth);
    // Wrapping must be allowed anywhere, since a sequence has no spaces to break at.
    memoS_->setWordWrapMode(QTextOption::WrapAnywhere);
    SetTextColor(memoS_, Qt::black);

    connect(memoS_, &TSeqMemo::OnVScroll, this, &TBaseSeqEdit::SyncronizeMemo);
    connect(memoS_, &TSeqMemo::OnKeyDown, this, &TBaseSeqEdit::MemoSOnKeyDown);
    // OnKeyPress is a std::function rather than a signal because the handler changes the character
    // through its reference.
    memoS_->OnKeyPress = [this](TSeqMemo*, QChar& key) { MemoSOnKeyPRess(key); };
    connect(memoS_, &TSeqMemo::OnMouseMove, this, &TBaseSeqEdit::MemoSMouseMove);
    connect(memoS_, &TSeqMemo::OnMouseDown, this, &TBaseSeqEdit::MemoSMouseDown);
    connect(memoS_, &QTextEdit::textChanged, this, &TBaseSeqEdit::MemoSChange);
    connect(memoS_, &QTextEdit::selectionChanged, this, &TBaseSeqEdit::MemoSSelectionChange);
    // Caret moves without a selection also raise OnSelChange, so listeners see the caret position.
    connect(memoS_, &QTextEdit::cursorPositionChanged, this, &TBaseSeqEdit::MemoSSelectionChange);
    connect(memoS_, &TSeqMemo::OnResize, this, &TBaseSeqEdit::MemoSResize);
    // A long text is laid out a part at a time after a change: the gutter
    // follows the pane's growing height.
    connect(memoS_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] {
                SequenceNumbers();
                SyncronizeMemo();
            });

    blockSize_ = 10;
    // upperCaseSeq_ starts false, so this call takes effect and sets upper case; the empty text
    // needs no re-casing.
    ChangeUpperCaseSeq(true);
    // This reads the width fixed above, 60, as the gutter's minimum width.
    widthNum_ = memoN_->width();
}

void TBaseSeqEdit::ChangeWidthNum(int width)
{
    widthNum_ = width;
    memoN_->setFixedWidth(width);
    // The character count minus the block count gives the number of bases, because each block adds
    // one separator; for example, 3 blocks holding 10 bases give 13 − 3 = 10.
    FitGutterWidth(memoS_->document()->characterCount() - memoS_->document()->blockCount());
}

QString TBaseSeqEdit::Text() const
{
    QString text = memoS_->toPlainText();
    // A single block contains no newline, so the removal is skipped.
    if (memoS_->document()->blockCount() > 1)
        text.remove(QLatin1Char('\n'));
    return text;
}

void TBaseSeqEdit::SetText(const QString& text)
{
    QString bases = text;
    // Line breaks are dropped so that only SplitIntoPieces creates block breaks.
    bases.remove(QLatin1Char('\r'));
    bases.remove(QLatin1Char('\n'));
    QTextCursor c(memoS_->document());
    // Replacing a whole-document selection is one undo step and keeps the block format.
    c.select(QTextCursor::Document);
    c.insertText(SplitIntoPieces(bases));
    // A new text is shown from its beginning, the caret before its first
    // base, as when the pane's text is assigned.
    c.setPosition(0);
    memoS_->setTextCursor(c);
    memoS_->verticalScrollBar()->setValue(0);
}

int TBaseSeqEdit::BaseIndex(int position) const
{
    const QTextBlock block = memoS_->document()->findBlock(position);
    // The block number is subtracted once for each earlier break; for example, position 16390 lies
    // in block 1, which starts at 16385, and gives base 16389.
    return block.isValid() ? position - block.blockNumber() : position;
}

void TBaseSeqEdit::SelectedBases(int& start, int& length) const
{
    const QTextCursor c = memoS_->textCursor();
    start = BaseIndex(c.selectionStart());
    length = BaseIndex(c.selectionEnd()) - start;
}

int TBaseSeqEdit::Position(int base) const { return PositionOf(base, false); }

// The loop walks the blocks and counts their bases. An index equal to a block's base count falls
// on the break; it maps to that block's end only when pieceEnd is set or the block is the last
// one. For example, base 16384 with pieceEnd false gives 16385 (the start of block 1); with
// pieceEnd true it gives 16384.
int TBaseSeqEdit::PositionOf(int base, bool pieceEnd) const
{
    const QTextDocument* doc = memoS_->document();
    int before = 0;  // bases in the pieces before `block`
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const int bases = block.length() - 1;
        // A negative index is clamped to 0, so it maps to the start of the first block.
        const int at = std::max(base - before, 0);
        if (at < bases || (at == bases && (pieceEnd || !block.next().isValid())))
            return block.position() + at;
        before += bases;
    }
    // An index past the last base gives the position before the document's final separator.
    return doc->characterCount() - 1;
}

void TBaseSeqEdit::SelectBases(int start, int length)
{
    // A selection never begins or ends on a break between pieces, so that
    // replacing it keeps the break.
    QTextCursor c(memoS_->document());
    // A caret without a selection is placed at the end of the earlier piece. A selection starts at
    // the beginning of the following piece and ends at a piece end, so it never contains a break.
    c.setPosition(PositionOf(start, length > 0 ? false : true));
    if (length > 0)
        c.setPosition(PositionOf(start + length, true), QTextCursor::KeepAnchor);
    memoS_->setTextCursor(c);
    memoS_->ensureCursorVisible();
}

void TBaseSeqEdit::NormalisePieces()
{
    QTextDocument* doc = memoS_->document();
    // There is nothing to rebalance in a single block of at most twice PieceSize bases;
    // characterCount includes the closing separator, hence the +1.
    if (doc->blockCount() < 2 && doc->characterCount() <= 2 * PieceSize + 1)
        return;
    // These edits fire textChanged again, and MemoSChange returns early while this flag is set.
    normalising_ = true;
    QTextBlock block = memoS_->textCursor().block();
    // The caret's block is empty and other blocks exist, so its break is deleted, joining it to
    // the next piece or, if it is the last block, to the previous one.
    if (block.length() == 1 && doc->blockCount() > 1) {
        QTextCursor join(block);
        // The repair is merged into the user's last undo step, so a single undo reverts both.
        join.joinPreviousEditBlock();
        if (block.next().isValid())
            join.deleteChar();
        else
            join.deletePreviousChar();
        join.endEditBlock();
    } else {
        // Only the caret's block is examined. A block of 40000 bases splits at 16384, which leaves
        // a new block of 23616; that is within 32768, so the loop stops.
        while (block.isValid() && block.length() - 1 > 2 * PieceSize) {
            QTextCursor split(doc);
            split.setPosition(block.position() + PieceSize);
            split.joinPreviousEditBlock();
            split.insertBlock();
            split.endEditBlock();
            block = split.block();
        }
    }
    normalising_ = false;
}

void TBaseSeqEdit::ChangeUpperCaseSeq(bool upper)
{
    // When the case is already the requested one, nothing changes and no text is rewritten.
    if (upper == upperCaseSeq_)
        return;
    upperCaseSeq_ = upper;
    const QString text = Text();
    const QString cased = upper ? text.toUpper() : text.toLower();
    // SetText runs only if the recased text differs, which avoids a needless textChanged and a
    // lost caret position.
    if (cased != text)
        SetText(cased);
}

void TBaseSeqEdit::SetGutterText(const QString& text)
{
    // The gutter's paragraph format (right-justified, any indents the
    // owner gave it) survives the rebuild.
    const QTextBlockFormat format = memoN_->document()->begin().blockFormat();
    memoN_->setPlainText(text);
    gutterNumbers_ = text;
    QTextCursor c(memoN_->document());
    c.select(QTextCursor::Document);
    c.setBlockFormat(format);
    // Lay the gutter out now, so that its scroll range is complete.
    QTextDocument* doc = memoN_->document();
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
}

QList<int> TBaseSeqEdit::DisplayedLineLengths() const
{
    QList<int> lengths;
    QTextDocument* doc = memoS_->document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        layout->blockBoundingRect(b);  // lays the block out when it is not yet
        const QTextLayout* tl = b.layout();
        if (!tl || tl->lineCount() == 0) {
            // A block that has not been laid out is counted as one line holding all of its bases.
            lengths.append(b.length() - 1);
            continue;
        }
        for (int i = 0; i < tl->lineCount(); ++i)
            lengths.append(tl->lineAt(i).textLength());
    }
    return lengths;
}

void TBaseSeqEdit::Clear()
{
    SetText(QString());
    SetGutterText(QString());
}

void TBaseSeqEdit::SyncronizeMemo()
{
    // The gutter is rebuilt only when its numbered range no longer spans the visible part of the
    // pane.
    if (!GutterCoversView())
        SequenceNumbers();
    // The whole thumb position is passed: no 16-bit limit on long sequences.
    memoN_->verticalScrollBar()->setValue(memoS_->verticalScrollBar()->value());
}

void TBaseSeqEdit::FitGutterWidth(qint64 bases)
{
    // WidthNum, or wider when the highest number would not fit in it.
    const QTextDocument* gutter = memoN_->document();
    // The widest number is measured as the same count of nines; for example, 12345 bases gives
    // "99999".
    const QString widest(QString::number(bases).size(), QLatin1Char('9'));
    const int needed = memoN_->fontMetrics().horizontalAdvance(widest) +
                       static_cast<int>(2 * gutter->documentMargin() + gutter->begin().blockFormat().rightMargin() +
                                        gutter->begin().blockFormat().leftMargin()) + 2;
    const int width = std::max(widthNum_, needed);
    // setFixedWidth sets both the minimum and maximum width, so comparing with the maximum skips a
    // relayout when the width is unchanged.
    if (memoN_->maximumWidth() != width)
        memoN_->setFixedWidth(width);
}

bool TBaseSeqEdit::GutterCoversView() const
{
    // An empty pane has nothing to number, so the view counts as covered.
    if (memoS_->document()->isEmpty())
        return true;
    const int top = memoS_->verticalScrollBar()->value();
    const int bottom = top + memoS_->viewport()->height();
    const int height = static_cast<int>(memoS_->document()->documentLayout()->documentSize().height());
    const int margin = static_cast<int>(memoS_->document()->documentMargin());
    // Each end counts as covered when the gutter reaches past the view edge, or when it already
    // reaches the document's own start or end within the margin.
    return (gutterTop_ <= top || gutterTop_ <= margin) && (gutterBottom_ >= bottom || gutterBottom_ >= height - margin);
}

void TBaseSeqEdit::SequenceNumbers()
{
    QTextDocument* doc = memoS_->document();
    if (doc->isEmpty()) {
        gutterTop_ = gutterBottom_ = 0;
        SetGutterText(QString());
        FitGutterWidth(0);
        return;
    }
    // The gutter numbers the lines from a screen above the view to a screen
    // below it, in one paragraph whose lines are broken by line separators:
    // they are laid out like the pane's wrapped lines, line for line at the
    // same height. The gutter's top and bottom margins stand for the lines
    // before and after, so both documents are equally high and equal scroll
    // positions show a number beside its line.
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    // The view height is at least 1, so the window below is never empty.
    const int view = std::max(memoS_->viewport()->height(), 1);
    const int top = memoS_->verticalScrollBar()->value();
    // The window runs from one view above the top to one view below the bottom; for example, a
    // view of 300 with the top at 1000 gives a window from 700 to 1600.
    const qreal from = std::max(0, top - view);
    const qreal to = qreal(top) + 2 * view;
    // hitTest returns −1 when no position is hit, and that is clamped to the first character.
    const int first = std::max(layout->hitTest(QPointF(0, from), Qt::FuzzyHit), 0);
    QString numbers;
    qreal firstY = -1;
    qreal lastY = 0;
    for (QTextBlock block = doc->findBlock(first); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);  // lays the block out when it is not yet
        // Blocks that begin below the window end the walk, but only after at least one number has
        // been written.
        if (rect.top() > to && !numbers.isEmpty())
            break;
        const QTextLayout* tl = block.layout();
        // The block's position minus its number is the index of its first base.
        const qint64 base = block.position() - block.blockNumber();
        if (!tl || tl->lineCount() == 0) {
            // Not laid out (a pane never shown): one line.
            if (firstY < 0)
                firstY = rect.top();
            if (!numbers.isEmpty())
                numbers.append(QChar(QChar::LineSeparator));
            numbers.append(QString::number(base + 1));
            lastY = rect.bottom();
            continue;
        }
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const qreal y = rect.top() + line.y();
            // Lines that end above the window are skipped.
            if (y + line.height() <= from)
                continue;
            if (y > to && !numbers.isEmpty())
                break;
            if (firstY < 0)
                firstY = y;
            if (!numbers.isEmpty())
                numbers.append(QChar(QChar::LineSeparator));
            // Each line is numbered with the 1-based index of its first base, which is its start
            // within the block plus the block's first base.
            numbers.append(QString::number(base + line.textStart() + 1));
            lastY = y + line.height();
        }
    }
    // If no line was numbered, both ends sit at the document margin.
    if (firstY < 0)
        firstY = lastY = doc->documentMargin();
    const qreal height = layout->documentSize().height();
    gutterTop_ = static_cast<int>(firstY);
    gutterBottom_ = static_cast<int>(lastY);
    // The gutter text is replaced only when the numbers changed, which avoids a relayout on each
    // scroll.
    if (numbers != gutterNumbers_)
        SetGutterText(numbers);
    FitGutterWidth(doc->characterCount() - doc->blockCount());
    // After the text: a new text starts from the default frame.
    QTextFrameFormat frame = memoN_->document()->rootFrame()->frameFormat();
    // A pixel to spare: the gutter may scroll as far as the pane, never less.
    const qreal bottomMargin = std::max<qreal>(height - lastY, 0) + 1;
    // The frame format is changed only when a margin differs, because setting it relays out the
    // gutter.
    if (frame.topMargin() != firstY || frame.bottomMargin() != bottomMargin) {
        frame.setTopMargin(firstY);
        frame.setBottomMargin(bottomMargin);
        memoN_->document()->rootFrame()->setFrameFormat(frame);
        QTextDocument* gutter = memoN_->document();
        gutter->documentLayout()->blockBoundingRect(gutter->lastBlock());
    }
}

void TBaseSeqEdit::SequenceBlock()
{
    const QString text = Text();
    if (text.isEmpty()) {
        // An empty sequence empties both panes.
        Clear();
        return;
    }
    const QString trimmed = TPrimerPanel::TrimText(text);
    // The trimmed text is recased to the editor's case and written back only if it differs, and
    // then the gutter is renumbered.
    const QString cased = upperCaseSeq_ ? trimmed.toUpper() : trimmed.toLower();
    if (cased != text)
        SetText(cased);
    SequenceNumbers();
}

void TBaseSeqEdit::MemoSChange()
{
    // Edits made by NormalisePieces are ignored here, because the change that caused them is
    // handled by the outer call.
    if (normalising_)
        return;
    // The pieces are fixed first so the numbers are taken from the final layout, and the gutter
    // scroll is synchronised afterwards.
    NormalisePieces();
    SequenceNumbers();
    SyncronizeMemo();
    emit OnChange();
}

void TBaseSeqEdit::MemoSSelectionChange() { emit OnSelChange(); }

void TBaseSeqEdit::MemoSMouseMove(QMouseEvent*)
{
    SyncronizeMemo();
    if (memoS_->textCursor().hasSelection())
        emit OnSelChange();
}

void TBaseSeqEdit::MemoSMouseDown(QMouseEvent*)
{
    SyncronizeMemo();
    emit OnSelChange();
}

void TBaseSeqEdit::MemoSOnKeyDown(QKeyEvent*)
{
    SequenceNumbers();
    SyncronizeMemo();
    emit OnSelChange();
}

void TBaseSeqEdit::MemoSOnKeyPRess(QChar& key)
{
    // A typed U is taken as T, as in a sequence file.
    if (key.unicode() < 0x80)
        key = QChar(zv::thermo::DnaLetter(static_cast<char>(key.unicode())));
    const QString& keys = extendedBases_ ? ExtendedKeys : BasicKeys;
    // Backspace always passes; any other key outside the active set is swallowed and a beep
    // sounds.
    if (key != QLatin1Char('\b') && !keys.contains(key)) {
        key = QChar();
        zv::controls::Beep();
    }
    SyncronizeMemo();
}

void TBaseSeqEdit::MemoSResize()
{
    SequenceNumbers();
    SyncronizeMemo();
}

void TBaseSeqEdit::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Resizing the frame refreshes the gutter in the same way as resizing the pane.
    MemoSResize();
}
