/*
 * Turns a document's primers, product and probes into the dimers panel's texts. Every value starts
 * with ":  ", and an absent oligo gets only that prefix. Primer and probe panels share the
 * percent, Tm and end-dG helpers, and DimersInfo gathers all five panels.
 */
#include "seqwindow/core/DimersInfo.h"

#include "platform/NumberFormat.h"
#include "thermo/molpri32.h"

#include <cmath>

namespace zv {

namespace {

const std::string kEmpty = ":  ";

std::string Val(const std::string& text) { return kEmpty + text; }
std::string Num(double v) { return FormatFixed(v, 1); }

// Zero length gives 0 instead of dividing by zero; 9 GC bases in 20 give 45.
double Percent(int32_t count, int32_t length)
{
    return length > 0 ? static_cast<double>(count) / length * 100.0 : 0.0;
}

double TmOf(const TPrimerMolInfo& mol, std::string_view oligo) { return mol.CalcTm(oligo); }

TDimersPrimerInfo PrimerInfo(const TPrimerMolInfo& mol, bool upper)
{
    TDimersPrimerInfo info;
    const bool fixed = upper ? mol.UpperFixed : mol.LowerFixed;
    const int32_t pos = upper ? mol.UpperPos : mol.LowerPos;
    const int32_t length = upper ? mol.UpperLength : mol.LowerLength;
    const int32_t gc = upper ? mol.UpperGC : mol.LowerGC;
    // The lower primer is shown 5' to 3'.
    const std::string& oligo = upper ? mol.UpperPrimer : mol.LowerPrimerRev;
    const bool empty = upper ? mol.UpperPrimer.empty() : mol.LowerPrimer.empty();
    // Fixed at a sequence position (pos above 0) or typed in (pos -1); the two marks exclude each
    // other.
    info.FixedMark = pos > 0 && fixed;
    info.CustomFixedMark = pos == -1 && fixed;
    if (empty) {
        info.Pos = info.Length = info.GC = info.Tm = info.dG = info.TailGC = kEmpty;
        return info;
    }
    // The lower primer is shown at its far end, which is read in 64 bits: pos 100 and length 20
    // give 119.
    const int64_t shownPos = upper ? pos : int64_t{pos} + length - 1;
    // A typed primer has no place on the sequence and shows N/A.
    info.Pos = pos == -1 ? Val("N/A") : Val(std::to_string(shownPos));
    info.Length = Val(std::to_string(length));
    info.GC = Val(Num(Percent(gc, length)) + " %");
    info.Tm = Val(Num(TmOf(mol, oligo)) + " \u00B0C");
    // The end dG is computed at the document's temperature; the tail GC uses its BasesFromEnd.
    info.dG = Val(Num(CalcEndDG(oligo, length, mol.Temperature)) + " kcal/mol");
    info.TailGC = Val(Num(TailGCPercent(oligo, mol.BasesFromEnd)) + " %");
    return info;
}

TDimersProbeInfo ProbeInfo(const TPrimerMolInfo& mol, std::string_view shown, std::string_view fiveToThree,
                           int64_t pos, int32_t length, int32_t gc)
{
    TDimersProbeInfo info;
    if (shown.empty()) {
        info.Pos = info.Length = info.GC = info.Tm = info.dG = kEmpty;
        return info;
    }
    info.Pos = Val(std::to_string(pos));
    info.Length = Val(std::to_string(length) + " bp");
    info.GC = Val(Num(Percent(gc, length)) + " %");
    info.Tm = Val(Num(TmOf(mol, fiveToThree)) + " \u00B0C");
    info.dG = Val(Num(CalcEndDG(fiveToThree, length, mol.Temperature)) + " kcal/mol");
    return info;
}

} // namespace

// n is basesFromEnd capped at the oligo's length, and zero or negative gives 0. For "ATGCGC" with
// 4, the tail is "GCGC", giving 100; for "AATTG" with 3, it is "TTG", giving 33.3.
double TailGCPercent(std::string_view oligo, int basesFromEnd)
{
    const std::size_t n = basesFromEnd > 0 ? std::min<std::size_t>(static_cast<std::size_t>(basesFromEnd), oligo.size()) : 0;
    if (n == 0)
        return 0.0;
    const std::string_view tail = oligo.substr(oligo.size() - n);
    int32_t gc = 0;
    for (char c : tail)
        gc += (c == 'C' || c == 'G' || c == 'c' || c == 'g') ? 1 : 0;
    return static_cast<double>(gc) / static_cast<double>(n) * 100.0;
}

TDimersPrimerInfo UpperPrimerInfo(const TPrimerMolInfo& mol) { return PrimerInfo(mol, true); }
TDimersPrimerInfo LowerPrimerInfo(const TPrimerMolInfo& mol) { return PrimerInfo(mol, false); }

TDimersPCRInfo PCRProductInfo(const TPrimerMolInfo& mol)
{
    TDimersPCRInfo info;
    // Absolute differences of GC percent and Tm; the lower primer's Tm is taken on its 5' to 3'
    // text.
    auto differences = [&] {
        const double gcDif =
            std::fabs(Percent(mol.UpperGC, mol.UpperLength) - Percent(mol.LowerGC, mol.LowerLength));
        info.GCDif = Val(Num(gcDif) + " %");
        const double tmDif = std::fabs(TmOf(mol, mol.UpperPrimer) - TmOf(mol, mol.LowerPrimerRev));
        info.TmDif = Val(Num(tmDif) + " \u00B0C");
    };
    // With a product, the span runs from the upper primer to the lower primer's last base: upper
    // 50 and lower at 200 with length 20 give "50 - 219".
    if (mol.ProductLength >= 1) {
        info.Pos = Val(std::to_string(mol.UpperPos) + " - " +
                       std::to_string(int64_t{mol.LowerPos} + mol.LowerLength - 1));
        info.Length = Val(std::to_string(mol.ProductLength) + " bp");
        differences();
    } else if (mol.UpperFixed || mol.LowerFixed) {
        info.Pos = info.Length = Val("N/A");
        differences();
    } else {
        info.Pos = info.Length = info.GCDif = info.TmDif = kEmpty;
    }
    return info;
}

TDimersProbeInfo TaqManInfo(const TPrimerMolInfo& mol)
{
    // An antisense probe is shown as it is ordered: 5' to 3', from its 5'
    // end, as the lower primer is. NN Tm and dG depend on the direction and
    // are taken on that text; length and GC do not.
    return ProbeInfo(mol, mol.TaqManProbe, TaqManProbe5To3(mol), TaqManProbe5EndPos(mol), mol.TaqManLength,
                     mol.TaqManGC);
}

TDimersProbeInfo BeaconInfo(const TPrimerMolInfo& mol)
{
    // The placed beacon's own length is shown and is the GC denominator and
    // the dG's base count. Like the TaqMan probe, a beacon on the antisense
    // strand is shown as it is ordered: from its 5' end, NN Tm and dG on its
    // text 5' to 3'.
    const int32_t length = static_cast<int32_t>(mol.BeaconText.size());
    return ProbeInfo(mol, mol.BeaconText, BeaconProbe5To3(mol), BeaconProbe5EndPos(mol), length, mol.BeaconGC);
}

TDimersInfo DimersInfo(const TPrimerMolInfo& mol)
{
    TDimersInfo info;
    info.Lower = LowerPrimerInfo(mol);
    info.Upper = UpperPrimerInfo(mol);
    info.PCR = PCRProductInfo(mol);
    info.TaqMan = TaqManInfo(mol);
    info.Beacon = BeaconInfo(mol);
    return info;
}

} // namespace zv
