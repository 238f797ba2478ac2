/*
 * Builds a sequence window's graph panel and routes its paint and pointer signals into the seqview
 * drawing and pointer functions. The panel has five mouse-over boxes: two axis boxes on either
 * side of a middle column holding the overview, the profile graph and the sequence strip. A
 * horizontal scroll bar sits below them. Each paint and each pointer computation first copies the
 * palette and the window width into view_ through SyncView. The graph and both axis boxes are
 * rendered together into three cached pixmaps, and the pointer cursor is drawn over the cached
 * copy while overlay_ is set. Scroll changes all pass through ScrollBarChange, which recomputes
 * the range and the visible stretch and schedules both repaints.
 */
#include "seqwindow/SeqGraphPanel.h"

#include "controls/PaintBoxMouseOver.h"
#include "seqwindow/QtCanvas.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <QVBoxLayout>

using namespace zv::seqview;

// Starts true, so the first Ctrl+left press in any sequence window starts a new region.
bool TSeqGraphPanel::StartNewRegion = true;

namespace {

// Creates a named box owned by `parent`; a bold box gets a bold copy of its inherited font, which
// is used for the two axis boxes.
TPBMouseOver* NewBox(QWidget* parent, const char* name, bool bold)
{
    auto* box = new TPBMouseOver(parent);
    box->setObjectName(QString::fromLatin1(name));
    if (bold) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
    }
    return box;
}

// A resize of the strip changes how many bases fit.
class TResizeWatcher : public QObject {
public:
    TResizeWatcher(QObject* parent, std::function<void()> onResize) : QObject(parent), onResize_(std::move(onResize)) {}

protected:
    // Runs the callback on every Resize of the watched box and still returns the base filter's
    // answer, so the box itself receives the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            onResize_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onResize_;
};

