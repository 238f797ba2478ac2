// Character classes of the search: bases of either case, G or C, the
// letters a repeat is counted on, and the two-bit code of a base.
#pragma once

namespace zv::search {

inline bool IsBase(char c)
{
    switch (c) {
    case 'A': case 'C': case 'G': case 'T': case 'a': case 'c': case 'g': case 't': return true;
    default: return false;
    }
}

inline bool IsGC(char c)
{
    return c == 'G' || c == 'C' || c == 'g' || c == 'c';
}

inline bool IsRepeatLetter(char c)
{
    return c == 'A' || c == 'T' || c == 'C' || c == 'G';
}

inline int BaseCode(char c)
{
    switch (c) {
    case 'A': case 'a': return 0;
    case 'C': case 'c': return 1;
    case 'G': case 'g': return 2;
    case 'T': case 't': return 3;
    default: return -1;
    }
}

// An index of the k-mers of one text, built once per search: for every k-mer
// code the ascending 1-based start positions where it occurs (bases of either

} // namespace zv::search
