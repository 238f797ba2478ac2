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
// (upper case, U read as T); a paste leaves the cleaned text on the
// clipboard, and a message then says how many U were read as T and how many
// letters were left out, if any. Returns and tabs are not taken.
//
// A long sequence is held in pieces of at most a few ten thousand bases (one
// text block each), so that an edit lays out only the piece it changed; the
// breaks between pieces are not part of the text: Text() and copies leave
// them out, and backspace or delete beside one removes the base beyond it.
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
    QMimeData* createMimeDataFromSelection() const override;

private:
    // The characters of `text` that OnKeyPress lets through.
    QString FilterTyped(const QString& text);
};

class TBaseSeqEdit : public QFrame {
    Q_OBJECT

public:
    // Keys the pane takes (besides backspace); a typed U or u is taken as T
    // or t.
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

    // Bases per piece of a long sequence.
    static constexpr int PieceSize = 16384;

    // The pane's text.
    QString Text() const;
    // Replaces the pane's whole text (one undo step, paragraph format kept).
    // Line breaks in `text` are dropped. The caret goes before the first
    // base and the view to the top.
    void SetText(const QString& text);
    // The 0-based base index of a cursor position of the pane.
    int BaseIndex(int position) const;
    // The selection as 0-based first base and number of bases.
    void SelectedBases(int& start, int& length) const;
    // The cursor position of a 0-based base index (the text's end for an
    // index at or past the last base).
    int Position(int base) const;
    // Selects `length` bases from the 0-based `start` and shows them.
    void SelectBases(int start, int length);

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
    // Position of a base index; at a break between pieces, the end of the
    // piece before it (`pieceEnd`) or the start of the one after it.
    int PositionOf(int base, bool pieceEnd) const;
    // Keeps the pieces of the pane between one character and twice the
    // piece size: an emptied piece is joined to its neighbour, a grown one
    // is split (both within the edit that caused them).
    void NormalisePieces();
    bool GutterCoversView() const;
    void FitGutterWidth(qint64 bases);

    QString gutterNumbers_;
    int gutterTop_ = 0;     // pane y of the first numbered line
    int gutterBottom_ = 0;  // pane y below the last numbered line
    bool normalising_ = false;

    QTextEdit* memoN_;
    TSeqMemo* memoS_;
    int widthNum_ = 60;
    int blockSize_ = 1;
    bool extendedBases_ = true;
    bool upperCaseSeq_ = false;
};
