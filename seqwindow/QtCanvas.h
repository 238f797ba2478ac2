// The drawing canvas of the sequence window's pictures on a QPainter.
#pragma once

#include "seqwindow/core/SeqPainter.h"

#include <QColor>
#include <QFont>
#include <QPoint>

class QPainter;

inline QColor ToQColor(zv::seqview::TColor c) { return QColor(c.R, c.G, c.B); }
inline zv::seqview::TColor FromQColor(const QColor& c)
{
    return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
}

class TQtCanvas : public zv::seqview::TCanvas {
public:
    // Draws on `painter` over a surface of width x height; `baseFont` is the
    // font of texts whose font names no family.
    TQtCanvas(QPainter& painter, int width, int height, const QFont& baseFont);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPen(zv::seqview::TColor color, zv::seqview::TPenStyle style) override;
    void SetBrush(zv::seqview::TColor color) override;
    void SetFont(const zv::seqview::TFontSpec& font, zv::seqview::TColor color) override;
    void FillRect(const zv::seqview::TRect& r) override;
    void Rectangle(const zv::seqview::TRect& r) override;
    void Ellipse(const zv::seqview::TRect& r) override;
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
