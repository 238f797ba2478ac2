/*
 * Case-insensitive search and replace over base text. FindBases finds the next match from an
 * offset, SameBases compares a span, ReplacementBases cleans a replacement text, and
 * ReplaceAllBases repeats FindBases along the text.
 */
#include "seqwindow/core/InsertSeqFind.h"

#include "thermo/molpri32.h"

#include <algorithm>
#include <cctype>

namespace zv {

namespace {

bool SameLetter(char a, char b)
{
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

} // namespace

std::string InsertSeqNotFoundText(std::string_view what)
{
    return "Text not found: \"" + std::string(what) + "\"";
}

std::optional<std::size_t> FindBases(std::string_view text, std::string_view what, std::size_t from)
{
    // An empty pattern, a start past the end or a pattern longer than what remains gives no match.
    // The subtraction follows the `from` test, so it cannot wrap.
    if (what.empty() || from > text.size() || what.size() > text.size() - from)
        return std::nullopt;
    const auto hit = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), what.begin(),
                                 what.end(), SameLetter);
    if (hit == text.end())
        return std::nullopt;
    return static_cast<std::size_t>(hit - text.begin());
}

bool SameBases(std::string_view span, std::string_view what)
{
    return !what.empty() && span.size() == what.size() && std::equal(span.begin(), span.end(), what.begin(), SameLetter);
}

// FilterIUPAC fills `bases` from the replacement; the complement it also produces is discarded.
// The result is lowered unless upper case is asked for.
std::string ReplacementBases(std::string_view replacement, bool upperCase)
{
    std::string complement;
    std::string bases;
    FilterIUPAC(replacement, complement, true, bases);
    if (!upperCase)
        std::transform(bases.begin(), bases.end(), bases.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return bases;
}

// Matches never overlap, since the search resumes after each hit: "aaaa" with "aa" replaced by "T"
// gives "TT" and count 2. No hit returns an unchanged copy with count 0.
std::string ReplaceAllBases(std::string_view text, std::string_view what, std::string_view with, std::size_t& count)
{
    count = 0;
    std::string result;
    std::size_t from = 0;
    while (const auto hit = FindBases(text, what, from)) {
        // Reserves once, on the first hit only.
        if (count == 0)
            result.reserve(text.size());
        result.append(text.substr(from, *hit - from));
        result.append(with);
        from = *hit + what.size();
        ++count;
    }
    if (count == 0)
        return std::string(text);
    result.append(text.substr(from));
    return result;
}

} // namespace zv
