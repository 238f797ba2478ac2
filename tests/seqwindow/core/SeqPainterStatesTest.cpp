// Two small views drawn call by call: every text, line, fill and ellipse of
// the strip, overview, profile and axis boxes, in drawing order, with the
// coordinates, colours and fonts worked out by hand for these views.
#include "seqwindow/core/Placement.h"
#include "seqwindow/core/SeqPainter.h"

#include "SeqPainterRecording.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace {

using namespace seqviewtest;

// Builds the expected drawing calls by hand as TWant lists and compares them with what the
// painters record on TRecordingCanvas objects. ExpectCalls walks the recorded ops in order, so
// each list fixes both the values and the drawing order. SeqPainterStates holds the TPrimerMolInfo
// and TSeqViewState that each test fills and paints. SeqPainterPairState adds two primers, an
// antisense TaqMan probe and flat Tm profiles. kTaqMan and kInfo are distinct colours written into
// the view, so probe text and background can be told apart in the record.
constexpr TColor kTaqMan{1, 2, 3};
constexpr TColor kInfo{255, 255, 225};

// One expected call: kind, position and what it draws with. Pen and brush
// are compared where they matter for the kind (Text: font colour and brush).
struct TWant {
    // Selects which of the other fields ExpectCalls compares for this call.
    TOpKind Kind;
    int A = 0, B = 0, C = 0, D = 0;  // Rect (left, top, right, bottom); Line from (A, B) to (C, D); MoveTo/Text at (A, B)
    std::string Text{};
    TColor Color{};                  // Text: font colour; Line: pen; Fill/Ellipse: brush; Rectangle: pen
    TColor Back{};                   // Text: brush
    int Size = 0;                    // Text: font size; 0 = not checked
};

// C and D stay zero because text has only a position; size 0 leaves the font size unchecked.
TWant Text(int x, int y, std::string s, TColor c, TColor back, int size = 0)
{
    return {TOpKind::Text, x, y, 0, 0, std::move(s), c, back, size};
}
// Only the pen colour is set; Back and Size are not used for lines.
TWant Line(int x1, int y1, int x2, int y2, TColor c) { return {TOpKind::Line, x1, y1, x2, y2, "", c}; }
// MoveTo carries only a position, so only A and B are compared.
TWant Move(int x, int y) { return {TOpKind::MoveTo, x, y}; }
// The colour is the brush of the filled rectangle.
TWant FillR(int l, int t, int r, int b, TColor c) { return {TOpKind::Fill, l, t, r, b, "", c}; }
// ExpectCalls checks both the pen and the brush of an ellipse against this one colour.
TWant Dot(int l, int t, int r, int b, TColor c) { return {TOpKind::Ellipse, l, t, r, b, "", c}; }

// Prints every position field of the recorded op, whatever its kind, so a failing check shows the
// whole actual call.
std::string Describe(const TOp& op)
{
    std::ostringstream s;
    s << "kind " << int(op.Kind) << " rect (" << op.Rect.Left << "," << op.Rect.Top << "," << op.Rect.Right << ","
      << op.Rect.Bottom << ") at (" << op.X << "," << op.Y << ") from (" << op.FromX << "," << op.FromY << ") '"
      << op.Text << "'";
    return s.str();
}

