// The three pictures of a sequence window's graph page, drawn onto an
// abstract canvas: the Tm or dG profile with its two axis boxes, the pointer
// overlay on the cached profile, and the sequence strip with the overview of
// the whole sequence. Every base occupies one column of BaseColumnWidth
// pixels; base i of the visible stretch is column k = i - FirstVisible + 1.
//
// Only the visible bases are read from the document, so the cost of a
// picture does not grow with the length of the sequence.
#pragma once

#include <cstdint>
#include <string>

class TPrimerMolInfo;

namespace zv::seqview {

inline constexpr int BaseColumnWidth = 8;
inline constexpr int OverviewHeight = 25;
inline constexpr int StripHeight = 85;

struct TColor {
    uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clSilver{192, 192, 192};
inline constexpr TColor clMaroon{128, 0, 0};
inline constexpr TColor clGreen{0, 128, 0};
inline constexpr TColor clRed{255, 0, 0};
inline constexpr TColor clBlue{0, 0, 255};
inline constexpr TColor clPurple{128, 0, 128};
inline constexpr TColor HighlightColor{255, 217, 217};

// Rectangles are (left, top, right, bottom); right and bottom excluded.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

enum class TPenStyle { Solid, Dot, DashDot };

struct TFontSpec {
    std::string Name;  // empty: the box's own font
    int Size = 8;      // points
    bool Bold = false;
    friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

// What the drawing needs of a surface. Text is drawn with its top-left
// corner at the point given, in the font colour, on an opaque background in
// the present brush colour. Rectangle and Ellipse outline with the pen and
// fill with the brush; FillRect fills with the brush only.
class TCanvas {
public:
    virtual ~TCanvas() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetPen(TColor color, TPenStyle style = TPenStyle::Solid) = 0;
    virtual void SetBrush(TColor color) = 0;
    virtual void SetFont(const TFontSpec& font, TColor color) = 0;
    virtual void FillRect(const TRect& r) = 0;
    virtual void Rectangle(const TRect& r) = 0;
    virtual void Ellipse(const TRect& r) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void TextOut(int x, int y, const std::string& text) = 0;
};

// The window's drawing colours. InfoBk and BtnFace are the platform's
// tool-tip background and button face.
struct TSeqColors {
    TColor Upper = clRed;
    TColor Lower = clBlue;
    TColor PCR = clPurple;
    TColor TaqMan = clBlack;
    TColor Beacon = clGreen;
    TColor InfoBk{255, 255, 225};
    TColor BtnFace{240, 240, 240};
};

// The view of one sequence window: the visible stretch, the pointer, the
// highlighted region and the profile's range and scale.
struct TSeqViewState {
    int FirstVisible = 1;
    int LastVisible = 100;
    int ScrollPosition = 1;  // equals FirstVisible once the scroll bar has been read
    int CursorPos = 50;
    int CursorX = 0;
    int CursorY = 0;
    int SelStart = 0;  // 0: no region
    int SelLength = 0;
    int WindowWidth = 0;  // outer width of the sequence window
    TSeqColors Colors;
    // Written by the profile drawing.
    float GraphMax = 70.0f;
    float GraphMin = 55.0f;
    float GraphScale = 1.0f;
};

// 0 plots dG; every other setting plots Tm.
uint8_t GraphKind(const TPrimerMolInfo& mol);

// A window shows the sequence only when the sequence has more bases than
// the window has columns, plus one.
bool IsDrawable(const TPrimerMolInfo& mol, int windowWidth);

// Profile range over the visible bases: each curve contributes the values
// it draws (upper from base UpperLength, lower up to base N - LowerLength).
void ComputeGraphRange(TPrimerMolInfo& mol, TSeqViewState& view, int graphHeight);

// y of a plotted value in the graph of height h.
int GraphY(const TSeqViewState& view, int h, float value);

// The profile onto `graph` and its axis boxes onto `left` and `right`;
// `overviewHeight` is the height of the overview box above the graph, to
// which the left labels are aligned. Writes GraphMax, GraphMin, GraphScale.
void PaintBoxTempsPaint(TPrimerMolInfo& mol, TSeqViewState& view, TCanvas& graph, TCanvas& left, TCanvas& right,
                        int overviewHeight = OverviewHeight);

// The pointer overlay, drawn over a copy of the finished profile (the
// caller puts the copy onto `graph` first). Draws nothing when no box has
// the pointer or the window is not drawable.
void DrawGraphCursor(TPrimerMolInfo& mol, const TSeqViewState& view, TCanvas& graph, bool mouseInside);

// The strip of the visible bases onto `strip`. Returns false (and draws
// nothing) when the window is not drawable: the strip and overview boxes
// are then disabled.
bool PaintStrip(const TPrimerMolInfo& mol, const TSeqViewState& view, TCanvas& strip);
// The whole sequence scaled onto `overview`; false when not drawable.
bool PaintOverview(const TPrimerMolInfo& mol, const TSeqViewState& view, TCanvas& overview);
// Both, as one picture of the window.
bool PaintBoxSekvPaint(const TPrimerMolInfo& mol, const TSeqViewState& view, TCanvas& strip, TCanvas& overview);

inline constexpr const char* TooShortText = "No sequence loaded or sequence too short!";
inline constexpr const char* BulletText = "\u2022";

} // namespace zv::seqview
