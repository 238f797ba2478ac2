#include "search/SearchEngine.h"

#include "thermo/molpri32.h"

#include <algorithm>

namespace zv::search {

// ---- uniqueness
// Searches in the complement text go to the sense text's index with the
// query complemented, as long as the complement text is the exact
// position-by-position complement of the sense text (the document keeps
// it so); otherwise the complement text gets an index of its own.
void TSearchEngine::EnsureIndexes()
{
    if (indexReady_)
        return;
    indexReady_ = true;
    const int64_t n = static_cast<int64_t>(Seq().size());
    int64_t minQuery = std::max(1, p_.PrimerLowestLength);
    if (p_.CBUniqTail && p_.UniqTailLength >= 1)
        minQuery = std::min<int64_t>(minQuery, p_.UniqTailLength);
    int sizeK = 1;
    while (sizeK < 10 && (int64_t{1} << (2 * sizeK)) < n)
        ++sizeK;
    const int k = static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(minQuery, sizeK), 1, 10));
    complIsComplement_ = Compl().size() == Seq().size();
    if (complIsComplement_) {
        std::string expected;
        ComplementSeq(Seq(), expected);
        for (std::size_t i = 0; complIsComplement_ && i < Seq().size(); ++i) {
            const char c = Compl()[i];
            complIsComplement_ = IsBase(Seq()[i]) ? c == expected[i] : !IsBase(c);
        }
    }
    seqIndex_.Build(Seq(), k);
    if (!complIsComplement_)
        complIndex_.Build(Compl(), k);
}

bool TSearchEngine::OccursInSeq(std::string_view q, int64_t end1, int64_t start2) const
{
    return seqIndex_.OccursOutside(q, end1, start2);
}

bool TSearchEngine::OccursInCompl(std::string_view q, int64_t end1, int64_t start2, std::string& buffer) const
{
    if (!complIsComplement_)
        return complIndex_.OccursOutside(q, end1, start2);
    // Queries are plain bases, so the complement is the exact one.
    ComplementSeq(q, buffer);
    return seqIndex_.OccursOutside(buffer, end1, start2);
}

// The 3'-tail uniqueness test, with U = UniqTailLength (at most the
// candidate's length).
// Upper primer: the tail is the last U characters of P, starting at
// T0 = pos + len - U on the sequence; it must not occur in
// SeqText[1 .. T0-1] or SeqText[T0+2 .. end], and its reverse (the first
// U characters of R) not in ComplText[1 .. T0-1] or ComplText[T0+2 .. end].
// Lower primer, the same rule on the other strand: its 3'-tail is
// P[1 .. U] of the complement-strand candidate, starting at T0 = pos; it
// must not occur in ComplText[1 .. T0-1] or ComplText[T0+2 .. end], and
// its reverse (the last U characters of R) not in SeqText[1 .. T0-1] or
// SeqText[T0+2 .. end].
bool TSearchEngine::TailPrimesElsewhere(bool upper, std::string_view P, std::string_view R, int64_t pos, int32_t len,
                                        std::string& buffer) const
{
    const int32_t u = std::min(p_.UniqTailLength, len);
    if (u <= 0)
        return false;
    if (upper) {
        const int64_t t0 = pos + len - u;
        const std::string_view tail = P.substr(static_cast<std::size_t>(len - u));
        const std::string_view tailRev = R.substr(0, static_cast<std::size_t>(u));
        return OccursInSeq(tail, t0 - 1, t0 + 2) || OccursInCompl(tailRev, t0 - 1, t0 + 2, buffer);
    }
    const int64_t t0 = pos;
    const std::string_view tail = P.substr(0, static_cast<std::size_t>(u));
    const std::string_view tailRev = R.substr(static_cast<std::size_t>(len - u));
    return OccursInCompl(tail, t0 - 1, t0 + 2, buffer) || OccursInSeq(tailRev, t0 - 1, t0 + 2);
}

} // namespace zv::search
