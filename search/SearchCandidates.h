// The working records of the candidate stages: facts of a stretch of text
// from one start, compact primer candidates with their texts in an arena,
// and TaqMan probes as positions on a strand.
#pragma once

#include "search/SearchBases.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv::search {

struct TWindowFacts {
    std::vector<int32_t> gcPrefix;  // gcPrefix[j]: G+C among the first j characters
    int32_t length = 0;             // characters available
    int32_t firstInvalid = 0;       // offset of the first non-base character, or length
    int32_t firstRepeat = 0;        // offset where a run of `repeat` ends first, or length

    void Scan(std::string_view text, int64_t start, int32_t maxLen, int32_t repeat)
    {
        const int64_t n = static_cast<int64_t>(text.size());
        length = start >= n ? 0 : static_cast<int32_t>(std::min<int64_t>(maxLen, n - start));
        if (static_cast<int32_t>(gcPrefix.size()) < length + 1)
            gcPrefix.resize(static_cast<std::size_t>(length) + 1);
        gcPrefix[0] = 0;
        firstInvalid = length;
        firstRepeat = length;
        int32_t run = 0;
        char prev = 0;
        for (int32_t j = 0; j < length; ++j) {
            const char c = text[static_cast<std::size_t>(start + j)];
            gcPrefix[static_cast<std::size_t>(j) + 1] = gcPrefix[static_cast<std::size_t>(j)] + (IsGC(c) ? 1 : 0);
            if (firstInvalid == length && !IsBase(c))
                firstInvalid = j;
            run = (j > 0 && c == prev) ? run + 1 : 1;
            prev = c;
            if (firstRepeat == length && repeat >= 1 && run >= repeat && IsRepeatLetter(c))
                firstRepeat = j;
        }
    }
    // Whether the first `len` characters hold a run of `repeat` equal letters.
    bool HasRepeat(int32_t len) const { return firstRepeat < len; }
    bool AllBases(int32_t len) const { return firstInvalid >= len; }
    int32_t GC(int32_t from, int32_t to) const { return gcPrefix[static_cast<std::size_t>(to)] - gcPrefix[static_cast<std::size_t>(from)]; }
};

// Compact candidates: the texts are views into the search's own copies or
// into an arena of the list.
struct TCand {
    int32_t Pos;
    int32_t Length;
    float Tm;
    float GC;
    bool Fixed;
    uint32_t SeqOff, SeqLen, RevOff, RevLen;
};

struct TCandList {
    std::vector<TCand> items;
    std::string arena;  // Sequence and Reverse texts, one after the other

    void Add(int32_t pos, int32_t len, float tm, float gc, bool fixed, std::string_view seq, std::string_view rev)
    {
        TCand c{pos, len, tm, gc, fixed, static_cast<uint32_t>(arena.size()), static_cast<uint32_t>(seq.size()), 0,
                static_cast<uint32_t>(rev.size())};
        arena.append(seq);
        c.RevOff = static_cast<uint32_t>(arena.size());
        arena.append(rev);
        items.push_back(c);
    }
    std::string_view Seq(const TCand& c) const { return std::string_view(arena).substr(c.SeqOff, c.SeqLen); }
    std::string_view Rev(const TCand& c) const { return std::string_view(arena).substr(c.RevOff, c.RevLen); }
};

struct TProbe {
    int32_t Pos;
    int32_t Length;
    int32_t Strand;
    float Tm;
    float GC;
};

template <typename T>
std::string_view Tail(T text, int64_t count)
{
    std::string_view v(text);
    const int64_t k = std::clamp<int64_t>(count, 0, static_cast<int64_t>(v.size()));
    return v.substr(v.size() - static_cast<std::size_t>(k));
}

inline void ReverseInto(std::string_view src, std::string& dst)
{
    dst.assign(src.rbegin(), src.rend());
}

} // namespace zv::search
