// The parameters of a search: the immutable snapshot the engine runs on, the
// one table that ties every parameter to its file key, its control and its
// snapshot member, and the rules that turn a snapshot into the search as it
// runs (regions, the Tm method, the fixed primer).
#pragma once

#include "documents/TypeDefs.h"
#include "platform/IniFile.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace zv::search {

// ---- parameter snapshot ------------------------------------------------------

// Every value a search needs, copied before the worker starts. Field names
// are the keys of the search parameter files; the defaults are the key
// defaults. Integers are spin values truncated toward zero (SpinToInt),
// singles spin values in single precision (SpinToSingle).
struct TSearchParams {
    // Primer page.
    int32_t PrimerLowestTm = 50;
    int32_t PrimerHighestTm = 65;
    int32_t PrimerLowestLength = 18;
    int32_t PrimerHighestLength = 22;
    int32_t PrimerHighestGC = 70;
    int32_t PrimerLowestGC = 40;
    int32_t PrimerHigestTailGC = 75;
    int32_t PrimerLowestTailGC = 55;
    int32_t PrimerTailLength = 7;
    int32_t PrimerTaildGLength = 7;
    float PrimerLowestAnnealingdG = -4.5f;
    float PrimerLowestAnnealingTaildG = -1.5f;
    int32_t PrimerHighestRepeat = 4;
    bool PrimerShouldEndGC = true;
    bool PrimerShouldEndAT = false;
    bool CB3tailGCChecked = true;
    bool CBLowestAccepteddGChecked = true;
    bool CBLowestAcceptedTaildGChecked = true;
    bool CBUniqPrimer = false;
    bool CBUniqTail = true;
    int32_t UniqTailLength = 10;
    int32_t PrimerCountLimit = 2500;

    // Pair page.
    int32_t PCRLowestLength = 300;
    int32_t PCRHighestLength = 1000;
    bool CBMinPCRLengthChecked = true;
    bool CBMaxPCRLengthChecked = true;
    float PCRPrimersTmDifference = 4.0f;
    float PCRPrimersGCDifference = 10.0f;
    int32_t PCRPrimersLengthDifference = 3;
    int32_t PCRStart = 1;
    int32_t PCRStop = 1;
    int32_t PCRUpperStart = 1;
    int32_t PCRUpperStop = 1;
    int32_t PCRLowerStart = 1;
    int32_t PCRLowerStop = 1;
    bool RBBothPrimersChecked = true;
    bool CBGCDifferenceChecked = true;
    int32_t PrimerPairCountLimit = 1000;

    // Probe page.
    bool CBSearchTaqMans = false;
    bool CBSearchBeacons = false;
    int32_t TProbeLowestLength = 18;
    int32_t TProbeHighestLength = 22;
    int32_t TProbeLowestTm = 5;      // added to PrimerLowestTm
    int32_t TProbeHighestTm = 10;    // added to PrimerHighestTm
    int32_t TProbeLowestGC = 40;
    int32_t TProbeHighestGC = 70;
    int32_t TProbeMaxPrimerProbeGap = 100;
    int32_t TProbeHighestRepeat = 4;
    bool TProbeShouldNotBeginG = true;
    int32_t BProbeLowestLength = 18;
    int32_t BProbeHighestLength = 22;
    int32_t BProbeLowestTm = 5;      // added to PrimerLowestTm
    int32_t BProbeHighestTm = 10;    // added to PrimerHighestTm
    int32_t BProbeLowestGC = 40;
    int32_t BProbeHighestGC = 70;
    int32_t BStemLowestTm = 55;
    int32_t BStemHighestTm = 55;
    int32_t BProbeMaxPrimerProbeGap = 100;
    int32_t BProbeHighestRepeat = 4;
    bool BStemShouldNotBeginG = true;

    // From the document.
    std::string SeqText;             // sense strand
    std::string ComplText;           // complement, position by position
    std::string FileName;
    int32_t Temperature = 25;
    int32_t NaConc = 50;
    int32_t DNAConc = 200;
    uint8_t TmMethod = 2;
    TFixedPrimerRecord Fixed;        // HasFixed false: no fixed primer

    // For the log header: application title, version text, and the current
    // date and time as "<short date> - <long time>" (asked for when the
    // header is written; empty when not set).
    std::string AppTitle = "Zentrovia";
    std::string AppVersion;
    std::function<std::string()> LogDateTime;