// The count is asserted first, so indexing the recorded ops by the expected index stays in range;
// a kind mismatch ends the comparison at that call, because later calls would be out of step.
void ExpectCalls(const TRecordingCanvas& canvas, const std::vector<TWant>& want)
{
    ASSERT_EQ(canvas.Ops.size(), want.size());
    for (std::size_t j = 0; j < want.size(); ++j) {
        const TOp& op = canvas.Ops[j];
        const TWant& w = want[j];
        // Every failure below is tagged with the call index and the recorded op.
        SCOPED_TRACE(testing::Message() << "call " << j << ": " << Describe(op));
        ASSERT_EQ(op.Kind, w.Kind);
        switch (w.Kind) {
        case TOpKind::Fill:
        case TOpKind::Ellipse:
            EXPECT_EQ(op.Rect, (TRect{w.A, w.B, w.C, w.D}));
            EXPECT_EQ(op.Brush, w.Color);
            // Fills check only the brush; ellipses also need the pen to match the brush.
            if (w.Kind == TOpKind::Ellipse) {
                EXPECT_EQ(op.Pen, w.Color);
            }
            break;
        case TOpKind::Rectangle:
            EXPECT_EQ(op.Rect, (TRect{w.A, w.B, w.C, w.D}));
            EXPECT_EQ(op.Pen, w.Color);
            break;
        case TOpKind::Line:
            // Compares the start and end as one array, so a failure prints all four numbers
            // together.
            EXPECT_EQ((std::array<int, 4>{op.FromX, op.FromY, op.X, op.Y}), (std::array<int, 4>{w.A, w.B, w.C, w.D}));
            EXPECT_EQ(op.Pen, w.Color);
            break;
        case TOpKind::MoveTo:
            EXPECT_EQ(op.X, w.A);
            EXPECT_EQ(op.Y, w.B);
            break;
        case TOpKind::Text:
            EXPECT_EQ(op.X, w.A);
            EXPECT_EQ(op.Y, w.B);
            EXPECT_EQ(op.Text, w.Text);
            EXPECT_EQ(op.FontColor, w.Color);
            EXPECT_EQ(op.Brush, w.Back);
            // Zero in the expectation means the font size is not checked.
            if (w.Size) {
                EXPECT_EQ(op.Font.Size, w.Size);
            }
            break;
        }
    }
}

// Fixture shared by both groups of tests: each test fills mol and view, then paints.
class SeqPainterStates : public ::testing::Test {
protected:
    TPrimerMolInfo mol;
    TSeqViewState view;

    void SetUp() override
    {
        // Distinct probe and background colours make those calls identifiable in the expected
        // lists.
        view.Colors.TaqMan = kTaqMan;
        view.Colors.InfoBk = kInfo;
        view.WindowWidth = 400;  // 50 columns: drawable from 52 bases
    }
    // Base i is 1-based, so the character comes from index i - 1; K does the same on the
    // complement strand.
    std::string S(int i) const { return std::string(1, mol.Sequence[static_cast<std::size_t>(i - 1)]); }
    std::string K(int i) const { return std::string(1, mol.Complement[static_cast<std::size_t>(i - 1)]); }
    // Sets the scroll position and visible range directly, without going through the scroll-bar
    // layout.
    void Show(int first, int last)
    {
        view.ScrollPosition = first;
        view.FirstVisible = first;
        view.LastVisible = last;
    }
};

