// The results pane on paper: which lines are printed and which number each
// sheet's footer carries.
#pragma once

#include "platform/Pagination.h"

#include <string>
#include <vector>

namespace zv::analysis {

// Drops the empty (or blank) lines at the end of the pane: they would only
// fill a sheet that holds nothing but its footer.
void DropTrailingBlankLines(std::vector<std::string>& lines);

// A printed page range carries the pages' numbers in the document (pages 2
// to 3 print "Page 2" and "Page 3"); all pages and a selection count the
// sheets from 1.
void NumberPagesInDocument(Pagination& pagination, const PrintRange& range);

} // namespace zv::analysis
