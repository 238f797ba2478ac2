// Texts, colours and sort keys of the result list: one row per primer pair
// of a TPrimerPairList, its cells built from the record when a row is drawn.
#pragma once

#include "search/PPList.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

inline constexpr int kPrimerListColumns = 14;

// Caption, width in pixels (0: the view's default) and alignment of a column.
enum class TListAlign { Left, Right, Center };
struct TPrimerListColumn {
    const char* Caption;
    int Width;
    TListAlign Align;
};
const TPrimerListColumn& PrimerListColumn(int column);

// The record carries a beacon: text set and position positive.
bool PairHasBeacon(const TPrimerPairsRecord& r);

// The text of one cell (UTF-8). Columns 10-13 show the beacon when there is
// one, else the TaqMan probe, else "N/A"; a probe text without a positive
// position (or the reverse) leaves them empty. A TaqMan probe is shown 5' to
// 3' with the position of its 5' end, as the lower primer is.
std::string PrimerListCellText(const TPrimerPairsRecord& r, int column);

// The probe column's caption as the first pair decides it: "TaqMan",
// "Beacon" or "Probe"; an empty list keeps `current`.
std::string PrimerListProbeCaption(const TPrimerPairList& list, const std::string& current);

// Background of a row as 0xRRGGBB: light yellow for odd rows, light blue
// for even ones.
uint32_t PrimerListRowColor(int row);

// The sort key a click on a column runs; -1 for a column beyond the last
// (which only refreshes).
int PrimerListSortKey(int column);

// The probe put on the clipboard, 5' to 3'; nothing for a pair without one.
std::optional<std::string> PrimerListProbeClipboardText(const TPrimerPairsRecord& r);

} // namespace zv
