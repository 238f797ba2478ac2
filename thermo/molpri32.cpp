#include "thermo/molpri32.h"

#include "platform/NumberFormat.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

using zv::thermo::ModeCenterFold;
using zv::thermo::ModeDimer;
using zv::thermo::ModeLoop;
using zv::thermo::TAnalyzeList;
using zv::thermo::TAnnealStyle;
using zv::thermo::TTestColumn;

namespace {

using ext = long double;

// ---- tables ------------------------------------------------------------------

// The IUPAC letters and, at the same index, their complements: each letter
// pairs with the letter of the complementary set of bases (R = A/G with
// Y = C/T, M = A/C with K = G/T, B = not A with V = not T, D = not C with
// H = not G); N, S (C/G) and W (A/T) are their own complements.
constexpr char kIupac[] = "ATCGNMRWSYKVHDB";
constexpr char kIupacCompl[] = "TAGCNKYWSRMBDHV";

struct NNEntry {
    char key[3];
    float dH;
    float dS;
};

// Nearest-neighbour stacks, kcal/mol and cal/(K mol), keys read 5' to 3'.
constexpr NNEntry kNN[16] = {
    {"AA", -6.6f, -18.4f},  {"AT", -5.7f, -15.5f},  {"TA", -8.1f, -22.6f},  {"TT", -6.6f, -18.4f},
    {"AC", -10.2f, -26.2f}, {"CA", -10.5f, -27.8f}, {"CC", -12.2f, -29.7f}, {"AG", -7.6f, -19.2f},
    {"GA", -13.3f, -35.5f}, {"GG", -12.2f, -29.7f}, {"TC", -13.3f, -35.5f}, {"CT", -7.6f, -19.2f},
    {"TG", -10.5f, -27.8f}, {"GT", -10.2f, -26.2f}, {"CG", -8.0f, -19.2f},  {"GC", -14.2f, -34.9f},
};

constexpr float kInitDH = 0.0f;
constexpr float kInitDS = -10.8f;
constexpr float kSymDH = 0.0f;
constexpr float kSymDS = -1.4f;
constexpr float kR = 1.987f;

// Index 0..3 of an upper-case base A, C, G, T; -1 for anything else. The
// table lookup is case-sensitive: lower-case letters find no entry.
constexpr int BaseIndex(char c)
{
    switch (c) {
    case 'A': return 0;
    case 'C': return 1;
    case 'G': return 2;
    case 'T': return 3;
    default: return -1;
    }
}

// kPair[i][j]: index into kNN of the stack (base i, base j), 5' to 3'.
struct PairIndex {
    int idx[4][4];
    constexpr PairIndex() : idx{}
    {
        for (int k = 0; k < 16; ++k)
            idx[BaseIndex(kNN[k].key[0])][BaseIndex(kNN[k].key[1])] = k;
    }
};
constexpr PairIndex kPair;

// The table entry of two characters, or null when they form no known pair.
inline const NNEntry* FindPair(char a, char b)
{
    int i = BaseIndex(a), j = BaseIndex(b);
    if (i < 0 || j < 0)
        return nullptr;
    return &kNN[kPair.idx[i][j]];
}

// Free energy of one table entry at TempC (kelvin as TempC + 273).
inline ext EntryDG(float dH, float dS, int32_t TempC)
{
    return static_cast<ext>(dH) - static_cast<ext>(TempC + 273) * static_cast<ext>(dS) / 1000;
}

// Free energies of the 16 stacks at one temperature, by base indices.
struct StackDG {
    ext dg[4][4];
    ext init;
    float firstSum[4][4];  // the stack sum after one stack: dg rounded to single
    float twoBaseRun[4][4]; // dG of a run of two bases (dimer terms)
    float threeBaseRun[4][4][4];    // and of three and four bases, summed as
    float fourBaseRun[4][4][4][4];  // a longer run is, stack by stack
    explicit StackDG(int32_t TempC)
    {
        init = EntryDG(kInitDH, kInitDS, TempC);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                const NNEntry& e = kNN[kPair.idx[i][j]];
                dg[i][j] = EntryDG(e.dH, e.dS, TempC);
                firstSum[i][j] = static_cast<float>(static_cast<ext>(0.0f) + dg[i][j]);
                twoBaseRun[i][j] = static_cast<float>(init + firstSum[i][j]);
            }
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                for (int k = 0; k < 4; ++k) {
                    const float g3 = static_cast<float>(static_cast<ext>(firstSum[i][j]) + dg[j][k]);
                    threeBaseRun[i][j][k] = static_cast<float>(init + g3);
                    for (int l = 0; l < 4; ++l) {
                        const float g4 = static_cast<float>(static_cast<ext>(g3) + dg[k][l]);
                        fourBaseRun[i][j][k][l] = static_cast<float>(init + g4);
                    }
                }
    }
};

// Letter -> complement for the IUPAC letters in both cases (case kept), 0
// for every other byte. The one complement table of the program.
constexpr std::array<char, 256> kIupacComplOf = [] {
    std::array<char, 256> t{};
    for (int k = 0; kIupac[k]; ++k) {
        t[static_cast<unsigned char>(kIupac[k])] = kIupacCompl[k];
        t[static_cast<unsigned char>(zv::AsciiLower(kIupac[k]))] = zv::AsciiLower(kIupacCompl[k]);
    }
    return t;
}();

// How the filter takes each byte. A character outside ASCII is told by its
// first byte (Wide); the bytes that continue it are layout.
enum FilterClass : unsigned char { Layout, Base, ReadAsT, LeftOut, Wide };
constexpr std::array<FilterClass, 256> kFilterClassOf = [] {
    std::array<FilterClass, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (kIupacComplOf[static_cast<std::size_t>(b)])
            t[static_cast<std::size_t>(b)] = Base;
        else if (zv::thermo::DnaLetter(c) != c)
            t[static_cast<std::size_t>(b)] = ReadAsT;
        else if (letter)
            t[static_cast<std::size_t>(b)] = LeftOut;
        else if (b >= 0xC0)
            t[static_cast<std::size_t>(b)] = Wide;
        else
            t[static_cast<std::size_t>(b)] = Layout;
    }
    return t;
}();