// CRLF line breaks in a hint become plain newlines before the text is used as a tool tip.
QString HintForScreen(const std::string& hint)
{
    QString text = QString::fromStdString(hint);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace

// Lays out a row of left axis, middle column and right axis, with the scroll bar below it; only
// the middle column and, inside it, the graph box take extra space.
TSeqGraphPanel::TSeqGraphPanel(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(0);
    PaintBoxLeft = NewBox(this, "PaintBoxLeft", true);
    PaintBoxLeft->setFixedWidth(21);
    PaintBoxRight = NewBox(this, "PaintBoxRight", true);
    PaintBoxRight->setFixedWidth(20);

    auto* panel17 = new QWidget(this);
    panel17->setObjectName(QStringLiteral("Panel17"));
    auto* middle = new QVBoxLayout(panel17);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    PaintBoxLengths = NewBox(panel17, "PaintBoxLengths", false);
    // Overview and strip have fixed heights, so a change in the panel's height goes entirely to
    // the graph.
    PaintBoxLengths->setFixedHeight(OverviewHeight);
    PaintBoxTemps = NewBox(panel17, "PaintBoxTemps", false);
    PaintBoxTemps->setMinimumSize(200, 60);
    PaintBoxSekv = NewBox(panel17, "PaintBoxSekv", false);
    PaintBoxSekv->setFixedHeight(StripHeight);
    middle->addWidget(PaintBoxLengths);
    middle->addWidget(PaintBoxTemps, 1);
    middle->addWidget(PaintBoxSekv);

    boxes->addWidget(PaintBoxLeft);
    boxes->addWidget(panel17, 1);
    boxes->addWidget(PaintBoxRight);
    outer->addLayout(boxes, 1);

    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setObjectName(QStringLiteral("ScrollBar"));
    scrollBar_->setFixedHeight(16);
    scrollBar_->setToolTip(QStringLiteral("Scroll sequence"));
    // A one-value range until ScrollBarChange sizes it from a document.
    scrollBar_->setRange(1, 1);
    scrollBar_->setPageStep(1);
    scrollBar_->setValue(1);
    outer->addWidget(scrollBar_);

    // Every box paints its whole area (the drawing functions or a window-colour fill), so Qt need
    // not clear it first.
    for (TPBMouseOver* box : {PaintBoxLeft, PaintBoxRight, PaintBoxLengths, PaintBoxTemps, PaintBoxSekv})
        box->setAttribute(Qt::WA_OpaquePaintEvent);

    connect(PaintBoxTemps, &TPBMouseOver::OnPaint, this, [this](QPainter& p) { PaintTemps(p); });
    // The axis boxes only copy pixmaps; these are filled during the graph's render, which
    // PaintSide triggers if needed.
    connect(PaintBoxLeft, &TPBMouseOver::OnPaint, this, [this](QPainter& p) { PaintSide(p, leftPicture_); });
    connect(PaintBoxRight, &TPBMouseOver::OnPaint, this, [this](QPainter& p) { PaintSide(p, rightPicture_); });
    connect(PaintBoxSekv, &TPBMouseOver::OnPaint, this, [this](QPainter& p) { PaintSekv(p); });
    connect(PaintBoxLengths, &TPBMouseOver::OnPaint, this, [this](QPainter& p) { PaintLengths(p); });

    // A press on the overview jumps the scroll position; a press on graph or strip goes to the
    // region logic; a release on either places an oligo.
    connect(PaintBoxLengths, &TPBMouseOver::OnMouseDown, this, [this](QMouseEvent* e) { LengthsMouseDown(e); });
    for (TPBMouseOver* box : {PaintBoxTemps, PaintBoxSekv}) {
        connect(box, &TPBMouseOver::OnMouseDown, this, [this](QMouseEvent* e) { SekvMouseDown(e); });
        connect(box, &TPBMouseOver::OnMouseUp, this, [this](QMouseEvent* e) { TempsMouseUp(e); });
    }
    for (TPBMouseOver* box : {PaintBoxLengths, PaintBoxTemps, PaintBoxSekv}) {
        connect(box, &TPBMouseOver::OnMouseMove, this, [this, box](QMouseEvent* e) { PanelPaintBoxMouseMove(box, e); });
        connect(box, &TPBMouseOver::OnHintTimer, this, [this, box] { HintTimer(box); });
    }
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this] { ScrollBarChange(); });
    // A strip resize changes how many bases fit and reruns the scroll layout; a graph resize only
    // needs a repaint, whose RenderGraph sees the new size. Each watcher is owned by its box.
    PaintBoxSekv->installEventFilter(new TResizeWatcher(PaintBoxSekv, [this] { ScrollBarChange(); }));
    PaintBoxTemps->installEventFilter(new TResizeWatcher(PaintBoxTemps, [this] { RepaintGraph(); }));
}

