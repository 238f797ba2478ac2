/*
 * Turns pointer events on a sequence window's graph page into changes of a TPrimerMolInfo and a
 * TSeqViewState. TrackMouse maps a pixel x to a base through fixed-width columns and builds the
 * hint. SekvMouseDown and TempsMouseUp call TrackMouse first, then extend the Ctrl+left region
 * through ApplyRegionToPairSearch or, on release, place an oligo through the Place* rules. Those
 * rules check the molecule before calling its setters. ScrollBarLayout, ApplyScrollLayout and
 * OverviewScrollPosition turn widths and positions into the scroll window.
 */
#include "seqwindow/core/Placement.h"

#include "documents/MolInfo.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zv::seqview {

namespace {

// C is the pixel width of one base column; every conversion between pixels and bases here divides
// or multiplies by it.
constexpr int C = BaseColumnWidth;

// Whether [start, start + len - 1] lies on a sequence of n bases.
bool OnSequence(int64_t start, int64_t len, int64_t n) { return start >= 1 && start + len - 1 <= n; }

// Whether a probe of `len` bases at `start` touches the primer at `pos`.
bool Overlaps(int start, int len, int pos, int primerLength)
{
    // A pos of 0 or below means no primer is placed. For example, a 5-base probe at 8 covers
    // 8..12, and a 20-base primer at 12 covers 12..31; since 12 - 5 < 8 < 32, they overlap.
    return pos > 0 && pos - len < start && start < pos + primerLength;
}

bool PlaceProbe(TPrimerMolInfo& mol, int start, int len, int minLength)
{
    // The checks run in order: a sequence is present, the length reaches the minimum, neither
    // primer is touched, and the probe lies on the sequence.
    if (mol.Sequence.empty() || len < minLength)
        return false;
    if (Overlaps(start, len, mol.UpperPos, mol.UpperLength) || Overlaps(start, len, mol.LowerPos, mol.LowerLength))
        return false;
    return OnSequence(start, len, mol.SeqLength);
}

} // namespace

bool PlaceUpperPrimer(TPrimerMolInfo& mol, bool fixed, int start, std::string_view text, int len)
{
    if (mol.Sequence.empty() || mol.UpperFixed || len < MinPrimerLength)
        return false;
    // The start is raised to 1 before the bounds check, so a primer ending near the left edge is
    // placed from the first base.
    start = std::max(start, 1);
    // The document places a primer of at most the longest design length.
    if (!OnSequence(start, std::min(len, MaxDesignPrimerLength), mol.SeqLength))
        return false;
    mol.SetUpperPrimer(fixed, start, text, len);
    return true;
}

bool PlaceLowerPrimer(TPrimerMolInfo& mol, bool fixed, int start, std::string_view text, int len)
{
    if (mol.Sequence.empty() || mol.LowerFixed || len < MinPrimerLength || start < 1)
        return false;
    // The length is capped at MaxDesignPrimerLength, and that capped length is what the bounds
    // check and the shift use.
    const int placed = std::min(len, MaxDesignPrimerLength);
    // The sum is widened to 64 bits. For example, with 100 bases, 20 placed and start 90, the end
    // would be 109, so start becomes 80 and the primer ends on base 99.
    if (int64_t{start} + placed - 1 >= mol.SeqLength)
        start = mol.SeqLength - placed;
    if (!OnSequence(start, placed, mol.SeqLength))
        return false;
    mol.SetLowerPrimer(fixed, start, text, len);
    return true;
}

bool PlaceTaqMan(TPrimerMolInfo& mol, int start, int len, int strand)
{
    if (!PlaceProbe(mol, start, len, MinProbeLength))
        return false;
    // The beacon is erased only after the checks pass, so a refused TaqMan leaves an existing
    // beacon in place.
    mol.EraseBeacon();
    mol.SetTaqMan(start, len, strand);
    return true;
}

bool PlaceBeacon(TPrimerMolInfo& mol, int start, int len, int strand)
{
    if (!PlaceProbe(mol, start, len, MinLoopLength))
        return false;
    mol.EraseTaqMan();
    mol.SetBeacon(start, len, strand);
    return true;
}

