/*
 * Tests TSeqGraphPanel by showing it over a TPrimerMolInfo filled with a generated sequence, then
 * driving it with synthetic mouse events and checking grabbed pixels, signals, tooltips and the
 * placements written back into the document. The fixture's `Show` must run before the pointer
 * helpers, because `XOf` maps a base to a pixel through the panel's current scroll position. Each
 * test shares the fixture's document and panel, and the rendering checks match exact colours, so
 * anti-aliased pixels are not counted.
 */
#include "seqwindow/SeqGraphPanel.h"

#include "controls/PaintBoxMouseOver.h"
#include "core/SeqPainterRecording.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QCursor>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace zv::seqview;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Counts every paint event since the filter was installed; it is never reset.
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        // Returning false passes the event on, so the widget still paints while it is counted.
        return false;
    }
};

class SeqGraphPanelTest : public ::testing::Test {
protected:
    TPrimerMolInfo mol;
    zv::seqview::TSeqGraphPanel panel;

    // A non-positive `n` keeps the document's current sequence. `ScrollBarChange` runs only after
    // the window is exposed, so the scroll range comes from the strip's real width.
    void Show(int n, int width = 900)
    {
        if (n > 0)
            mol.SetSequence(seqviewtest::TestSequence(static_cast<std::size_t>(n)));
        panel.resize(width, 420);
        panel.SetDocument(&mol);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        panel.ScrollBarChange();
        QApplication::processEvents();
    }
    // x over the centre of a visible base.
    int XOf(int base) const { return (base - panel.ScrollPosition() + 1) * BaseColumnWidth + 3; }
    // Sends the event synchronously, at height 20 in the widget's own coordinates, so handlers run
    // before this returns. Repaints they request stay queued until events are processed.
    void Send(QWidget* box, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPointF local(x, 20);
        QMouseEvent e(type, local, box->mapToGlobal(local), button, buttons, mods);
        QApplication::sendEvent(box, &e);
    }
    // Renders the widget as it would now paint, including any overlay, into an image.
    QImage Shot(QWidget* w) { return w->grab().toImage(); }
    // Both edges are inclusive, following QRect's right() and bottom(), and a pixel counts only on
    // an exact colour match.
    static int CountColor(const QImage& img, QColor c, QRect area)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (img.pixelColor(x, y) == c)
                    ++n;
        return n;
    }
};

TEST_F(SeqGraphPanelTest, RendersStripProfileAndOverview)
{
    Show(2000);
    mol.SetUpperPrimer(false, 30, "", 20);
    mol.SetLowerPrimer(false, 200, "", 20);
    panel.SetColors(Qt::red, Qt::blue, QColor(128, 0, 128), Qt::black, QColor(0, 128, 0));
    QApplication::processEvents();
    // At 2000 bases the panel can draw; the next test shows that 100 bases cannot.
    ASSERT_TRUE(panel.IsDrawable());
    const QColor infoBk = panel.palette().color(QPalette::ToolTipBase);

    const QImage strip = Shot(panel.PaintBoxSekv);
    EXPECT_EQ(strip.pixelColor(2, 2), infoBk);
    // The upper primer's bases (30..49) in red on row 5, the lower in blue on row 50.
    EXPECT_GT(CountColor(strip, Qt::red, QRect(XOf(30), 5, 20 * 8, 14)), 20);
    // Rows 20 through 44 hold no red at all: the primer colour stays on its own row of the strip.
    EXPECT_EQ(CountColor(strip, Qt::red, QRect(0, 20, strip.width(), 25)), 0);
    // The strands in black.
    EXPECT_GT(CountColor(strip, Qt::black, QRect(8, 20, 400, 14)), 100);

    const QImage graph = Shot(panel.PaintBoxTemps);
    EXPECT_GT(CountColor(graph, Qt::red, graph.rect()), 50);
    EXPECT_GT(CountColor(graph, Qt::blue, graph.rect()), 50);
    EXPECT_GT(CountColor(graph, QColor(192, 192, 192), graph.rect()), 50);  // the grid

    const QImage overview = Shot(panel.PaintBoxLengths);
    EXPECT_GT(CountColor(overview, QColor(0, 128, 0), overview.rect()), 10);  // the visible window
    // The black line across the overview at row 13 must cover more than half the image's width.
    EXPECT_GT(CountColor(overview, Qt::black, QRect(10, 13, overview.width() - 20, 1)), overview.width() / 2);

    const QImage left = Shot(panel.PaintBoxLeft);
    EXPECT_GT(CountColor(left, Qt::red, QRect(1, 2, 20, 19)), 20);  // the box around "Tm"

    // A single border around the page, in the one-pixel margin.
    const QImage whole = Shot(&panel);
    const QColor border = panel.palette().color(QPalette::Mid);
    // Checks the midpoint of each of the four edges.
    for (QPoint at : {QPoint(0, whole.height() / 2), QPoint(whole.width() - 1, whole.height() / 2),
                      QPoint(whole.width() / 2, 0), QPoint(whole.width() / 2, whole.height() - 1)})
        EXPECT_EQ(whole.pixelColor(at).rgb(), border.rgb()) << at.x() << "," << at.y();
}

