// The graph page of a sequence window: the profile graph between its two
// axis boxes, the overview above it, the sequence strip below it and the
// scroll bar that moves the visible stretch along the sequence. The panel
// tracks the pointer, drags out the highlighted region (Ctrl with the left
// button) and places the chosen oligo where a button is released.
//
// Pictures are drawn only in paint events: the Repaint calls schedule an
// update, so that a burst of pointer moves ends in one repaint. The profile
// is drawn once into a cached picture; the pointer overlay is drawn over
// that copy.
#pragma once

#include "documents/MolInfo.h"
#include "seqwindow/core/Placement.h"
#include "seqwindow/core/SeqPainter.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QPainter;
class QScrollBar;
class TPBMouseOver;

namespace zv::seqview {

class TSeqGraphPanel : public QWidget {
    Q_OBJECT

public:
    explicit TSeqGraphPanel(QWidget* parent = nullptr);

    // The document shown (not owned); nullptr shows nothing.
    void SetDocument(TPrimerMolInfo* mol);
    // The width the drawable test compares with: the outer width of the
    // sequence window. Without a provider, the width of the top-level window.
    void SetWindowWidthProvider(std::function<int()> f);
    void SetColors(QColor upper, QColor lower, QColor pcr, QColor taqman, QColor beacon);

    enum class TPlaceKind { Primers, TaqMans, Beacons };
    void SetPlaceKind(TPlaceKind k);
    TPlaceKind PlaceKind() const { return placeKind_; }

    int ScrollPosition() const;
    // Clamps to the scroll range; runs ScrollBarChange when it changes.
    void SetScrollPosition(int pos);
    int ScrollMinimum() const;
    int ScrollMaximum() const;
    int LargeChange() const;
    // Recomputes the scroll range and the visible stretch and repaints.
    void ScrollBarChange();

    int FirstVisible() const { return view_.FirstVisible; }
    int LastVisible() const { return view_.LastVisible; }
    int CursorPos() const { return view_.CursorPos; }
    // Puts the cursor on base `pos` without a pointer (a new sequence starts
    // it near its beginning); the pointer overlay goes until the pointer moves.
    void SetCursorPos(int pos);
    int SelStart() const { return view_.SelStart; }
    int SelLength() const { return view_.SelLength; }
    // 0, 0 clears the region; repaints strip and overview.
    void SetSelection(int start, int length);
    bool IsDrawable() const;

    // Schedule the strip and overview, or the graph with its axis boxes.
    void RepaintStrip();
    void RepaintGraph();

    QScrollBar* ScrollBar() const { return scrollBar_; }

    // Shared by every sequence window: the next Ctrl+left press starts a
    // new region.
    static bool StartNewRegion;

    // The boxes, for the window's layout and for tests.
    TPBMouseOver* PaintBoxLeft;
    TPBMouseOver* PaintBoxRight;
    TPBMouseOver* PaintBoxLengths;
    TPBMouseOver* PaintBoxTemps;
    TPBMouseOver* PaintBoxSekv;

    // The view as last drawn (range and scale of the profile included).
    const zv::seqview::TSeqViewState& View() const { return view_; }

signals:
    // The pointer moved the cursor to base `pos`.
    void CursorTracked(int pos);
    // The highlighted region went to the pair search.
    void RegionChanged(int start, int length);

protected:
    // The panel's single border around boxes and scroll bar.
    void paintEvent(QPaintEvent* event) override;

private:
    TPrimerMolInfo& Mol() const;
    int WindowWidth() const;
    void SyncView();
    void RenderGraph();
    void PaintTemps(QPainter& painter);
    void PaintSide(QPainter& painter, const QPixmap& picture);
    void PaintSekv(QPainter& painter);
    void PaintLengths(QPainter& painter);
    void Apply(const zv::seqview::TPointerResult& result, bool regionBefore, bool tracked);
    void ApplyTrack(const zv::seqview::TTrackResult& track);
    void LengthsMouseDown(QMouseEvent* e);
    void SekvMouseDown(QMouseEvent* e, bool tracked = false);
    void PanelPaintBoxMouseMove(TPBMouseOver* sender, QMouseEvent* e);
    void TempsMouseUp(QMouseEvent* e);
    void HintTimer(TPBMouseOver* sender);
    bool MouseInsideAny() const;

    TPrimerMolInfo* mol_ = nullptr;
    mutable TPrimerMolInfo empty_;
    std::function<int()> windowWidth_;
    zv::seqview::TSeqViewState view_;
    TPlaceKind placeKind_ = TPlaceKind::Primers;
    QScrollBar* scrollBar_;
    bool graphDirty_ = true;
    // The pointer moved since the graph was last drawn afresh: its paint
    // puts the cursor overlay over the cached picture.
    bool overlay_ = false;
    QPixmap graphPicture_;
    QPixmap leftPicture_;
    QPixmap rightPicture_;
};

} // namespace zv::seqview