// 60 bases, no oligos, bases 9 and 10 highlighted, bases 8 to 11 in view.
TEST_F(SeqPainterStates, BareSequenceWithARegion)
{
    // 60 bases pass the drawable limit of 52 bases for a 400-pixel window.
    mol.SetSequence(TestSequence(60));
    Show(8, 11);
    // Bases 9 and 10 are selected: start 9, length 2.
    view.SelStart = 9;
    view.SelLength = 2;
    // Reads the default primer colours after SetUp, because only TaqMan and InfoBk were
    // overridden.
    const TColor up = view.Colors.Upper, lo = view.Colors.Lower;
    TRecordingCanvas strip(200, 85), overview(200, 25);
    ASSERT_TRUE(PaintBoxSekvPaint(mol, view, strip, overview));

    // The background is filled once, first, over the whole strip.
    std::vector<TWant> want = {FillR(0, 0, 200, 85, kInfo)};
    for (int i = 8; i <= 11; ++i) {
        // Column of base i counted from 1 at the first visible base, times 8 pixels: base 8 is at
        // x 8 and base 11 at x 32.
        const int x = (i - 7) * 8;
        // Only bases in the selection, 9 through 9 + 2 - 1 = 10, take the highlight brush.
        const TColor b = i == 9 || i == 10 ? HighlightColor : kInfo;
        // Base 10 is the only multiple of ten in view, so only it gets a ruler bullet and number,
        // and both come before its letters.
        if (i == 10) {
            want.push_back(Text(x, 61, "\u2022", clGreen, kInfo, 10));
            want.push_back(Text(20, 70, "10", clGreen, kInfo, 10));  // centred on column 3: (3 - 1) x 8 + 4
        }
        // Only the two strand rows at y 20 and 35 take the highlight; the primer rows at 5 and 50
        // stay on the background and, with no oligos, hold blanks.
        want.push_back(Text(x, 20, S(i), clBlack, b, 10));
        want.push_back(Text(x, 35, K(i), clBlack, b, 10));
        want.push_back(Text(x, 5, " ", up, kInfo, 10));
        want.push_back(Text(x, 50, " ", lo, kInfo, 10));
    }
    ExpectCalls(strip, want);
    // Every text on the strip uses a non-bold Courier New font.
    for (const TOp& op : strip.Of(TOpKind::Text)) {
        EXPECT_EQ(op.Font.Name, "Courier New");
        EXPECT_FALSE(op.Font.Bold);
    }

    // s = 180 / 60 = 3: x(p) = 3p + 10.
    ExpectCalls(overview, {
                              FillR(0, 0, 200, 25, kInfo),
                              FillR(37, 6, 43, 21, HighlightColor),
                              Move(10, 13), Line(10, 13, 190, 13, clBlack),
                              Move(10, 10), Line(10, 10, 10, 16, clBlack),
                              Move(190, 10), Line(190, 10, 190, 16, clBlack),
                              Move(1, 24), Line(1, 24, 34, 24, clGreen), Line(34, 24, 34, 1, clGreen),
                              Move(200, 24), Line(200, 24, 43, 24, clGreen), Line(43, 24, 43, 1, clGreen),
                          });
}

// 120 bases; upper primer 12..21, lower 26..35 (product 24), an antisense
// TaqMan probe 22..31; Tm profile 60 (upper) and 58 (lower).
class SeqPainterPairState : public SeqPainterStates {
protected:
    // Calls the base SetUp first, so the colours and the 400-pixel width are in place before the
    // sequence is loaded.
    void SetUp() override
    {
        SeqPainterStates::SetUp();
        mol.SetSequence(TestSequence(120));
        // Upper primer at 12, length 10, covers bases 12..21; the lower at 26, length 10, covers
        // 26..35.
        mol.SetUpperPrimer(false, 12, "", 10);
        mol.SetLowerPrimer(false, 26, "", 10);
        mol.SetTaqMan(22, 10, -1);
        // Product from 12 through 35 inclusive: 35 - 12 + 1 = 24 bases.
        ASSERT_EQ(mol.ProductLength, 24);
        // Constant Tm values, so both curves are flat and the graph range stays at its default.
        FillProfile(mol.UpperTmCache, 120, 10, 60.0f);
        FillProfile(mol.LowerTmCache, 120, 10, 58.0f);
    }
};

