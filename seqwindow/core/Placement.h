// Pointer handling of a sequence window's graph page without the window:
// the placement rules of the four oligos, the highlighted region and the
// pair-search limits it gives, the base under the pointer and its hint, the
// scroll window and the jump from the overview.
#pragma once

#include "seqwindow/core/SeqPainter.h"

#include <string>
#include <string_view>

class TPrimerMolInfo;

namespace zv::seqview {

// Placement rules. Each does nothing (and returns false) without a
// sequence, for a fixed primer of its strand, for a length below the
// minimum, or when the oligo of the length it would place does not lie on
// the sequence. The upper primer's start is raised to 1; the lower primer's
// 5' end is kept off the last base by moving it left.
bool PlaceUpperPrimer(TPrimerMolInfo& mol, bool fixed, int start, std::string_view text, int len);
bool PlaceLowerPrimer(TPrimerMolInfo& mol, bool fixed, int start, std::string_view text, int len);
// A probe may not overlap a placed primer; placing one kind erases the other.
bool PlaceTaqMan(TPrimerMolInfo& mol, int start, int len, int strand);
bool PlaceBeacon(TPrimerMolInfo& mol, int start, int len, int strand);

enum class TOligoKind { Primers, TaqMans, Beacons };
enum class TPointerButton { None, Left, Right, Middle };

// The six region spins of the pair search for a region of `length` bases
// from `start`.
struct TRegionSpins {
    int Start = 0, Stop = 0;
    int UpperLowest = 0, UpperHighest = 0;
    int LowerLowest = 0, LowerHighest = 0;
    friend bool operator==(const TRegionSpins&, const TRegionSpins&) = default;
};
TRegionSpins RegionSpins(int start, int length);

// Extends the region to the base under the pointer: to the left it keeps
// its right end. Moves SelStart where the region grows left and returns
// the new length (the caller stores it in SelLength).
int ApplyRegionToPairSearch(TSeqViewState& view);

// The scroll bar's range for the strip width and the window width, and the
// position clamped to it.
struct TScrollLayout {
    int LargeChange = 1;
    int Minimum = 1;
    int Maximum = 1;
    int Position = 1;
    friend bool operator==(const TScrollLayout&, const TScrollLayout&) = default;
};
TScrollLayout ScrollBarLayout(const TPrimerMolInfo& mol, int stripWidth, int windowWidth, int position,
                              int minimum = 1);
// The visible window from a layout: FirstVisible at the position,
// LastVisible one large change further.
void ApplyScrollLayout(TSeqViewState& view, const TScrollLayout& layout);

// Scroll position for a press at x on an overview `overviewWidth` wide:
// the base there, less half a window (not yet clamped).
int OverviewScrollPosition(int x, int overviewWidth, int seqLength);

// "Position: ..." with the upper and lower primer values at the base.
std::string CursorHint(TPrimerMolInfo& mol, int cursorPos);

struct TTrackResult {
    bool Moved = false;         // the cursor was set from the pointer
    bool HintChanged = false;   // Hint replaces the hints of strip and graph
    std::string Hint;
};
// The base under the pointer at (x, y) of a box `stripWidth` wide. Nothing
// changes within one column of either edge; on a window that is not
// drawable the hints are cleared.
TTrackResult TrackMouse(TPrimerMolInfo& mol, TSeqViewState& view, int x, int y, int stripWidth);

struct TPointerResult {
    TTrackResult Track;
    bool RegionApplied = false;  // SelStart/SelLength went to the pair search
    bool Placed = false;
};

// A press (or a move, which extends a Ctrl+left region) on the strip or
// the graph. `startNewRegion` is the program-wide flag. A window too short
// to draw takes no region.
TPointerResult SekvMouseDown(TPrimerMolInfo& mol, TSeqViewState& view, bool& startNewRegion, int x, int y,
                             int stripWidth, bool leftDown, bool ctrl);
// A release on the strip or the graph: finishes a region or places the
// oligo of `kind` at the base under the pointer (left: upper strand, right:
// lower strand). Ctrl never places; a window too short to draw neither
// places nor extends a region.
TPointerResult TempsMouseUp(TPrimerMolInfo& mol, TSeqViewState& view, TOligoKind kind, int x, int y,
                            int stripWidth, TPointerButton button, bool leftDown, bool ctrl);

} // namespace zv::seqview
