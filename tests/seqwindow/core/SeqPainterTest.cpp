/*
 * Checks the painter functions of the sequence window against recorded canvas calls, most of them
 * on a 300-base sequence in an 800-pixel graph. The tests cover when a window is drawable, the
 * graph range and scale taken from visible profile values, and the grid and axis labels. They also
 * cover where each curve starts and ends, the pointer overlay, the strip's ruler, strand and
 * primer rows, and the overview bars. The fixture loads a sequence, sets the window width and
 * scrolls so 99 bases are visible. Tests then pick calls out of the record with Of, Where and
 * TextsAt rather than comparing whole call lists.
 */
#include "seqwindow/core/SeqPainter.h"

#include "SeqPainterRecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using namespace seqviewtest;

constexpr int kGraphW = 800;
constexpr int kGraphH = 200;
// The side boxes run the height of the overview, graph and strip together.
constexpr int kSideH = OverviewHeight + kGraphH + StripHeight;  // 310

// One recording canvas per paint box, sized as the painters expect.
struct Pictures {
    TRecordingCanvas graph{kGraphW, kGraphH};
    TRecordingCanvas left{21, kSideH};
    TRecordingCanvas right{20, kSideH};
    TRecordingCanvas strip{kGraphW, StripHeight};
    TRecordingCanvas overview{kGraphW, OverviewHeight};
};

class SeqPainterTest : public ::testing::Test {
protected:
    TPrimerMolInfo mol;
    TSeqViewState view;

    // The window width equals the graph width, so a 300-base sequence is drawable.
    void Load(int n)
    {
        mol.SetSequence(TestSequence(static_cast<std::size_t>(n)));
        view.WindowWidth = kGraphW;
        ScrollTo(1);
    }
    // 800 pixels at 8 per column give 99 visible bases, pos through pos + 98.
    void ScrollTo(int pos)
    {
        view.ScrollPosition = pos;
        view.FirstVisible = pos;
        view.LastVisible = pos + 98;
    }
    // The primer lengths are passed so each profile holds values only where its primer fits.
    void FillTm(float upper, float lower)
    {
        FillProfile(mol.UpperTmCache, mol.SeqLength, mol.UpperLength, upper);
        FillProfile(mol.LowerTmCache, mol.SeqLength, mol.LowerLength, lower);
    }
    void FillDG(float upper, float lower)
    {
        FillProfile(mol.UpperDGCache, mol.SeqLength, mol.UpperLength, upper);
        FillProfile(mol.LowerDGCache, mol.SeqLength, mol.LowerLength, lower);
    }
    // Left pixel of column k.
    static int X(int k) { return k * BaseColumnWidth; }
    // Column of a base, counting the first visible base as column 1.
    int Column(int base) const { return base - view.FirstVisible + 1; }
};

TEST_F(SeqPainterTest, WindowTooShortShowsTheMessageAndDisablesTheStrip)
{
    struct Case {
        int n;
        int windowWidth;
        bool updating;
        bool drawable;
    };
    // A window of width w needs more than w / 8 + 1 bases: at width 300 that is 38, so 50 bases
    // are drawable.
    const Case cases[] = {
        {0, 800, false, false},   // no sequence
        {101, 800, false, false}, // 800 / 8 + 1 = 101 columns
        {101, 800, true, false},  // while updating: no text
        {102, 800, false, true},
        {50, 300, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " width " << c.windowWidth);
        TPrimerMolInfo doc;
        if (c.n > 0)
            doc.SetSequence(TestSequence(static_cast<std::size_t>(c.n)));
        doc.Updating = c.updating;
        TSeqViewState v;
        v.WindowWidth = c.windowWidth;
        Pictures p;
        EXPECT_EQ(IsDrawable(doc, c.windowWidth), c.drawable);
        // The graph is painted in every case: the background when drawable, the message otherwise.
        PaintBoxTempsPaint(doc, v, p.graph, p.left, p.right);
        EXPECT_EQ(PaintBoxSekvPaint(doc, v, p.strip, p.overview), c.drawable);
        const auto texts = p.graph.Of(TOpKind::Text);
        if (c.drawable) {
            EXPECT_EQ(p.graph.Ops.front().Brush, v.Colors.InfoBk);
            EXPECT_FALSE(p.strip.Ops.empty());
            continue;
        }
        // An undrawable window leaves strip and overview untouched, and all three graph boxes take
        // the button-face colour.
        EXPECT_TRUE(p.strip.Ops.empty());
        EXPECT_TRUE(p.overview.Ops.empty());
        ASSERT_EQ(p.graph.Ops.front().Kind, TOpKind::Fill);
        EXPECT_EQ(p.graph.Ops.front().Brush, v.Colors.BtnFace);
        EXPECT_EQ(p.left.Ops.front().Brush, v.Colors.BtnFace);
        EXPECT_EQ(p.right.Ops.front().Brush, v.Colors.BtnFace);
        if (c.updating) {
            EXPECT_TRUE(texts.empty());
        } else {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].Text, "No sequence loaded or sequence too short!");
            // The message is placed at half the width less 200, and half the height, in a bold
            // 14-point font with no font name.
            EXPECT_EQ(texts[0].X, kGraphW / 2 - 200);
            EXPECT_EQ(texts[0].Y, kGraphH / 2);
            EXPECT_EQ(texts[0].Font, (TFontSpec{"", 14, true}));
            EXPECT_EQ(texts[0].FontColor, clBlack);
        }
    }
}