// Whether the character outside ASCII that starts at `at` (UTF-8, the text
// ending before `end`) is a letter: of the Latin, Greek, Cyrillic and the
// other alphabets, the East Asian scripts or the full-width Latin letters.
// Spaces, dashes, quotes and other signs are layout, as their ASCII kin are.
// A character that is not whole counts as a letter, so that nothing is
// dropped unsaid.
bool IsWideLetter(const char* at, const char* end)
{
    const auto byte = [](const char* p) { return static_cast<unsigned char>(*p); };
    const int more = byte(at) >= 0xF0 ? 3 : byte(at) >= 0xE0 ? 2 : 1;
    char32_t cp = byte(at) & (0x3Fu >> more);
    for (int k = 1; k <= more; ++k) {
        if (end - at <= k || (byte(at + k) & 0xC0) != 0x80)
            return true;
        cp = (cp << 6) | (byte(at + k) & 0x3Fu);
    }
    if (cp >= 0xC0 && cp <= 0x1FFF)
        return cp != 0xD7 && cp != 0xF7 && !(cp >= 0x2B0 && cp <= 0x36F);  // not x, / or a modifier
    return (cp >= 0x3040 && cp <= 0xD7AF) || (cp >= 0xFF21 && cp <= 0xFF3A) || (cp >= 0xFF41 && cp <= 0xFF5A);
}

// Tm of a duplex from its stack sums; shared by both nearest-neighbour forms.
// The two concentration terms of the nearest-neighbour Tm.
inline ext EntropyTerm(int32_t DnaNM, ext strandDivisor)
{
    return static_cast<ext>(kR) * std::log(static_cast<ext>(DnaNM) / strandDivisor);
}

inline ext SaltTerm(int32_t NaMM)
{
    return 16.6L * std::log10(static_cast<ext>(NaMM) / 1000);
}

// Adds one stack to the sums, each rounded to single precision.
inline void AddStack(float& dH, float& dS, const NNEntry& e)
{
    dH = static_cast<float>(static_cast<ext>(dH) + e.dH);
    dS = static_cast<float>(static_cast<ext>(dS) + e.dS);
}

// The Tm of a duplex from its sums and the two concentration terms.
inline float NNTmOfSums(float dH, float dS, ext entropy, ext salt)
{
    ext tm = 1000 * static_cast<ext>(dH) / (static_cast<ext>(dS) + entropy) - 273.15L + salt;
    float result = static_cast<float>(tm);
    if (std::isnan(result) || result < 0)
        return 0.0f;
    return result;
}

float NNTm(std::string_view seq, int32_t NaMM, int32_t DnaNM, float startDS, ext strandDivisor)
{
    if (seq.empty() || NaMM <= 0 || DnaNM <= 0)
        return 0.0f;
    float dH = kInitDH;
    float dS = startDS;
    for (size_t i = 0; i + 1 < seq.size(); ++i) {
        if (const NNEntry* e = FindPair(seq[i], seq[i + 1]))
            AddStack(dH, dS, *e);
    }
    return NNTmOfSums(dH, dS, EntropyTerm(DnaNM, strandDivisor), SaltTerm(NaMM));
}

} // namespace

// ---- composition, filter, complement ---------------------------------------------

float CalcMolWeight(std::string_view seq)
{
    float sum = 0.0f;
    for (char c : seq) {
        float w;
        switch (c) {
        case 'A': case 'a': w = 313.21f; break;
        case 'G': case 'g': w = 329.21f; break;
        case 'C': case 'c': w = 289.18f; break;
        case 'T': case 't': w = 304.2f; break;
        default: continue;
        }
        sum = static_cast<float>(static_cast<ext>(sum) + w);
    }
    return sum;
}

int64_t CalcExtinction(std::string_view seq)
{
    int64_t sum = 0;
    for (char c : seq) {
        switch (c) {
        case 'A': case 'a': sum += 15200; break;
        case 'G': case 'g': sum += 12010; break;
        case 'C': case 'c': sum += 7050; break;
        case 'T': case 't': sum += 8400; break;
        default: break;
        }
    }
    return sum;
}

int32_t CountGC(std::string_view seq)
{
    int32_t n = 0;
    for (char c : seq)
        if (c == 'C' || c == 'G' || c == 'c' || c == 'g')
            ++n;
    return n;
}

int32_t CountUnresolved(std::string_view seq)
{
    seq = zv::TrimText(seq);
    int32_t resolved = 0;
    for (char c : seq)
        if (BaseIndex(zv::AsciiUpper(c)) >= 0)
            ++resolved;
    return static_cast<int32_t>(seq.size()) - resolved;
}

zv::thermo::TFilterCounts FilterIUPAC(std::string_view seq, std::string& compl_, bool upperCase,
                                      std::string& filtered)
{
    // Built aside and moved in at the end, so the input may be one of the
    // outputs.
    int64_t readAsT = 0, leftOut = 0;
    std::string outSeq, outCompl;
    seq = zv::TrimText(seq);
    outSeq.reserve(seq.size());
    outCompl.reserve(seq.size());
    const char* const end = seq.data() + seq.size();
    for (const char& c : seq) {
        char u = zv::AsciiUpper(c);
        char comp = kIupacComplOf[static_cast<unsigned char>(u)];
        if (!comp) [[unlikely]] {
            const FilterClass k = kFilterClassOf[static_cast<unsigned char>(u)];
            if (k != ReadAsT) {
                leftOut += k == LeftOut || (k == Wide && IsWideLetter(&c, end)) ? 1 : 0;
                continue;
            }
            u = zv::thermo::DnaLetter(u);
            comp = kIupacComplOf[static_cast<unsigned char>(u)];
            ++readAsT;
        }
        if (upperCase) {
            outSeq.push_back(u);
            outCompl.push_back(comp);
        } else {
            outSeq.push_back(zv::AsciiLower(u));
            outCompl.push_back(zv::AsciiLower(comp));
        }
    }
    filtered = std::move(outSeq);
    compl_ = std::move(outCompl);
    return {readAsT, leftOut};
}

