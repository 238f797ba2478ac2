// The results pane: a view of the report text that lays out only the lines
// in view, so a report of millions of lines opens, scrolls and is searched
// at once. It edits as a rich-text pane does (typing, cut, copy, paste,
// delete, select all, bold, italic, underline, undo) on the report model.
#pragma once

#include "analysis/core/ResultsText.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QString>

#include <vector>

namespace zv::analysis {

class TResultsView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TResultsView(QWidget* parent = nullptr);

    // Replaces the content (the undo history goes) and puts the caret at
    // the start.
    void SetText(StyledText text);
    const TResultsText& Model() const { return text_; }
    const StyledText& Text() const { return text_.Text(); }
    // The whole text, paragraphs joined by "\n".
    QString toPlainText() const;

    TTextPos CaretPosition() const { return caret_; }
    TTextPos AnchorPosition() const { return anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    TTextPos SelectionStart() const { return std::min(anchor_, caret_); }
    TTextPos SelectionEnd() const { return std::max(anchor_, caret_); }
    QString SelectedText() const;
    // The place as a character offset into toPlainText().
    int Position(TTextPos pos) const;
    // Selects [anchor, caret) and scrolls the caret into view.
    void SetSelection(TTextPos anchor, TTextPos caret);
    void MoveCaretToStart() { SetSelection({}, {}); }
    void MoveCaretToEnd() { SetSelection(text_.End(), text_.End()); }

    // Editing at the caret, as the keyboard and the edit commands do.
    void InsertText(const QString& text);
    void undo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    // Delete: the selection, or the character after the caret.
    void deleteForward();
    void ToggleStyle(TStyleFlag flag);
    bool IsUndoAvailable() const { return text_.CanUndo(); }

    // The first line in view and the number of lines the view shows.
    size_t FirstVisibleLine() const;
    int VisibleLineCount() const;
    int LineHeight() const { return lineHeight_; }

signals:
    void TextEdited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const QFont& FontOf(const TextStyle& style);
    int IndentPixels(const Paragraph& p) const;
    // x of a byte offset in a paragraph, from the left of the text area.
    int XOf(size_t para, size_t offset);
    TTextPos PosAt(const QPoint& viewportPoint);
    void UpdateScrollRanges();
    void EnsureCaretVisible();
    void MoveCaret(TTextPos pos, bool keepAnchor);
    // Word steps of Ctrl+Right and Ctrl+Left.
    TTextPos WordStartAfter(TTextPos pos) const;
    TTextPos WordStartBefore(TTextPos pos) const;
    void Edited();

    TResultsText text_;
    TTextPos anchor_, caret_;
    size_t preferredColumn_ = 0;
    int lineHeight_ = 16;
    int charWidth_ = 8;
    int ascent_ = 12;
    std::vector<std::pair<TextStyle, QFont>> fonts_;
};

} // namespace zv::analysis