TEST_F(SeqPainterTest, RangeFollowsTheValuesEachCurveDraws)
{
    struct Case {
        uint8_t method;
        float upper, lower;
        float max, min;
    };
    // Tm keeps a default range of 55..70 and dG one of -40..-36; values only widen it, and Tm
    // values of 10 or less and dG values of -1 or more are ignored.
    const Case cases[] = {
        {1, 60, 60, 70, 55},
        {1, 80, 60, 80, 55},
        {1, 10, 10, 70, 55},   // 10 or below never lowers the bottom
        {1, 5, 50, 70, 50},    // the lower curve's 50 counts although the upper is at 5
        {1, 50, 5, 70, 50},
        {2, 80, 60, 80, 55},   // any method but 0 plots Tm
        {0, -30, -38, -30, -40},
        {0, -0.5f, -38, -36, -40}, // -1 or above never raises the top
        {0, -1, -38, -36, -40},
        {0, -37, -45, -36, -45},
        {0, -0.5f, -20, -20, -40}, // the lower curve's -20 counts although the upper is above -1
    };
    // Loaded once; each case refills all four caches.
    Load(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " u " << c.upper << " l " << c.lower);
        mol.GraphMethod = c.method;
        FillTm(c.upper, c.lower);
        FillDG(c.upper, c.lower);
        ComputeGraphRange(mol, view, kGraphH);
        EXPECT_FLOAT_EQ(view.GraphMax, c.max);
        EXPECT_FLOAT_EQ(view.GraphMin, c.min);
        // Scale is (height - 0.5) / span: 199.5 / 15 = 13.3 for the default Tm range.
        EXPECT_FLOAT_EQ(view.GraphScale, (kGraphH - 0.5f) / (c.max - c.min));
    }
}

TEST_F(SeqPainterTest, RangeReadsOnlyVisibleDrawnPositions)
{
    struct Case {
        int base;
        float min;
    };
    // Visible 1..99; upper drawn from base 20, lower up to base 281.
    const Case cases[] = {{5, 55}, {19, 55}, {20, 30}, {99, 30}, {100, 55}, {200, 55}};
    Load(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        FillTm(60, 60);
        // Caches are indexed by base number.
        mol.UpperTmCache[static_cast<std::size_t>(c.base)] = 30;
        ComputeGraphRange(mol, view, kGraphH);
        EXPECT_FLOAT_EQ(view.GraphMin, c.min);
    }
    ScrollTo(202);  // visible 202..300: the lower curve ends at base 280
    for (int base : {281, 290}) {
        FillTm(60, 60);
        mol.LowerTmCache[static_cast<std::size_t>(base)] = 30;
        ComputeGraphRange(mol, view, kGraphH);
        EXPECT_FLOAT_EQ(view.GraphMin, 55) << base;
    }
    FillTm(60, 60);
    // Base 280 is the last lower point, so its value lowers the range.
    mol.LowerTmCache[280] = 30;
    ComputeGraphRange(mol, view, kGraphH);
    EXPECT_FLOAT_EQ(view.GraphMin, 30);
}