TEST_F(SeqPainterPairState, StripRowsOfPairAndProbe)
{
    // Bases 20..27 span both primers and the gap between them.
    Show(20, 27);
    const TColor up = view.Colors.Upper, lo = view.Colors.Lower;
    TRecordingCanvas strip(200, 85);
    ASSERT_TRUE(PaintStrip(mol, view, strip));
    std::vector<TWant> want = {FillR(0, 0, 200, 85, kInfo)};
    for (int i = 20; i <= 27; ++i) {
        // Base 20 sits in column 1, at x 8.
        const int x = (i - 19) * 8;
        // Bullets mark every fifth base, so 20 and 25 are marked here; only 20 also gets a number.
        if (i == 20 || i == 25)
            want.push_back(Text(x, 61, "\u2022", clGreen, kInfo));
        if (i == 20)
            want.push_back(Text(4, 70, "20", clGreen, kInfo));  // centred on column 1: (1 - 1) x 8 + 4
        // No selection, so the strand rows keep the background brush.
        want.push_back(Text(x, 20, S(i), clBlack, kInfo));
        want.push_back(Text(x, 35, K(i), clBlack, kInfo));
        // The blank on each primer row comes first and is then overdrawn by a dash across the
        // product or by the primer's letters.
        if (i <= 21) {  // in the upper primer
            want.push_back(Text(x, 5, S(i), up, kInfo));
            want.push_back(Text(x, 50, " ", lo, kInfo));
            want.push_back(Text(x, 50, "-", lo, kInfo));
        } else if (i <= 25) {  // between the primers
            want.push_back(Text(x, 5, " ", up, kInfo));
            want.push_back(Text(x, 50, " ", lo, kInfo));
            want.push_back(Text(x, 5, "-", up, kInfo));
            want.push_back(Text(x, 50, "-", lo, kInfo));
        } else {  // in the lower primer, before its last base
            want.push_back(Text(x, 5, " ", up, kInfo));
            want.push_back(Text(x, 5, "-", up, kInfo));
            want.push_back(Text(x, 50, K(i), lo, kInfo));
        }
        // The probe covers 22..31 and is drawn last at each base, in the TaqMan colour, over the
        // lower row.
        if (i >= 22)  // the antisense probe over the lower row
            want.push_back(Text(x, 50, K(i), kTaqMan, kInfo));
    }
    ExpectCalls(strip, want);
}

TEST_F(SeqPainterPairState, OverviewBarsAndWindow)
{
    // Visible bases 11..34 put the window edges at x(11) = 26.5 and x(34) = 61.
    Show(11, 34);
    TRecordingCanvas overview(200, 25);
    ASSERT_TRUE(PaintOverview(mol, view, overview));
    // s = 180 / 120 = 1.5; every bar 15 pixels wide.
    const TColor up = view.Colors.Upper, lo = view.Colors.Lower;
    // With x(p) = 1.5p + 10: x(12) = 28; the lower bar runs from x(26) = 49 to 64; the probe
    // starts at x(22) = 43 and ends at 58. The upper barb runs from the bar's end (43, 10) up and
    // left to (39, 6). The window lines are drawn from the bottom corners (1, 24) and (200, 24).
    ExpectCalls(overview, {
                              FillR(0, 0, 200, 25, kInfo),
                              Move(10, 13), Line(10, 13, 190, 13, clBlack),
                              Move(10, 10), Line(10, 10, 10, 16, clBlack),
                              Move(190, 10), Line(190, 10, 190, 16, clBlack),
                              FillR(28, 12, 64, 15, clBlack),                 // product 12 .. lower end
                              FillR(28, 9, 43, 11, up), Move(43, 10), Line(43, 10, 39, 6, up),
                              FillR(49, 16, 64, 18, lo), Move(49, 17), Line(49, 17, 53, 21, lo),
                              FillR(43, 16, 58, 18, kTaqMan),                 // antisense: lower band
                              Move(1, 24), Line(1, 24, 26, 24, clGreen), Line(26, 24, 26, 1, clGreen),
                              Move(200, 24), Line(200, 24, 61, 24, clGreen), Line(61, 24, 61, 1, clGreen),
                          });
}

