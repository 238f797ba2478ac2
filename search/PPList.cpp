#include "search/PPList.h"

#include <algorithm>
#include <cmath>

namespace {

int CompareInt(int64_t a, int64_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Singles in a total order: a value that is not a number sorts after every
// number, so the sort never sees an inconsistent comparison.
int CompareSingle(float a, float b)
{
    const bool na = std::isnan(a), nb = std::isnan(b);
    if (na || nb)
        return na == nb ? 0 : (na ? 1 : -1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The probe keys take a record to carry a probe when its text is set and
// its position is above 1.
bool SortsAsProbe(const TPrimerPairsRecord& r)
{
    return !r.TaqManSeq.empty() && r.TaqManPos > 1;
}

int CompareProbe(const TPrimerPairsRecord& a, const TPrimerPairsRecord& b, int64_t va, int64_t vb)
{
    const bool ha = SortsAsProbe(a), hb = SortsAsProbe(b);
    if (ha != hb)
        return ha ? -1 : 1;
    if (!ha)
        return 0;
    return CompareInt(va, vb);
}

} // namespace

void TPrimerPairList::Add(std::unique_ptr<TPrimerPairsRecord> record)
{
    items_.push_back(std::move(record));
}

void TPrimerPairList::TakeRecords(TPrimerPairList& from)
{
    if (&from == this)
        return;
    items_.reserve(items_.size() + from.items_.size());
    for (auto& record : from.items_)
        items_.push_back(std::move(record));
    from.items_.clear();
}

void TPrimerPairList::ClearPairs()
{
    items_.clear();
}

void TPrimerPairList::DeletePair(int32_t Index) noexcept
{
    if (Index < 0 || static_cast<std::size_t>(Index) >= items_.size())
        return;
    items_.erase(items_.begin() + Index);
}

int TPrimerPairList::CompareAscending(int32_t Key, const TPrimerPairsRecord& a, const TPrimerPairsRecord& b)
{
    switch (Key) {
    case 0: return CompareInt(a.PairNumber, b.PairNumber);
    case 1: return CompareSingle(a.TmDiff, b.TmDiff);
    case 2: return CompareSingle(a.GCDiff, b.GCDiff);
    case 3: return CompareInt(a.ProductLength, b.ProductLength);
    case 4: return CompareInt(a.UpperPos, b.UpperPos);
    case 5:
        return CompareInt(int64_t{a.LowerPos} + a.LowerLength - 1, int64_t{b.LowerPos} + b.LowerLength - 1);
    case 6: return CompareInt(a.UpperLength, b.UpperLength);
    case 7: return CompareInt(a.LowerLength, b.LowerLength);
    case 8: return CompareProbe(a, b, a.TaqMan5EndPos(), b.TaqMan5EndPos());
    case 9: return CompareProbe(a, b, a.TaqManLength, b.TaqManLength);
    case 10: return CompareProbe(a, b, a.TaqManStrand, b.TaqManStrand);
    default: return 0;
    }
}

void TPrimerPairList::SortBy(int32_t Key)
{
    const bool ascending = SortAscending;
    SortAscending = !SortAscending;
    if (Key < 0 || Key > 10)
        return;
    // Deleted slots never stay in the list, so every item is a record.
    std::stable_sort(items_.begin(), items_.end(),
                     [Key, ascending](const std::unique_ptr<TPrimerPairsRecord>& a,
                                      const std::unique_ptr<TPrimerPairsRecord>& b) {
                         const int c = CompareAscending(Key, *a, *b);
                         return ascending ? c < 0 : c > 0;
                     });
}
