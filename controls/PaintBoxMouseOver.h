// A paint box that knows whether the pointer is over it and fires
// OnHintTimer while the pointer rests on it: 500 ms after the last move,
// then every 500 ms until the pointer moves again or leaves.
//
// The owner draws in OnPaint (the painter is open on the box). The box's
// hint (tool tip) shows only while the pointer is inside.
#pragma once

#include <QWidget>

class QMouseEvent;
class QPainter;
class QTimer;

class TPBMouseOver : public QWidget {
    Q_OBJECT

public:
    static constexpr int HoverInterval = 500;

    explicit TPBMouseOver(QWidget* parent = nullptr);

    bool MouseInside() const { return mouseInside_; }
    // The owner sets the flag of its boxes while tracking the pointer.
    void SetMouseInside(bool inside) { mouseInside_ = inside; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show) { showHint_ = show; }
    QTimer* HoverTimer() const { return timer_; }

    // The pointer entered or left the control.
    void HandleMouseEnter();
    void HandleMouseLeave();
    // OnMouseMove, then the hover count starts again (timer on when inside).
    void HandleMouseMove(QMouseEvent* event);
    // Each tick of the hover timer.
    void HintTimer();

signals:
    void OnHintTimer();
    void OnMouseEnter();
    void OnMouseLeave();
    void OnPaint(QPainter& painter);
    void OnMouseDown(QMouseEvent* event);
    void OnMouseMove(QMouseEvent* event);
    void OnMouseUp(QMouseEvent* event);

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* timer_;
    bool mouseInside_ = false;
    bool showHint_ = false;
};
