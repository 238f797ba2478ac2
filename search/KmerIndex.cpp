/*
 * Builds a counting-sort index of one text's k-mers: offsets_ gives each 2k-bit code a range in
 * positions_, which holds 1-based start positions. OccursOutside looks up the query's first k
 * bases and checks only those starts. It falls back to a plain string search when the query is
 * shorter than k or BaseCode rejects one of its first k characters. Build must run before any
 * lookup, and the viewed text must stay alive.
 */
#include "search/KmerIndex.h"

#include "search/SearchBases.h"

#include <algorithm>
#include <string>

namespace zv::search {

void TKmerIndex::Build(std::string_view text, int k)
{
    text_ = text;
    k_ = k;
    hasLower_ = std::any_of(text.begin(), text.end(), [](char c) { return c == 'a' || c == 'c' || c == 'g' || c == 't'; });
    // Each base takes 2 bits, so k = 2 gives 16 buckets and an offsets_ of 17 entries.
    const std::size_t buckets = std::size_t{1} << (2 * k);
    offsets_.assign(buckets + 1, 0);
    const uint32_t mask = static_cast<uint32_t>(buckets - 1);
    auto scan = [&](auto&& visit) {
        uint32_t code = 0;
        int valid = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int b = BaseCode(text[i]);
            // A character BaseCode rejects restarts the window, so no k-mer spans it.
            if (b < 0) {
                valid = 0;
                code = 0;
                continue;
            }
            code = ((code << 2) | static_cast<uint32_t>(b)) & mask;
            // i + 2 - k is the 1-based start: with k = 3, the k-mer ending at index 4 starts at
            // index 2, which is position 3.
            if (++valid >= k)
                visit(code, static_cast<uint32_t>(i + 2 - static_cast<std::size_t>(k)));
        }
    };
    scan([&](uint32_t code, uint32_t) { ++offsets_[code + 1]; });
    // Prefix sums turn the counts into bucket starts; the second pass fills in text order, so each
    // bucket's positions ascend.
    for (std::size_t c = 1; c <= buckets; ++c)
        offsets_[c] += offsets_[c - 1];
    positions_.resize(offsets_[buckets]);
    std::vector<uint32_t> fill(offsets_.begin(), offsets_.end() - 1);
    scan([&](uint32_t code, uint32_t pos) { positions_[fill[code]++] = pos; });
}

// Whether `query` occurs as a whole in text[1 .. end1] or in
// text[start2 .. length].
bool TKmerIndex::OccursOutside(std::string_view query, int64_t end1, int64_t start2) const
{
    const int64_t m = static_cast<int64_t>(query.size());
    const int64_t n = static_cast<int64_t>(text_.size());
    if (m == 0 || m > n)
        return false;
    if (m < k_)
        return OccursOutsideByScan(query, end1, start2);
    uint32_t code = 0;
    bool queryLower = false;
    for (int i = 0; i < k_; ++i) {
        const char c = query[static_cast<std::size_t>(i)];
        const int b = BaseCode(c);
        if (b < 0)
            return OccursOutsideByScan(query, end1, start2);
        queryLower |= c >= 'a';
        code = (code << 2) | static_cast<uint32_t>(b);
    }
    // Bases of one case on both sides: a position in the bucket holds the
    // query's first k characters exactly, so only the rest is compared.
    const std::size_t same = !hasLower_ && !queryLower ? static_cast<std::size_t>(k_) : 0;
    for (uint32_t i = offsets_[code], e = offsets_[code + 1]; i < e; ++i) {
        const int64_t q = positions_[i];
        const int64_t last = q + m - 1;
        // Positions ascend, so once one occurrence would run past the text, all later ones would
        // too.
        if (last > n)
            break;
        // Skips starts whose occurrence ends after end1 yet begins before start2.
        if (last > end1 && q < start2)
            continue;
        if (std::equal(query.begin() + static_cast<std::ptrdiff_t>(same), query.end(),
                       text_.begin() + (q - 1) + static_cast<std::ptrdiff_t>(same)))
            return true;
    }
    return false;
}

bool TKmerIndex::OccursOutsideByScan(std::string_view query, int64_t end1, int64_t start2) const
{
    const int64_t m = static_cast<int64_t>(query.size());
    const int64_t n = static_cast<int64_t>(text_.size());
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text_.find(query, from);
        if (at == std::string_view::npos)
            return false;
        const int64_t q = static_cast<int64_t>(at) + 1;
        if (q + m - 1 <= end1 || (q >= start2 && q + m - 1 <= n))
            return true;
        // Moving one past the match also finds overlapping occurrences.
        from = at + 1;
    }
}


} // namespace zv::search
