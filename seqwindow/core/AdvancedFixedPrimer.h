// Rules of the fixed-primer dialog: which keys may be typed, the check of a
// typed primer, and fixing it on (or releasing it from) the document.
#pragma once

#include "documents/MolInfo.h"
#include "thermo/molpri32.h"

#include <string>
#include <string_view>

namespace zv {

inline constexpr std::string_view kFixedPrimerKeys = "aAtTcCgG";
inline constexpr const char* kCheckPrimerText = "Check primer sequence!";
inline constexpr const char* kPrimerTooShortText = "Primer should be at least 15 bp!";
inline constexpr int kMinFixedPrimerLength = 15;
// The longest primer the program designs is also the longest it takes
// typed in, so that a fixed primer reopens with its project.
inline constexpr int kMaxFixedPrimerLength = MaxDesignPrimerLength;
inline const std::string kPrimerTooLongText =
    "Primer should be at most " + std::to_string(kMaxFixedPrimerLength) + " bp!";

// Characters other than A, C, G, T in either case.
int CountInvalidBases(std::string_view text);

// The message that keeps the dialog open, or empty when the primer may be
// applied: bases only, kMinFixedPrimerLength to kMaxFixedPrimerLength of
// them. A disabled fixed primer is never checked.
std::string CheckFixedPrimer(bool enabled, std::string_view text);

// Enabled: fixes the trimmed text, in capitals, as the upper or the lower
// primer (typed 5' to 3'; the lower primer is stored as its complement
// strand reading, so that it reads back 5' to 3' as typed); a text longer
// than kMaxFixedPrimerLength leaves the document as it is. Disabled:
// releases both primers where they stand.
void ApplyFixedPrimer(TPrimerMolInfo& mol, bool enabled, bool upper, std::string_view text);

} // namespace zv
