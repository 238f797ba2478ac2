// A canvas that records what is drawn where, with the pen, brush and font
// in force at each call, and the sequences the painter and pointer tests
// draw on.
#pragma once

#include "documents/MolInfo.h"
#include "seqwindow/core/SeqPainter.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace seqviewtest {

using namespace zv::seqview;

enum class TOpKind { Fill, Rectangle, Ellipse, MoveTo, Line, Text };

struct TOp {
    TOpKind Kind;
    TRect Rect;          // Fill, Rectangle, Ellipse
    int X = 0, Y = 0;    // MoveTo, Text; Line: the end
    int FromX = 0, FromY = 0;  // Line: the start
    std::string Text;
    TColor Pen;
    TPenStyle PenStyle = TPenStyle::Solid;
    TColor Brush;
    TColor FontColor;
    TFontSpec Font;
};

class TRecordingCanvas : public TCanvas {
public:
    TRecordingCanvas(int w, int h) : w_(w), h_(h) {}
    std::vector<TOp> Ops;

    int Width() const override { return w_; }
    int Height() const override { return h_; }
    void SetPen(TColor color, TPenStyle style) override
    {
        pen_ = color;
        style_ = style;
    }
    void SetBrush(TColor color) override { brush_ = color; }
    void SetFont(const TFontSpec& font, TColor color) override
    {
        font_ = font;
        fontColor_ = color;
    }
    void FillRect(const TRect& r) override { Add(TOpKind::Fill).Rect = r; }
    void Rectangle(const TRect& r) override { Add(TOpKind::Rectangle).Rect = r; }
    void Ellipse(const TRect& r) override { Add(TOpKind::Ellipse).Rect = r; }
    void MoveTo(int x, int y) override
    {
        TOp& op = Add(TOpKind::MoveTo);
        op.X = x;
        op.Y = y;
        x_ = x;
        y_ = y;
    }
    void LineTo(int x, int y) override
    {
        TOp& op = Add(TOpKind::Line);
        op.FromX = x_;
        op.FromY = y_;
        op.X = x;
        op.Y = y;
        x_ = x;
        y_ = y;
    }
    void TextOut(int x, int y, const std::string& text) override
    {
        TOp& op = Add(TOpKind::Text);
        op.X = x;
        op.Y = y;
        op.Text = text;
    }

    std::vector<TOp> Where(const std::function<bool(const TOp&)>& pred) const
    {
        std::vector<TOp> out;
        for (const TOp& op : Ops)
            if (pred(op))
                out.push_back(op);
        return out;
    }
    std::vector<TOp> Of(TOpKind kind) const
    {
        return Where([kind](const TOp& op) { return op.Kind == kind; });
    }
    // Texts drawn with their corner at (x, y), in drawing order.
    std::vector<TOp> TextsAt(int x, int y) const
    {
        return Where([x, y](const TOp& op) { return op.Kind == TOpKind::Text && op.X == x && op.Y == y; });
    }

private:
    TOp& Add(TOpKind kind)
    {
        TOp op;
        op.Kind = kind;
        op.Pen = pen_;
        op.PenStyle = style_;
        op.Brush = brush_;
        op.FontColor = fontColor_;
        op.Font = font_;
        Ops.push_back(op);
        return Ops.back();
    }
    int w_, h_;
    int x_ = 0, y_ = 0;
    TColor pen_, brush_, fontColor_;
    TPenStyle style_ = TPenStyle::Solid;
    TFontSpec font_;
};

// A sequence without long self-complementary runs.
inline std::string TestSequence(std::size_t n)
{
    static const std::string unit = "ATGCGTACCTTAGGCAATCGGATCCATTGACGTTAGCAGTCCAGTAAGCTG";
    std::string out;
    while (out.size() < n)
        out += unit;
    out.resize(n);
    return out;
}

// Fills a profile with one value at every base, for the primer length the
// document has now, so that the drawing reads known values.
inline void FillProfile(std::vector<float>& cache, int seqLength, int primerLength, float value)
{
    cache.assign(static_cast<std::size_t>(seqLength) + 1, value);
    cache[0] = static_cast<float>(primerLength);
}

} // namespace seqviewtest
