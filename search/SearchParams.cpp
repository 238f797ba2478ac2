/*
 * Turns spin values into snapshot fields, describes every search parameter in one table, and holds
 * the helpers that prepare a search run. Each table entry links an INI key and section, a wizard
 * page, a value kind, a default, a range, the value the form shows before a file is loaded, a
 * member of TSearchParams and a control name. The lookups find entries by control or key. The read
 * and write helpers move values between an IniFile and long double according to the entry's kind,
 * and SetParamMember stores a long double into the snapshot member the entry points at. The last
 * group picks the fixed primer, derives the parameters a run actually uses, computes the
 * start-position windows of the two primer stages and dispatches the Tm method.
 */
#include "search/SearchParams.h"

#include "thermo/molpri32.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zv::search {

// ---- snapshot conversions --------------------------------------------------------

int32_t TSearchParams::SpinToInt(long double value)
{
    // Truncates toward zero before the range test, so 18.9 becomes 18 and -4.5 becomes -4. A NaN
    // fails both comparisons and throws, like any value outside int32_t. This differs from
    // Truncated32, which saturates instead of throwing.
    const long double t = std::trunc(value);
    // The negated conjunction is what catches NaN; writing it as two separate "out of range" tests
    // would let NaN reach the cast.
    if (!(t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max()))
        throw std::range_error("Range check error");
    return static_cast<int32_t>(t);
}

// Plain narrowing to the nearest float, with no range check; a value beyond float's range does not
// throw here.
float TSearchParams::SpinToSingle(long double value)
{
    return static_cast<float>(value);
}

// ---- the parameter table ---------------------------------------------------------

