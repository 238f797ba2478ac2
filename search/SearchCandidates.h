// The working records of the candidate stages: facts of a stretch of text
// from one start, compact primer candidates with their texts in an arena,
// and TaqMan probes as positions on a strand.
#pragma once

#include "search/SearchBases.h"
#include "thermo/molpri32.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv::search {

using thermo::TNNTmScanner;
using thermo::TPackedStrand;

// Facts of the characters of a text over a stretch [begin, end): G+C
// counts of every prefix, the next non-base character and the next place
// where a run of `repeat` equal letters (A, T, C or G, counted from the
// window's start) is complete, so that the facts of any window inside the
// stretch come at once.
class TStretchFacts {
public:
    void Build(std::string_view text, int64_t begin, int64_t end, int32_t repeat)
    {
        begin_ = begin;
        repeat_ = repeat;
        const int64_t n = std::max<int64_t>(0, end - begin);
        gcPrefix_.resize(static_cast<std::size_t>(n) + 1);
        nextInvalid_.resize(static_cast<std::size_t>(n) + 1);
        nextRepeat_.resize(static_cast<std::size_t>(n) + 1);
        gcPrefix_[0] = 0;
        int32_t run = 0;
        for (int64_t j = 0; j < n; ++j) {
            const char c = text[static_cast<std::size_t>(begin + j)];
            const auto i = static_cast<std::size_t>(j);
            gcPrefix_[i + 1] = gcPrefix_[i] + (IsGC(c) ? 1 : 0);
            run = (j > 0 && c == text[static_cast<std::size_t>(begin + j - 1)]) ? run + 1 : 1;
            // Marks for now: a non-base character, a completed run.
            nextInvalid_[i] = IsBase(c) ? -1 : static_cast<int32_t>(j);
            nextRepeat_[i] = repeat >= 1 && run >= repeat && IsRepeatLetter(c) ? static_cast<int32_t>(j) : -1;
        }
        // Packed bases for the dimer screens: forward from each place, and
        // backward from each place (the reverse of a window ending there).
        packFwd_.resize(static_cast<std::size_t>(n) + 1);
        packBwd_.resize(static_cast<std::size_t>(n) + 1);
        packFwd_[static_cast<std::size_t>(n)] = TBits{};
        for (int64_t j = n - 1; j >= 0; --j) {
            const auto i = static_cast<std::size_t>(j);
            const int code = PackCode(text[static_cast<std::size_t>(begin + j)]);
            packFwd_[i].codes = (packFwd_[i + 1].codes << 2) | static_cast<uint64_t>(code & 3);
            packFwd_[i].valid = (packFwd_[i + 1].valid << 2) | static_cast<uint64_t>(code < 4);
        }
        for (int64_t j = 0; j < n; ++j) {
            const auto i = static_cast<std::size_t>(j);
            const int code = PackCode(text[static_cast<std::size_t>(begin + j)]);
            const TBits before = j > 0 ? packBwd_[i - 1] : TBits{};
            packBwd_[i].codes = (before.codes << 2) | static_cast<uint64_t>(code & 3);
            packBwd_[i].valid = (before.valid << 2) | static_cast<uint64_t>(code < 4);
        }
        nextInvalid_[static_cast<std::size_t>(n)] = static_cast<int32_t>(n);
        nextRepeat_[static_cast<std::size_t>(n)] = static_cast<int32_t>(n);
        for (int64_t j = n - 1; j >= 0; --j) {
            const auto i = static_cast<std::size_t>(j);
            if (nextInvalid_[i] < 0)
                nextInvalid_[i] = nextInvalid_[i + 1];
            if (nextRepeat_[i] < 0)
                nextRepeat_[i] = nextRepeat_[i + 1];
        }
    }
    // For the window of `len` characters from `start` (inside the stretch):
    // whether all are bases, whether a run of `repeat` equal letters lies in
    // it, and the G+C count of [from, to).
    bool AllBases(int64_t start, int32_t len) const
    {
        return len <= 0 || nextInvalid_[Off(start)] >= start - begin_ + len;
    }
    bool HasRepeat(int64_t start, int32_t len) const
    {
        // A run counted from the window's start is complete at the earliest
        // `repeat` - 1 characters after it.
        if (repeat_ < 1 || len < repeat_)
            return false;
        return nextRepeat_[Off(start + repeat_ - 1)] < start - begin_ + len;
    }
    int32_t GC(int64_t from, int64_t to) const
    {
        return to <= from ? 0 : gcPrefix_[Off(to)] - gcPrefix_[Off(from)];
    }