bool zv::thermo::IsIUPACBase(char c)
{
    return kFilterClassOf[static_cast<unsigned char>(c)] == Base;
}

bool zv::thermo::IsSequenceLetter(char c)
{
    const FilterClass k = kFilterClassOf[static_cast<unsigned char>(c)];
    return k == Base || k == ReadAsT;
}

std::vector<std::string> zv::thermo::FilterNotices(const TFilterCounts& counts)
{
    std::vector<std::string> lines;
    if (counts.readAsT > 0)
        lines.push_back("U was read as T at " + std::to_string(counts.readAsT) +
                        (counts.readAsT == 1 ? " position." : " positions."));
    if (counts.leftOut == 1)
        lines.push_back("1 letter that is not an IUPAC base was left out.");
    else if (counts.leftOut > 1)
        lines.push_back(std::to_string(counts.leftOut) + " letters that are not IUPAC bases were left out.");
    return lines;
}

void ComplementSeq(std::string_view seq, std::string& result)
{
    result.resize(seq.size());
    for (size_t i = 0; i < seq.size(); ++i) {
        const char comp = kIupacComplOf[static_cast<unsigned char>(seq[i])];
        result[i] = comp ? comp : seq[i];
    }
}

// ---- melting temperatures ------------------------------------------------------------

float CalcBasicTm(std::string_view seq)
{
    if (seq.empty())
        return -1.0f;
    int32_t len = static_cast<int32_t>(seq.size());
    int32_t gc = CountGC(seq);
    return static_cast<float>(2 * (len - gc) + 4 * gc);
}

float CalcSaltTm(std::string_view seq, int32_t NaMM)
{
    if (seq.empty())
        return -1.0f;
    int32_t len = static_cast<int32_t>(seq.size());
    if (len < 8 || NaMM <= 0)
        return 0.0f;
    ext gc = CountGC(seq);
    ext salt = 16.6L * std::log10(static_cast<ext>(NaMM) / 1000);
    ext tm;
    if (len <= 14)
        tm = 2 * (len - gc) + 4 * gc - std::log10(0.05L) + salt;
    else
        tm = 100.5L + 41 * gc / len - static_cast<ext>(820) / len + salt;
    return static_cast<float>(tm);
}

float CalcNNTm(std::string_view seq, int32_t NaMM, int32_t DnaNM)
{
    return NNTm(seq, NaMM, DnaNM, kInitDS, 4000000000.0L);
}

zv::thermo::TNNTmScanner::TNNTmScanner(int32_t NaMM, int32_t DnaNM)
    : valid_(NaMM > 0 && DnaNM > 0), entropyTerm_(valid_ ? EntropyTerm(DnaNM, 4000000000.0L) : 0),
      saltTerm_(valid_ ? SaltTerm(NaMM) : 0), entropyEstimate_(static_cast<double>(entropyTerm_)),
      saltEstimate_(static_cast<double>(saltTerm_))
{
}

zv::thermo::TNNTmScanner::Sums zv::thermo::TNNTmScanner::Start()
{
    return Sums{kInitDH, kInitDS};
}

namespace {

// The table's stacks by base codes, one field of each entry.
template <float NNEntry::*Field>
struct StackField {
    float v[4][4];
    constexpr StackField() : v{}
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                v[i][j] = kNN[kPair.idx[i][j]].*Field;
    }
};
constexpr StackField<&NNEntry::dH> kStackFieldDH;
constexpr StackField<&NNEntry::dS> kStackFieldDS;

} // namespace

const float zv::thermo::TNNTmScanner::kStackDH[4][4] = {
    {kStackFieldDH.v[0][0], kStackFieldDH.v[0][1], kStackFieldDH.v[0][2], kStackFieldDH.v[0][3]},
    {kStackFieldDH.v[1][0], kStackFieldDH.v[1][1], kStackFieldDH.v[1][2], kStackFieldDH.v[1][3]},
    {kStackFieldDH.v[2][0], kStackFieldDH.v[2][1], kStackFieldDH.v[2][2], kStackFieldDH.v[2][3]},
    {kStackFieldDH.v[3][0], kStackFieldDH.v[3][1], kStackFieldDH.v[3][2], kStackFieldDH.v[3][3]},
};
const float zv::thermo::TNNTmScanner::kStackDS[4][4] = {
    {kStackFieldDS.v[0][0], kStackFieldDS.v[0][1], kStackFieldDS.v[0][2], kStackFieldDS.v[0][3]},
    {kStackFieldDS.v[1][0], kStackFieldDS.v[1][1], kStackFieldDS.v[1][2], kStackFieldDS.v[1][3]},
    {kStackFieldDS.v[2][0], kStackFieldDS.v[2][1], kStackFieldDS.v[2][2], kStackFieldDS.v[2][3]},
    {kStackFieldDS.v[3][0], kStackFieldDS.v[3][1], kStackFieldDS.v[3][2], kStackFieldDS.v[3][3]},
};

float zv::thermo::TNNTmScanner::Tm(const Sums& sums) const
{
    if (!valid_)
        return 0.0f;
    return NNTmOfSums(sums.dH, sums.dS, entropyTerm_, saltTerm_);
}

