// Find and replace over the bases of the sequence entry window's pane. The
// text is one run of bases; case never matters to a match, since the pane
// shows one sequence in either case.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The message shown when the text is not found (no more hits after the
// starting point).
std::string InsertSeqNotFoundText(std::string_view what);

// The first occurrence of `what` at or after `from`, ignoring case; nothing
// for an empty `what` or no hit.
std::optional<std::size_t> FindBases(std::string_view text, std::string_view what, std::size_t from);

// True when `span` is `what`, ignoring case.
bool SameBases(std::string_view span, std::string_view what);

// A replacement as the pane may hold it: only IUPAC letters, in the pane's
// case.
std::string ReplacementBases(std::string_view replacement, bool upperCase);

// `text` with every occurrence of `what` (ignoring case, left to right,
// never overlapping) replaced by `with`; `count` gets the number replaced.
std::string ReplaceAllBases(std::string_view text, std::string_view what, std::string_view with, std::size_t& count);

} // namespace zv