TEST_F(SeqPainterPairState, ProfileAxisBoxesAndOverlay)
{
    // Four visible bases, 11..14, all within both profiles, so both curves start from the left
    // edge at x 15.
    Show(11, 14);
    // The side boxes are 210 pixels high, so the strand labels at 145 and 160 sit at 210 - 65 and
    // 210 - 50.
    TRecordingCanvas graph(200, 100), left(21, 210), right(20, 210);
    // Painting also stores the range in the view, which the checks and the later overlay read.
    PaintBoxTempsPaint(mol, view, graph, left, right);
    // Range 55..70, scale 99.5 / 15: y(60) = 66, y(58) = 80; grid at 25, 50, 75.
    EXPECT_FLOAT_EQ(view.GraphMax, 70);
    EXPECT_FLOAT_EQ(view.GraphMin, 55);
    const TColor up = view.Colors.Upper, lo = view.Colors.Lower;
    // The three dotted grid lines each follow a MoveTo and span x 18 to width - 15 = 185.
    std::vector<TWant> want = {FillR(0, 0, 200, 100, kInfo)};
    for (int y : {25, 50, 75}) {
        want.push_back(Move(18, y));
        want.push_back(Line(18, y, 185, y, clSilver));
    }
    want.push_back(Move(15, 66));
    int from = 15;
    // Column k's point is at x k × 8 + 5; each segment is followed by a 4 by 4 dot centred on it,
    // from k × 8 + 3 to k × 8 + 7 and y ± 2.
    for (int k = 1; k <= 4; ++k) {
        want.push_back(Line(from, 66, k * 8 + 5, 66, up));
        want.push_back(Dot(k * 8 + 3, 64, k * 8 + 7, 68, up));
        from = k * 8 + 5;
    }
    want.push_back(Move(15, 80));
    from = 15;
    for (int k = 1; k <= 4; ++k) {
        want.push_back(Line(from, 80, k * 8 + 5, 80, lo));
        want.push_back(Dot(k * 8 + 3, 78, k * 8 + 7, 82, lo));
        from = k * 8 + 5;
    }
    ExpectCalls(graph, want);
    // Grid lines are dotted and curve lines solid.
    for (const TOp& op : graph.Of(TOpKind::Line))
        EXPECT_EQ(op.PenStyle, op.Pen == clSilver ? TPenStyle::Dot : TPenStyle::Solid);

    // Labels step down the range in quarters: 70, 66.25, 62.5, 58.75 and 55, rounded.
    ExpectCalls(left, {
                          FillR(0, 0, 21, 210, kInfo),
                          Text(1, 25, "70", clBlack, kInfo, 6),
                          Text(1, 44, "66", clBlack, kInfo, 6),   // 25 + 25 - 6
                          Text(1, 69, "63", clBlack, kInfo, 6),   // 62.5
                          Text(1, 94, "59", clBlack, kInfo, 6),
                          Text(1, 114, "55", clBlack, kInfo, 6),  // 100 + 25 - 11
                          Text(1, 145, "5'-", clGreen, kInfo, 10),
                          Text(1, 160, "3'-", clGreen, kInfo, 10),
                          {TOpKind::Rectangle, 1, 2, 21, 21, "", clRed},
                          Text(2, 4, "Tm", clBlack, kInfo, 4),
                      });
    // The right box holds only the background and the strand-end labels.
    ExpectCalls(right, {
                           FillR(0, 0, 20, 210, kInfo),
                           Text(1, 145, "-3'", clGreen, kInfo, 10),
                           Text(1, 160, "-5'", clGreen, kInfo, 10),
                       });

    // The pointer over base 13 (column 3): the cursor line and both guides.
    view.CursorPos = 13;
    // Base 13 is column 3 when 11 is the first visible base: 3 × 8 + 4 = 28.
    view.CursorX = 28;
    TRecordingCanvas overlay(200, 100);
    DrawGraphCursor(mol, view, overlay, true);
    // A full-height vertical line, then a horizontal guide from the cursor back to x 15 at each
    // curve's y, upper before lower.
    ExpectCalls(overlay, {
                             Move(28, 0), Line(28, 0, 28, 100, clMaroon),
                             Move(28, 66), Line(28, 66, 15, 66, clMaroon),
                             Move(28, 80), Line(28, 80, 15, 80, clMaroon),
                         });
    const auto lines = overlay.Of(TOpKind::Line);
    // The vertical line is solid and both guides are dash-dot.
    EXPECT_EQ(lines[0].PenStyle, TPenStyle::Solid);
    EXPECT_EQ(lines[1].PenStyle, TPenStyle::DashDot);
    EXPECT_EQ(lines[2].PenStyle, TPenStyle::DashDot);
}