TEST_F(SeqPainterTest, GridAndAxisLabels)
{
    Load(300);
    FillTm(60, 60);
    Pictures p;
    PaintBoxTempsPaint(mol, view, p.graph, p.left, p.right);
    // Range 55..70 on 200 pixels: scale 13.3, grid at 50, 100, 150.
    const auto grid = p.graph.Where([](const TOp& op) { return op.Kind == TOpKind::Line && op.PenStyle == TPenStyle::Dot; });
    ASSERT_EQ(grid.size(), 3u);
    const int ys[] = {50, 100, 150};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(grid[j].FromX, 18);
        EXPECT_EQ(grid[j].X, kGraphW - 15);
        EXPECT_EQ(grid[j].FromY, ys[j]);
        EXPECT_EQ(grid[j].Y, ys[j]);
        EXPECT_EQ(grid[j].Pen, clSilver);
    }
    struct Label {
        int x, y;
        const char* text;
        TColor color;
        int size;
    };
    // Middle labels sit at 25 + grid y - 6 and the bottom one at height + 25 - 11; strand labels
    // sit 65 and 50 pixels above the side box's bottom.
    const Label labels[] = {
        {1, 25, "70", clBlack, 6},          {1, 25 + 50 - 6, "66", clBlack, 6},
        {1, 25 + 100 - 6, "63", clBlack, 6}, {1, 25 + 150 - 6, "59", clBlack, 6},
        {1, 200 + 25 - 11, "55", clBlack, 6}, {1, kSideH - 65, "5'-", clGreen, 10},
        {1, kSideH - 50, "3'-", clGreen, 10}, {2, 4, "Tm", clBlack, 4},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.text);
        const auto at = p.left.TextsAt(l.x, l.y);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0].Text, l.text);
        EXPECT_EQ(at[0].FontColor, l.color);
        EXPECT_EQ(at[0].Font.Size, l.size);
        // Every axis label is bold.
        EXPECT_TRUE(at[0].Font.Bold);
    }
    const auto box = p.left.Of(TOpKind::Rectangle);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].Rect, (TRect{1, 2, 21, 21}));
    EXPECT_EQ(box[0].Pen, clRed);
    ASSERT_EQ(p.right.TextsAt(1, kSideH - 65).size(), 1u);
    EXPECT_EQ(p.right.TextsAt(1, kSideH - 65)[0].Text, "-3'");
    EXPECT_EQ(p.right.TextsAt(1, kSideH - 50)[0].Text, "-5'");

    // Method 0 switches the graph to dG, so the title and top label change.
    mol.GraphMethod = 0;
    FillDG(-38, -38);
    Pictures q;
    PaintBoxTempsPaint(mol, view, q.graph, q.left, q.right);
    EXPECT_EQ(q.left.TextsAt(2, 4).at(0).Text, "dG");
    EXPECT_EQ(q.left.TextsAt(1, 25).at(0).Text, "-36");
}