TRegionSpins RegionSpins(int start, int length)
{
    // Start and Stop span the region. The upper range is its first half and the lower range its
    // second half. For example, start 100 and length 51 give {100, 151, 100, 125, 125, 151}.
    return {start, start + length, start, start + length / 2, start + length / 2, start + length};
}

int ApplyRegionToPairSearch(TSeqViewState& view)
{
    // When the cursor is at or left of SelStart, the right end SelStart + SelLength - 1 stays
    // fixed. For example, with SelStart 50, SelLength 10 and cursor 40, SelStart becomes 40 and 20
    // is returned.
    if (view.CursorPos <= view.SelStart) {
        const int length = view.SelStart - view.CursorPos + view.SelLength;
        view.SelStart = view.CursorPos;
        return length;
    }
    // When the cursor is right of SelStart, the region runs from SelStart to the cursor inclusive.
    // For example, SelStart 50 and cursor 70 give 21.
    return view.CursorPos - view.SelStart + 1;
}

TScrollLayout ScrollBarLayout(const TPrimerMolInfo& mol, int stripWidth, int windowWidth, int position,
                              int minimum)
{
    TScrollLayout layout;
    // Whole columns less two; a box too narrow for that still shows one.
    layout.LargeChange = std::max(1, static_cast<int>(std::floor(static_cast<double>(stripWidth) / C - 2)));
    // The range covers the sequence only when it has more bases than the window has whole columns.
    // Otherwise the range is fixed at 1..LargeChange.
    if (!mol.Sequence.empty() && windowWidth / C < mol.SeqLength) {
        layout.Minimum = minimum;
        layout.Maximum = mol.SeqLength - layout.LargeChange;
    } else {
        layout.Minimum = 1;
        layout.Maximum = layout.LargeChange;
    }
    // This keeps Minimum <= Maximum, which std::clamp requires. Without it, a sequence shorter
    // than LargeChange would give an inverted range.
    layout.Maximum = std::max(layout.Maximum, layout.Minimum);
    layout.Position = std::clamp(position, layout.Minimum, layout.Maximum);
    return layout;
}

void ApplyScrollLayout(TSeqViewState& view, const TScrollLayout& layout)
{
    view.ScrollPosition = layout.Position;
    view.FirstVisible = layout.Position;
    view.LastVisible = layout.Position + layout.LargeChange;
}

int OverviewScrollPosition(int x, int overviewWidth, int seqLength)
{
    // A 10-pixel margin is taken off each side. A span of zero or less returns 1, which avoids a
    // division by zero.
    const double span = overviewWidth - 20;
    if (span <= 0)
        return 1;
    // The result is the base at the pressed x minus half the overview's width in columns,
    // truncated toward zero. It can fall below 1 or beyond the range.
    return static_cast<int>(std::trunc((x - 10) * static_cast<double>(seqLength) / span - span / C / 2));
}

std::string CursorHint(TPrimerMolInfo& mol, int cursorPos)
{
    // A GraphKind of 1 selects Tm and kind 1; any other value selects dG and kind 0.
    const bool tm = GraphKind(mol) == 1;
    const std::string what = tm ? " Tm: " : " dG: ";
    const std::string unit = tm ? " \u00BAC" : " kcal/mol";
    const uint8_t kind = tm ? 1 : 0;
    std::string upper = "Upper" + what;
    // The upper value is replaced by "-" below UpperLength. For example, with UpperLength 20,
    // positions up to 19 show "-". The lower value is replaced by "-" beyond SeqLength -
    // LowerLength.
    if (cursorPos < mol.UpperLength)
        upper += "-";
    else
        upper += FormatFixed(mol.UpperValueAt(cursorPos, kind), 1) + unit;
    std::string lower = "Lower" + what;
    if (mol.SeqLength - mol.LowerLength < cursorPos)
        lower += "-";
    else
        lower += FormatFixed(mol.LowerValueAt(cursorPos, kind), 1) + unit;
    return "Position: " + std::to_string(cursorPos) + "\r\n" + upper + "\r\n" + lower;
}