float CalcNNTmSelfCompl(std::string_view seq, int32_t NaMM, int32_t DnaNM)
{
    float startDS = static_cast<float>(static_cast<ext>(kInitDS) + kSymDS);
    return NNTm(seq, NaMM, DnaNM, startDS, 1000000000.0L);
}

float CalcGCTm(std::string_view seq, int32_t NaMM)
{
    if (seq.empty() || NaMM <= 0)
        return 0.0f;
    ext len = static_cast<ext>(seq.size());
    ext gc = CountGC(seq);
    return static_cast<float>(81.5L + 16.6L * std::log10(static_cast<ext>(NaMM) / 1000) + 41 * gc / len - 675 / len);
}

// ---- free energies ---------------------------------------------------------------------

float CalcDG(std::string_view run, int32_t TempC, uint8_t Mode)
{
    float g = 0.0f;
    for (size_t i = 0; i + 1 < run.size(); ++i)
        if (const NNEntry* e = FindPair(run[i], run[i + 1]))
            g = static_cast<float>(static_cast<ext>(g) + EntryDG(e->dH, e->dS, TempC));
    ext init = EntryDG(kInitDH, kInitDS, TempC);
    if (Mode == ModeLoop || Mode == ModeCenterFold)
        return static_cast<float>((init + g) + EntryDG(kSymDH, kSymDS, TempC));
    return static_cast<float>(init + g);
}

float CalcEndDG(std::string_view oligo, int32_t Count, int32_t TempC)
{
    int32_t len = static_cast<int32_t>(oligo.size());
    if (Count > len)
        Count = len;
    float g = 0.0f;
    // The last Count - 1 stacks, from the 3' end backwards.
    for (int32_t k = 0; k + 1 < Count; ++k) {
        size_t i = static_cast<size_t>(len - 2 - k);
        if (const NNEntry* e = FindPair(oligo[i], oligo[i + 1]))
            g = static_cast<float>(static_cast<ext>(g) + EntryDG(e->dH, e->dS, TempC));
    }
    return static_cast<float>(EntryDG(kInitDH, kInitDS, TempC) + g);
}

bool IsComplementary(char a, char b)
{
    switch (a) {
    case 'A': return b == 'T';
    case 'T': return b == 'A';
    case 'C': return b == 'G';
    case 'G': return b == 'C';
    default: return false;
    }
}

namespace {

const StackDG& StackTable(int32_t TempC)
{
    // The search calls the screen for every candidate at one temperature:
    // keep the table of the last temperature per thread.
    thread_local int32_t cachedTemp = INT32_MIN;
    thread_local StackDG table(0);
    if (cachedTemp != TempC) {
        table = StackDG(TempC);
        cachedTemp = TempC;
    }
    return table;
}

// The screen base by base, for strands of any length.
float MinDimerScalar(std::string_view S1, std::string_view S2, const StackDG& table, float StopBelow)
{
    float best = 100.0f;
    const int L1 = static_cast<int>(S1.size());
    const int L2 = static_cast<int>(S2.size());

    // A run is scored in place: its stack sum grows base by base in the same
    // order in which the run's dG would add it up.
    for (int shift = 1; shift <= L1 + L2 - 3; ++shift) {
        // Facing pairs (S1[i1], S2[i2]) with i1 = L1 - shift + t, i2 = 1 + t
        // (1-based), limited to positions inside both strands.
        int tFirst = std::max(0, shift + 1 - L1);
        int tLast = std::min(shift, L2 - 1);
        int runLen = 0;
        int prev = -1;
        float g = 0.0f;
        for (int t = tFirst; t <= tLast + 1; ++t) {
            int cur = -1;
            if (t <= tLast) {
                char a = S1[static_cast<size_t>(L1 - shift + t - 1)];
                char b = S2[static_cast<size_t>(t)];
                if (IsComplementary(a, b))
                    cur = BaseIndex(a);
            }
            if (cur >= 0) {
                if (runLen > 0)
                    g = static_cast<float>(static_cast<ext>(g) + table.dg[prev][cur]);
                ++runLen;
                prev = cur;
                continue;
            }
            if (runLen >= 2) {
                float d = static_cast<float>(table.init + g);
                if (d < best)
                    best = d;
                if (best < StopBelow)
                    return best;
            }
            runLen = 0;
            g = 0.0f;
        }
    }
    return best;
}

constexpr int kMaxPackedBases = 32;
constexpr uint64_t kEvenBits = 0x5555555555555555ULL;

// A strand of at most 32 bases packed two bits a base (A 0, C 1, G 2, T 3,
// so two bases pair exactly when their codes XOR to 3), with a mask of the
// bases that are A, C, G or T (on the low bit of each base's pair of bits).
struct PackedStrand {
    uint64_t codes = 0;
    uint64_t valid = 0;
    uint8_t base[kMaxPackedBases] = {};