TEST_F(SeqPainterTest, CurvesBeginAndEndWhereTheirPrimersFit)
{
    Load(300);
    FillTm(60, 60);
    const int y = 133;  // floor(200 - 5 x 13.3)
    Pictures p;
    PaintBoxTempsPaint(mol, view, p.graph, p.left, p.right);
    auto upper = p.graph.Where([&](const TOp& op) { return op.Kind == TOpKind::Line && op.Pen == view.Colors.Upper; });
    // Scrolled to 1 with UpperLength 20: the curve begins at the column of base 20.
    ASSERT_EQ(upper.size(), 99u - 20u + 1u);
    EXPECT_EQ(upper.front().FromX, X(20) + 5);
    EXPECT_EQ(upper.front().X, X(20) + 5);
    EXPECT_EQ(upper.front().Y, y);
    EXPECT_EQ(upper.back().X, X(99) + 5);
    const auto dots = p.graph.Where([&](const TOp& op) { return op.Kind == TOpKind::Ellipse && op.Brush == view.Colors.Upper; });
    ASSERT_FALSE(dots.empty());
    EXPECT_EQ(dots.front().Rect, (TRect{X(20) + 3, y - 2, X(20) + 7, y + 2}));
    auto lower = p.graph.Where([&](const TOp& op) { return op.Kind == TOpKind::Line && op.Pen == view.Colors.Lower; });
    // The lower profile starts at base 1, so its 99 segments begin at the left edge, x 15.
    ASSERT_EQ(lower.size(), 99u);
    EXPECT_EQ(lower.front().FromX, 15);

    ScrollTo(202);
    Pictures q;
    PaintBoxTempsPaint(mol, view, q.graph, q.left, q.right);
    lower = q.graph.Where([&](const TOp& op) { return op.Kind == TOpKind::Line && op.Pen == view.Colors.Lower; });
    // The lower curve ends at base N - LowerLength.
    ASSERT_FALSE(lower.empty());
    // Scrolled to 202, base 280 is the lower curve's last point.
    EXPECT_EQ(lower.back().X, X(Column(280)) + 5);
    upper = q.graph.Where([&](const TOp& op) { return op.Kind == TOpKind::Line && op.Pen == view.Colors.Upper; });
    // The upper curve then runs from the left edge to base 300, the last column.
    EXPECT_EQ(upper.front().FromX, 15);
    EXPECT_EQ(upper.back().X, X(Column(300)) + 5);
}

TEST_F(SeqPainterTest, PointerOverlay)
{
    struct Case {
        bool inside;
        int pos;
        bool upperGuide, lowerGuide;
    };
    // N 300, both lengths 20: upper guide for 20 <= pos < 280, lower for pos < 280.
    const Case cases[] = {
        {false, 50, false, false}, {true, 10, false, true}, {true, 20, true, true},
        {true, 279, true, true},   {true, 280, false, false},
    };
    Load(300);
    FillTm(60, 62);
    Pictures p;
    // Painting first stores the range and scale in the view, which GraphY reads below.
    PaintBoxTempsPaint(mol, view, p.graph, p.left, p.right);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        // Positions under 100 stay in view at scroll 1; the rest use 200..298.
        ScrollTo(c.pos < 100 ? 1 : 200);
        view.CursorPos = c.pos;
        view.CursorX = X(Column(c.pos)) + 4;
        TRecordingCanvas g(kGraphW, kGraphH);
        DrawGraphCursor(mol, view, g, c.inside);
        if (!c.inside) {
            EXPECT_TRUE(g.Ops.empty());
            continue;
        }
        const auto lines = g.Of(TOpKind::Line);
        // One vertical line, plus one for each guide that applies.
        ASSERT_EQ(lines.size(), 1u + c.upperGuide + c.lowerGuide);
        EXPECT_EQ(lines[0].FromX, view.CursorX);
        EXPECT_EQ(lines[0].FromY, 0);
        EXPECT_EQ(lines[0].Y, kGraphH);
        EXPECT_EQ(lines[0].Pen, clMaroon);
        EXPECT_EQ(lines[0].PenStyle, TPenStyle::Solid);
        for (std::size_t j = 1; j < lines.size(); ++j) {
            EXPECT_EQ(lines[j].PenStyle, TPenStyle::DashDot);
            EXPECT_EQ(lines[j].X, 15);
            EXPECT_EQ(lines[j].FromY, lines[j].Y);
        }
        if (c.upperGuide) {
            // The upper guide is drawn before the lower one.
            EXPECT_EQ(lines[1].Y, GraphY(view, kGraphH, 60));
        }
        if (c.lowerGuide) {
            EXPECT_EQ(lines.back().Y, GraphY(view, kGraphH, 62));
        }
    }
    // A window too short to draw gets no overlay.
    view.WindowWidth = 8 * 300;
    TRecordingCanvas g(kGraphW, kGraphH);
    DrawGraphCursor(mol, view, g, true);
    EXPECT_TRUE(g.Ops.empty());
}

