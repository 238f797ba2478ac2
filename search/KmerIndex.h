// The index behind the uniqueness tests: where every k-mer of one text
// starts, so that a query is compared only at the places that share its
// first k bases.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zv::search {

// An index of the k-mers of one text, built once per search: for every k-mer
// code the ascending 1-based start positions where it occurs (bases of either
// case share a code; a match is confirmed by comparing the whole query).
// The text must outlive the index.
class TKmerIndex {
public:
    void Build(std::string_view text, int k);

    // Whether `query` occurs as a whole in text[1 .. end1] or in
    // text[start2 .. length].
    bool OccursOutside(std::string_view query, int64_t end1, int64_t start2) const;

private:
    bool OccursOutsideByScan(std::string_view query, int64_t end1, int64_t start2) const;

    std::string_view text_;
    int k_ = 0;
    bool hasLower_ = false;  // a, c, g or t in the text
    std::vector<uint32_t> offsets_;
    std::vector<uint32_t> positions_;
};

} // namespace zv::search