    explicit PackedStrand(std::string_view s)
    {
        for (size_t i = 0; i < s.size(); ++i) {
            int b = BaseIndex(s[i]);
            if (b < 0)
                continue;
            base[i] = static_cast<uint8_t>(b);
            codes |= static_cast<uint64_t>(b) << (2 * i);
            valid |= uint64_t{1} << (2 * i);
        }
    }
};

// The same screen for strands of up to 32 bases: each overlap's pairing is
// one XOR of the packed strands, and only overlaps holding two adjacent
// pairs are walked. Runs are scored in the same order and with the same
// rounding as base by base.
float MinDimerPacked(std::string_view S1, std::string_view S2, const StackDG& table, float StopBelow,
                     int minRun = 2)
{
    const PackedStrand p1(S1), p2(S2);
    const int L1 = static_cast<int>(S1.size());
    const int L2 = static_cast<int>(S2.size());
    float best = 100.0f;
    for (int shift = 1; shift <= L1 + L2 - 3; ++shift) {
        // S1 base i1 faces S2 base i1 - d (0-based). Bit positions below
        // count along S2 when d >= 0 and along S1 otherwise; either way in
        // the order of the overlap.
        const int d = L1 - shift - 1;
        uint64_t x, v;
        int s1Offset;
        if (d >= 0) {
            x = (p1.codes >> (2 * d)) ^ p2.codes;
            v = (p1.valid >> (2 * d)) & p2.valid;
            s1Offset = d;
        } else {
            x = p1.codes ^ (p2.codes >> (-2 * d));
            v = p1.valid & (p2.valid >> (-2 * d));
            s1Offset = 0;
        }
        uint64_t pairs = x & (x >> 1) & v & kEvenBits;
        // Only an overlap with minRun adjacent pairs can hold a run that counts.
        uint64_t reach = pairs;
        for (int k = 1; k < minRun && reach; ++k)
            reach &= pairs >> (2 * k);
        if (reach == 0)
            continue;
        while (pairs) {
            const int bit = __builtin_ctzll(pairs);
            const uint64_t rest = pairs >> bit;
            const uint64_t gaps = ~rest & kEvenBits;
            const int runBits = gaps ? __builtin_ctzll(gaps) : 64 - bit;
            const int len = (runBits + 1) / 2;
            pairs = runBits + bit >= 64 ? 0 : pairs & ~(((uint64_t{1} << runBits) - 1) << bit);
            if (len < minRun)
                continue;
            const uint8_t* b = p1.base + bit / 2 + s1Offset;
            float dg;
            if (len == 2) {
                dg = table.twoBaseRun[b[0]][b[1]];
            } else {
                float g = table.firstSum[b[0]][b[1]];
                for (int k = 1; k + 1 < len; ++k)
                    g = static_cast<float>(static_cast<ext>(g) + table.dg[b[k]][b[k + 1]]);
                dg = static_cast<float>(table.init + g);
            }
            if (dg < best)
                best = dg;
            if (best < StopBelow)
                return best;
        }
    }
    return best;
}

// The shortest run whose dG can lie below `limit`: a run of n bases sums
// n - 1 stacks, none lower than the table's lowest, on top of the
// initiation term. A margin covers the rounding of the single-precision
// sums, so a run that might reach the limit is always scored.
int ShortestRunBelow(const StackDG& table, float limit)
{
    ext lowest = table.dg[0][0];
    for (const auto& row : table.dg)
        for (ext g : row)
            lowest = std::min(lowest, g);
    if (lowest >= 0)
        return 2;
    constexpr ext kMargin = 0.05L;
    int n = 2;
    while (n < kMaxPackedBases && table.init + (n - 1) * lowest - kMargin >= static_cast<ext>(limit))
        ++n;
    return n;
}

// Two-bit codes of the bases (A 0, C 1, G 2, T 3); 4 for any other byte.
constexpr std::array<uint8_t, 256> kPackCode = [] {
    std::array<uint8_t, 256> t{};
    t.fill(4);
    t['A'] = 0;
    t['C'] = 1;
    t['G'] = 2;
    t['T'] = 3;
    return t;
}();

// Packs a strand of at most 32 bases: codes two bits a base, and the low bit
// of each base's pair set for A, C, G and T.
inline void Pack(std::string_view s, uint64_t& codes, uint64_t& valid)
{
    codes = 0;
    valid = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const uint64_t c = kPackCode[static_cast<unsigned char>(s[i])];
        codes |= (c & 3) << (2 * i);
        valid |= static_cast<uint64_t>(c < 4) << (2 * i);
    }
}

// Whether the packed screen finds a run below `limit`, scoring only runs of
// at least `minRun` bases, in the order and with the rounding of
// MinDimerPacked.
// Starts of `minRun` adjacent pairs (every other bit) in `pairs`; M is
// minRun when known at compile time, 0 otherwise.
template <int M>
inline uint64_t RunStarts(uint64_t pairs, int minRun)
{
    if constexpr (M > 0) {
        uint64_t reach = pairs;
        for (int k = 1; k < M; ++k)
            reach &= pairs >> (2 * k);
        return reach;
    } else {
        uint64_t reach = pairs;
        for (int k = 1; k < minRun; ++k)
            reach &= pairs >> (2 * k);
        return reach;
    }
}

// Scores the runs of one overlap that are at least minRun long; true when
// one lies below the limit.
inline bool OverlapRunBelow(uint64_t pairs, uint64_t reach, uint64_t c1, int s1Offset, const StackDG& table,
                            float limit)
{
    // The lowest start left is always the first pair of a run that counts.
    while (reach) {
        const int bit = __builtin_ctzll(reach);
        const uint64_t gaps = ~(pairs >> bit) & kEvenBits;
        const int runBits = gaps ? __builtin_ctzll(gaps) : 64 - bit;
        const int len = (runBits + 1) / 2;
        reach = runBits + bit >= 64 ? 0 : reach & ~(((uint64_t{1} << runBits) - 1) << bit);
        const uint64_t bases = c1 >> (2 * (bit / 2 + s1Offset));
        auto at = [bases](int k) { return static_cast<int>((bases >> (2 * k)) & 3); };
        float dg;
        if (len == 2) {
            dg = table.twoBaseRun[at(0)][at(1)];
        } else if (len == 3) {
            dg = table.threeBaseRun[at(0)][at(1)][at(2)];
        } else if (len == 4) {
            dg = table.fourBaseRun[at(0)][at(1)][at(2)][at(3)];
        } else {
            float g = table.firstSum[at(0)][at(1)];
            for (int k = 1; k + 1 < len; ++k)
                g = static_cast<float>(static_cast<ext>(g) + table.dg[at(k)][at(k + 1)]);
            dg = static_cast<float>(table.init + g);
        }
        if (dg < limit)
            return true;
    }
    return false;
}