TEST_F(SeqPainterTest, RulerStrandsAndHighlightedRegion)
{
    Load(300);
    view.SelStart = 30;
    view.SelLength = 5;
    Pictures p;
    ASSERT_TRUE(PaintBoxSekvPaint(mol, view, p.strip, p.overview));
    // Ruler bullets are 24 pixels above the strip's bottom and the numbers 15 above it.
    const int hs = StripHeight;
    for (int base : {5, 10, 15, 20}) {
        const auto bullet = p.strip.TextsAt(X(base), hs - 24);
        ASSERT_EQ(bullet.size(), 1u) << base;
        EXPECT_EQ(bullet[0].Text, "\u2022");
        EXPECT_EQ(bullet[0].FontColor, clGreen);
        EXPECT_EQ(bullet[0].Brush, view.Colors.InfoBk);
    }
    // Bullets mark only multiples of five.
    EXPECT_TRUE(p.strip.TextsAt(X(7), hs - 24).empty());
    // Numbers centred on their columns: base 10 at column 10, two digits.
    EXPECT_EQ(p.strip.TextsAt(9 * 8 + 4, hs - 15).at(0).Text, "10");
    EXPECT_EQ(p.strip.TextsAt(19 * 8 + 4, hs - 15).at(0).Text, "20");
    // Numbers mark only multiples of ten.
    EXPECT_TRUE(p.strip.Where([](const TOp& op) { return op.Text == "5" || op.Text == "15"; }).empty());
    ScrollTo(50);
    TRecordingCanvas wide(kGraphW, hs);
    PaintStrip(mol, view, wide);
    // Base 100 sits in column 51 at scroll 50; three digits move it half a column further left
    // than two: (51 - 1.5) × 8 + 4 = 400.
    EXPECT_EQ(wide.TextsAt(static_cast<int>((Column(100) - 1.5) * 8) + 4, hs - 15).at(0).Text, "100");
    ScrollTo(1);

    // Only bases 30..34 are selected, and only the strand rows take the highlight brush.
    for (int base = 28; base <= 36; ++base) {
        SCOPED_TRACE(base);
        const bool in = base >= 30 && base <= 34;
        const auto top = p.strip.TextsAt(X(base), 20);
        const auto bottom = p.strip.TextsAt(X(base), 35);
        ASSERT_EQ(top.size(), 1u);
        ASSERT_EQ(bottom.size(), 1u);
        EXPECT_EQ(top[0].Text, std::string(1, mol.Sequence[base - 1]));
        EXPECT_EQ(bottom[0].Text, std::string(1, mol.Complement[base - 1]));
        EXPECT_EQ(top[0].FontColor, clBlack);
        EXPECT_EQ(top[0].Brush, in ? HighlightColor : view.Colors.InfoBk);
        EXPECT_EQ(bottom[0].Brush, in ? HighlightColor : view.Colors.InfoBk);
        for (const TOp& row : p.strip.TextsAt(X(base), 5))
            EXPECT_EQ(row.Brush, view.Colors.InfoBk);
        for (const TOp& row : p.strip.TextsAt(X(base), 50))
            EXPECT_EQ(row.Brush, view.Colors.InfoBk);
    }
    // Overview band: s = 780 / 300 = 2.6.
    const auto band = p.overview.Where([](const TOp& op) { return op.Kind == TOpKind::Fill && op.Brush == HighlightColor; });
    ASSERT_EQ(band.size(), 1u);
    // Band from x(30) = 88 to x(35) = 101: it ends at SelStart + SelLength.
    EXPECT_EQ(band[0].Rect, (TRect{static_cast<int>(30 * 2.6 + 10), 6, static_cast<int>(35 * 2.6 + 10), 21}));
}

TEST_F(SeqPainterTest, ComplementStrandPairsAmbiguityLetters)
{
    // The letters at 41..60 of a sequence longer than the window.
    mol.SetSequence(TestSequence(40) + "ACGTNNNNNRYKMSUUacgu" + TestSequence(200));
    view.WindowWidth = kGraphW;
    ScrollTo(1);
    TRecordingCanvas strip(kGraphW, StripHeight);
    PaintStrip(mol, view, strip);
    std::string top, bottom;
    for (int base = 41; base <= 60; ++base) {
        for (const TOp& op : strip.TextsAt(X(base), 20))
            top += op.Text;
        for (const TOp& op : strip.TextsAt(X(base), 35))
            bottom += op.Text;
    }
    // The top row shows every letter in upper case with U as T; the bottom pairs R with Y, K with
    // M, and keeps N and S.
    EXPECT_EQ(top, "ACGTNNNNNRYKMSTTACGT");
    EXPECT_EQ(bottom, "TGCANNNNNYRMKSAATGCA");
}