    // The window of `len` (at most 32) characters from `start`, packed for
    // the dimer screen as it reads and reversed.
    TPackedStrand Packed(int64_t start, int32_t len) const
    {
        const TBits& p = packFwd_[Off(start)];
        return TPackedStrand{p.codes & Mask(len), p.valid & Mask(len), len};
    }
    TPackedStrand PackedReverse(int64_t start, int32_t len) const
    {
        if (len <= 0)
            return TPackedStrand{};
        const TBits& p = packBwd_[Off(start + len - 1)];
        return TPackedStrand{p.codes & Mask(len), p.valid & Mask(len), len};
    }

private:
    struct TBits {
        uint64_t codes = 0;
        uint64_t valid = 0;
    };
    // A, C, G, T (upper case) as 0 to 3; 4 for anything else.
    static int PackCode(char c)
    {
        switch (c) {
        case 'A': return 0;
        case 'C': return 1;
        case 'G': return 2;
        case 'T': return 3;
        default: return 4;
        }
    }
    static uint64_t Mask(int32_t len) { return len >= 32 ? ~uint64_t{0} : (uint64_t{1} << (2 * len)) - 1; }
    std::size_t Off(int64_t at) const { return static_cast<std::size_t>(at - begin_); }

    int64_t begin_ = 0;
    int32_t repeat_ = 0;
    std::vector<int32_t> gcPrefix_, nextInvalid_, nextRepeat_;
    std::vector<TBits> packFwd_, packBwd_;
};

// The nearest-neighbour sums of the windows growing from one start, read
// forward: each window's sums extend the previous one's.
class TForwardTm {
public:
    void Reset(const char* text)
    {
        text_ = text;
        sums_ = TNNTmScanner::Start();
        have_ = 1;
    }
    const TNNTmScanner::Sums& Sums(int32_t len)
    {
        if (len < have_)
            Reset(text_);
        for (; have_ < len; ++have_)
            TNNTmScanner::Add(sums_, text_[have_ - 1], text_[have_]);
        return sums_;
    }
    float Tm(const TNNTmScanner& scanner, int32_t len) { return scanner.Tm(Sums(len)); }

private:
    const char* text_ = nullptr;
    TNNTmScanner::Sums sums_{};
    int32_t have_ = 1;
};

// The nearest-neighbour sums of windows read backward from their last
// character (the reverse of the window): windows that end at one place
// share their sums, kept for the last few ends.
class TBackwardTm {
public:
    void Init(std::string_view text, int32_t maxLen)
    {
        text_ = text;
        width_ = static_cast<std::size_t>(std::max(maxLen, 1)) + 1;
        ends_.assign(width_, -1);
        have_.assign(width_, 0);
        sums_.resize(width_ * width_);
    }
    // The Tm of the reverse of text[start, start + len).
    float Tm(const TNNTmScanner& scanner, int64_t start, int32_t len) { return scanner.Tm(Sums(start, len)); }
    // The sums of the reverse of text[start, start + len).
    const TNNTmScanner::Sums& Sums(int64_t start, int32_t len)
    {
        if (static_cast<std::size_t>(len) >= width_)
            return Direct(start, len);
        const int64_t end = start + len - 1;
        const std::size_t slot = static_cast<std::size_t>(end) % width_;
        TNNTmScanner::Sums* sums = &sums_[slot * width_];
        if (ends_[slot] != end) {
            ends_[slot] = end;
            have_[slot] = 1;
            sums[1] = TNNTmScanner::Start();
        }
        for (int32_t k = have_[slot] + 1; k <= len; ++k) {
            sums[k] = sums[k - 1];
            TNNTmScanner::Add(sums[k], text_[static_cast<std::size_t>(end - k + 2)],
                              text_[static_cast<std::size_t>(end - k + 1)]);
            have_[slot] = k;
        }
        return sums[len];
    }

private:
    const TNNTmScanner::Sums& Direct(int64_t start, int32_t len)
    {
        const int64_t end = start + len - 1;
        direct_ = TNNTmScanner::Start();
        for (int32_t k = 2; k <= len; ++k)
            TNNTmScanner::Add(direct_, text_[static_cast<std::size_t>(end - k + 2)],
                              text_[static_cast<std::size_t>(end - k + 1)]);
        return direct_;
    }

    std::string_view text_;
    std::size_t width_ = 0;
    std::vector<int64_t> ends_;
    std::vector<int32_t> have_;
    std::vector<TNNTmScanner::Sums> sums_;
    TNNTmScanner::Sums direct_{};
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
    // Appends another list's candidates after these.
    void Append(const TCandList& other)
    {
        const auto shift = static_cast<uint32_t>(arena.size());
        arena.append(other.arena);
        for (TCand c : other.items) {
            c.SeqOff += shift;
            c.RevOff += shift;
            items.push_back(c);
        }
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

// Reverses into the buffer in place (the buffer keeps its capacity, so no
// candidate allocates).
inline void ReverseInto(std::string_view src, std::string& dst)
{
    dst.resize(src.size());
    std::reverse_copy(src.begin(), src.end(), dst.begin());
}

} // namespace zv::search