template <int M>
bool PackedRunBelowOf(uint64_t c1, uint64_t v1, int L1, uint64_t c2, uint64_t v2, int L2, const StackDG& table,
                      float limit, int minRun)
{
    // An overlap of fewer than minRun facing bases holds no run that counts:
    // the overlap at a shift is min(shift + 1, L1, L2, L1 + L2 - 1 - shift).
    // S1 base i faces S2 base i - d with d = L1 - shift - 1; first the
    // shifts with d >= 0, then those with d < 0, in shift order.
    const int first = std::max(1, minRun - 1);
    const int last = L1 + L2 - 1 - std::max(2, minRun);
    const int split = std::min(last, L1 - 1);
    for (int shift = first; shift <= split; ++shift) {
        const int d = L1 - shift - 1;
        const uint64_t x = (c1 >> (2 * d)) ^ c2;
        const uint64_t pairs = x & (x >> 1) & (v1 >> (2 * d)) & v2 & kEvenBits;
        const uint64_t reach = RunStarts<M>(pairs, minRun);
        if (reach && OverlapRunBelow(pairs, reach, c1, d, table, limit))
            return true;
    }
    for (int shift = std::max(first, L1); shift <= last; ++shift) {
        const int e = shift + 1 - L1;  // -d
        const uint64_t x = c1 ^ (c2 >> (2 * e));
        const uint64_t pairs = x & (x >> 1) & v1 & (v2 >> (2 * e)) & kEvenBits;
        const uint64_t reach = RunStarts<M>(pairs, minRun);
        if (reach && OverlapRunBelow(pairs, reach, c1, 0, table, limit))
            return true;
    }
    // The full screen's answer when no run is scored: 100.
    return 100.0f < limit;
}

bool PackedRunBelow(uint64_t c1, uint64_t v1, int L1, uint64_t c2, uint64_t v2, int L2, const StackDG& table,
                    float limit, int minRun)
{
    switch (minRun) {
    case 2: return PackedRunBelowOf<2>(c1, v1, L1, c2, v2, L2, table, limit, minRun);
    case 3: return PackedRunBelowOf<3>(c1, v1, L1, c2, v2, L2, table, limit, minRun);
    case 4: return PackedRunBelowOf<4>(c1, v1, L1, c2, v2, L2, table, limit, minRun);
    case 5: return PackedRunBelowOf<5>(c1, v1, L1, c2, v2, L2, table, limit, minRun);
    default: return PackedRunBelowOf<0>(c1, v1, L1, c2, v2, L2, table, limit, minRun);
    }
}

} // namespace

bool zv::thermo::DimerBelow(std::string_view S1, std::string_view S2, int32_t TempC, float Limit)
{
    const StackDG& table = StackTable(TempC);
    if (S1.size() > kMaxPackedBases || S2.size() > kMaxPackedBases)
        return MinDimerScalar(S1, S2, table, Limit) < Limit;
    // The shortest run of the last few temperatures and limits of this
    // thread (the search alternates between a few limits).
    struct Entry {
        int32_t temp;
        float limit;
        int run;
    };
    thread_local Entry cache[4] = {{INT32_MIN, 0, 2}, {INT32_MIN, 0, 2}, {INT32_MIN, 0, 2}, {INT32_MIN, 0, 2}};
    thread_local int next = 0;
    int minRun = 0;
    for (const Entry& e : cache)
        if (e.temp == TempC && e.limit == Limit)
            minRun = e.run;
    if (minRun == 0) {
        minRun = ShortestRunBelow(table, Limit);
        cache[next] = Entry{TempC, Limit, minRun};
        next = (next + 1) % 4;
    }
    uint64_t c1, v1, c2, v2;
    Pack(S1, c1, v1);
    Pack(S2, c2, v2);
    return PackedRunBelow(c1, v1, static_cast<int>(S1.size()), c2, v2, static_cast<int>(S2.size()), table, Limit,
                          minRun);
}

zv::thermo::TPackedStrand zv::thermo::PackStrand(std::string_view s)
{
    TPackedStrand p;
    s = s.substr(0, std::min<size_t>(s.size(), kMaxPackedBases));
    Pack(s, p.codes, p.valid);
    p.length = static_cast<int32_t>(s.size());
    return p;
}

struct zv::thermo::TDimerScreen::Table {
    StackDG stacks;
};

zv::thermo::TDimerScreen::TDimerScreen(int32_t TempC, float Limit)
    : table_(std::make_unique<Table>(Table{StackDG(TempC)})), limit_(Limit),
      minRun_(ShortestRunBelow(table_->stacks, Limit))
{
}

zv::thermo::TDimerScreen::~TDimerScreen() = default;
zv::thermo::TDimerScreen::TDimerScreen(TDimerScreen&&) noexcept = default;
zv::thermo::TDimerScreen& zv::thermo::TDimerScreen::operator=(TDimerScreen&&) noexcept = default;

bool zv::thermo::TDimerScreen::Below(std::string_view S1, std::string_view S2) const
{
    if (S1.size() > kMaxPackedBases || S2.size() > kMaxPackedBases)
        return MinDimerScalar(S1, S2, table_->stacks, limit_) < limit_;
    uint64_t c1, v1, c2, v2;
    Pack(S1, c1, v1);
    Pack(S2, c2, v2);
    return PackedRunBelow(c1, v1, static_cast<int>(S1.size()), c2, v2, static_cast<int>(S2.size()), table_->stacks,
                          limit_, minRun_);
}

bool zv::thermo::TDimerScreen::Below(const TPackedStrand& S1, const TPackedStrand& S2) const
{
    return PackedRunBelow(S1.codes, S1.valid, S1.length, S2.codes, S2.valid, S2.length, table_->stacks, limit_,
                          minRun_);
}