    // Spin conversions of the snapshot: integers are the value truncated
    // toward zero (a value outside the 32-bit range throws std::range_error),
    // singles the value rounded to single precision.
    static int32_t SpinToInt(long double value);
    static float SpinToSingle(long double value);
};

// ---- the parameter table ---------------------------------------------------------

// The page of the search-options dialog a parameter stands on.
enum class TParamPage : uint8_t { Primer, Pair, Probe };

// How a parameter is kept in the parameter files.
enum class TParamKind : uint8_t { Float, Integer, Boolean };

// How loading treats a key.
enum class TParamLoad : uint8_t {
    Read,       // read through the control, the key default when missing
    WithPartner,// read together with the key of the control it excludes (the page does it)
    WriteOnly,  // written, never read: the control keeps what it shows
};

using TParamMember = std::variant<std::monostate, int32_t TSearchParams::*, float TSearchParams::*,
                                  bool TSearchParams::*>;

// One parameter: its key and section, how it is stored and read, the key
// default, its control (a spin edit with its range, form value, typed length,
// increment and decimals, or a check or radio button whose form value is
// FormValue 0 or 1) and the snapshot member it becomes (none: the search does
// not read it).
struct TSearchParamDef {
    const char* Key;
    const char* Section;
    TParamPage Page;
    TParamKind Kind;
    TParamLoad Load = TParamLoad::Read;
    long double Default = 0;
    long double Min = 0;
    long double Max = 0;
    long double FormValue = 0;
    int Typed = 0;               // characters that may be typed; 0 = no limit
    long double Increment = 1;
    int Digits = 0;
    TParamMember Member{};
    const char* Control = nullptr;
};

inline constexpr char kPCRWizardSection[] = "PCRWizard";
inline constexpr char kUniquenessSection[] = "Uniqueness";

// Every parameter, in the order the parameter files are written: the primer
// page, the pair page, the probe page.
std::span<const TSearchParamDef> SearchParamTable();
// The row of a control or of a key; null when there is none.
const TSearchParamDef* FindParamByControl(std::string_view control);
const TSearchParamDef* FindParamByKey(std::string_view key);

// The value of a key as the file holds it (the key default when it is
// missing or unreadable; Booleans 0 or 1).
long double ReadParamValue(const IniFile& ini, const TSearchParamDef& def);
// Writes a control's value under the row's key: floats as float text,
// integers truncated toward zero (kept within 32 bits), Booleans "1"/"0".
void WriteParamValue(IniFile& ini, const TSearchParamDef& def, long double value);
// Sets the row's snapshot member from a control's value (spin value, or 0/1
// for a button); nothing for a row without a member. Throws std::range_error
// for an integer outside 32 bits.
void SetParamMember(TSearchParams& params, const TSearchParamDef& def, long double value);

// With TaqMan probes and beacons both asked for, only TaqMan probes are
// searched: beacons are taken as off.
void ApplyProbeKindRule(TSearchParams& params);

// ---- the search as it runs ---------------------------------------------------------

// The document's primers as the search set-up reads them.
struct TFixedPrimerSource {
    bool UpperFixed = false;
    std::string UpperPrimer, UpperPrimerRev;
    int32_t UpperPos = -1, UpperLength = 0;
    bool LowerFixed = false;
    std::string LowerPrimer, LowerPrimerRev;
    int32_t LowerPos = -1, LowerLength = 0;
};

// The fixed primer of a search: the lower one when both are fixed, the upper
// one when only it is, else none.
TFixedPrimerRecord SelectFixedPrimer(const TFixedPrimerSource& doc);

// The candidate windows of a search (1-based first and last start positions).
struct TSearchWindows {
    int32_t UpperFrom = 0, UpperTo = 0, LowerFrom = 0, LowerTo = 0;
    bool operator==(const TSearchWindows&) const = default;
};

// The parameters as a search runs them: a fixed flag with an empty primer is
// no fixed primer; a fixed primer off the sequence switches the product-length
// filters off and forces one region; the probe-kind rule holds.
TSearchParams EffectiveSearchParams(const TSearchParams& params);
TSearchWindows ComputeSearchWindows(const TSearchParams& effective);

// The Tm of the search: -1 for an empty text or an unknown method.
float SearchCalcTm(std::string_view seq, const TSearchParams& params);

} // namespace zv::search
