/*
 * Builds the cells, colour and sort key of one result-list row from a TPrimerPairsRecord, column
 * by column. A fixed table gives each of the 14 columns its caption, width and alignment.
 * PrimerListCellText dispatches on the column index and hands the four probe columns to ProbeCell,
 * which checks for a beacon before a TaqMan probe. The caption and clipboard helpers use the same
 * PairHasBeacon and HasTaqMan tests, but check TaqMan first.
 */
#include "seqwindow/core/PrimerListCells.h"

#include "documents/MolInfo.h"
#include "platform/NumberFormat.h"

#include <array>

namespace zv {

namespace {

// The index in this table is the column index used by PrimerListCellText and PrimerListSortKey, so
// rows and keys must keep its order.
const std::array<TPrimerListColumn, kPrimerListColumns> kColumns = {{
    {"", 55, TListAlign::Left},
    {"Upper primer", 175, TListAlign::Left},
    {"Pos", 0, TListAlign::Left},
    {"Length", 60, TListAlign::Left},
    {"Lower primer", 175, TListAlign::Right},
    {"Pos", 0, TListAlign::Right},
    {"Length", 60, TListAlign::Right},
    {"Tm diff", 70, TListAlign::Center},
    {"GC% diff", 80, TListAlign::Center},
    {"PCR", 55, TListAlign::Right},
    {"Probe", 175, TListAlign::Left},
    {"Pos", 0, TListAlign::Left},
    {"Length", 60, TListAlign::Left},
    {"Strand", 60, TListAlign::Left},
}};

std::string PosOrNA(int32_t pos, int64_t shown)
{
    // A position of -1 shows "N/A"; any other position shows `shown`, which the lower primer
    // column sets to its 5' end.
    return pos == -1 ? std::string("N/A") : std::to_string(shown);
}

// Any strand other than -1 reads "Upper".
std::string StrandWord(int32_t strand) { return strand == -1 ? "Lower" : "Upper"; }

// The TaqMan probe 5' to 3', as it is ordered and copied.
std::string TaqMan5To3(const TPrimerPairsRecord& r)
{
    // An antisense probe is stored in the other direction and is reversed here to read 5' to 3'.
    return r.TaqManAntisense() ? Reversed(r.TaqManSeq.view()) : r.TaqManSeq.str();
}

std::string ProbeCell(const TPrimerPairsRecord& r, int column)
{
    // A beacon wins over a TaqMan probe. Column 12 shows the length with the stem in brackets, for
    // example "30 (5)", and the default branch covers column 13.
    if (PairHasBeacon(r)) {
        switch (column) {
        case 10: return r.BeaconProbe;
        case 11: return std::to_string(r.BeaconPos);
        case 12: return std::to_string(r.BeaconLength) + " (" + std::to_string(r.BeaconStemLength) + ")";
        default: return StrandWord(r.BeaconStrand);
        }
    }
    if (r.HasTaqMan()) {
        switch (column) {
        case 10: return TaqMan5To3(r);
        case 11: return std::to_string(r.TaqMan5EndPos());
        case 12: return std::to_string(r.TaqManLength);
        default: return StrandWord(r.TaqManStrand);
        }
    }
    // "N/A" appears only when every probe field is empty or not positive. A half-set probe falls
    // through to empty cells.
    if (r.BeaconSeq.empty() && r.TaqManSeq.empty() && r.BeaconPos <= 0 && r.TaqManPos <= 0)
        return "N/A";
    return {};
}

} // namespace

const TPrimerListColumn& PrimerListColumn(int column)
{
    // at() throws std::out_of_range for a column outside 0..13.
    return kColumns.at(static_cast<std::size_t>(column));
}

bool PairHasBeacon(const TPrimerPairsRecord& r) { return !r.BeaconSeq.empty() && r.BeaconPos > 0; }

std::string PrimerListCellText(const TPrimerPairsRecord& r, int column)
{
    switch (column) {
    // Rows are numbered from 1. The widening keeps the +1 from overflowing.
    case 0: return "  " + std::to_string(int64_t{r.PairNumber} + 1);
    case 1: return r.UpperSeq.str();
    case 2: return PosOrNA(r.UpperPos, r.UpperPos);
    case 3: return std::to_string(r.UpperLength);
    case 4: return r.LowerRev.str();
    // The lower primer shows its 5' end. For example, LowerPos 300 and length 20 give 319.
    case 5: return PosOrNA(r.LowerPos, int64_t{r.LowerPos} + r.LowerLength - 1);
    case 6: return std::to_string(r.LowerLength);
    case 7: return FormatFixed(r.TmDiff, 1) + " \u00B0C";
    case 8: return FormatFixed(r.GCDiff, 1) + " %";
    case 9: {
        const bool upperTyped = r.UpperPos == -1 && r.UpperFixed;
        const bool lowerTyped = r.LowerPos == -1 && r.LowerFixed;
        // The product shows "N/A" when exactly one primer is typed in (position -1 and fixed); it
        // shows the length when both or neither are.
        if (upperTyped != lowerTyped)
            return "N/A";
        return std::to_string(r.ProductLength);
    }
    case 10:
    case 11:
    case 12:
    case 13: return ProbeCell(r, column);
    default: return {};
    }
}

std::string PrimerListProbeCaption(const TPrimerPairList& list, const std::string& current)
{
    // Only the first pair decides the caption, and TaqMan is tested before beacon.
    if (list.Count() == 0)
        return current;
    const TPrimerPairsRecord& first = *list.Items(0);
    if (first.HasTaqMan())
        return "TaqMan";
    if (PairHasBeacon(first))
        return "Beacon";
    return "Probe";
}

uint32_t PrimerListRowColor(int row)
{
    return (row % 2 != 0) ? 0xFEFCCBu : 0xDFEEFFu;
}

int PrimerListSortKey(int column)
{
    // Several columns share a key; for example, the upper primer's sequence and position columns
    // (1 and 2) both run key 4.
    static constexpr std::array<int, kPrimerListColumns> kKeys = {0, 4, 4, 6, 5, 5, 7, 1, 2, 3, 8, 8, 9, 10};
    if (column < 0 || column >= kPrimerListColumns)
        return -1;
    return kKeys[static_cast<std::size_t>(column)];
}

std::optional<std::string> PrimerListProbeClipboardText(const TPrimerPairsRecord& r)
{
    if (r.HasTaqMan())
        return TaqMan5To3(r);
    if (PairHasBeacon(r))
        return r.BeaconStrand <= 0 ? Reversed(r.BeaconProbe) : r.BeaconProbe;
    return std::nullopt;
}

} // namespace zv