float CalcMinDimerDG(std::string_view S1, std::string_view S2, int32_t TempC, float StopBelow)
{
    const StackDG& table = StackTable(TempC);
    if (S1.size() <= kMaxPackedBases && S2.size() <= kMaxPackedBases)
        return MinDimerPacked(S1, S2, table, StopBelow);
    return MinDimerScalar(S1, S2, table, StopBelow);
}

// ---- annealing structures ---------------------------------------------------------------

namespace {

// Scans the columns for runs of 3 or more ':' markers, keeps the lowest dG
// (the first of equal values) and marks it with '|'.
void ScanColumns(TAnalyzeRecord& rec, int32_t TempC, int32_t NaMM, int32_t DnaNM, bool withBasicTm)
{
    rec.DG = 100.0f;
    rec.Tm = -1.0f;
    size_t bestStart = 0, bestLen = 0;
    std::string run;
    const size_t n = rec.Cols.size();
    size_t i = 0;
    while (i < n) {
        if (rec.Cols[i][1] != ':') {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < n && rec.Cols[i][1] == ':')
            ++i;
        size_t len = i - start;
        // A run is scored when a column with another marker ends it; a run
        // reaching the last column is never closed.
        if (len < 3 || i == n)
            continue;
        run.clear();
        for (size_t k = start; k < i; ++k)
            run.push_back(rec.Cols[k][0]);
        float d = CalcDG(run, TempC, rec.Mode);
        if (d < rec.DG) {
            rec.DG = d;
            bestStart = start;
            bestLen = len;
            if (rec.Mode == ModeCenterFold)
                rec.Tm = CalcNNTmSelfCompl(run, NaMM, DnaNM);
            else if (withBasicTm)
                rec.Tm = CalcBasicTm(run);
        }
    }
    for (size_t k = bestStart; k < bestStart + bestLen; ++k)
        rec.Cols[k][1] = '|';
}

inline void Score(TAnalyzeRecord& rec, int32_t TempC, TAnnealStyle style)
{
    ScanColumns(rec, TempC, -1, -1, style == TAnnealStyle::Design);
}

inline char Marker(char top, char bottom) { return IsComplementary(top, bottom) ? ':' : '\0'; }

// Keeps the scratch record when it qualifies, leaving the scratch reusable.
inline void Keep(TAnalyzeRecord& scratch, TAnalyzeList& list, float MaxDG)
{
    if (scratch.DG > MaxDG)
        return;
    list.push_back(scratch);
}

} // namespace

int CompareByDG(const TAnalyzeRecord& a, const TAnalyzeRecord& b)
{
    if (a.DG < b.DG)
        return -1;
    if (a.DG > b.DG)
        return 1;
    return 0;
}

void ScanBestRun(TAnalyzeRecord& rec, int32_t TempC, int32_t NaMM, int32_t DnaNM)
{
    ScanColumns(rec, TempC, NaMM, DnaNM, true);
}

void ScanBestRunDG(TAnalyzeRecord& rec, int32_t TempC, int32_t NaMM, int32_t DnaNM)
{
    ScanColumns(rec, TempC, NaMM, DnaNM, false);
}

void SearchDimers(std::string_view A, std::string_view B, int32_t TempC, TAnalyzeList& list, float MaxDG,
                  TAnnealStyle style)
{
    const int la = static_cast<int>(A.size());
    const int lb = static_cast<int>(B.size());
    const int n = la + lb - 6;
    // Each strand must at least hold its decoration: a shorter one could
    // not be laid right-aligned inside the alignment.
    if (la < 6 || lb < 6)
        return;
    // One scratch record serves every alignment; a kept one is copied.
    TAnalyzeRecord scratch;
    scratch.Mode = ModeDimer;
    scratch.Seq1 = std::string(A);
    scratch.Seq2 = std::string(B);
    scratch.Cols.resize(static_cast<size_t>(n));
    auto& cols = scratch.Cols;

    // Phase 1: B right-aligned, A moving in from the left.
    for (int i = 0; i <= lb - 7; ++i) {
        std::fill(cols.begin(), cols.end(), TTestColumn{});
        for (int k = 0; k < lb; ++k)
            cols[static_cast<size_t>(n - lb + k)][2] = B[static_cast<size_t>(k)];
        for (int k = 0; k < la; ++k) {
            auto& c = cols[static_cast<size_t>(i + k)];
            c[0] = A[static_cast<size_t>(k)];
            c[1] = Marker(c[0], c[2]);
        }
        Score(scratch, TempC, style);
        Keep(scratch, list, MaxDG);
    }
    // Phase 2: A right-aligned, B moving out to the left.
    for (int i = 0; i <= la - 6; ++i) {
        std::fill(cols.begin(), cols.end(), TTestColumn{});
        for (int k = 0; k < la; ++k)
            cols[static_cast<size_t>(n - la + k)][0] = A[static_cast<size_t>(k)];
        for (int k = 0; k < lb; ++k) {
            auto& c = cols[static_cast<size_t>(n - 1 - i - (lb - 1) + k)];
            c[2] = B[static_cast<size_t>(k)];
            c[1] = Marker(c[0], c[2]);
        }
        Score(scratch, TempC, style);
        Keep(scratch, list, MaxDG);
    }
}