TEST_F(SeqGraphPanelTest, TooShortSequenceDisablesStripAndPlacesNothing)
{
    Show(100);
    EXPECT_FALSE(panel.IsDrawable());
    EXPECT_FALSE(panel.PaintBoxSekv->isEnabled());
    EXPECT_FALSE(panel.PaintBoxLengths->isEnabled());
    const QImage graph = Shot(panel.PaintBoxTemps);
    // A graph that cannot be drawn is filled with the palette's Button colour.
    EXPECT_EQ(graph.pixelColor(2, 2), panel.palette().color(QPalette::Button));
    Send(panel.PaintBoxTemps, QEvent::MouseButtonRelease, XOf(40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(mol.UpperPos, -1);
    EXPECT_TRUE(panel.PaintBoxTemps->toolTip().isEmpty());

    // A longer sequence alone changes nothing until `ScrollBarChange` recomputes state and
    // re-enables the strip.
    mol.SetSequence(seqviewtest::TestSequence(1000));
    panel.ScrollBarChange();
    EXPECT_TRUE(panel.PaintBoxSekv->isEnabled());
}

TEST_F(SeqGraphPanelTest, ScrollRangeFollowsTheStripWidth)
{
    Show(5000);
    // Eight pixels per base, less two. For example, a strip 800 pixels wide gives 98, so the
    // maximum here would be 4902.
    const int large = panel.PaintBoxSekv->width() / 8 - 2;
    EXPECT_EQ(panel.LargeChange(), large);
    EXPECT_EQ(panel.ScrollMinimum(), 1);
    EXPECT_EQ(panel.ScrollMaximum(), 5000 - large);
    // Values past the maximum are clamped, and the last visible base is then position plus the
    // large change, which is exactly 5000.
    panel.SetScrollPosition(99999);
    EXPECT_EQ(panel.ScrollPosition(), 5000 - large);
    EXPECT_EQ(panel.FirstVisible(), 5000 - large);
    EXPECT_EQ(panel.LastVisible(), 5000);
    panel.SetScrollPosition(-3);
    EXPECT_EQ(panel.FirstVisible(), 1);
    // Moving the scroll bar itself drives the panel's position, just as `SetScrollPosition` does.
    panel.ScrollBar()->setValue(300);
    EXPECT_EQ(panel.FirstVisible(), 300);
    EXPECT_EQ(panel.LastVisible(), 300 + large);
    // Narrower: fewer bases in view.
    panel.resize(500, 420);
    // Processing events delivers the resize, after which the large change follows the narrower
    // strip.
    QApplication::processEvents();
    EXPECT_EQ(panel.LargeChange(), panel.PaintBoxSekv->width() / 8 - 2);
    EXPECT_EQ(panel.LastVisible(), 300 + panel.LargeChange());
}

TEST_F(SeqGraphPanelTest, PointerTracksPlacesAndSelects)
{
    Show(3000);
    panel.SetScrollPosition(101);
    // Hovering emits `CursorTracked`; a Ctrl drag emits `RegionChanged`.
    QSignalSpy tracked(&panel, &TSeqGraphPanel::CursorTracked);
    QSignalSpy region(&panel, &TSeqGraphPanel::RegionChanged);

    Send(panel.PaintBoxSekv, QEvent::MouseMove, XOf(150), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(tracked.count(), 1);
    EXPECT_EQ(tracked.at(0).at(0).toInt(), 150);
    EXPECT_EQ(panel.CursorPos(), 150);
    EXPECT_TRUE(panel.PaintBoxTemps->toolTip().startsWith("Position: 150\nUpper Tm: "));
    EXPECT_EQ(panel.PaintBoxTemps->toolTip(), panel.PaintBoxSekv->toolTip());

    // Left release places the upper primer ending there, right the lower starting there.
    Send(panel.PaintBoxTemps, QEvent::MouseButtonRelease, XOf(150), Qt::LeftButton, Qt::NoButton);
    // The upper primer ends on the released base: 131 through 150 is twenty bases.
    EXPECT_EQ(mol.UpperPos, 131);
    Send(panel.PaintBoxSekv, QEvent::MouseButtonRelease, XOf(170), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(mol.LowerPos, 170);
    panel.SetPlaceKind(TSeqGraphPanel::TPlaceKind::TaqMans);
    Send(panel.PaintBoxSekv, QEvent::MouseButtonRelease, XOf(140), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(mol.TaqManPos, -1);  // would overlap the upper primer
    Send(panel.PaintBoxSekv, QEvent::MouseButtonRelease, XOf(190), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(mol.TaqManPos, 190);
    // A right release on TaqMan placement puts the probe on the minus strand.
    EXPECT_EQ(mol.TaqManStrand, -1);

    // Ctrl+left drag: region 140..160 to the pair search; the release places nothing.
    Send(panel.PaintBoxSekv, QEvent::MouseButtonPress, XOf(140), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    Send(panel.PaintBoxSekv, QEvent::MouseMove, XOf(160), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    Send(panel.PaintBoxSekv, QEvent::MouseButtonRelease, XOf(160), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(panel.SelStart(), 140);
    // The drag covers 140 through 160 inclusive, which is 21 bases.
    EXPECT_EQ(panel.SelLength(), 21);
    ASSERT_GE(region.count(), 2);
    EXPECT_EQ(region.last().at(0).toInt(), 140);
    EXPECT_EQ(region.last().at(1).toInt(), 21);
    EXPECT_EQ(mol.TaqManPos, 190);
    // The flag is static, shared by all panels. It stays down after the drag, and the next move
    // without a button raises it again.
    EXPECT_FALSE(TSeqGraphPanel::StartNewRegion);
    Send(panel.PaintBoxSekv, QEvent::MouseMove, XOf(165), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(TSeqGraphPanel::StartNewRegion);
    panel.SetSelection(0, 0);
    EXPECT_EQ(panel.SelStart(), 0);

    // A press on the overview jumps there, less half a window.
    const int wo = panel.PaintBoxLengths->width();
    Send(panel.PaintBoxLengths, QEvent::MouseButtonPress, wo / 2, Qt::LeftButton, Qt::LeftButton);
    // The expected position comes from the same overview formula the panel uses.
    EXPECT_EQ(panel.ScrollPosition(), OverviewScrollPosition(wo / 2, wo, 3000));
}

TEST_F(SeqGraphPanelTest, PointerMovesRepaintOnceOverTheCachedGraph)
{
    Show(4000);
    QApplication::processEvents();
    // Records the maximum read when the graph was first drawn.
    const float max = panel.View().GraphMax;
    // Profile values the graph has not read: a new graph would show them.
    seqviewtest::FillProfile(mol.UpperTmCache, 4000, mol.UpperLength, 95.0f);
    PaintCounter counter;
    panel.PaintBoxTemps->installEventFilter(&counter);
    panel.PaintBoxSekv->installEventFilter(&counter);
    for (int x = 20; x < 600; x += 3)
        Send(panel.PaintBoxTemps, QEvent::MouseMove, x, Qt::NoButton, Qt::NoButton);
    // Moves only request updates; none paints at once.
    EXPECT_EQ(counter.count, 0);  // nothing painted outside a paint event
    QApplication::processEvents();
    // The queued updates coalesce into one paint of the graph, drawn from its cached profile, so
    // the 95 values are not read.
    EXPECT_EQ(counter.count, 1);  // the graph once; the strip did not change
    EXPECT_FLOAT_EQ(panel.View().GraphMax, max);
    // An explicit repaint rebuilds the graph from the profile, so the new maximum appears.
    panel.RepaintGraph();
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(panel.View().GraphMax, 95.0f);
}

TEST_F(SeqGraphPanelTest, PointerOverlayLastsUntilTheGraphIsDrawnAgain)
{
    Show(3000);
    const QColor maroon(128, 0, 0);
    const int x = XOf(50);
    // Counts maroon pixels in the single column just right of the pointer, over the graph's full
    // height.
    auto cursorColumn = [&] {
        const QImage graph = Shot(panel.PaintBoxTemps);
        return CountColor(graph, maroon, QRect(x + 1, 0, 1, graph.height()));
    };
    EXPECT_EQ(cursorColumn(), 0);
    Send(panel.PaintBoxTemps, QEvent::MouseMove, x, Qt::NoButton, Qt::NoButton);
    QApplication::processEvents();
    // More than half the height in maroon means the vertical cursor line is drawn.
    EXPECT_GT(cursorColumn(), panel.PaintBoxTemps->height() / 2);
    // Scrolling, a step key or a changed oligo draws the graph afresh: the
    // cursor of the old position is gone until the pointer moves again.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"scroll", [&] { panel.SetScrollPosition(panel.ScrollPosition() + 7); }},
        {"graph repaint", [&] { panel.RepaintGraph(); }},
        {"placement", [&] {
             Send(panel.PaintBoxTemps, QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton);
         }},
    };
    // Each case first redraws the cursor with a move, then applies its change, which must leave no
    // cursor behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Send(panel.PaintBoxTemps, QEvent::MouseMove, x, Qt::NoButton, Qt::NoButton);
        QApplication::processEvents();
        ASSERT_GT(cursorColumn(), 0);
        c.change();
        QApplication::processEvents();
        EXPECT_EQ(cursorColumn(), 0);
    }
}

TEST_F(SeqGraphPanelTest, HoverHintShowsOnlyOverTheControlUnderThePointer)
{
    Show(600);
    QWidget* box = panel.PaintBoxTemps;
    Send(box, QEvent::MouseMove, XOf(50), Qt::NoButton, Qt::NoButton);
    ASSERT_FALSE(box->toolTip().isEmpty());
    // Hides any tooltip and waits up to three seconds for it to go.
    auto hidden = [] {
        QToolTip::hideText();
        return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000);
    };
    // The pointer went on to the desktop before the hover tick came.
    ASSERT_TRUE(hidden());
    // Emitting the timer signal directly stands in for the hover tick; with the pointer off the
    // panel, no hint appears.
    QCursor::setPos(panel.mapToGlobal(QPoint(panel.width() + 300, panel.height() + 300)));
    emit panel.PaintBoxTemps->OnHintTimer();
    EXPECT_FALSE(QToolTip::isVisible());
    // Resting over the graph: the tick shows its hint.
    QCursor::setPos(box->mapToGlobal(QPoint(XOf(50), box->height() / 2)));
    // With the pointer resting on the graph, the same tick shows the graph's own tooltip text.
    emit panel.PaintBoxTemps->OnHintTimer();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), box->toolTip());
    ASSERT_TRUE(hidden());
}

} // namespace
