// The drawing canvas of the sequence window's pictures on a QPainter.
#pragma once

#include "seqwindow/core/SeqPainter.h"

#include <QColor>
#include <QFont>
#include <QPoint>

class QPainter;

namespace zv::seqview {

inline QColor ToQColor(TColor c) { return QColor(c.R, c.G, c.B); }
inline TColor FromQColor(const QColor& c)
{
    return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
}

class TQtCanvas : public TCanvas {
public:
    // Draws on `painter` over a surface of width x height; `baseFont` is the
    // font of texts whose font names no family.
    TQtCanvas(QPainter& painter, int width, int height, const QFont& baseFont);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPen(TColor color, TPenStyle style) override;
    void SetBrush(TColor color) override;
    void SetFont(const TFontSpec& font, TColor color) override;
    void FillRect(const TRect& r) override;
    void Rectangle(const TRect& r) override;
    void Ellipse(const TRect& r) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const std::string& text) override;

private:
    QPainter& painter_;
    int width_, height_;
    QFont baseFont_;
    QColor pen_ = Qt::black;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    QColor brush_ = Qt::white;
    QColor fontColor_ = Qt::black;
    QPoint at_;
};

} // namespace zv::seqview