TTrackResult TrackMouse(TPrimerMolInfo& mol, TSeqViewState& view, int x, int y, int stripWidth)
{
    TTrackResult result;
    // On a window that is not drawable the cursor is not moved, and the empty Hint clears the
    // hints.
    if (!IsDrawable(mol, view.WindowWidth)) {
        result.HintChanged = true;
        return result;
    }
    // The strict bounds leave one column of dead margin at each edge of the strip.
    if (!(C < x && x < stripWidth - C))
        return result;
    // x snaps to the middle of its column k = x / C, so CursorX / C is k again. Column 1 therefore
    // maps to ScrollPosition.
    view.CursorX = (x / C) * C + C / 2;
    view.CursorY = y;
    view.CursorPos = view.CursorX / C + view.ScrollPosition - 1;
    result.Moved = true;
    result.HintChanged = true;
    result.Hint = CursorHint(mol, view.CursorPos);
    return result;
}

TPointerResult SekvMouseDown(TPrimerMolInfo& mol, TSeqViewState& view, bool& startNewRegion, int x, int y,
                             int stripWidth, bool leftDown, bool ctrl)
{
    TPointerResult result;
    // Without a sequence nothing is tracked, and the result stays all false.
    if (mol.Sequence.empty())
        return result;
    result.Track = TrackMouse(mol, view, x, y, stripWidth);
    // On a window too short to draw the cursor does not follow the pointer:
    // no region is taken from it.
    if (leftDown && ctrl && !IsDrawable(mol, view.WindowWidth))
        return result;
    if (leftDown && ctrl) {
        // The flag is set by any press that is not Ctrl+left. When it is set, the old region is
        // cleared, so the next Ctrl+left region starts at the cursor.
        if (startNewRegion) {
            view.SelStart = 0;
            view.SelLength = 0;
        }
        // A SelStart of 0 means no region; the first Ctrl+left press anchors it at the cursor.
        if (view.SelStart == 0)
            view.SelStart = view.CursorPos;
        view.SelLength = ApplyRegionToPairSearch(view);
        startNewRegion = false;
        result.RegionApplied = true;
    } else {
        startNewRegion = true;
    }
    return result;
}

TPointerResult TempsMouseUp(TPrimerMolInfo& mol, TSeqViewState& view, TOligoKind kind, int x, int y,
                            int stripWidth, TPointerButton button, bool leftDown, bool ctrl)
{
    TPointerResult result;
    if (mol.Sequence.empty())
        return result;
    result.Track = TrackMouse(mol, view, x, y, stripWidth);
    const bool drawable = IsDrawable(mol, view.WindowWidth);
    // A release extends a region only if one was already anchored (SelStart > 0).
    if (drawable && leftDown && ctrl && view.SelStart > 0) {
        view.SelLength = ApplyRegionToPairSearch(view);
        result.RegionApplied = true;
    }
    // The cursor of a window too short to draw never followed the pointer.
    if (ctrl || !drawable)
        return result;
    const int pos = view.CursorPos;
    const bool left = button == TPointerButton::Left;
    const bool right = button == TPointerButton::Right;
    // A middle button or no button places nothing.
    if (!left && !right)
        return result;
    switch (kind) {
    case TOligoKind::Primers:
        // A left click makes the upper primer end at the cursor; for example, pos 120 with length
        // 20 gives start 101. A right click starts the lower primer at the cursor.
        if (left)
            result.Placed = PlaceUpperPrimer(mol, mol.UpperFixed, pos - mol.UpperLength + 1, mol.UpperPrimer,
                                             mol.UpperLength);
        else
            result.Placed = PlaceLowerPrimer(mol, mol.LowerFixed, pos, mol.LowerPrimer, mol.LowerLength);
        break;
    case TOligoKind::TaqMans:
        // The probes follow the same rule: left ends the probe at the cursor on strand +1, and
        // right starts it there on strand -1.
        result.Placed = left ? PlaceTaqMan(mol, pos - mol.TaqManLength + 1, mol.TaqManLength, +1)
                             : PlaceTaqMan(mol, pos, mol.TaqManLength, -1);
        break;
    case TOligoKind::Beacons:
        result.Placed = left ? PlaceBeacon(mol, pos - mol.BeaconTotalLength + 1, mol.BeaconTotalLength, +1)
                             : PlaceBeacon(mol, pos, mol.BeaconTotalLength, -1);
        break;
    }
    return result;
}

} // namespace zv::seqview