namespace {

using P = TSearchParams;
using enum TParamPage;
using enum TParamKind;

constexpr const char* W = kPCRWizardSection;
constexpr const char* U = kUniquenessSection;
// Upper bound of the region and product-length spins, kept well inside int32_t so the window
// arithmetic below stays far from overflow.
constexpr long double kRegionMax = 99999999;

// Most spins show the placeholder 55 until a file is loaded; the real start
// values come from "Defaults.ini".
constexpr long double kPlaceholder = 55;

// Both lookups scan this array linearly and return the first match, so a duplicated Key or Control
// would hide the later entry. An entry without Member has no snapshot field to set, and an entry
// without Default falls back to the field's own initializer when the INI lacks its key.
const TSearchParamDef kTable[] = {
    // Primer page.
    {.Key = "PrimerLowestTm", .Section = W, .Page = Primer, .Kind = Float, .Default = 50, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::PrimerLowestTm, .Control = "SpinPrimerLowestTm"},
    {.Key = "PrimerHighestTm", .Section = W, .Page = Primer, .Kind = Float, .Default = 65, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::PrimerHighestTm, .Control = "SpinPrimerHighestTm"},
    {.Key = "PrimerLowestLength", .Section = W, .Page = Primer, .Kind = Integer, .Default = 18, .Min = 10,
     .Max = 100, .FormValue = kPlaceholder, .Typed = 3, .Member = &P::PrimerLowestLength,
     .Control = "SpinPrimerLowestLength"},
    {.Key = "PrimerHighestLength", .Section = W, .Page = Primer, .Kind = Integer, .Default = 22, .Min = 10,
     .Max = 100, .FormValue = kPlaceholder, .Typed = 3, .Member = &P::PrimerHighestLength,
     .Control = "SpinPrimerHighestLength"},
    {.Key = "PrimerHighestGC", .Section = W, .Page = Primer, .Kind = Float, .Default = 70, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::PrimerHighestGC, .Control = "SpinPrimerHighestGC"},
    {.Key = "PrimerLowestGC", .Section = W, .Page = Primer, .Kind = Float, .Default = 40, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::PrimerLowestGC, .Control = "SpinPrimerLowestGC"},
    {.Key = "PrimerHigestTailGC", .Section = W, .Page = Primer, .Kind = Float, .Default = 75, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::PrimerHigestTailGC, .Control = "SpinPrimerHigestTailGC"},
    {.Key = "PrimerLowestTailGC", .Section = W, .Page = Primer, .Kind = Float, .Default = 55, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::PrimerLowestTailGC, .Control = "SpinPrimerLowestTailGC"},
    {.Key = "PrimerTailLength", .Section = W, .Page = Primer, .Kind = Integer, .Default = 7, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 2, .Member = &P::PrimerTailLength, .Control = "SpinTailLength"},
    {.Key = "PrimerHighestRepeat", .Section = W, .Page = Primer, .Kind = Integer, .Default = 4, .Min = 1,
     .Max = 100, .FormValue = kPlaceholder, .Typed = 3, .Member = &P::PrimerHighestRepeat,
     .Control = "SpinPrimerHighestRepeat"},
    {.Key = "PrimerLowestAnnealingdG", .Section = W, .Page = Primer, .Kind = Float, .Default = -4.5L, .Min = -100,
     .Max = 100, .FormValue = kPlaceholder, .Typed = 2, .Increment = 0.1L, .Digits = 1,
     .Member = &P::PrimerLowestAnnealingdG, .Control = "SpinLowestAnnealingdG"},
    {.Key = "PrimerLowestAnnealingTaildG", .Section = W, .Page = Primer, .Kind = Float, .Default = -1.5L,
     .Min = -100, .Max = 100, .FormValue = kPlaceholder, .Typed = 2, .Increment = 0.1L, .Digits = 1,
     .Member = &P::PrimerLowestAnnealingTaildG, .Control = "SpinLowestAnnealingTaildG"},
    {.Key = "PrimerTaildGLength", .Section = W, .Page = Primer, .Kind = Integer, .Default = 7, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 2, .Member = &P::PrimerTaildGLength, .Control = "SpinTaildGLength"},
    {.Key = "PrimerShouldEndAT", .Section = W, .Page = Primer, .Kind = Boolean, .Load = TParamLoad::WithPartner,
     .Default = 0, .FormValue = 0, .Member = &P::PrimerShouldEndAT, .Control = "CBShouldEndAT"},
    {.Key = "PrimerShouldEndGC", .Section = W, .Page = Primer, .Kind = Boolean, .Load = TParamLoad::WithPartner,
     .Default = 1, .FormValue = 0, .Member = &P::PrimerShouldEndGC, .Control = "CBShouldEndGC"},
    {.Key = "CB3tailGCChecked", .Section = W, .Page = Primer, .Kind = Boolean, .Default = 1, .FormValue = 1,
     .Member = &P::CB3tailGCChecked, .Control = "CB3tailGC"},
    {.Key = "CBLowestAccepteddGChecked", .Section = W, .Page = Primer, .Kind = Boolean, .Default = 1,
     .FormValue = 1, .Member = &P::CBLowestAccepteddGChecked, .Control = "CBLowestaccepteddG"},
    {.Key = "CBLowestAcceptedTaildGChecked", .Section = W, .Page = Primer, .Kind = Boolean, .Default = 1,
     .FormValue = 1, .Member = &P::CBLowestAcceptedTaildGChecked, .Control = "CBLowestacceptedTaildG"},
    {.Key = "UniqTailLength", .Section = U, .Page = Primer, .Kind = Integer, .Default = 10, .Min = 5, .Max = 100,
     .FormValue = 10, .Typed = 0, .Member = &P::UniqTailLength, .Control = "SpinUniqTailLength"},
    {.Key = "CBUniqPrimer", .Section = U, .Page = Primer, .Kind = Boolean, .Default = 0, .FormValue = 0,
     .Member = &P::CBUniqPrimer, .Control = "CBUniqPrimer"},
    {.Key = "CBUniqTail", .Section = U, .Page = Primer, .Kind = Boolean, .Default = 1, .FormValue = 1,
     .Member = &P::CBUniqTail, .Control = "CBUniqTail"},
    {.Key = "PrimerCountLimit", .Section = W, .Page = Primer, .Kind = Integer, .Default = 2500, .Min = 100,
     .Max = 10000, .FormValue = 100, .Typed = 0, .Member = &P::PrimerCountLimit, .Control = "SpinPrimerCountLimit"},

    // Pair page.
    {.Key = "PCRPrimersTmDifference", .Section = W, .Page = Pair, .Kind = Float, .Default = 4, .Min = 0, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 2, .Increment = 0.1L, .Digits = 1, .Member = &P::PCRPrimersTmDifference,
     .Control = "SpinTmDifference"},
    {.Key = "PCRPrimersGCDifference", .Section = W, .Page = Pair, .Kind = Float, .Default = 10, .Min = 1,
     .Max = 100, .FormValue = kPlaceholder, .Typed = 3, .Member = &P::PCRPrimersGCDifference,
     .Control = "SpinGCDifference"},
    {.Key = "PCRPrimersLengthDifference", .Section = W, .Page = Pair, .Kind = Integer, .Default = 3, .Min = 0,
     .Max = 100, .FormValue = kPlaceholder, .Typed = 3, .Member = &P::PCRPrimersLengthDifference,
     .Control = "SpinLengthDifference"},
    {.Key = "PCRLowestLength", .Section = W, .Page = Pair, .Kind = Integer, .Default = 300, .Min = 1,
     .Max = kRegionMax, .FormValue = kPlaceholder, .Member = &P::PCRLowestLength, .Control = "SpinPCRLowestLength"},
    {.Key = "PCRHighestLength", .Section = W, .Page = Pair, .Kind = Integer, .Default = 1000, .Min = 1,
     .Max = kRegionMax, .FormValue = kPlaceholder, .Member = &P::PCRHighestLength,
     .Control = "SpinPCRHighestLength"},
    {.Key = "CBGCDifferenceChecked", .Section = W, .Page = Pair, .Kind = Boolean, .Default = 1, .FormValue = 1,
     .Member = &P::CBGCDifferenceChecked, .Control = "CBGCDifference"},
    {.Key = "CBMinPCRLengthChecked", .Section = W, .Page = Pair, .Kind = Boolean, .Default = 1, .FormValue = 1,
     .Member = &P::CBMinPCRLengthChecked, .Control = "CBMinPCRLength"},
    {.Key = "CBMaxPCRLengthChecked", .Section = W, .Page = Pair, .Kind = Boolean, .Default = 1, .FormValue = 1,
     .Member = &P::CBMaxPCRLengthChecked, .Control = "CBMaxPCRLength"},
    {.Key = "PCRStart", .Section = W, .Page = Pair, .Kind = Integer, .Default = 1, .Min = 1, .Max = kRegionMax,
     .FormValue = kPlaceholder, .Member = &P::PCRStart, .Control = "SpinStart"},
    {.Key = "PCRStop", .Section = W, .Page = Pair, .Kind = Integer, .Default = 1, .Min = 1, .Max = kRegionMax,
     .FormValue = kPlaceholder, .Member = &P::PCRStop, .Control = "SpinStop"},
    {.Key = "PCRUpperStart", .Section = W, .Page = Pair, .Kind = Integer, .Default = 1, .Min = 1, .Max = kRegionMax,
     .FormValue = kPlaceholder, .Member = &P::PCRUpperStart, .Control = "SpinUpperLowestLimit"},
    {.Key = "PCRUpperStop", .Section = W, .Page = Pair, .Kind = Integer, .Default = 1, .Min = 1, .Max = kRegionMax,
     .FormValue = kPlaceholder, .Member = &P::PCRUpperStop, .Control = "SpinUpperHighestLimit"},
    {.Key = "PCRLowerStart", .Section = W, .Page = Pair, .Kind = Integer, .Default = 1, .Min = 1, .Max = kRegionMax,
     .FormValue = kPlaceholder, .Member = &P::PCRLowerStart, .Control = "SpinLowerLowestLimit"},
    {.Key = "PCRLowerStop", .Section = W, .Page = Pair, .Kind = Integer, .Default = 1, .Min = 1, .Max = kRegionMax,
     .FormValue = kPlaceholder, .Member = &P::PCRLowerStop, .Control = "SpinLowerHighestLimit"},
    {.Key = "RBBothPrimersChecked", .Section = W, .Page = Pair, .Kind = Boolean, .Load = TParamLoad::WithPartner,
     .Default = 1, .FormValue = 1, .Member = &P::RBBothPrimersChecked, .Control = "RBBothPrimers"},
    // The complement of RBBothPrimers on screen and in the file.
    {.Key = "RBUpLoPrimersChecked", .Section = W, .Page = Pair, .Kind = Boolean, .Load = TParamLoad::WithPartner,
     .Default = 0, .FormValue = 0, .Control = "RBUpLoPrimers"},
    {.Key = "PrimerPairCountLimit", .Section = W, .Page = Pair, .Kind = Integer, .Default = 1000, .Min = 100,
     .Max = 10000, .FormValue = 100, .Member = &P::PrimerPairCountLimit, .Control = "SpinPrimerPairCountLimit"},

    // Probe page.
    {.Key = "CBSearchBeacons", .Section = W, .Page = Probe, .Kind = Boolean, .Default = 0, .FormValue = 0,
     .Member = &P::CBSearchBeacons, .Control = "CBSearchBeacons"},
    {.Key = "CBSearchTaqMans", .Section = W, .Page = Probe, .Kind = Boolean, .Default = 0, .FormValue = 0,
     .Member = &P::CBSearchTaqMans, .Control = "CBSearchTaqMans"},
    {.Key = "TProbeLowestTm", .Section = W, .Page = Probe, .Kind = Float, .Default = 5, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::TProbeLowestTm, .Control = "SpinTProbeLowestTm"},
    {.Key = "TProbeHighestTm", .Section = W, .Page = Probe, .Kind = Float, .Default = 10, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::TProbeHighestTm, .Control = "SpinTProbeHighestTm"},
    {.Key = "TProbeLowestLength", .Section = W, .Page = Probe, .Kind = Integer, .Default = 18, .Min = 10, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::TProbeLowestLength, .Control = "SpinTProbeLowestLength"},
    {.Key = "TProbeHighestLength", .Section = W, .Page = Probe, .Kind = Integer, .Default = 22, .Min = 10,
     .Max = 100, .FormValue = kPlaceholder, .Typed = 3, .Member = &P::TProbeHighestLength,
     .Control = "SpinTProbeHighestLength"},
    {.Key = "TProbeHighestGC", .Section = W, .Page = Probe, .Kind = Float, .Default = 70, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::TProbeHighestGC, .Control = "SpinTProbeHighestGC"},
    {.Key = "TProbeLowestGC", .Section = W, .Page = Probe, .Kind = Float, .Default = 40, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::TProbeLowestGC, .Control = "SpinTProbeLowestGC"},
    {.Key = "TProbeShouldNotBeginG", .Section = W, .Page = Probe, .Kind = Boolean, .Default = 1, .FormValue = 0,
     .Member = &P::TProbeShouldNotBeginG, .Control = "CBTProbeShouldNotBeginG"},
    {.Key = "BProbeLowestTm", .Section = W, .Page = Probe, .Kind = Float, .Default = 5, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::BProbeLowestTm, .Control = "SpinBProbeLowestTm"},
    {.Key = "BProbeHighestTm", .Section = W, .Page = Probe, .Kind = Float, .Default = 10, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::BProbeHighestTm, .Control = "SpinBProbeHighestTm"},
    {.Key = "BProbeLowestLength", .Section = W, .Page = Probe, .Kind = Integer, .Default = 18, .Min = 10, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::BProbeLowestLength, .Control = "SpinBProbeLowestLength"},
    {.Key = "BProbeHighestLength", .Section = W, .Page = Probe, .Kind = Integer, .Default = 22, .Min = 10,
     .Max = 100, .FormValue = kPlaceholder, .Typed = 3, .Member = &P::BProbeHighestLength,
     .Control = "SpinBProbeHighestLength"},
    {.Key = "BProbeHighestGC", .Section = W, .Page = Probe, .Kind = Float, .Default = 70, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::BProbeHighestGC, .Control = "SpinBProbeHighestGC"},
    {.Key = "BProbeLowestGC", .Section = W, .Page = Probe, .Kind = Float, .Default = 40, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::BProbeLowestGC, .Control = "SpinBProbeLowestGC"},
    // The stem spins are written but never loaded; the stem lengths are not
    // part of the snapshot.
    {.Key = "BStemLowestLength", .Section = W, .Page = Probe, .Kind = Integer, .Load = TParamLoad::WriteOnly,
     .Min = 10, .Max = 100, .FormValue = kPlaceholder, .Typed = 3, .Control = "SpinBStemLowestLength"},
    {.Key = "BStemHighestLength", .Section = W, .Page = Probe, .Kind = Integer, .Load = TParamLoad::WriteOnly,
     .Min = 10, .Max = 100, .FormValue = kPlaceholder, .Typed = 3, .Control = "SpinBStemHighestLength"},
    {.Key = "BStemLowestTm", .Section = W, .Page = Probe, .Kind = Float, .Load = TParamLoad::WriteOnly, .Min = 1,
     .Max = 100, .FormValue = kPlaceholder, .Typed = 3, .Member = &P::BStemLowestTm, .Control = "SpinBStemLowestTm"},
    {.Key = "BStemHighestTm", .Section = W, .Page = Probe, .Kind = Float, .Load = TParamLoad::WriteOnly, .Min = 1,
     .Max = 100, .FormValue = kPlaceholder, .Typed = 3, .Member = &P::BStemHighestTm,
     .Control = "SpinBStemHighestTm"},
    {.Key = "TProbeHighestRepeat", .Section = W, .Page = Probe, .Kind = Integer, .Default = 4, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::TProbeHighestRepeat, .Control = "SpinTProbeHighestRepeat"},
    {.Key = "BProbeHighestRepeat", .Section = W, .Page = Probe, .Kind = Integer, .Default = 4, .Min = 1, .Max = 100,
     .FormValue = kPlaceholder, .Typed = 3, .Member = &P::BProbeHighestRepeat, .Control = "SpinBProbeHighestRepeat"},
    {.Key = "TProbeMaxPrimerProbeGap", .Section = W, .Page = Probe, .Kind = Integer, .Default = 100, .Min = 1,
     .Max = 100, .FormValue = kPlaceholder, .Typed = 3, .Member = &P::TProbeMaxPrimerProbeGap,
     .Control = "SpinTProbeMaxPrimerProbeGap"},
    {.Key = "BProbeMaxPrimerProbeGap", .Section = W, .Page = Probe, .Kind = Integer, .Default = 100, .Min = 1,
     .Max = 100, .FormValue = kPlaceholder, .Typed = 3, .Member = &P::BProbeMaxPrimerProbeGap,
     .Control = "SpinBProbeMaxPrimerProbeGap"},
    {.Key = "BStemShouldNotBeginG", .Section = W, .Page = Probe, .Kind = Boolean, .Default = 1, .FormValue = 0,
     .Member = &P::BStemShouldNotBeginG, .Control = "CBBStemShouldNotBeginG"},
};

// Truncates, then saturates instead of throwing. For example, 1e10 gives INT32_MAX and -3.7 gives
// -3. This keeps INI integer reads and writes from failing when a default or value lies outside
// int32_t.
int32_t Truncated32(long double value)
{
    const long double t = std::trunc(value);
    // The saturation checks must come before the cast, because converting an out-of-range long
    // double to int32_t is undefined.
    if (t > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (t < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

} // namespace

// The span views the static table, so it stays valid for the whole program and callers can keep
// it.
std::span<const TSearchParamDef> SearchParamTable()
{
    return kTable;
}

// Compares text, not pointers: the const char* control name converts to string_view for the
// comparison. Returns nullptr when no entry has that control.
const TSearchParamDef* FindParamByControl(std::string_view control)
{
    for (const TSearchParamDef& d : kTable)
        if (d.Control == control)
            return &d;
    return nullptr;
}

// Same linear first-match scan as FindParamByControl, keyed on the INI key; nullptr when absent.
const TSearchParamDef* FindParamByKey(std::string_view key)
{
    for (const TSearchParamDef& d : kTable)
        if (d.Key == key)
            return &d;
    return nullptr;
}

// Every kind is returned as a long double so one code path can handle all parameters. Booleans
// come back as exactly 1 or 0.
long double ReadParamValue(const IniFile& ini, const TSearchParamDef& def)
{
    switch (def.Kind) {
    case TParamKind::Float: return ini.ReadFloat(def.Section, def.Key, def.Default);
    // The integer default goes through Truncated32, so a fractional or huge Default still yields a
    // valid int fallback.
    case TParamKind::Integer: return ini.ReadInteger(def.Section, def.Key, Truncated32(def.Default));
    case TParamKind::Boolean: return ini.ReadBool(def.Section, def.Key, def.Default != 0) ? 1 : 0;
    }
    // Reached only for a Kind outside the three enumerators; it then yields the raw default
    // without touching the file.
    return def.Default;
}

// Integer values are truncated and saturated before writing, so 300.9 is stored as 300. Any
// nonzero value is written as a true boolean.
void WriteParamValue(IniFile& ini, const TSearchParamDef& def, long double value)
{
    switch (def.Kind) {
    case TParamKind::Float: ini.WriteFloat(def.Section, def.Key, value); break;
    case TParamKind::Integer: ini.WriteInteger(def.Section, def.Key, Truncated32(value)); break;
    case TParamKind::Boolean: ini.WriteBool(def.Section, def.Key, value != 0); break;
    }
}

// Dispatches on the type of the member pointer held in the entry. Int members go through
// SpinToInt, which can throw std::range_error out of this call. Float members go through
// SpinToSingle, and bool members take any nonzero value as true. Any other alternative of the
// variant falls through the if-constexpr chain and leaves params unchanged.
void SetParamMember(TSearchParams& params, const TSearchParamDef& def, long double value)
{
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, int32_t TSearchParams::*>)
                params.*member = TSearchParams::SpinToInt(value);
            else if constexpr (std::is_same_v<M, float TSearchParams::*>)
                params.*member = TSearchParams::SpinToSingle(value);
            else if constexpr (std::is_same_v<M, bool TSearchParams::*>)
                params.*member = value != 0;
        },
        def.Member);
}

