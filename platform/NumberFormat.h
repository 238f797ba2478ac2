// The one number formatter of both programs.
//
// Files always use "." (FormatFixedC / ParseNumber); screens and reports use
// the user's decimal separator, which the application sets once at start
// from its locale (SetDecimalSeparator). No digit grouping anywhere.
#pragma once

#include <string>
#include <string_view>
#include <optional>

namespace zv {

// Decimal separator of screens and reports ('.' until the program sets it).
char DecimalSeparator();
void SetDecimalSeparator(char sep);

// "0", "0.0", "0.00", ... : the value rounded to `decimals` places, halves
// away from zero on the decimal value.
std::string FormatFixed(long double value, int decimals, char sep);
inline std::string FormatFixed(long double value, int decimals)
{
    return FormatFixed(value, decimals, DecimalSeparator());
}

// The annealing format: rounded to 3 significant digits, then written with
// exactly 2 decimals (-13.979 -> "-14.00", 100 -> "100.00").
std::string FormatAnneal(long double value, char sep);
inline std::string FormatAnneal(long double value)
{
    return FormatAnneal(value, DecimalSeparator());
}

// Plain float text for files: up to 15 significant digits, trailing zeros
// dropped, "." as separator ("60", "0.5", "2.3").
std::string FormatFloatForFile(long double value);

// Reads a number written with "." or ","; surrounding blanks allowed.
// Returns nothing for text that is not a number.
std::optional<long double> ParseNumber(std::string_view text);

} // namespace zv