void SearchLoops(std::string_view D, int32_t TempC, TAnalyzeList& list, float MaxDG, TAnnealStyle style)
{
    const int N = static_cast<int>(D.size());
    // Below 9 bases of oligo (15 with the decoration) the folded part has no
    // room in the alignment: no structure.
    if (N < 15)
        return;
    const int ncols = N - 7;
    const int last = N - 8;
    TAnalyzeRecord scratch;
    scratch.Mode = ModeLoop;
    scratch.Seq1 = std::string(D);
    scratch.Cols.resize(static_cast<size_t>(ncols));
    auto& cols = scratch.Cols;

    for (int t = 0;; ++t) {
        const int h = (t + 1) / 2;
        const bool even = t % 2 == 0;
        std::fill(cols.begin(), cols.end(), TTestColumn{});
        const int topCount = N - 7 - h;
        const int topStart = even ? h : h - 1;
        for (int k = 0; k < topCount; ++k)
            cols[static_cast<size_t>(topStart + k)][0] = D[static_cast<size_t>(k)];
        for (int k = 0; k < 7 + h; ++k) {
            auto& c = cols[static_cast<size_t>(last - 1 - k)];
            c[2] = D[static_cast<size_t>(topCount + k)];
            c[1] = Marker(c[0], c[2]);
        }
        cols[static_cast<size_t>(last - 1)][1] = '\0';
        if (even) {
            cols[static_cast<size_t>(last)][1] = cols[static_cast<size_t>(last)][0];
            cols[static_cast<size_t>(last)][0] = '\0';
        } else {
            cols[static_cast<size_t>(last)][1] = ')';
            cols[static_cast<size_t>(last - 2)][1] = '\0';
        }
        Score(scratch, TempC, style);
        Keep(scratch, list, MaxDG);
        if (!(7 + h < N - 8))
            break;
    }
}

void SearchCenterFold(std::string_view D, int32_t TempC, int32_t NaMM, TAnalyzeList& list, int32_t DnaNM)
{
    const int N = static_cast<int>(D.size());
    if (N == 0)
        return;
    TAnalyzeRecord rec;
    rec.Mode = ModeCenterFold;
    rec.Seq1 = std::string(D);
    rec.Cols.assign(static_cast<size_t>(N / 2 + 1), TTestColumn{});
    const int minGap = (N % 2 == 1) ? 2 : 1;
    for (int j = 1; (N + 1 - j) - j > minGap; ++j) {
        auto& c = rec.Cols[static_cast<size_t>(j - 1)];
        c[0] = D[static_cast<size_t>(j - 1)];
        c[2] = D[static_cast<size_t>(N - j)];
        c[1] = Marker(c[0], c[2]);
    }
    auto& lastCol = rec.Cols[static_cast<size_t>(N / 2)];
    // The apex is the third of the three middle characters; a single
    // character has none.
    const size_t apex = static_cast<size_t>((N + 3) / 2 - 1);
    lastCol[1] = (N % 2 == 0) ? ')' : (apex < D.size() ? D[apex] : '\0');
    ScanBestRunDG(rec, TempC, NaMM, DnaNM);
    list.push_back(std::move(rec));
}

// ---- annealing texts -----------------------------------------------------------------------

namespace {

void RenderRecords(const TAnalyzeList& list, std::string& text, bool withTm)
{
    text.clear();
    if (list.empty()) {
        text = "  None!\r\n";
        return;
    }
    for (const auto& rec : list) {
        size_t first = 0;
        while (first < rec.Cols.size() && !rec.Cols[first][0] && !rec.Cols[first][2])
            ++first;
        for (int row = 0; row < 3; ++row) {
            for (size_t k = first; k < rec.Cols.size(); ++k) {
                char c = rec.Cols[k][static_cast<size_t>(row)];
                text.push_back(c ? c : ' ');
            }
            text += "\r\n";
        }
        text += " dG: ";
        text += zv::FormatAnneal(rec.DG);
        text += " kcal/mol";
        if (withTm) {
            text += ", Tm: ";
            text += zv::FormatAnneal(rec.Tm);
            text += " \u00BA" "C";
        }
        text += "\r\n\r\n";
    }
}

void SortByDG(TAnalyzeList& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const TAnalyzeRecord& a, const TAnalyzeRecord& b) { return CompareByDG(a, b) < 0; });
}

inline void Render(const TAnalyzeList& list, std::string& text, TAnnealStyle style)
{
    RenderRecords(list, text, style == TAnnealStyle::Design);
}

// The strand a loop or a fold is searched on; its tail is written "-'3" so
// that, laid leftwards in the bottom row, it reads "3'-".
std::string FoldStrand(std::string_view oligo)
{
    std::string D = "5'-";
    D += oligo;
    D += "-'3";
    return D;
}

} // namespace

void AnnealingToText(const TAnalyzeList& list, std::string& text)
{
    RenderRecords(list, text, true);
}

void AnnealingToTextDG(const TAnalyzeList& list, std::string& text)
{
    RenderRecords(list, text, false);
}

void GetDimersText(std::string_view oligo1, std::string_view oligo2, int32_t TempC, std::string& text, float MaxDG,
                   TAnnealStyle style)
{
    // The oligos are copied into the decorated strands before the text is
    // written, so an oligo may be a view of the text.
    if (oligo1.empty() || oligo2.empty()) {
        text.clear();
        return;
    }
    std::string A = "5'-";
    A += oligo1;
    A += "-3'";
    std::string B = "3'-";
    B.append(oligo2.rbegin(), oligo2.rend());
    B += "-5'";
    TAnalyzeList list;
    SearchDimers(A, B, TempC, list, MaxDG, style);
    SortByDG(list);
    Render(list, text, style);
}

void GetLoopsText(std::string_view oligo, int32_t TempC, std::string& text, float MaxDG, TAnnealStyle style)
{
    if (oligo.empty()) {
        text.clear();
        return;
    }
    TAnalyzeList list;
    SearchLoops(FoldStrand(oligo), TempC, list, MaxDG, style);
    SortByDG(list);
    Render(list, text, style);
}

void GetCenterFoldText(std::string_view oligo, int32_t TempC, int32_t NaMM, std::string& text, int32_t DnaNM)
{
    if (oligo.empty()) {
        text.clear();
        return;
    }
    TAnalyzeList list;
    SearchCenterFold(FoldStrand(oligo), TempC, NaMM, list, DnaNM);
    AnnealingToTextDG(list, text);
}
