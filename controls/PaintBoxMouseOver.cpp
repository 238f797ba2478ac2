/*
 * Turns the widget's enter, leave, move, press, release and paint events into signals for an owner
 * that does the drawing. It also runs a repeating hover timer that restarts on each move while the
 * pointer is inside. Entering starts the timer and allows the tool tip, and leaving stops it and
 * hides tool tips through event().
 */
#include "controls/PaintBoxMouseOver.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

TPBMouseOver::TPBMouseOver(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    // Tracking delivers moves with no button held, so every move restarts the hover count.
    setMouseTracking(true);
    timer_->setInterval(HoverInterval);
    connect(timer_, &QTimer::timeout, this, &TPBMouseOver::HintTimer);
}

void TPBMouseOver::HandleMouseEnter()
{
    mouseInside_ = true;
    timer_->start();
    showHint_ = true;
    emit OnMouseEnter();
    repaint();
}

void TPBMouseOver::HandleMouseLeave()
{
    mouseInside_ = false;
    timer_->stop();
    showHint_ = false;
    emit OnMouseLeave();
    repaint();
}

void TPBMouseOver::HandleMouseMove(QMouseEvent* event)
{
    emit OnMouseMove(event);
    timer_->stop();
    // If the owner has cleared mouseInside_, a move leaves the timer stopped.
    if (mouseInside_)
        timer_->start();
}

void TPBMouseOver::HintTimer() { emit OnHintTimer(); }

bool TPBMouseOver::event(QEvent* event)
{
    // Tool tip events are swallowed unless showHint_ is set.
    if (event->type() == QEvent::ToolTip && !showHint_) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void TPBMouseOver::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    HandleMouseEnter();
}

void TPBMouseOver::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    HandleMouseLeave();
}

void TPBMouseOver::mouseMoveEvent(QMouseEvent* event) { HandleMouseMove(event); }

void TPBMouseOver::mousePressEvent(QMouseEvent* event) { emit OnMouseDown(event); }

void TPBMouseOver::mouseReleaseEvent(QMouseEvent* event) { emit OnMouseUp(event); }

void TPBMouseOver::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    emit OnPaint(painter);
}