// The last text drawn on a row at a base: what the strip finally shows.
std::string Shown(const TRecordingCanvas& c, int x, int row, TColor* color = nullptr)
{
    const auto at = c.TextsAt(x, row);
    // Empty when nothing was drawn at that place; the colour is reported only on request.
    if (at.empty())
        return "";
    if (color)
        *color = at.back().FontColor;
    return at.back().Text;
}

TEST_F(SeqPainterTest, PrimerRowsOfAPairAndOfSinglePrimers)
{
    Load(300);
    // Upper primer at 20, length 20, covers 20..39; the lower at 60 covers 60..79.
    mol.SetUpperPrimer(false, 20, "", 20);
    mol.SetLowerPrimer(false, 60, "", 20);
    ASSERT_GT(mol.ProductLength, 0);
    Pictures p;
    PaintStrip(mol, view, p.strip);
    struct Case {
        int base;
        std::string top, bottom;
    };
    auto seq = [&](int i) { return std::string(1, mol.Sequence[i - 1]); };
    auto comp = [&](int i) { return std::string(1, mol.Complement[i - 1]); };
    // Upper row: primer letters 20..39, dashes to 78 and '>' at 79. Lower row: '<' at 20, dashes
    // to 59 and the complement 60..79. Outside the product both rows are blank.
    const Case cases[] = {
        {19, " ", " "},          {20, seq(20), "<"},       {21, seq(21), "-"},      {39, seq(39), "-"},
        {40, "-", "-"},          {59, "-", "-"},           {60, "-", comp(60)},     {78, "-", comp(78)},
        {79, ">", comp(79)},     {80, " ", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        TColor top, bottom;
        EXPECT_EQ(Shown(p.strip, X(c.base), 5, &top), c.top);
        EXPECT_EQ(Shown(p.strip, X(c.base), 50, &bottom), c.bottom);
        // Whatever each primer row shows, it is drawn in that primer's colour.
        EXPECT_EQ(top, view.Colors.Upper);
        EXPECT_EQ(bottom, view.Colors.Lower);
    }

    // With no lower primer there is no product, so the upper row holds only its letters and the
    // lower row stays blank.
    mol.EraseLowerPrimer(false);
    TRecordingCanvas single(kGraphW, StripHeight);
    PaintStrip(mol, view, single);
    EXPECT_EQ(Shown(single, X(20), 5), seq(20));
    EXPECT_EQ(Shown(single, X(39), 5), seq(39));
    EXPECT_EQ(Shown(single, X(40), 5), " ");
    EXPECT_EQ(Shown(single, X(20), 50), " ");
}

TEST_F(SeqPainterTest, ProbesOverwriteThePrimerRowOfTheirStrand)
{
    struct Case {
        bool beacon;
        int strand;
        int row;
    };
    // Strand 1 puts the probe on the upper row at y 5, and strand -1 on the lower row at y 50.
    const Case cases[] = {{false, 1, 5}, {false, -1, 50}, {true, 1, 5}, {true, -1, 50}};
    Load(300);
    mol.SetUpperPrimer(false, 20, "", 20);
    mol.SetLowerPrimer(false, 40, "", 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "beacon " << c.beacon << " strand " << c.strand);
        // Both probes are erased so each case draws only one.
        mol.EraseTaqMan();
        mol.EraseBeacon();
        if (c.beacon)
            mol.SetBeacon(30, mol.BeaconTotalLength, c.strand);
        else
            mol.SetTaqMan(30, 20, c.strand);
        const int length = c.beacon ? mol.BeaconTotalLength : 20;
        const TColor color = c.beacon ? view.Colors.Beacon : view.Colors.TaqMan;
        TRecordingCanvas strip(kGraphW, StripHeight);
        PaintStrip(mol, view, strip);
        const std::string& strand = c.row == 5 ? mol.Sequence : mol.Complement;
        const int other = c.row == 5 ? 50 : 5;
        // The first, a middle and the last probe base show the strand letter in the probe colour,
        // and the other row does not.
        for (int base : {30, 35, 30 + length - 1}) {
            TColor shown, otherColor;
            EXPECT_EQ(Shown(strip, X(base), c.row, &shown), std::string(1, strand[base - 1])) << base;
            EXPECT_EQ(shown, color) << base;
            Shown(strip, X(base), other, &otherColor);
            EXPECT_NE(otherColor, color) << base;
        }
        TColor after;
        // The base after the probe no longer has the probe colour.
        Shown(strip, X(30 + length), c.row, &after);
        EXPECT_NE(after, color);
    }
}

