// The two-pane sequence editor: a read-only gutter (MemoN) that shows for
// every displayed line of the pane the position of the line's first base,
// and the editing pane (MemoS) that wraps the sequence at its width. The
// pane takes only base letters from the keyboard, cleans pasted text to the
// IUPAC alphabet, and the gutter follows its numbers and scroll position.
#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QTextEdit>
#include <functional>

class QKeyEvent;
class QMouseEvent;

// The editing pane: a plain-text rich edit that reports scrolling.
// OnVScroll follows vertical scrolling, key presses and releases, pastes
// and cuts from the keyboard; OnHScroll follows horizontal scrolling and
// pointer moves. Pasted and dropped text is cleaned to the IUPAC letters
// (upper case); a paste leaves the cleaned text on the clipboard. Returns
// and tabs are not taken.
class TSeqMemo : public QTextEdit {
    Q_OBJECT

public:
    explicit TSeqMemo(QWidget* parent = nullptr);

    // Sees every typed character (printable ones and backspace) before it
    // reaches the text; a null QChar swallows it.
    std::function<void(TSeqMemo* sender, QChar& key)> OnKeyPress;

signals:
    void OnVScroll();
    void OnHScroll();
    void OnKeyDown(QKeyEvent* event);
    void OnMouseMove(QMouseEvent* event);
    void OnMouseDown(QMouseEvent* event);
    void OnResize();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The characters of `text` that OnKeyPress lets through.
    QString FilterTyped(const QString& text);
};

class TBaseSeqEdit : public QFrame {
    Q_OBJECT

public:
    // Keys the pane takes (besides backspace).
    static const QString ExtendedKeys;  // every IUPAC letter
    static const QString BasicKeys;     // A, C, G, T, N

    explicit TBaseSeqEdit(QWidget* parent = nullptr);

    QTextEdit* MemoN() const { return memoN_; }
    TSeqMemo* MemoS() const { return memoS_; }

    int WidthNum() const { return widthNum_; }
    void ChangeWidthNum(int width);
    int BlockSize() const { return blockSize_; }  // kept, not used
    void SetBlockSize(int size) { blockSize_ = size; }
    bool ExtendedBases() const { return extendedBases_; }
    void SetExtendedBases(bool on) { extendedBases_ = on; }
    bool UpperCaseSeq() const { return upperCaseSeq_; }
    void ChangeUpperCaseSeq(bool upper);

    // The pane's text.
    QString Text() const;
    // Replaces the pane's whole text (one undo step, paragraph format kept).
    void SetText(const QString& text);

    // Length of every displayed (wrapped) line of the pane, top to bottom.
    QList<int> DisplayedLineLengths() const;

    void Clear();
    void SyncronizeMemo();
    void SequenceNumbers();
    void SequenceBlock();

    void MemoSChange();
    void MemoSSelectionChange();
    void MemoSMouseMove(QMouseEvent* event);
    void MemoSMouseDown(QMouseEvent* event);
    void MemoSOnKeyDown(QKeyEvent* event);
    void MemoSOnKeyPRess(QChar& key);
    void MemoSResize();

signals:
    void OnChange();
    void OnSelChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetGutterText(const QString& text);

    QTextEdit* memoN_;
    TSeqMemo* memoS_;
    int widthNum_ = 60;
    int blockSize_ = 1;
    bool extendedBases_ = true;
    bool upperCaseSeq_ = false;
};