// TaqMan probes take precedence: when both probe kinds are set, only the beacon flag is cleared.
// The engine's pair stage then adds one pair per fitting probe.
void ApplyProbeKindRule(TSearchParams& params)
{
    if (params.CBSearchTaqMans && params.CBSearchBeacons)
        params.CBSearchBeacons = false;
}

// ---- the search as it runs ---------------------------------------------------------

TFixedPrimerRecord SelectFixedPrimer(const TFixedPrimerSource& doc)
{
    // Starts from a default-constructed record, which is returned when neither primer is flagged
    // as fixed.
    TFixedPrimerRecord f;
    if (doc.UpperFixed)
        f = TFixedPrimerRecord{true, doc.UpperPrimer, doc.UpperPrimerRev, doc.UpperPos, doc.UpperLength, 1};
    // Checked after the upper primer, so when both flags are set the lower primer's record
    // replaces the upper one. The last field is 1 for upper and 2 for lower.
    if (doc.LowerFixed)
        f = TFixedPrimerRecord{true, doc.LowerPrimer, doc.LowerPrimerRev, doc.LowerPos, doc.LowerLength, 2};
    return f;
}

TSearchParams EffectiveSearchParams(const TSearchParams& params)
{
    // Works on a copy; the caller's parameters are never modified.
    TSearchParams p = params;
    // A fixed flag without a primer text is no fixed primer.
    if (!p.Fixed.HasFixed || p.Fixed.FixedSeq.empty())
        p.Fixed = TFixedPrimerRecord{};
    // Applied to the copy, so a run never searches both probe kinds even if the form has both
    // checked.
    zv::search::ApplyProbeKindRule(p);
    // A fixed primer at position -1 has no place on the sequence; this is the same test that sets
    // fixedOffSequence_ in the engine. No product length can be measured then, so both
    // product-length limits are dropped and the single-region mode is forced. The pair stage also
    // skips its overlap test and records the product length as -1.
    if (p.Fixed.HasFixed && p.Fixed.FixedPos == -1) {
        p.CBMinPCRLengthChecked = false;
        p.CBMaxPCRLengthChecked = false;
        p.RBBothPrimersChecked = true;
    }
    return p;
}

