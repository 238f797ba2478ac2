/*
 * Tests how the pointer places primers, TaqMan probes and beacons on a sequence strip. The fixture
 * loads a generated sequence, counts OnPrimerChange notifications and keeps the view's scroll
 * layout in step. TempsMouseUp turns an x coordinate into a base through the view state that
 * ApplyScrollLayout fills in, so the layout is applied before any release. Direct calls to
 * PlaceUpperPrimer, PlaceLowerPrimer, PlaceTaqMan and PlaceBeacon check the refusal rules. The
 * remaining tests cover pointer tracking, hint texts, Ctrl-drag regions and scroll arithmetic.
 */
#include "seqwindow/core/Placement.h"

#include "SeqPainterRecording.h"

#include <gtest/gtest.h>

namespace {

using namespace seqviewtest;

// ScrollBarLayout gives a large change of 98 for this width, as the first
// ScrollRangeAndOverviewJump case shows.
constexpr int kStripW = 800;  // 98 columns less two: large change 98

class PlacementTest : public ::testing::Test {
protected:
    TPrimerMolInfo mol;
    TSeqViewState view;
    int primerChanges = 0;
    // Passed by reference to SekvMouseDown, which clears it when a Ctrl+left press anchors a
    // region and sets it again when a move without both ends the drag.
    bool startNewRegion = true;