void TSeqGraphPanel::paintEvent(QPaintEvent*)
{
    // The rectangle is shrunk by one pixel on the right and bottom so the one-pixel pen stays
    // inside the widget.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Without a document the panel draws from an empty placeholder, so no caller has to test for null.
TPrimerMolInfo& TSeqGraphPanel::Mol() const { return mol_ ? *mol_ : empty_; }

// The scroll layout is computed from the document, so it is redone at once.
void TSeqGraphPanel::SetDocument(TPrimerMolInfo* mol)
{
    mol_ = mol;
    ScrollBarChange();
}

void TSeqGraphPanel::SetWindowWidthProvider(std::function<int()> f)
{
    windowWidth_ = std::move(f);
    ScrollBarChange();
}

// Falls back to the top-level window's width when no provider was set.
int TSeqGraphPanel::WindowWidth() const { return windowWidth_ ? windowWidth_() : window()->width(); }

// Both the strip and the graph use these colours; RepaintGraph also marks the cached graph dirty
// so it is rendered again.
void TSeqGraphPanel::SetColors(QColor upper, QColor lower, QColor pcr, QColor taqman, QColor beacon)
{
    view_.Colors.Upper = FromQColor(upper);
    view_.Colors.Lower = FromQColor(lower);
    view_.Colors.PCR = FromQColor(pcr);
    view_.Colors.TaqMan = FromQColor(taqman);
    view_.Colors.Beacon = FromQColor(beacon);
    RepaintStrip();
    RepaintGraph();
}

// Read only when a button is released over the graph or strip; nothing is repainted.
void TSeqGraphPanel::SetPlaceKind(TPlaceKind k) { placeKind_ = k; }

int TSeqGraphPanel::ScrollPosition() const { return scrollBar_->value(); }
int TSeqGraphPanel::ScrollMinimum() const { return scrollBar_->minimum(); }
int TSeqGraphPanel::ScrollMaximum() const { return scrollBar_->maximum(); }
int TSeqGraphPanel::LargeChange() const { return scrollBar_->pageStep(); }

// Clamps first, e.g. range 1 to 50 and pos 80 gives 50; a position equal to the current one does
// nothing. Signals are blocked so that valueChanged does not run ScrollBarChange; it then runs
// exactly once.
void TSeqGraphPanel::SetScrollPosition(int pos)
{
    pos = std::clamp(pos, scrollBar_->minimum(), scrollBar_->maximum());
    if (pos == scrollBar_->value())
        return;
    {
        const QSignalBlocker block(scrollBar_);
        scrollBar_->setValue(pos);
    }
    ScrollBarChange();
}

// The layout comes from the document, the strip width, the window width and the scroll bar's
// current value and minimum. It is written back with signals blocked, since setRange or setValue
// would otherwise emit valueChanged and re-enter this method.
void TSeqGraphPanel::ScrollBarChange()
{
    const TScrollLayout layout =
        ScrollBarLayout(Mol(), PaintBoxSekv->width(), WindowWidth(), scrollBar_->value(), scrollBar_->minimum());
    {
        const QSignalBlocker block(scrollBar_);
        scrollBar_->setRange(layout.Minimum, layout.Maximum);
        scrollBar_->setPageStep(layout.LargeChange);
        scrollBar_->setSingleStep(1);
        scrollBar_->setValue(layout.Position);
    }
    ApplyScrollLayout(view_, layout);
    RepaintStrip();
    RepaintGraph();
    // Keeps keyboard focus on the scroll bar while the window is visible and active, without
    // taking focus for a hidden or inactive window.
    if (isVisible() && isActiveWindow() && !scrollBar_->hasFocus())
        scrollBar_->setFocus();
}

// The region is shown by strip and overview only, so the graph keeps its cached picture.
void TSeqGraphPanel::SetSelection(int start, int length)
{
    view_.SelStart = start;
    view_.SelLength = length;
    RepaintStrip();
}

// RepaintGraph clears overlay_, so the cursor is drawn again only after the next pointer move.
void TSeqGraphPanel::SetCursorPos(int pos)
{
    view_.CursorPos = pos;
    RepaintGraph();
}

bool TSeqGraphPanel::IsDrawable() const { return zv::seqview::IsDrawable(Mol(), WindowWidth()); }

// Runs before every draw and pointer computation, so changes to the window width or the palette
// since the last paint reach the view state.
void TSeqGraphPanel::SyncView()
{
    view_.WindowWidth = WindowWidth();
    view_.Colors.InfoBk = FromQColor(palette().color(QPalette::ToolTipBase));
    view_.Colors.BtnFace = FromQColor(palette().color(QPalette::Button));
}

void TSeqGraphPanel::RepaintStrip()
{
    // A window too short to draw takes no pointer input on strip and overview.
    const bool drawable = IsDrawable();
    PaintBoxSekv->setEnabled(drawable);
    PaintBoxLengths->setEnabled(drawable);
    PaintBoxSekv->update();
    PaintBoxLengths->update();
}

void TSeqGraphPanel::RepaintGraph()
{
    // The graph drawn afresh shows no cursor until the pointer moves again.
    graphDirty_ = true;
    overlay_ = false;
    PaintBoxTemps->update();
    PaintBoxLeft->update();
    PaintBoxRight->update();
}

// The graph drawing fills all three pictures in one pass. It is skipped when nothing is dirty and
// every size still matches, so each of the three boxes' paint handlers can call it and only the
// first one draws.
void TSeqGraphPanel::RenderGraph()
{
    const QSize size = PaintBoxTemps->size();
    if (!graphDirty_ && graphPicture_.size() == size && leftPicture_.size() == PaintBoxLeft->size() &&
        rightPicture_.size() == PaintBoxRight->size())
        return;
    SyncView();
    // expandedTo(1, 1) keeps a zero-size box from giving a null pixmap, on which a QPainter cannot
    // be opened.
    graphPicture_ = QPixmap(size.expandedTo(QSize(1, 1)));
    leftPicture_ = QPixmap(PaintBoxLeft->size().expandedTo(QSize(1, 1)));
    rightPicture_ = QPixmap(PaintBoxRight->size().expandedTo(QSize(1, 1)));
    QPainter graph(&graphPicture_);
    QPainter left(&leftPicture_);
    QPainter right(&rightPicture_);
    TQtCanvas graphCanvas(graph, size.width(), size.height(), PaintBoxTemps->font());
    TQtCanvas leftCanvas(left, PaintBoxLeft->width(), PaintBoxLeft->height(), PaintBoxLeft->font());
    TQtCanvas rightCanvas(right, PaintBoxRight->width(), PaintBoxRight->height(), PaintBoxRight->font());
    PaintBoxTempsPaint(Mol(), view_, graphCanvas, leftCanvas, rightCanvas, PaintBoxLengths->height());
    graphDirty_ = false;
}

bool TSeqGraphPanel::MouseInsideAny() const
{
    return PaintBoxLengths->MouseInside() || PaintBoxTemps->MouseInside() || PaintBoxSekv->MouseInside();
}

// Draws the cached graph, then, only after a pointer move, draws the cursor straight onto the
// widget's painter so the cached picture never contains it.
void TSeqGraphPanel::PaintTemps(QPainter& painter)
{
    RenderGraph();
    painter.drawPixmap(0, 0, graphPicture_);
    if (!overlay_)
        return;
    SyncView();
    TQtCanvas overlay(painter, PaintBoxTemps->width(), PaintBoxTemps->height(), PaintBoxTemps->font());
    DrawGraphCursor(Mol(), view_, overlay, MouseInsideAny());
}

void TSeqGraphPanel::PaintSide(QPainter& painter, const QPixmap& picture)
{
    RenderGraph();
    painter.drawPixmap(0, 0, picture);
}

// When PaintStrip draws nothing, the box is filled with the window colour; it is an opaque box and
// would otherwise keep old pixels.
void TSeqGraphPanel::PaintSekv(QPainter& painter)
{
    SyncView();
    TQtCanvas canvas(painter, PaintBoxSekv->width(), PaintBoxSekv->height(), PaintBoxSekv->font());
    if (!PaintStrip(Mol(), view_, canvas))
        painter.fillRect(PaintBoxSekv->rect(), palette().color(QPalette::Window));
}

void TSeqGraphPanel::PaintLengths(QPainter& painter)
{
    SyncView();
    TQtCanvas canvas(painter, PaintBoxLengths->width(), PaintBoxLengths->height(), PaintBoxLengths->font());
    if (!PaintOverview(Mol(), view_, canvas))
        painter.fillRect(PaintBoxLengths->rect(), palette().color(QPalette::Window));
}

// Strip and graph share one hint, and it is replaced only when tracking reports a change;
// CursorTracked carries the view's cursor position.
void TSeqGraphPanel::ApplyTrack(const TTrackResult& track)
{
    if (track.HintChanged) {
        const QString hint = HintForScreen(track.Hint);
        PaintBoxSekv->setToolTip(hint);
        PaintBoxTemps->setToolTip(hint);
    }
    if (track.Moved)
        emit CursorTracked(view_.CursorPos);
}

// `tracked` means the caller has already applied the track part, so a move is not tracked twice.
// `regionBefore` tells whether a region existed before the event.
void TSeqGraphPanel::Apply(const TPointerResult& result, bool regionBefore, bool tracked)
{
    if (!tracked)
        ApplyTrack(result.Track);
    if (result.RegionApplied)
        emit RegionChanged(view_.SelStart, view_.SelLength);
    // The strip shows the region, not the cursor: it is redrawn when the
    // region or an oligo changed.
    if (result.RegionApplied || result.Placed || regionBefore != (view_.SelStart > 0 && view_.SelLength > 0))
        RepaintStrip();
    if (result.Placed)
        RepaintGraph();
}

// Tracks the pointer, then maps x over the overview's width to a scroll position in the sequence;
// SetScrollPosition clamps it.
void TSeqGraphPanel::LengthsMouseDown(QMouseEvent* e)
{
    SyncView();
    const QPoint p = e->position().toPoint();
    ApplyTrack(TrackMouse(Mol(), view_, p.x(), p.y(), PaintBoxSekv->width()));
    SetScrollPosition(OverviewScrollPosition(p.x(), PaintBoxLengths->width(), Mol().SeqLength));
}

void TSeqGraphPanel::SekvMouseDown(QMouseEvent* e, bool tracked)
{
    SyncView();
    const QPoint p = e->position().toPoint();
    // A region exists only with start and length both above 0, so start 0 means no region.
    const bool region = view_.SelStart > 0 && view_.SelLength > 0;
    Apply(zv::seqview::SekvMouseDown(Mol(), view_, StartNewRegion, p.x(), p.y(), PaintBoxSekv->width(),
                                     e->buttons().testFlag(Qt::LeftButton),
                                     e->modifiers().testFlag(Qt::ControlModifier)),
          region, tracked);
}

// Marks all three middle boxes as pointer-inside, so the cursor overlay is drawn while the pointer
// is over the overview or the strip as well.
void TSeqGraphPanel::PanelPaintBoxMouseMove(TPBMouseOver* sender, QMouseEvent* e)
{
    SyncView();
    const QPoint p = e->position().toPoint();
    ApplyTrack(TrackMouse(Mol(), view_, p.x(), p.y(), PaintBoxSekv->width()));
    for (TPBMouseOver* box : {PaintBoxLengths, PaintBoxTemps, PaintBoxSekv})
        box->SetMouseInside(true);
    // A left drag over the overview keeps scrolling as it moves.
    if (sender == PaintBoxLengths && e->buttons().testFlag(Qt::LeftButton))
        LengthsMouseDown(e);
    // Extends a Ctrl+left region; the pointer was tracked above.
    SekvMouseDown(e, true);
    // The overlay over the cached graph.
    overlay_ = true;
    PaintBoxTemps->update();
}

// Buttons other than left, right and middle become None; the place kind maps to an oligo kind,
// with primers as the default.
void TSeqGraphPanel::TempsMouseUp(QMouseEvent* e)
{
    SyncView();
    const QPoint p = e->position().toPoint();
    TPointerButton button = TPointerButton::None;
    if (e->button() == Qt::LeftButton)
        button = TPointerButton::Left;
    else if (e->button() == Qt::RightButton)
        button = TPointerButton::Right;
    else if (e->button() == Qt::MiddleButton)
        button = TPointerButton::Middle;
    TOligoKind kind = TOligoKind::Primers;
    if (placeKind_ == TPlaceKind::TaqMans)
        kind = TOligoKind::TaqMans;
    else if (placeKind_ == TPlaceKind::Beacons)
        kind = TOligoKind::Beacons;
    const bool region = view_.SelStart > 0 && view_.SelLength > 0;
    TPointerResult result = zv::seqview::TempsMouseUp(Mol(), view_, kind, p.x(), p.y(), PaintBoxSekv->width(),
                                                      button, e->buttons().testFlag(Qt::LeftButton),
                                                      e->modifiers().testFlag(Qt::ControlModifier));
    Apply(result, region, false);
    // After every release on a non-empty sequence the strip is redrawn, whatever Apply scheduled.
    if (!Mol().Sequence.empty())
        RepaintStrip();
}

void TSeqGraphPanel::HintTimer(TPBMouseOver* sender)
{
    // The hint is that of the control under the pointer: a tick that comes
    // after the pointer went elsewhere (another control, another window, the
    // desktop) shows nothing there.
    if (QApplication::widgetAt(QCursor::pos()) != sender)
        return;
    const QString hint = sender->toolTip();
    // A box without a tool tip shows nothing.
    if (hint.isEmpty())
        return;
    QToolTip::showText(QCursor::pos(), hint, sender);
}
