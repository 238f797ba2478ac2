// The result list of a search: one TPrimerPairsRecord per accepted primer
// pair (with its TaqMan probe when probes were searched). The list owns its
// records; the search appends, the result view sorts and deletes.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv::search {

// A short text of at most 99 characters, held inside the record (a longer
// value is cut to its first 99 characters when stored).
class TShortText {
public:
    static constexpr std::size_t Capacity = 99;

    TShortText() = default;
    TShortText(std::string_view text) { assign(text); }
    TShortText& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }

    void assign(std::string_view text)
    {
        len_ = static_cast<uint8_t>(text.size() < Capacity ? text.size() : Capacity);
        if (len_ > 0)
            std::memcpy(data_, text.data(), len_);
    }
    std::string_view view() const { return std::string_view(data_, len_); }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    std::size_t size() const { return len_; }
    bool empty() const { return len_ == 0; }

    bool operator==(const TShortText& other) const { return view() == other.view(); }
    bool operator==(std::string_view other) const { return view() == other; }

private:
    uint8_t len_ = 0;
    char data_[Capacity] = {};
};

} // namespace zv::search

struct TPrimerPairsRecord {
    bool UpperFixed = false;
    zv::search::TShortText UpperSeq; // 5'->3'
    zv::search::TShortText UpperRev; // reversed
    int32_t UpperPos = 0;
    int32_t UpperLength = 0;
    int32_t UpperExtra = 0;
    float UpperTm = 0.0f;
    float UpperGC = 0.0f;

    bool LowerFixed = false;
    zv::search::TShortText LowerSeq; // on the complement strand, read 3'->5' along the sequence
    zv::search::TShortText LowerRev; // 5'->3'
    int32_t LowerPos = 0;       // position of LowerSeq's first character (the 3' end)
    int32_t LowerLength = 0;
    int32_t LowerExtra = 0;
    float LowerTm = 0.0f;
    float LowerGC = 0.0f;

    int32_t PairNumber = 0;     // order of finding, 0-based
    int32_t ProductLength = 0;  // -1 when the fixed primer was not on the sequence
    float TmDiff = 0.0f;
    float GCDiff = 0.0f;

    // Beacon block: never filled, the beacon search produces nothing.
    zv::search::TShortText BeaconSeq;
    int32_t BeaconLength = 0;
    std::string BeaconProbe;
    int32_t BeaconProbeLength = 0;
    zv::search::TShortText BeaconStem5;
    zv::search::TShortText BeaconStem3;
    int32_t BeaconStemLength = 0;
    int32_t BeaconPos = 0;
    int32_t BeaconStrand = 0;
    int32_t BeaconValue1 = 0;   // reserved
    int32_t BeaconValue2 = 0;
    int32_t BeaconValue3 = 0;
    int32_t BeaconValue4 = 0;

    zv::search::TShortText TaqManSeq; // empty when no probe
    int32_t TaqManLength = 0;
    int32_t TaqManPos = 0;      // 0 when no probe
    int32_t TaqManStrand = 0;   // +1 sense, -1 antisense
    int32_t TaqManExtra = 0;
    float TaqManTm = 0.0f;
    float TaqManGC = 0.0f;

    // A record carries a TaqMan probe when its text is set and its position
    // is positive.
    bool HasTaqMan() const { return !TaqManSeq.empty() && TaqManPos > 0; }

    // An antisense probe's text is its complement-strand text read 3'->5'
    // along the sequence from TaqManPos, so its 5' end is the last base of
    // that span; a sense probe's 5' end is TaqManPos.
    bool TaqManAntisense() const { return TaqManStrand <= 0; }
    int64_t TaqMan5EndPos() const
    {
        return TaqManAntisense() ? int64_t{TaqManPos} + TaqManLength - 1 : int64_t{TaqManPos};
    }
};

class TPrimerPairList {
public:
    TPrimerPairList() = default;
    TPrimerPairList(const TPrimerPairList&) = delete;
    TPrimerPairList& operator=(const TPrimerPairList&) = delete;
    ~TPrimerPairList() { ClearPairs(); }

    // Appends a record; the list takes ownership.
    void Add(std::unique_ptr<TPrimerPairsRecord> record);
    // Moves every record of `from` to the end of this list, in their order,
    // and leaves `from` empty. Neither list's sort direction changes.
    void TakeRecords(TPrimerPairList& from);

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    TPrimerPairsRecord* Items(int32_t index) const { return items_.at(static_cast<std::size_t>(index)).get(); }

    // Disposes every record and empties the list.
    void ClearPairs();
    void Clear() { ClearPairs(); }

    // Disposes the record at Index and closes the gap; an index out of range
    // changes nothing and reports nothing.
    void DeletePair(int32_t Index) noexcept;

    // Sorts by Key 0..10, descending on the first call of a new list and
    // alternating from then on (whatever the key). A key above 10 only flips
    // the direction.
    void SortBy(int32_t Key);

    bool SortAscending = false;

    // The ascending comparison of Key: negative when a's value is smaller.
    // Keys 8-10 (the probe) order pairs with a probe before pairs without,
    // and pairs with a probe by value, so that every key is a total order.
    static int CompareAscending(int32_t Key, const TPrimerPairsRecord& a, const TPrimerPairsRecord& b);

private:
    std::vector<std::unique_ptr<TPrimerPairsRecord>> items_;
};