    void Load(int n)
    {
        mol.SetSequence(TestSequence(static_cast<std::size_t>(n)));
        // The handler is subscribed after SetSequence, so the counter sees only the changes the
        // test itself makes.
        mol.OnPrimerChange.subscribe([this](TMolInfo&) { ++primerChanges; });
        view.WindowWidth = kStripW;
        // The window is made exactly one strip wide, and position 1 starts the view at the first
        // base.
        ApplyScrollLayout(view, ScrollBarLayout(mol, kStripW, kStripW, 1));
    }
    void ScrollTo(int pos) { ApplyScrollLayout(view, ScrollBarLayout(mol, kStripW, kStripW, pos)); }
    // Pointer x over the centre of a visible base.
    int XOf(int base) const { return (base - view.ScrollPosition + 1) * BaseColumnWidth + 3; }
    TPointerResult Release(TOligoKind kind, int base, TPointerButton button, bool ctrl = false)
    {
        // A base within one column of either visible edge is first scrolled into view, 40 bases in
        // from the left, because TrackMouse ignores x near the edges.
        if (base > view.LastVisible - 2 || base < view.FirstVisible + 1)
            ScrollTo(base - 40);
        // y = 30 lies inside the strip. The last two flags say whether the left button and Ctrl
        // are still held; Release never holds left.
        return TempsMouseUp(mol, view, kind, XOf(base), 30, kStripW, button, false, ctrl);
    }
};

TEST_F(PlacementTest, PointerPlacesPrimersAtTheBaseUnderIt)
{
    Load(500);
    struct Case {
        TPointerButton button;
        int base;
        int upperPos, lowerPos;  // expected afterwards
    };
    // The rows run in order on one document, so each one expects the primer that earlier rows
    // left. Left ends the upper primer at the pointed base: 60 gives 41..60, and 5 would start at
    // -14, so it is clamped to 1..20. Right starts the lower primer at the pointed base, but
    // 490..509 would run past 500 bases, so it is moved to end on 499. Middle changes nothing.
    const Case cases[] = {
        {TPointerButton::Left, 5, 1, -1},      // start clamped: bases 1..20
        {TPointerButton::Left, 60, 41, -1},    // ends at the base under the pointer
        {TPointerButton::Right, 490, 41, 480}, // never ends on the last base: 480..499
        {TPointerButton::Right, 200, 41, 200}, // starts at the base under the pointer
        {TPointerButton::Middle, 300, 41, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        Release(TOligoKind::Primers, c.base, c.button);
        EXPECT_EQ(mol.UpperPos, c.upperPos);
        EXPECT_EQ(mol.LowerPos, c.lowerPos);
    }
    // UpperPos is 1-based while substr is 0-based, so the primer at 41 is characters 40..59.
    EXPECT_EQ(mol.UpperPrimer, mol.Sequence.substr(40, 20));
    EXPECT_EQ(mol.LowerLength, 20);

    // A fixed upper primer ignores left releases; the lower still follows.
    mol.UpperFixed = true;
    Release(TOligoKind::Primers, 100, TPointerButton::Left);
    EXPECT_EQ(mol.UpperPos, 41);
    Release(TOligoKind::Primers, 300, TPointerButton::Right);
    EXPECT_EQ(mol.LowerPos, 300);

    // Ctrl never places.
    mol.UpperFixed = false;
    // The change counter is checked as well as the positions, so a Ctrl release may not even raise
    // a notification for an unchanged primer.
    const int before = primerChanges;
    Release(TOligoKind::Primers, 150, TPointerButton::Left, true);
    Release(TOligoKind::Primers, 150, TPointerButton::Right, true);
    EXPECT_EQ(mol.UpperPos, 41);
    EXPECT_EQ(mol.LowerPos, 300);
    EXPECT_EQ(primerChanges, before);
}

TEST_F(PlacementTest, PrimerRulesRefuseWhatDoesNotLieOnTheSequence)
{
    Load(200);
    // The upper primer ends on base 200, the last one, so the first row's start at 182 would need
    // base 201.
    mol.SetUpperPrimer(false, 181, "", 20);  // bases 181..200
    mol.SetLowerPrimer(false, 100, "", 20);
    ASSERT_EQ(mol.UpperPos, 181);
    struct Case {
        const char* what;
        bool upper;
        int start, len;
        bool placed;
        int pos, length;  // the primer afterwards
    };
    // The rows share one document, and a refused row leaves the primer as earlier rows left it,
    // which is why the later upper rows expect 1 and 21. An upper start below 1 is clamped to 1. A
    // lower primer whose end would fall on the last base is moved left: 181..200 becomes 180..199,
    // and 180..200 becomes 179..199. A length of 9 is refused.
    const Case cases[] = {
        {"F7 at the right end", true, 182, 20, false, 181, 20},
        {"F8 at the left end clamps", true, -1, 21, true, 1, 21},
        {"too short", true, 5, 9, false, 1, 21},
        {"runs past the end", true, 150, 60, false, 1, 21},
        {"lower end on the last base moves left", false, 181, 20, true, 180, 20},
        {"lower longer by one keeps its end off the last base", false, 180, 21, true, 179, 21},
        {"F10 with no lower primer", false, -2, 21, false, -1, 21},
        {"F11 with no lower primer", false, 0, 21, false, -1, 21},
        {"lower start below 1", false, -5, 21, false, -1, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the lower rows with a start below 1, the primer is erased first, so their expected
        // -1 comes from the erase and the call must not place one.
        if (!c.upper && c.start < 1)
            mol.EraseLowerPrimer(false);
        const int before = primerChanges;
        const bool placed = c.upper ? PlaceUpperPrimer(mol, false, c.start, "", c.len)
                                    : PlaceLowerPrimer(mol, false, c.start, "", c.len);
        EXPECT_EQ(placed, c.placed);
        // A refusal must not raise OnPrimerChange, and an acceptance must raise it.
        EXPECT_EQ(primerChanges > before, c.placed);
        EXPECT_EQ(c.upper ? mol.UpperPos : mol.LowerPos, c.pos);
        EXPECT_EQ(c.upper ? mol.UpperLength : mol.LowerLength, c.length);
        if (c.upper) {
            EXPECT_EQ(mol.UpperPrimer.size(), static_cast<std::size_t>(c.length));
        }
    }

    // A document without a sequence accepts no primer and no probe.
    TPrimerMolInfo empty;
    EXPECT_FALSE(PlaceUpperPrimer(empty, false, 1, "", 20));
    EXPECT_FALSE(PlaceLowerPrimer(empty, false, 1, "", 20));
    EXPECT_FALSE(PlaceTaqMan(empty, 1, 20, 1));
    EXPECT_FALSE(PlaceBeacon(empty, 1, 27, 1));
}

TEST_F(PlacementTest, ProbesStayOffPrimersAndOnTheSequence)
{
    Load(300);
    mol.SetUpperPrimer(false, 50, "", 20);   // 50..69
    mol.SetLowerPrimer(false, 200, "", 20);  // 200..219
    struct Case {
        const char* what;
        int start, len;
        bool placed;
    };
    // The primers cover 50..69 and 200..219 of 300 bases, and a probe may touch neither. A 20-base
    // probe from 31 ends on 50 and is refused, while one from 30 ends on 49 and is accepted. From
    // 171, 30 bases reach 200 but 20 end on 190. 281..300 may end on the last base, unlike a lower
    // primer, while 282 runs past it.
    const Case cases[] = {
        {"ends on the upper primer's first base", 31, 20, false},
        {"ends just before it", 30, 20, true},
        {"starts on the upper primer's last base", 69, 20, false},
        {"starts just after it", 70, 20, true},
        {"its own longer length reaches the lower primer", 171, 30, false},
        {"the same start with the present length", 171, 20, true},
        {"begins before base 1", 0, 20, false},
        {"runs past the end", 282, 20, false},
        {"ends on the last base", 281, 20, true},
        {"too short", 100, 9, false},
    };
    // Each row runs once for a TaqMan probe and once for a beacon, under the same rules.
    for (bool beacon : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (beacon ? "beacon: " : "TaqMan: ") << c.what);
            // Both kinds are cleared each round, so the previous row cannot affect the outcome.
            // Then the other kind is put at 100, to see that an accepted probe removes it and a
            // refused one leaves it in place.
            mol.EraseTaqMan();
            mol.EraseBeacon();
            // The other kind is in place; an accepted probe removes it.
            if (beacon)
                mol.SetTaqMan(100, 20, 1);
            else
                mol.SetBeacon(100, 27, 1);
            const bool placed = beacon ? PlaceBeacon(mol, c.start, c.len, -1) : PlaceTaqMan(mol, c.start, c.len, -1);
            EXPECT_EQ(placed, c.placed);
            const int pos = beacon ? mol.BeaconPos : mol.TaqManPos;
            const int otherPos = beacon ? mol.TaqManPos : mol.BeaconPos;
            EXPECT_EQ(pos, c.placed ? c.start : -1);
            EXPECT_EQ(otherPos, c.placed ? -1 : 100);
            if (c.placed) {
                EXPECT_EQ((beacon ? mol.BeaconText : mol.TaqManProbe).size(), static_cast<std::size_t>(c.len));
            }
        }
    }
}

TEST_F(PlacementTest, PointerPlacesProbesWithTheirPresentLengths)
{
    Load(300);
    // The beacon's total length, not its loop length, is what is placed and tested.
    mol.BeaconTotalLength = 27;
    ASSERT_EQ(mol.BeaconLength, 20);
    // A right release starts the probe at the pointed base on strand -1.
    Release(TOligoKind::TaqMans, 120, TPointerButton::Right);
    EXPECT_EQ(mol.TaqManPos, 120);
    EXPECT_EQ(mol.TaqManStrand, -1);
    // 275..301 runs past the end although a loop of 20 would fit: refused,
    // and the TaqMan probe stays.
    Release(TOligoKind::Beacons, 275, TPointerButton::Right);
    EXPECT_EQ(mol.BeaconPos, -1);
    EXPECT_EQ(mol.TaqManPos, 120);
    // A left release ends the probe at the pointed base on strand 1: 40 - 27 + 1 = 14. BeaconText
    // then holds the 27 sense bases from 14, which are characters 13..39.
    Release(TOligoKind::Beacons, 40, TPointerButton::Left);  // ends at 40: 14..40
    EXPECT_EQ(mol.BeaconPos, 14);
    EXPECT_EQ(mol.BeaconStrand, 1);
    EXPECT_EQ(mol.BeaconText, mol.Sequence.substr(13, 27));
    EXPECT_EQ(mol.TaqManPos, -1);
    // The TaqMan probe keeps its length of 20, so ending at 140 puts it at 121..140, and the
    // beacon is removed.
    Release(TOligoKind::TaqMans, 140, TPointerButton::Left);
    EXPECT_EQ(mol.TaqManPos, 121);
    EXPECT_EQ(mol.TaqManStrand, 1);
    EXPECT_EQ(mol.BeaconPos, -1);
}

TEST_F(PlacementTest, NothingIsPlacedOnAWindowTooShortToDraw)
{
    Load(300);
    view.WindowWidth = 8 * 300;  // 300 columns: the sequence does not fill the window
    view.CursorPos = 50;
    for (TOligoKind kind : {TOligoKind::Primers, TOligoKind::TaqMans, TOligoKind::Beacons})
        for (TPointerButton b : {TPointerButton::Left, TPointerButton::Right}) {
            // Every kind with either button is refused and the hint is cleared. CursorPos keeps
            // the 50 set above, so the release does not move the cursor either.
            const TPointerResult r = TempsMouseUp(mol, view, kind, 400, 30, kStripW, b, false, false);
            EXPECT_FALSE(r.Placed);
            EXPECT_TRUE(r.Track.HintChanged);
            EXPECT_EQ(r.Track.Hint, "");
        }
    EXPECT_EQ(primerChanges, 0);
    EXPECT_EQ(view.CursorPos, 50);

    // Nor is a region taken there: the cursor never followed the pointer, so
    // a Ctrl+left press, drag or release would mark a base nobody pointed at.
    for (int x : {400, 480}) {
        const TPointerResult r = SekvMouseDown(mol, view, startNewRegion, x, 30, kStripW, true, true);
        EXPECT_FALSE(r.RegionApplied);
        EXPECT_EQ(view.SelStart, 0);
        EXPECT_EQ(view.SelLength, 0);
    }
    // A selection set beforehand must survive a release with Ctrl and left held, showing that the
    // release neither finishes nor clears a region there.
    view.SelStart = 40;
    view.SelLength = 5;
    const TPointerResult up =
        TempsMouseUp(mol, view, TOligoKind::Primers, 480, 30, kStripW, TPointerButton::Right, true, true);
    EXPECT_FALSE(up.RegionApplied);
    EXPECT_EQ(view.SelStart, 40);
    EXPECT_EQ(view.SelLength, 5);
}

TEST_F(PlacementTest, CtrlDragSelectsARegionForThePairSearch)
{
    Load(500);
    ScrollTo(61);  // base b under x = (b - 60) x 8 + 3
    auto drag = [&](int base, bool left, bool ctrl) {
        return SekvMouseDown(mol, view, startNewRegion, XOf(base), 40, kStripW, left, ctrl);
    };
    // The first Ctrl+left press anchors a region at 100 and clears startNewRegion. Later presses
    // extend it from the anchor, so 110 gives 100..110 (11 bases) and 95 gives 95..110 (16 bases).
    EXPECT_TRUE(drag(100, true, true).RegionApplied);
    EXPECT_FALSE(startNewRegion);
    drag(110, true, true);
    EXPECT_EQ(view.SelStart, 100);
    EXPECT_EQ(view.SelLength, 11);
    // RegionSpins gives the start, one past the end, and a split point that both halves share. The
    // two cases shown put the split at start plus half the length: 100 + 11/2 = 105 and 1 + 7/2 =
    // 4.
    EXPECT_EQ(RegionSpins(view.SelStart, view.SelLength), (TRegionSpins{100, 111, 100, 105, 105, 111}));
    drag(95, true, true);
    EXPECT_EQ(view.SelStart, 95);
    EXPECT_EQ(view.SelLength, 16);

    // A move without Ctrl and left ends the drag; the next press starts anew.
    EXPECT_FALSE(drag(120, false, false).RegionApplied);
    EXPECT_TRUE(startNewRegion);
    EXPECT_EQ(view.SelStart, 95);
    drag(130, true, true);
    EXPECT_EQ(view.SelStart, 130);
    drag(135, true, true);
    EXPECT_EQ(view.SelLength, 6);

    // Releasing another button while Ctrl and left are held finishes the region.
    const TPointerResult r =
        TempsMouseUp(mol, view, TOligoKind::Primers, XOf(140), 40, kStripW, TPointerButton::Right, true, true);
    EXPECT_TRUE(r.RegionApplied);
    EXPECT_FALSE(r.Placed);
    EXPECT_EQ(view.SelLength, 11);

    TRegionSpins spins = RegionSpins(1, 7);
    EXPECT_EQ(spins, (TRegionSpins{1, 8, 1, 4, 4, 8}));
}

TEST_F(PlacementTest, TrackingFollowsThePointerAwayFromTheEdges)
{
    Load(300);
    ScrollTo(11);
    struct Case {
        int x;
        bool moved;
        int pos, cursorX;
    };
    // With ScrollPosition 11 and 8-pixel columns, x 9..15 is base 11, and x 16 is base 12. The
    // cursor x is (pos - 11 + 1) x 8 + 4: 12 for base 11, 20 for base 12 and 788 for base 108 at x
    // 791. An x below 9, an x of 792 or more, and a negative x are all ignored.
    const Case cases[] = {
        {8, false, 0, 0},  {9, true, 11, 12},   {15, true, 11, 12}, {16, true, 12, 20},
        {791, true, 108, 788}, {792, false, 0, 0}, {-3, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // CursorPos and CursorX are reset each row, so an ignored x is seen to leave both as they
        // were.
        view.CursorPos = 77;
        view.CursorX = 5;
        const TTrackResult r = TrackMouse(mol, view, c.x, 33, kStripW);
        EXPECT_EQ(r.Moved, c.moved);
        EXPECT_EQ(r.HintChanged, c.moved);
        EXPECT_EQ(view.CursorPos, c.moved ? c.pos : 77);
        EXPECT_EQ(view.CursorX, c.moved ? c.cursorX : 5);
        if (c.moved) {
            EXPECT_EQ(view.CursorY, 33);
            // rfind at 0 checks that the hint begins with the position line.
            EXPECT_EQ(r.Hint.rfind("Position: " + std::to_string(c.pos) + "\r\n", 0), 0u);
        }
    }
}

TEST_F(PlacementTest, HintTexts)
{
    Load(300);
    // Each cache holds one constant value over 300 bases for 20-base primers. The cases show an
    // upper value only from position 20 and a lower value only up to 280, with a dash elsewhere.
    FillProfile(mol.UpperTmCache, 300, 20, 61.24f);
    FillProfile(mol.LowerTmCache, 300, 20, 58.06f);
    FillProfile(mol.UpperDGCache, 300, 20, -38.15f);
    FillProfile(mol.LowerDGCache, 300, 20, -40.0f);
    struct Case {
        uint8_t method;
        int pos;
        const char* hint;
    };
    // GraphMethod 0 gives dG lines, and 1 and 5 give Tm lines. Values print with one decimal:
    // 61.24 reads 61.2, 58.06 reads 58.1 and -38.15 reads -38.2.
    const Case cases[] = {
        {1, 19, "Position: 19\r\nUpper Tm: -\r\nLower Tm: 58.1 \u00BAC"},
        {1, 20, "Position: 20\r\nUpper Tm: 61.2 \u00BAC\r\nLower Tm: 58.1 \u00BAC"},
        {1, 280, "Position: 280\r\nUpper Tm: 61.2 \u00BAC\r\nLower Tm: 58.1 \u00BAC"},
        {1, 281, "Position: 281\r\nUpper Tm: 61.2 \u00BAC\r\nLower Tm: -"},
        {5, 281, "Position: 281\r\nUpper Tm: 61.2 \u00BAC\r\nLower Tm: -"},
        {0, 19, "Position: 19\r\nUpper dG: -\r\nLower dG: -40.0 kcal/mol"},
        {0, 100, "Position: 100\r\nUpper dG: -38.2 kcal/mol\r\nLower dG: -40.0 kcal/mol"},
        {0, 281, "Position: 281\r\nUpper dG: -38.2 kcal/mol\r\nLower dG: -"},
    };
    for (const Case& c : cases) {
        mol.GraphMethod = c.method;
        EXPECT_EQ(CursorHint(mol, c.pos), c.hint);
    }
}

TEST_F(PlacementTest, ScrollRangeAndOverviewJump)
{
    struct Case {
        int n, stripWidth, windowWidth, position;
        TScrollLayout layout;
    };
    // The first field of TScrollLayout is LargeChange and the last is Position. With 1000 bases on
    // an 800-pixel strip the upper bound is 1000 - 98 = 902, so 950 is clamped to 902 and -4 to 1.
    // A 200-pixel strip gives 23 and 977. A sequence shorter than a window, or no sequence at all,
    // takes the large change as its bound. A zero-width strip still gives a large change of 1.
    const Case cases[] = {
        {1000, 800, 900, 1, {98, 1, 902, 1}},
        {1000, 800, 900, 950, {98, 1, 902, 902}},
        {1000, 800, 900, -4, {98, 1, 902, 1}},
        {1000, 200, 900, 500, {23, 1, 977, 500}},
        {100, 800, 900, 40, {98, 1, 98, 40}},  // the whole sequence fits: the range is one window
        {0, 800, 900, 1, {98, 1, 98, 1}},
        {1000, 0, 900, 1, {1, 1, 999, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.stripWidth << " " << c.position);
        TPrimerMolInfo doc;
        if (c.n > 0)
            doc.SetSequence(TestSequence(static_cast<std::size_t>(c.n)));
        const TScrollLayout l = ScrollBarLayout(doc, c.stripWidth, c.windowWidth, c.position);
        EXPECT_EQ(l, c.layout);
        TSeqViewState v;
        ApplyScrollLayout(v, l);
        EXPECT_EQ(v.FirstVisible, l.Position);
        EXPECT_EQ(v.ScrollPosition, l.Position);
        EXPECT_EQ(v.LastVisible, l.Position + l.LargeChange);
    }
    struct Jump {
        int x, width, n, position;
    };
    // 780 pixels for the sequence, less half a window of 48.75 bases.
    const Jump jumps[] = {{10, 800, 7800, -48}, {400, 800, 7800, 3851}, {790, 800, 7800, 7751}, {5, 20, 100, 1}};
    for (const Jump& j : jumps)
        EXPECT_EQ(OverviewScrollPosition(j.x, j.width, j.n), j.position) << j.x;
}

} // namespace
