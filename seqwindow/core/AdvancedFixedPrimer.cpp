/*
 * Checks and applies a primer typed into the fixed-primer dialog. CheckFixedPrimer gives the
 * message that blocks applying; ApplyFixedPrimer writes the trimmed, capitalised text onto the
 * document or releases both primers.
 */
#include "seqwindow/core/AdvancedFixedPrimer.h"

#include "platform/TextCodec.h"

#include <algorithm>

namespace zv {

// Counts every character outside ACGT in either case, so blanks and other IUPAC letters such as N
// count as invalid.
int CountInvalidBases(std::string_view text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        switch (c) {
        case 'A': case 'C': case 'G': case 'T': case 'a': case 'c': case 'g': case 't': return false;
        default: return true;
        }
    }));
}

// Bad characters are reported before length, so a short text with an N gets the sequence message,
// not the too-short one.
std::string CheckFixedPrimer(bool enabled, std::string_view text)
{
    if (!enabled)
        return {};
    const std::string_view s = TrimText(text);
    if (CountInvalidBases(s) > 0)
        return kCheckPrimerText;
    if (s.size() < static_cast<std::size_t>(kMinFixedPrimerLength))
        return kPrimerTooShortText;
    if (s.size() > static_cast<std::size_t>(kMaxFixedPrimerLength))
        return kPrimerTooLongText;
    return {};
}

void ApplyFixedPrimer(TPrimerMolInfo& mol, bool enabled, bool upper, std::string_view text)
{
    if (enabled) {
        // An over-long text never reaches the document, whose annealing
        // texts grow with the square of the primer's length.
        const std::string_view trimmed = TrimText(text);
        if (trimmed.size() > static_cast<std::size_t>(kMaxFixedPrimerLength))
            return;
        const std::string p = AsciiUpperText(trimmed);
        const auto length = static_cast<int32_t>(p.size());
        if (upper) {
            // Position -1 marks a primer typed in rather than picked on the sequence; the length
            // is that of the trimmed text.
            mol.SetUpperPrimer(true, -1, p, length);
        } else {
            mol.SetLowerPrimer(true, -1, Reversed(p), length);
        }
        return;
    }
    // Each primer is set again with its own position, text and length, only with the fixed flag
    // off, so it stays where it stands.
    const std::string upperPrimer = mol.UpperPrimer;
    mol.SetUpperPrimer(false, mol.UpperPos, upperPrimer, mol.UpperLength);
    const std::string lowerPrimer = mol.LowerPrimer;
    mol.SetLowerPrimer(false, mol.LowerPos, lowerPrimer, mol.LowerLength);
}

} // namespace zv