TEST_F(SeqPainterTest, OverviewBarsAndVisibleWindow)
{
    Load(300);
    mol.SetUpperPrimer(false, 20, "", 20);
    mol.SetLowerPrimer(false, 100, "", 20);
    mol.SetTaqMan(60, 20, -1);
    Pictures p;
    PaintOverview(mol, view, p.overview);
    const double s = 780.0 / 300;
    auto x = [s](double pos) { return static_cast<int>(pos * s + 10); };
    // 20 × 2.6 + 10 + 52 = 114.
    const int wU = static_cast<int>(20 * s + 10 + 52);  // 20 bases are 52 pixels
    struct Bar {
        TColor color;
        TRect rect;
    };
    // In drawing order: the product from the upper start to the lower end, the upper bar, the
    // lower bar, and the antisense TaqMan in the lower band.
    const Bar bars[] = {
        {clBlack, {x(20), 12, static_cast<int>(100 * s + 10 + 52), 15}},
        {view.Colors.Upper, {x(20), 9, wU, 11}},
        {view.Colors.Lower, {x(100), 16, static_cast<int>(100 * s + 10 + 52), 18}},
        {view.Colors.TaqMan, {x(60), 16, static_cast<int>(60 * s + 10 + 52), 18}},
    };
    const auto fills = p.overview.Of(TOpKind::Fill);
    ASSERT_EQ(fills.size(), 1u + 4u);  // the background first
    for (std::size_t j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(fills[j + 1].Brush, bars[j].color);
        EXPECT_EQ(fills[j + 1].Rect, bars[j].rect);
    }
    const auto lines = p.overview.Of(TOpKind::Line);
    // Axis and ticks, the two barbs, the four lines of the visible window.
    ASSERT_EQ(lines.size(), 3u + 2u + 4u);
    EXPECT_EQ(lines[0].FromX, 10);
    EXPECT_EQ(lines[0].X, kGraphW - 10);
    // The upper barb runs from the bar's end at y 10 up and left by 4 pixels.
    EXPECT_EQ(lines[3].FromX, wU);
    EXPECT_EQ(lines[3].FromY, 10);
    EXPECT_EQ(lines[3].X, wU - 4);
    EXPECT_EQ(lines[3].Y, 6);
    // The lower barb runs from the start of the lower bar to x(100) + 4 = 274 at y 21.
    EXPECT_EQ(lines[4].FromX, x(100));
    EXPECT_EQ(lines[4].X, static_cast<int>(100 * s + 14));
    EXPECT_EQ(lines[4].Y, 21);
    // x(1) = 12.6 and x(99) = 267.4, which give 12 and 267 as the window edges.
    const int first = x(1), last = x(99);
    const int window[][4] = {{1, 24, first, 24}, {first, 24, first, 1}, {kGraphW, 24, last, 24}, {last, 24, last, 1}};
    for (int j = 0; j < 4; ++j) {
        const TOp& l = lines[5 + static_cast<std::size_t>(j)];
        EXPECT_EQ(l.Pen, clGreen);
        EXPECT_EQ((std::array<int, 4>{l.FromX, l.FromY, l.X, l.Y}),
                  (std::array<int, 4>{window[j][0], window[j][1], window[j][2], window[j][3]}));
    }
}

} // namespace
