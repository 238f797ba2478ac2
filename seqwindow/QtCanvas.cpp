/*
 * Carries out the sequence window's drawing calls on a QPainter. The pen colour and style, the
 * brush and the text colour are kept in members, and each drawing call sets the painter's pen or
 * brush itself before it draws. The current point for LineTo is kept here as well. Rectangles
 * treat Right and Bottom as exclusive edges.
 */
#include "seqwindow/QtCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace zv::seqview {

namespace {

// Right and Bottom are exclusive: {Left 10, Top 20, Right 30, Bottom 25} becomes a 20 x 5
// rectangle at (10, 20).
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

} // namespace

TQtCanvas::TQtCanvas(QPainter& painter, int width, int height, const QFont& baseFont)
    : painter_(painter), width_(width), height_(height), baseFont_(baseFont)
{
    // Without antialiasing, one-pixel lines and outlines fall on whole pixels.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setFont(baseFont_);
}

void TQtCanvas::SetPen(TColor color, TPenStyle style)
{
    pen_ = ToQColor(color);
    switch (style) {
    case TPenStyle::Solid: penStyle_ = Qt::SolidLine; break;
    case TPenStyle::Dot: penStyle_ = Qt::DotLine; break;
    case TPenStyle::DashDot: penStyle_ = Qt::DashDotLine; break;
    }
}

void TQtCanvas::SetBrush(TColor color) { brush_ = ToQColor(color); }

void TQtCanvas::SetFont(const TFontSpec& font, TColor color)
{
    QFont f = baseFont_;
    // An empty name keeps the base font's family; size and boldness always come from the spec.
    if (!font.Name.empty()) {
        f.setFamily(QString::fromStdString(font.Name));
        f.setStyleHint(QFont::TypeWriter);
    }
    f.setPointSize(font.Size);
    f.setBold(font.Bold);
    painter_.setFont(f);
    fontColor_ = ToQColor(color);
}

void TQtCanvas::FillRect(const TRect& r) { painter_.fillRect(ToQRect(r), brush_); }

void TQtCanvas::Rectangle(const TRect& r)
{
    // The outline lies inside the rectangle, the brush fills what it encloses.
    const QRect q = ToQRect(r);
    painter_.fillRect(q, brush_);
    painter_.setPen(QPen(pen_, 1, penStyle_));
    painter_.setBrush(Qt::NoBrush);
    // A one-pixel pen in drawRect covers width + 1 pixels, so the shrink keeps the outline within
    // x 10..29 for a rectangle 20 wide at 10.
    painter_.drawRect(q.adjusted(0, 0, -1, -1));
}

void TQtCanvas::Ellipse(const TRect& r)
{
    painter_.setPen(QPen(pen_, 1, penStyle_));
    painter_.setBrush(brush_);
    painter_.drawEllipse(ToQRect(r).adjusted(0, 0, -1, -1));
}

void TQtCanvas::MoveTo(int x, int y) { at_ = QPoint(x, y); }

void TQtCanvas::LineTo(int x, int y)
{
    painter_.setPen(QPen(pen_, 1, penStyle_));
    painter_.drawLine(at_, QPoint(x, y));
    at_ = QPoint(x, y);
}

void TQtCanvas::TextOut(int x, int y, const std::string& text)
{
    const QString s = QString::fromStdString(text);
    const QFontMetrics fm(painter_.font());
    // y is the text's top. The text cell is first filled with the brush, the advance wide and the
    // font height tall; then the baseline is placed at y plus the ascent.
    painter_.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), brush_);
    painter_.setPen(fontColor_);
    painter_.drawText(QPoint(x, y + fm.ascent()), s);
}

} // namespace zv::seqview
