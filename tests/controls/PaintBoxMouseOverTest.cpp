/*
 * Checks how TPBMouseOver reacts to hover. Entering and leaving set the inside flag, start or stop
 * the 500 ms hover timer, switch the hint and repaint at once. A move restarts the timer, a
 * resting pointer makes OnHintTimer fire again and again, and a tooltip shows only while the
 * pointer is inside. HoverBox builds a shown window holding one box and counts its OnPaint calls.
 * It sends synthetic enter, leave, move and help events straight to the box with sendEvent, so
 * each handler has run before the call returns. Every test first waits for the window to be
 * exposed, because painting and tooltips need a visible window.
 */
#include "controls/PaintBoxMouseOver.h"
#include "TestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

struct HoverBox {
    QWidget window;
    TPBMouseOver* box;
    // Number of OnPaint calls so far; a test reads it before and after an event to see whether a
    // repaint happened during that event.
    int paints = 0;

    HoverBox()
    {
        box = new TPBMouseOver(&window);
        box->setGeometry(10, 10, 100, 60);
        box->setToolTip("Position: 1");
        // The lambda captures this, and the box is a child of the window this struct owns, so the
        // connection ends with the fixture.
        QObject::connect(box, &TPBMouseOver::OnPaint, [this](QPainter& p) {
            ++paints;
            p.fillRect(box->rect(), Qt::white);
        });
        window.resize(200, 100);
        window.show();
    }
    bool Ready() { return QTest::qWaitForWindowExposed(&window); }

    void Enter()
    {
        // Local position (5,5) plus the box's offset (10,10) in the window gives the window and
        // screen position (15,15) used here.
        QEnterEvent e(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
        QApplication::sendEvent(box, &e);
    }
    void Leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(box, &e);
    }
    void Move(int x, int y)
    {
        // The global position is derived from the local one with mapToGlobal, so both describe the
        // same point.
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), box->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    }
};

TEST(PaintBoxMouseOver, EnterAndLeaveSetTheFlagTimerHintAndRepaintAtOnce)
{
    HoverBox h;
    ASSERT_TRUE(h.Ready());
    QSignalSpy entered(h.box, &TPBMouseOver::OnMouseEnter);
    QSignalSpy left(h.box, &TPBMouseOver::OnMouseLeave);
    EXPECT_FALSE(h.box->MouseInside());
    EXPECT_FALSE(h.box->HoverTimer()->isActive());
    // The 500 ms interval is what the move test below relies on when it waits for half of it, 250
    // ms, to pass.
    EXPECT_EQ(h.box->HoverTimer()->interval(), 500);

    int paints = h.paints;
    h.Enter();
    EXPECT_TRUE(h.box->MouseInside());
    EXPECT_TRUE(h.box->HoverTimer()->isActive());
    EXPECT_TRUE(h.box->ShowHint());
    EXPECT_EQ(entered.count(), 1);
    // No event loop runs between Enter and this check, so a larger count means the box painted
    // during the event itself rather than scheduling a later update.
    EXPECT_GT(h.paints, paints) << "repainted before the event returns";

    paints = h.paints;
    h.Leave();
    EXPECT_FALSE(h.box->MouseInside());
    EXPECT_FALSE(h.box->HoverTimer()->isActive());
    EXPECT_FALSE(h.box->ShowHint());
    EXPECT_EQ(left.count(), 1);
    EXPECT_GT(h.paints, paints);
}

TEST(PaintBoxMouseOver, MovesRestartTheHoverCount)
{
    HoverBox h;
    ASSERT_TRUE(h.Ready());
    int moves = 0;
    QObject::connect(h.box, &TPBMouseOver::OnMouseMove, [&](QMouseEvent* e) {
        // The first move is sent at (20,20) and the second at (20,21), so the expected y is 20
        // plus the number of moves already seen.
        EXPECT_EQ(e->position().toPoint(), QPoint(20, 20 + moves));
        ++moves;
    });
    h.Enter();
    // Let part of the count run out, then move: the count starts again.
    QTimer* timer = h.box->HoverTimer();
    // Waits until at most 250 of the 500 ms are left, so at least half of the count has run out
    // before the move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer->remainingTime() <= 250; }, 3000));
    h.Move(20, 20);
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_GT(timer->remainingTime(), 250) << "the 500 ms count starts again";

    // With the flag off (the owner may clear it) a move leaves the timer off.
    h.box->SetMouseInside(false);
    h.Move(20, 21);
    EXPECT_EQ(moves, 2);
    EXPECT_FALSE(h.box->HoverTimer()->isActive());
}

TEST(PaintBoxMouseOver, RestingPointerFiresRepeatedlyUntilItLeaves)
{
    HoverBox h;
    ASSERT_TRUE(h.Ready());
    QSignalSpy ticks(h.box, &TPBMouseOver::OnHintTimer);
    h.Enter();
    h.Move(30, 30);
    // The first tick comes about 500 ms after the last move; the 3 s limit leaves room for a slow
    // machine.
    ASSERT_TRUE(ticks.wait(3000));
    // A second tick without any further move shows the timer is not single-shot.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 2; }, 3000)) << "the tick repeats while resting";
    h.Leave();
    const int count = static_cast<int>(ticks.count());
    // Lets any timer event already queued be delivered; an unchanged count shows that Leave
    // stopped the ticks.
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks.count(), count);
    EXPECT_FALSE(h.box->HoverTimer()->isActive());
}

TEST(PaintBoxMouseOver, HintShowsOnlyWhileInside)
{
    HoverBox h;
    ASSERT_TRUE(h.Ready());
    auto askForHint = [&] {
        // A ToolTip help event is what Qt sends when it wants a widget's tooltip, so sending one
        // by hand asks for the hint at once.
        QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), h.box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(h.box, &e);
    };
    auto hideHint = [] {
        QToolTip::hideText();
        // hideText may hide the tip with a delay, so the lambda waits until it is gone and reports
        // whether that happened within 3 s.
        return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000);
    };
    ASSERT_TRUE(hideHint());
    askForHint();
    // MouseInside is still false here, so the request is ignored even though the box has a tooltip
    // text.
    EXPECT_FALSE(QToolTip::isVisible()) << "never entered";
    h.Enter();
    askForHint();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Position: 1");
    ASSERT_TRUE(hideHint());
    h.Leave();
    askForHint();
    EXPECT_FALSE(QToolTip::isVisible());
}

} // namespace
