/*
 * Builds the text handed out for one primer: the sequence, " + ", the file name after its last
 * '/', and which primer it is.
 */
#include "seqwindow/core/Export.h"

#include "documents/MolInfo.h"

namespace zv {

std::string BuildPrimerExportText(std::string_view sequence, std::string_view fileName, bool upper)
{
    const std::size_t slash = fileName.find_last_of('/');
    // A name without '/' is used whole; "dir/x.seq" gives "x.seq".
    const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    std::string text(sequence);
    text += " + ";
    text += name;
    text += upper ? " -  Upper primer" : " -  Lower primer";
    return text;
}

std::string PrimerExportText(const TPrimerMolInfo& mol, bool upper)
{
    return BuildPrimerExportText(upper ? mol.UpperPrimer : mol.LowerPrimerRev, mol.FileName, upper);
}

} // namespace zv
