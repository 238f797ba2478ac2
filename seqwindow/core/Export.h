// The text a sequence window hands to the analysis program for one of its
// primers: the primer 5' to 3', " + ", the document's file name without its
// folder, and which primer it is.
#pragma once

#include <string>
#include <string_view>

class TPrimerMolInfo;

namespace zv {

// sequence + " + " + file name without folder + " -  Upper primer" (or
// " -  Lower primer"; two blanks after the dash).
std::string BuildPrimerExportText(std::string_view sequence, std::string_view fileName, bool upper);

// The text for the document's upper primer (`UpperPrimer`) or lower primer
// (`LowerPrimerRev`, the lower primer read 5' to 3').
std::string PrimerExportText(const TPrimerMolInfo& mol, bool upper);

} // namespace zv