TSearchWindows ComputeSearchWindows(const TSearchParams& p)
{
    // Computed in 64 bits and kept in range; the spins keep real values far
    // from the limits.
    auto clamp32 = [](int64_t v) {
        // std::clamp on int64_t before narrowing means an extreme difference saturates rather than
        // wrapping.
        return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    };
    // The shortest allowed primer length sets how far before a stop position a candidate may still
    // start.
    const int64_t L = p.PrimerLowestLength;
    TSearchWindows w;
    // Separate regions for the two primers: each window ends L positions before its own stop. For
    // example, with PCRUpperStop 500 and L 18, UpperTo is 482.
    if (!p.RBBothPrimersChecked) {
        w.UpperFrom = p.PCRUpperStart;
        w.UpperTo = clamp32(int64_t{p.PCRUpperStop} - L);
        w.LowerFrom = p.PCRLowerStart;
        w.LowerTo = clamp32(int64_t{p.PCRLowerStop} - L);
    } else {
        // One shared region. With the defaults (PCRStart 1, PCRStop 1000, PCRLowestLength 300, L
        // 18) and the minimum product length checked, this gives UpperFrom 1, UpperTo 1000-300-18
        // = 682, LowerFrom 1+300 = 301 and LowerTo 1000-18 = 982.
        w.UpperFrom = p.PCRStart;
        w.UpperTo = clamp32(p.CBMinPCRLengthChecked ? int64_t{p.PCRStop} - p.PCRLowestLength - L
                                                    : int64_t{p.PCRStop} - L);
        // With no minimum product length, the lower window starts at the region start, so both
        // windows cover the same positions.
        w.LowerFrom = clamp32(p.CBMinPCRLengthChecked ? int64_t{p.PCRStart} + p.PCRLowestLength
                                                      : int64_t{p.PCRStart});
        w.LowerTo = clamp32(int64_t{p.PCRStop} - L);
    }
    return w;
}

float SearchCalcTm(std::string_view seq, const TSearchParams& p)
{
    // An empty sequence yields -1 without calling a Tm routine. An unknown TmMethod returns the
    // same value, so callers see a single sentinel for both cases.
    if (seq.empty())
        return -1.0f;
    // Method 1 uses the Na concentration, and method 2 uses both the Na and the DNA concentrations
    // from the snapshot.
    switch (p.TmMethod) {
    case 0: return CalcBasicTm(seq);
    case 1: return CalcSaltTm(seq, p.NaConc);
    case 2: return CalcNNTm(seq, p.NaConc, p.DNAConc);
    default: return -1.0f;
    }
}

} // namespace zv::search
