// The figures of the dimers panel's information panels, as the value labels
// show them (each text begins with ":  ").
#pragma once

#include "documents/MolInfo.h"

#include <string>

namespace zv {

struct TDimersPrimerInfo {
    bool FixedMark = false;        // fixed at its place on the sequence
    bool CustomFixedMark = false;  // typed in, not on the sequence
    std::string Pos, Length, GC, Tm, dG, TailGC;
    bool operator==(const TDimersPrimerInfo&) const = default;
};

struct TDimersPCRInfo {
    std::string Pos, Length, GCDif, TmDif;
    bool operator==(const TDimersPCRInfo&) const = default;
};

struct TDimersProbeInfo {
    std::string Pos, Length, GC, Tm, dG;
    bool operator==(const TDimersProbeInfo&) const = default;
};

struct TDimersInfo {
    TDimersPrimerInfo Upper, Lower;
    TDimersPCRInfo PCR;  // the same on the upper and the lower page
    TDimersProbeInfo TaqMan, Beacon;
    bool operator==(const TDimersInfo&) const = default;
};

TDimersPrimerInfo UpperPrimerInfo(const TPrimerMolInfo& mol);
TDimersPrimerInfo LowerPrimerInfo(const TPrimerMolInfo& mol);
TDimersPCRInfo PCRProductInfo(const TPrimerMolInfo& mol);
TDimersProbeInfo TaqManInfo(const TPrimerMolInfo& mol);
TDimersProbeInfo BeaconInfo(const TPrimerMolInfo& mol);
TDimersInfo DimersInfo(const TPrimerMolInfo& mol);

// GC content in % of the 3' tail: the last `basesFromEnd` bases, or the
// whole oligo when it is shorter than that.
double TailGCPercent(std::string_view oligo, int basesFromEnd);

} // namespace zv