TEST_F(SeqPainterPairState, UpperCurveStartsAtItsFirstColumnWhenScrolledToTheStart)
{
    Show(1, 12);  // upper length 10: bases 1..9 have no upper value
    TRecordingCanvas graph(200, 100), left(21, 210), right(20, 210);
    PaintBoxTempsPaint(mol, view, graph, left, right);
    // Keeps upper-pen lines plus every MoveTo, so the grid's three moves come first.
    const auto upper = graph.Where([&](const TOp& op) {
        return (op.Kind == TOpKind::Line && op.Pen == view.Colors.Upper) || op.Kind == TOpKind::MoveTo;
    });
    // MoveTo of the grid (3), the upper start at ((10 - 1 + 1) x 8 + 5, y(60)), then bases 10..12.
    ASSERT_GE(upper.size(), 4u + 3u);
    // Base 10 sits in column 10 here: 10 × 8 + 5 = 85, at y(60) = 66.
    EXPECT_EQ(upper[3].Kind, TOpKind::MoveTo);
    EXPECT_EQ(upper[3].X, 85);
    EXPECT_EQ(upper[3].Y, 66);
    // The first upper segment has zero length at the curve's start point.
    EXPECT_EQ((std::array<int, 4>{upper[4].FromX, upper[4].FromY, upper[4].X, upper[4].Y}),
              (std::array<int, 4>{85, 66, 85, 66}));
    // upper[4], [5] and [6] are bases 10, 11 and 12, so the third segment ends at base 12's
    // column.
    EXPECT_EQ(upper[6].X, 12 * 8 + 5);
}

TEST_F(SeqPainterPairState, TrackingHintsAndOverviewJump)
{
    // 400 pixels, the same width the layout below is worked for.
    view.WindowWidth = 400;
    ApplyScrollLayout(view, ScrollBarLayout(mol, 200, 400, 11));  // large change 23: 11..34
    // First visible 11 plus large change 23 gives 34.
    EXPECT_EQ(view.LastVisible, 34);
    struct Case {
        int x;
        bool moved;
        int cursorX, pos;
        const char* hint;
    };
    // For x 9..191 the column is floor(x / 8), CursorX is column × 8 + 4, and the position is 11 +
    // column - 1: x 85 gives column 10, x 84 and base 20. At x 8 and 192 nothing moves.
    const Case cases[] = {
        {8, false, 0, 0, ""},
        {85, true, 84, 20, "Position: 20\r\nUpper Tm: 60.0 \u00BAC\r\nLower Tm: 58.0 \u00BAC"},
        {9, true, 12, 11, "Position: 11\r\nUpper Tm: 60.0 \u00BAC\r\nLower Tm: 58.0 \u00BAC"},
        {191, true, 188, 33, "Position: 33\r\nUpper Tm: 60.0 \u00BAC\r\nLower Tm: 58.0 \u00BAC"},
        {192, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Resetting to -1 shows that a call with no move left the cursor untouched.
        view.CursorX = -1;
        view.CursorPos = -1;
        // The overview width is 200, with the pointer at y 7.
        const TTrackResult r = TrackMouse(mol, view, c.x, 7, 200);
        EXPECT_EQ(r.Moved, c.moved);
        EXPECT_EQ(view.CursorX, c.moved ? c.cursorX : -1);
        EXPECT_EQ(view.CursorPos, c.moved ? c.pos : -1);
        EXPECT_EQ(r.Hint, c.hint);
    }
    // 60 bases on a 200-pixel overview: the base under x less 11.25 bases.
    EXPECT_EQ(OverviewScrollPosition(100, 200, 60), 18);
    EXPECT_EQ(OverviewScrollPosition(10, 200, 60), -11);
}

} // namespace
