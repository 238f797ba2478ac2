#include "search/PrimerWizThread.h"

#include "platform/NumberFormat.h"
#include "platform/StyledText.h"
#include "thermo/molpri32.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

// ---- snapshot helpers ------------------------------------------------------------

int32_t TSearchParams::SpinToInt(long double value)
{
    const long double t = std::trunc(value);
    if (!(t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max()))
        throw std::range_error("Range check error");
    return static_cast<int32_t>(t);
}

float TSearchParams::SpinToSingle(long double value)
{
    return static_cast<float>(value);
}

TFixedPrimerRecord SelectFixedPrimer(const TFixedPrimerSource& doc)
{
    TFixedPrimerRecord f;
    if (doc.UpperFixed)
        f = TFixedPrimerRecord{true, doc.UpperPrimer, doc.UpperPrimerRev, doc.UpperPos, doc.UpperLength, 1};
    if (doc.LowerFixed)
        f = TFixedPrimerRecord{true, doc.LowerPrimer, doc.LowerPrimerRev, doc.LowerPos, doc.LowerLength, 2};
    return f;
}

TSearchParams EffectiveSearchParams(const TSearchParams& params)
{
    TSearchParams p = params;
    // A fixed flag without a primer text is no fixed primer.
    if (!p.Fixed.HasFixed || p.Fixed.FixedSeq.empty())
        p.Fixed = TFixedPrimerRecord{};
    if (p.CBSearchTaqMans && p.CBSearchBeacons)
        p.CBSearchBeacons = false;
    if (p.Fixed.HasFixed && p.Fixed.FixedPos == -1) {
        p.CBMinPCRLengthChecked = false;
        p.CBMaxPCRLengthChecked = false;
        p.RBBothPrimersChecked = true;
    }
    return p;
}

TSearchWindows ComputeSearchWindows(const TSearchParams& p)
{
    // Computed in 64 bits and kept in range; the spins keep real values far
    // from the limits.
    auto clamp32 = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    };
    const int64_t L = p.PrimerLowestLength;
    TSearchWindows w;
    if (!p.RBBothPrimersChecked) {
        w.UpperFrom = p.PCRUpperStart;
        w.UpperTo = clamp32(int64_t{p.PCRUpperStop} - L);
        w.LowerFrom = p.PCRLowerStart;
        w.LowerTo = clamp32(int64_t{p.PCRLowerStop} - L);
    } else {
        w.UpperFrom = p.PCRStart;
        w.UpperTo = clamp32(p.CBMinPCRLengthChecked ? int64_t{p.PCRStop} - p.PCRLowestLength - L
                                                    : int64_t{p.PCRStop} - L);
        w.LowerFrom = clamp32(p.CBMinPCRLengthChecked ? int64_t{p.PCRStart} + p.PCRLowestLength
                                                      : int64_t{p.PCRStart});
        w.LowerTo = clamp32(int64_t{p.PCRStop} - L);
    }
    return w;
}

float SearchCalcTm(std::string_view seq, const TSearchParams& p)
{
    if (seq.empty())
        return -1.0f;
    switch (p.TmMethod) {
    case 0: return CalcBasicTm(seq);
    case 1: return CalcSaltTm(seq, p.NaConc);
    case 2: return CalcNNTm(seq, p.NaConc, p.DNAConc);
    default: return -1.0f;
    }
}

std::string FileNamePart(std::string_view path)
{
    const auto cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string ProcessingLine(std::string_view fileName)
{
    return "\r\nProcessing sequence:  " + FileNamePart(fileName) + "\r\n";
}

std::string FoundLine(int64_t found, bool final)
{
    std::string s = "     " + std::to_string(found) + " found!";
    if (final)
        s += "\r\n";
    return s;
}

// ---- sink defaults -------------------------------------------------------------

void TSearchSink::ProgressAddLine(const TSearchProgress&, std::string_view) {}
void TSearchSink::ProgressShowFound(const TSearchProgress&, std::string_view) {}
void TSearchSink::ProgressShowFoundFinal(const TSearchProgress&, std::string_view) {}
void TSearchSink::LogLine(const TLogStyle&, std::string_view) {}

void AppendLogLine(zv::StyledText& text, const TLogStyle& style, std::string_view line)
{
    zv::TextStyle ts;
    ts.bold = style.Bold;
    ts.underline = style.Underline;
    ts.color = style.Grey ? 0x808080 : 0x000000;
    text.appendLine(line, ts);
}

// ---- search log ------------------------------------------------------------------

std::string LogFloat(float value)
{
    std::string s = zv::FormatFloatForFile(static_cast<long double>(value));
    const char sep = zv::DecimalSeparator();
    if (sep != '.')
        std::replace(s.begin(), s.end(), '.', sep);
    return s;
}

namespace {

std::string Num(int64_t v)
{
    return std::to_string(v);
}

std::string DefaultLogDateTime()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char date[64] = {}, time[64] = {};
    std::strftime(date, sizeof date, "%x", &tm);
    std::strftime(time, sizeof time, "%X", &tm);
    return std::string(date) + " - " + time;
}

const std::string kBar(55, ' ');

} // namespace

TSearchLogWriter::TSearchLogWriter(const TSearchParams& effective, TSearchSink& sink)
    : p_(effective), sink_(sink)
{
}

void TSearchLogWriter::Line(const TLogStyle& style, std::string_view text)
{
    current_ = style;
    sink_.LogLine(style, text);
}

void TSearchLogWriter::LogUpperPrimerStats(const TStageStats& stats)
{
    const std::string when = p_.LogDateTime ? p_.LogDateTime() : DefaultLogDateTime();
    Line(LogBoldGrey, "\r\n" + p_.AppTitle + " - " + p_.AppVersion + "         " + when + "\r\n");
    Line(LogBoldUnderline, "Sequence");
    Empty();
    Line(LogRegular, "Filename      : " + FileNamePart(p_.FileName));
    Line(LogRegular, "Length        : " + Num(static_cast<int64_t>(p_.SeqText.size())) + " bp");
    Empty();

    StageTitle(p_.Fixed.HasFixed && p_.Fixed.FixedKind == 1 ? "Upper primer search:    -     FIXED"
                                                            : "Upper primer search:");
    LogPrimerStats(stats);
}

void TSearchLogWriter::LogLowerPrimerStats(const TStageStats& stats)
{
    StageTitle(p_.Fixed.HasFixed && p_.Fixed.FixedKind == 2 ? "Lower primer search:    -     FIXED"
                                                            : "Lower primer search:");
    LogPrimerStats(stats);
}

void TSearchLogWriter::StageTitle(std::string_view title)
{
    Line(LogBoldUnderline, "");
    Line(LogBoldUnderline, title);
    Line(LogRegular, "");
}

void TSearchLogWriter::Totals(const TStageStats& s)
{
    Line(LogBold, "Total  (theoretical)                        " + Num(s.TotalTheoretical) + "\r\n" +
                      "Total  (actual)                             " + Num(s.TotalActual) + "\r\n");
}

void TSearchLogWriter::LogPrimerStats(const TStageStats& s)
{
    Totals(s);
    Line(LogBoldUnderline, "Discarded primers                                      ");
    Line(LogRegular, "  Too long mononucleotide repeats          -" + Num(s.Rej[RejRepeats]));
    if (p_.PrimerShouldEndGC)
        Line(LogRegular, "  Last base not G or C                     -" + Num(s.Rej[RejEndGC]));
    if (p_.PrimerShouldEndAT)
        Line(LogRegular, "  Last base not A or T                     -" + Num(s.Rej[RejEndAT]));
    Line(LogRegular, "  Tm not in range                          -" + Num(s.Rej[RejTm]));
    if (p_.CB3tailGCChecked)
        Line(LogRegular, "  3'-tail GC% not in range                 -" + Num(s.Rej[RejTailGC]));
    Line(LogRegular, "  GC% not in range                         -" + Num(s.Rej[RejGC]));
    if (p_.CBLowestAcceptedTaildGChecked)
        Line(LogRegular, "  Primer 3'-tail annealing below limit     -" + Num(s.Rej[RejTailDG]));
    if (p_.CBLowestAccepteddGChecked)
        Line(LogRegular, "  Primer annealing below limit             -" + Num(s.Rej[RejDG]));
    if (p_.CBUniqPrimer)
        Line(LogRegular, "  Additional priming sites                 -" + Num(s.Rej[RejUniq]));
    if (p_.CBUniqTail)
        Line(LogRegular, "  Additional tail priming sites            -" + Num(s.Rej[RejTailUniq]));
    Line(LogBoldUnderline, kBar);
    Line(LogBold, "Accepted primers                            " + Num(s.Found));
    Line(LogBold, "");
    if (s.Found >= p_.PrimerCountLimit) {
        Line(LogBold, "Maximum primer count exceeded!  " + Num(p_.PrimerCountLimit));
        Line(LogRegular, "");
    }
}

void TSearchLogWriter::LogTaqManStats(const TStageStats& s)
{
    StageTitle("TaqMan probe search:");
    Totals(s);
    Line(LogBoldUnderline, "Discarded probes                                      ");
    Line(LogRegular, "  Too long mononucleotide repeats          -" + Num(s.Rej[RejRepeats]));
    if (p_.TProbeShouldNotBeginG)
        Line(LogRegular, "  5'-base is G                             -" + Num(s.Rej[RejEndGC]));
    Line(LogRegular, "  Tm not in range                          -" + Num(s.Rej[RejTm]));
    Line(LogRegular, "  GC% not in range                         -" + Num(s.Rej[RejGC]));
    if (p_.CBLowestAccepteddGChecked)
        Line(LogRegular, "  Probe annealing below limit              -" + Num(s.Rej[RejDG]));
    Line(LogBoldUnderline, kBar);
    Line(LogBold, "Accepted TaqMan probes                      " + Num(s.Found));
    Line(LogBold, "");
}

void TSearchLogWriter::LogPairSearch(const TStageStats& stats, const TSearchWindows& windows)
{
    StageTitle("Primer pair search:");
    LogPairStats(stats);
    LogSearchParams(windows);
}

void TSearchLogWriter::LogPairStats(const TStageStats& s)
{
    Line(LogBold, "Total                                       " + Num(s.TotalActual) + "\r\n");
    Line(LogBoldUnderline, "Discarded primer pairs                                 ");
    if (p_.CBMinPCRLengthChecked)
        Line(LogRegular, "  Product shorter than limit               -" + Num(s.Rej[RejShort]));
    if (p_.CBMaxPCRLengthChecked)
        Line(LogRegular, "  Product longer than limit                -" + Num(s.Rej[RejLong]));
    Line(LogRegular, "  Primer pair Tm difference above limit    -" + Num(s.Rej[RejTmDiff]));
    if (p_.CBGCDifferenceChecked)
        Line(LogRegular, "  Primer pair GC% difference above limit   -" + Num(s.Rej[RejGCDiff]));
    Line(LogRegular, "  Primer pair length difference above limit  -" + Num(s.Rej[RejLenDiff]));
    if (p_.CBLowestAcceptedTaildGChecked)
        Line(LogRegular, "  Primer pair 3'-tail annealing below limit-" + Num(s.Rej[RejTailDG]));
    if (p_.CBLowestAccepteddGChecked)
        Line(LogRegular, "  Primer pair annealing below limit        -" + Num(s.Rej[RejDG]));
    if (p_.CBSearchTaqMans) {
        Line(LogRegular, "  Primer-Probe Tm difference not in range  -" + Num(s.Rej[RejProbeTm]));
        Line(LogRegular, "  Primer-Probe gap not in range            -" + Num(s.Rej[RejGap]));
        Line(LogRegular, "  Probe annealing below limit              -" + Num(s.Rej[RejProbeDG]));
    }
    Line(LogBoldUnderline, kBar);
    Line(LogBold, "Accepted primer pairs                       " + Num(s.Found));
    Line(LogBold, "");
    if (s.Found >= p_.PrimerPairCountLimit) {
        Line(LogBold, "Maximum primer pair count exceeded!  " + Num(p_.PrimerPairCountLimit));
        Line(LogRegular, "");
    }
}

void TSearchLogWriter::LogSearchParams(const TSearchWindows& w)
{
    auto section = [this](std::string_view title, bool first) {
        if (!first)
            Empty();
        Line(LogBold, title);
        Empty();
    };
    auto line = [this](const std::string& text) { Line(LogRegular, text); };

    Empty();
    Line(LogBoldUnderline, "Parameters");
    Empty();

    section("Individual primer options", true);
    line("  Primer length                             " + Num(p_.PrimerLowestLength) + " - " +
         Num(p_.PrimerHighestLength) + " nt");
    line("  Melting temperature                       " + Num(p_.PrimerLowestTm) + " - " + Num(p_.PrimerHighestTm) +
         " ºC");
    line("  GC%                                       " + Num(p_.PrimerLowestGC) + " - " + Num(p_.PrimerHighestGC) +
         " %");
    if (p_.CB3tailGCChecked) {
        line("  3'-tail GC%                               " + Num(p_.PrimerLowestTailGC) + " - " +
             Num(p_.PrimerHigestTailGC) + " %");
        line("          - 3'-tail length                  " + Num(p_.PrimerTailLength));
    }
    if (p_.PrimerShouldEndGC) {
        Empty();
        line("  The last base in the 3'-end should be G or C");
    }
    if (p_.PrimerShouldEndAT) {
        Empty();
        line("  The last base in the 3'-end should be A or T");
    }

    if (p_.CBLowestAccepteddGChecked || p_.CBLowestAcceptedTaildGChecked) {
        section("Primer dimer options", false);
        if (p_.CBLowestAccepteddGChecked)
            line("  Lowest accepted dG for primer             " + LogFloat(p_.PrimerLowestAnnealingdG) + " kcal/mol");
        if (p_.CBLowestAcceptedTaildGChecked) {
            line("  Lowest accepted dG for 3'-tail            " + LogFloat(p_.PrimerLowestAnnealingTaildG) +
                 " kcal/mol");
            line("          - 3'-tail length                  " + Num(p_.PrimerTaildGLength));
        }
    }

    section("Primer pair options", false);
    line("  Allowed melting temperature difference    " + LogFloat(p_.PCRPrimersTmDifference) + " ºC");
    line("  Allowed primer length difference          " + Num(p_.PCRPrimersLengthDifference));
    if (p_.CBGCDifferenceChecked)
        line("  Allowed primer GC% difference             " + LogFloat(p_.PCRPrimersGCDifference));

    section("Primer search range", false);
    if (p_.CBMinPCRLengthChecked)
        line("  Minimum PCR product length                " + Num(p_.PCRLowestLength) + " bp");
    if (p_.CBMaxPCRLengthChecked)
        line("  Maximum PCR product length                " + Num(p_.PCRHighestLength) + " bp");
    if (p_.RBBothPrimersChecked) {
        line("  Search primers within the same ragion     " + Num(p_.PCRStart) + " - " + Num(p_.PCRStop));
    } else {
        line("  Search primers within different regions");
        line("         Upper primer region                " + Num(w.UpperFrom) + " - " +
             Num(int64_t{w.UpperTo} + p_.PrimerHighestLength));
        line("         Lower primer region                " + Num(w.LowerFrom) + " - " +
             Num(int64_t{w.LowerTo} + p_.PrimerHighestLength));
    }

    if (p_.CBUniqPrimer || p_.CBUniqTail) {
        section("Advanced options", false);
        if (p_.CBUniqPrimer)
            line("  Check primer uniqueness");
        if (p_.CBUniqTail) {
            line("  Check primer 3'-tail uniqueness");
            line("          - 3'-tail length                  " + Num(p_.UniqTailLength));
        }
    }

    auto probeLines = [&](int32_t lo, int32_t hi, int32_t tmLo, int32_t tmHi, int32_t gcLo, int32_t gcHi, int32_t gap,
                          int32_t repeat, bool notG) {
        line("  Probe length                              " + Num(lo) + " - " + Num(hi) + " nt");
        line("  Melting temperature                       " + Num(int64_t{tmLo} + p_.PrimerLowestTm) + " - " +
             Num(int64_t{tmHi} + p_.PrimerHighestTm) + " ºC");
        line("  GC%                                       " + Num(gcLo) + " - " + Num(gcHi) + " %");
        line("  Max primer-probe gap length               " + LogFloat(static_cast<float>(gap)) + " nt");
        line("  Avoid repeats longer than                 " + LogFloat(static_cast<float>(repeat)) + " nt");
        if (notG) {
            Empty();
            line("  The first base in the 5' -end should not be G");
        }
    };
    if (p_.CBSearchTaqMans) {
        section("TaqMan probe options", false);
        probeLines(p_.TProbeLowestLength, p_.TProbeHighestLength, p_.TProbeLowestTm, p_.TProbeHighestTm,
                   p_.TProbeLowestGC, p_.TProbeHighestGC, p_.TProbeMaxPrimerProbeGap, p_.TProbeHighestRepeat,
                   p_.TProbeShouldNotBeginG);
    }
    if (p_.CBSearchBeacons) {
        section("Beacon probe options", false);
        probeLines(p_.BProbeLowestLength, p_.BProbeHighestLength, p_.BProbeLowestTm, p_.BProbeHighestTm,
                   p_.BProbeLowestGC, p_.BProbeHighestGC, p_.BProbeMaxPrimerProbeGap, p_.BProbeHighestRepeat,
                   p_.BStemShouldNotBeginG);
    }
}

// ---- the engine ------------------------------------------------------------------

namespace {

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
// case share a code; a match is confirmed by comparing the whole query).
class TKmerIndex {
public:
    void Build(std::string_view text, int k)
    {
        text_ = text;
        k_ = k;
        const std::size_t buckets = std::size_t{1} << (2 * k);
        offsets_.assign(buckets + 1, 0);
        const uint32_t mask = static_cast<uint32_t>(buckets - 1);
        auto scan = [&](auto&& visit) {
            uint32_t code = 0;
            int valid = 0;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const int b = BaseCode(text[i]);
                if (b < 0) {
                    valid = 0;
                    code = 0;
                    continue;
                }
                code = ((code << 2) | static_cast<uint32_t>(b)) & mask;
                if (++valid >= k)
                    visit(code, static_cast<uint32_t>(i + 2 - static_cast<std::size_t>(k)));
            }
        };
        scan([&](uint32_t code, uint32_t) { ++offsets_[code + 1]; });
        for (std::size_t c = 1; c <= buckets; ++c)
            offsets_[c] += offsets_[c - 1];
        positions_.resize(offsets_[buckets]);
        std::vector<uint32_t> fill(offsets_.begin(), offsets_.end() - 1);
        scan([&](uint32_t code, uint32_t pos) { positions_[fill[code]++] = pos; });
    }

    // Whether `query` occurs as a whole in text[1 .. end1] or in
    // text[start2 .. length].
    bool OccursOutside(std::string_view query, int64_t end1, int64_t start2) const
    {
        const int64_t m = static_cast<int64_t>(query.size());
        const int64_t n = static_cast<int64_t>(text_.size());
        if (m == 0 || m > n)
            return false;
        if (m < k_)
            return OccursOutsideByScan(query, end1, start2);
        uint32_t code = 0;
        for (int i = 0; i < k_; ++i) {
            const int b = BaseCode(query[static_cast<std::size_t>(i)]);
            if (b < 0)
                return OccursOutsideByScan(query, end1, start2);
            code = (code << 2) | static_cast<uint32_t>(b);
        }
        for (uint32_t i = offsets_[code], e = offsets_[code + 1]; i < e; ++i) {
            const int64_t q = positions_[i];
            const int64_t last = q + m - 1;
            if (last > n)
                break;
            if (last > end1 && q < start2)
                continue;
            if (text_.compare(static_cast<std::size_t>(q - 1), static_cast<std::size_t>(m), query) == 0)
                return true;
        }
        return false;
    }

private:
    bool OccursOutsideByScan(std::string_view query, int64_t end1, int64_t start2) const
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
            from = at + 1;
        }
    }

    std::string_view text_;
    int k_ = 0;
    std::vector<uint32_t> offsets_;
    std::vector<uint32_t> positions_;
};

// Per-position facts of a stretch of up to `maxLen` characters from a start:
// G+C counts of every prefix, the first non-base character, and the first
// place where a run of `repeat` equal letters (A, T, C or G) is complete.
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

void ReverseInto(std::string_view src, std::string& dst)
{
    dst.assign(src.rbegin(), src.rend());
}

class TPrimerWizardEngine {
public:
    TPrimerWizardEngine(const TSearchParams& params, const std::atomic<bool>& terminated, TSearchSink& sink,
                        TPrimerPairList& pairs, const TSearchRunOptions& options)
        : p_(EffectiveSearchParams(params)), term_(terminated), sink_(sink), pairs_(pairs),
          opt_(options), log_(p_, sink)
    {
    }

    TSearchResult Execute()
    {
        ProgressAddLine(TSearchStage::Setup, 2, ProcessingLine(p_.FileName));
        w_ = ComputeSearchWindows(p_);
        SearchUpperPrimers();
        SearchLowerPrimers();
        SearchTaqManProbes();
        SearchBeacons();
        SearchPrimerPairs();
        res_.Windows = w_;
        res_.Cancelled = Terminated();
        for (const auto& s : res_.Stages)
            res_.CandidatesExamined += s.TotalActual;
        if (opt_.KeepCandidates) {
            ExportPrimers(upper_, res_.UpperList);
            ExportPrimers(lower_, res_.LowerList);
            for (const TProbe& pr : probes_) {
                res_.ProbeList.push_back(TTaqManRecord{std::string(ProbeSeq(pr)), pr.Length, pr.Pos, pr.Strand, 0,
                                                       pr.Tm, pr.GC});
            }
        }
        return std::move(res_);
    }

private:
    bool Terminated() const { return term_.load(std::memory_order_relaxed); }

    // -- progress --
    void ProgressAddLine(TSearchStage stage, int64_t maximum, const std::string& line)
    {
        stage_ = stage;
        max_ = static_cast<int32_t>(std::clamp<int64_t>(std::llabs(maximum), 0, std::numeric_limits<int32_t>::max()));
        steps_ = 0;
        TSearchProgress p{stage_, max_, std::min<int32_t>(1, max_), st_.Found};
        Publish(p);
        sink_.ProgressAddLine(p, line);
        lastShow_ = std::chrono::steady_clock::now();
    }
    TSearchProgress Current() const
    {
        const int64_t pos = std::min<int64_t>(1 + 10 * steps_, max_);
        return TSearchProgress{stage_, max_, static_cast<int32_t>(std::max<int64_t>(pos, 0)), st_.Found};
    }
    void Publish(const TSearchProgress& p)
    {
        if (!opt_.Progress)
            return;
        opt_.Progress->Stage.store(static_cast<int32_t>(p.Stage), std::memory_order_relaxed);
        opt_.Progress->Maximum.store(p.Maximum, std::memory_order_relaxed);
        opt_.Progress->Position.store(p.Position, std::memory_order_relaxed);
        opt_.Progress->Found.store(p.Found, std::memory_order_relaxed);
    }
    void ProgressShowFound()
    {
        ++steps_;
        const TSearchProgress p = Current();
        Publish(p);
        if (opt_.ProgressIntervalMs > 0) {
            const auto now = std::chrono::steady_clock::now();
            if (now - lastShow_ < std::chrono::milliseconds(opt_.ProgressIntervalMs))
                return;
            lastShow_ = now;
        }
        sink_.ProgressShowFound(p, FoundLine(st_.Found, false));
    }
    void ProgressShowFoundFinal()
    {
        const TSearchProgress p = Current();
        Publish(p);
        sink_.ProgressShowFoundFinal(p, FoundLine(st_.Found, true));
    }

    void ResetCounters() { st_ = TStageStats{}; }
    void FinishStage(int index)
    {
        st_.Completed = true;
        res_.Stages[static_cast<std::size_t>(index)] = st_;
    }

    // -- texts --
    std::string_view Seq() const { return p_.SeqText; }
    std::string_view Compl() const { return p_.ComplText; }
    std::string_view ProbeSeq(const TProbe& pr) const
    {
        std::string_view t = pr.Strand < 0 ? Compl() : Seq();
        const std::size_t at = static_cast<std::size_t>(pr.Pos - 1);
        return at >= t.size() ? std::string_view() : t.substr(at, static_cast<std::size_t>(pr.Length));
    }

    void ExportPrimers(const TCandList& list, std::vector<TPrimerRecord>& out) const
    {
        for (const TCand& c : list.items)
            out.push_back(TPrimerRecord{c.Fixed, std::string(list.Seq(c)), std::string(list.Rev(c)), c.Pos, c.Length,
                                        0, c.Tm, c.GC});
    }

    // -- uniqueness --
    // Searches in the complement text go to the sense text's index with the
    // query complemented, as long as the complement text is the exact
    // position-by-position complement of the sense text (the document keeps
    // it so); otherwise the complement text gets an index of its own.
    void EnsureIndexes()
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
    bool OccursInSeq(std::string_view q, int64_t end1, int64_t start2) const
    {
        return seqIndex_.OccursOutside(q, end1, start2);
    }
    bool OccursInCompl(std::string_view q, int64_t end1, int64_t start2)
    {
        if (!complIsComplement_)
            return complIndex_.OccursOutside(q, end1, start2);
        // Queries are plain bases, so the complement is the exact one.
        ComplementSeq(q, complBuf_);
        return seqIndex_.OccursOutside(complBuf_, end1, start2);
    }

    // -- stages --
    void SearchUpperPrimers() { SearchPrimers(true); }
    void SearchLowerPrimers() { SearchPrimers(false); }

    void SearchPrimers(bool upper)
    {
        if (Terminated())
            return;
        ResetCounters();
        TCandList& list = upper ? upper_ : lower_;
        const TSearchStage stage = upper ? TSearchStage::UpperPrimers : TSearchStage::LowerPrimers;
        int32_t& from = upper ? w_.UpperFrom : w_.LowerFrom;
        int32_t& to = upper ? w_.UpperTo : w_.LowerTo;

        if (p_.Fixed.HasFixed && p_.Fixed.FixedKind == (upper ? 1 : 2)) {
            from = to = 1;
            st_.Found = 1;
            st_.TotalTheoretical = 1;
            st_.TotalActual = 1;
            ProgressAddLine(stage, 1, upper ? "=> Defining Fixed Upper primer...\r\n"
                                            : "=> Defining Fixed Lower primer...\r\n");
            const std::string& fs = p_.Fixed.FixedSeq;
            const float tm = SearchCalcTm(upper ? std::string_view(fs) : std::string_view(p_.Fixed.FixedOther), p_);
            const float gc = static_cast<float>(static_cast<long double>(CountGC(fs)) / fs.size() * 100);
            list.Add(p_.Fixed.FixedPos, p_.Fixed.FixedLen, tm, gc, true, fs, p_.Fixed.FixedOther);
            ProgressShowFound();
        } else {
            const int64_t span = std::max<int64_t>(0, int64_t{to} - from + 1);
            ProgressAddLine(stage, span, upper ? "=> Searching for Upper primers...\r\n"
                                               : "=> Searching for Lower primers...\r\n");
            st_.TotalTheoretical = (int64_t{p_.PrimerHighestLength} - p_.PrimerLowestLength + 1) * max_;
            if (!ScanPrimers(upper, list, from, to))
                return;
        }
        ProgressShowFoundFinal();
        if (upper)
            log_.LogUpperPrimerStats(st_);
        else
            log_.LogLowerPrimerStats(st_);
        FinishStage(upper ? 0 : 1);
    }

    // The candidate loops of a primer stage; false when terminated.
    bool ScanPrimers(bool upper, TCandList& list, int64_t from, int64_t to)
    {
        const std::string_view text = upper ? Seq() : Compl();
        const int64_t seqLen = static_cast<int64_t>(Seq().size());
        const int64_t textLen = static_cast<int64_t>(text.size());
        const int32_t lo = std::max(1, p_.PrimerLowestLength);
        const int32_t hi = p_.PrimerHighestLength;
        const float dgLimit = p_.PrimerLowestAnnealingdG;
        const float tailDgLimit = p_.PrimerLowestAnnealingTaildG;
        TWindowFacts facts;
        std::string rev;
        rev.reserve(static_cast<std::size_t>(std::max(hi, 1)));

        for (int64_t pos = std::max<int64_t>(from, 1); pos <= to; ++pos) {
            if (pos % 10 == 0)
                ProgressShowFound();
            if (hi < lo) {
                if (Terminated())
                    return false;
                continue;
            }
            const int64_t start = pos - 1;
            facts.Scan(text, start, hi, p_.PrimerHighestRepeat);
            for (int32_t len = lo; len <= hi; ++len) {
                if (Terminated())
                    return false;
                // A candidate ends at or before the second-to-last base.
                if (seqLen < pos + len || textLen < pos + len - 1)
                    break;
                if (!facts.AllBases(len))
                    continue;
                ++st_.TotalActual;
                const std::string_view P = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(len));
                if (facts.HasRepeat(len)) {
                    ++st_.Rej[RejRepeats];
                    continue;
                }
                const char end3 = upper ? P[static_cast<std::size_t>(len) - 1] : P[0];
                if (p_.PrimerShouldEndGC && (end3 == 'T' || end3 == 'A')) {
                    ++st_.Rej[RejEndGC];
                    continue;
                }
                if (p_.PrimerShouldEndAT && (end3 == 'G' || end3 == 'C')) {
                    ++st_.Rej[RejEndAT];
                    continue;
                }
                bool haveRev = false;
                auto R = [&]() -> std::string_view {
                    if (!haveRev) {
                        ReverseInto(P, rev);
                        haveRev = true;
                    }
                    return rev;
                };
                const float tm = SearchCalcTm(upper ? P : R(), p_);
                if (tm < p_.PrimerLowestTm || tm > p_.PrimerHighestTm) {
                    ++st_.Rej[RejTm];
                    continue;
                }
                // The 3'-tail: the last characters of P (upper) or of R (lower).
                const int32_t k = std::clamp(p_.PrimerTailLength, 0, len);
                const int32_t tailGCCount = upper ? facts.GC(len - k, len) : facts.GC(0, k);
                // A percentage in single precision, as the whole-primer GC, so
                // that a tail of exactly 60 % (3 of 5) meets a bound of 60.
                const float tailGC =
                    k > 0 ? static_cast<float>(static_cast<long double>(tailGCCount) / k * 100) : 0.0f;
                if (p_.CB3tailGCChecked && (tailGC < p_.PrimerLowestTailGC || tailGC > p_.PrimerHigestTailGC)) {
                    ++st_.Rej[RejTailGC];
                    continue;
                }
                const float gc = static_cast<float>(static_cast<long double>(facts.GC(0, len)) / len * 100);
                if (gc < p_.PrimerLowestGC || gc > p_.PrimerHighestGC) {
                    ++st_.Rej[RejGC];
                    continue;
                }
                if (p_.CBLowestAcceptedTaildGChecked) {
                    const std::string_view T = upper ? Tail(P, p_.PrimerTaildGLength) : Tail(R(), p_.PrimerTaildGLength);
                    const std::string_view S = upper ? R() : P;
                    if (CalcMinDimerDG(T, S, p_.Temperature, tailDgLimit) < tailDgLimit) {
                        ++st_.Rej[RejTailDG];
                        continue;
                    }
                }
                if (p_.CBLowestAccepteddGChecked) {
                    const float dg = upper ? CalcMinDimerDG(P, R(), p_.Temperature, dgLimit)
                                           : CalcMinDimerDG(R(), P, p_.Temperature, dgLimit);
                    if (dg < dgLimit) {
                        ++st_.Rej[RejDG];
                        continue;
                    }
                }
                if (p_.CBUniqPrimer) {
                    EnsureIndexes();
                    // P elsewhere on its own strand, or R on the other one;
                    // the stretches are [1 .. pos-1] and [pos+1 .. end].
                    const bool again = upper ? (OccursInSeq(P, pos - 1, pos + 1) || OccursInCompl(R(), pos - 1, pos + 1))
                                             : (OccursInCompl(P, pos - 1, pos + 1) || OccursInSeq(R(), pos - 1, pos + 1));
                    if (again) {
                        ++st_.Rej[RejUniq];
                        continue;
                    }
                }
                if (p_.CBUniqTail && TailPrimesElsewhere(upper, P, R(), pos, len)) {
                    ++st_.Rej[RejTailUniq];
                    continue;
                }
                list.Add(static_cast<int32_t>(pos), len, tm, gc, false, P, R());
                ++st_.Found;
                if (st_.Found >= p_.PrimerCountLimit)
                    return true;
            }
        }
        return true;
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
    bool TailPrimesElsewhere(bool upper, std::string_view P, std::string_view R, int64_t pos, int32_t len)
    {
        const int32_t u = std::min(p_.UniqTailLength, len);
        if (u <= 0)
            return false;
        EnsureIndexes();
        if (upper) {
            const int64_t t0 = pos + len - u;
            const std::string_view tail = P.substr(static_cast<std::size_t>(len - u));
            const std::string_view tailRev = R.substr(0, static_cast<std::size_t>(u));
            return OccursInSeq(tail, t0 - 1, t0 + 2) || OccursInCompl(tailRev, t0 - 1, t0 + 2);
        }
        const int64_t t0 = pos;
        const std::string_view tail = P.substr(0, static_cast<std::size_t>(u));
        const std::string_view tailRev = R.substr(static_cast<std::size_t>(len - u));
        return OccursInCompl(tail, t0 - 1, t0 + 2) || OccursInSeq(tailRev, t0 - 1, t0 + 2);
    }

    void SearchTaqManProbes()
    {
        if (Terminated())
            return;
        ResetCounters();
        ProgressAddLine(TSearchStage::TaqManProbes, std::max<int64_t>(0, int64_t{w_.UpperTo} - w_.UpperFrom),
                        "=> Searching for TaqMan probes...\r\n");
        st_.TotalTheoretical = (int64_t{p_.TProbeHighestLength} - p_.TProbeLowestLength + 1) * max_ * 2;
        if (p_.CBSearchTaqMans && !ScanProbes())
            return;
        ProgressShowFoundFinal();
        log_.LogTaqManStats(st_);
        FinishStage(2);
    }

    bool ScanProbes()
    {
        const int64_t L = p_.PrimerLowestLength;
        const int64_t first = int64_t{w_.UpperFrom} + L - 1;
        const int64_t last = int64_t{w_.UpperTo} - L + 1;
        const int32_t lo = std::max(1, p_.TProbeLowestLength);
        const int32_t hi = p_.TProbeHighestLength;
        const int64_t tmLo = int64_t{p_.PrimerLowestTm} + p_.TProbeLowestTm;
        const int64_t tmHi = int64_t{p_.PrimerHighestTm} + p_.TProbeHighestTm;
        const float dgLimit = p_.PrimerLowestAnnealingdG;
        TWindowFacts seqFacts, complFacts;
        std::string q, qrev;

        for (int64_t r = std::max<int64_t>(first, 1); r <= last; ++r) {
            if (r % 10 == 0)
                ProgressShowFound();
            if (hi < lo) {
                if (Terminated())
                    return false;
                continue;
            }
            seqFacts.Scan(Seq(), r - 1, hi, p_.TProbeHighestRepeat);
            complFacts.Scan(Compl(), r - 1, hi, p_.TProbeHighestRepeat);
            for (int32_t s = lo; s <= hi; ++s) {
                if (Terminated())
                    return false;
                for (int strand = -1; strand <= 1; strand += 2) {
                    const bool anti = strand < 0;
                    const TWindowFacts& f = anti ? complFacts : seqFacts;
                    const std::string_view text = anti ? Compl() : Seq();
                    const int32_t qlen = std::min(s, f.length);
                    // The stretch as it lies on its text; the probe Q reads
                    // it reversed on the antisense strand.
                    const std::string_view c =
                        qlen > 0 ? text.substr(static_cast<std::size_t>(r - 1), static_cast<std::size_t>(qlen))
                                 : std::string_view();
                    ++st_.TotalActual;
                    if (f.HasRepeat(qlen)) {
                        ++st_.Rej[RejRepeats];
                        continue;
                    }
                    bool haveQ = false;
                    auto Q = [&]() -> std::string_view {
                        if (!anti)
                            return c;
                        if (!haveQ) {
                            ReverseInto(c, q);
                            haveQ = true;
                        }
                        return q;
                    };
                    if (!f.AllBases(qlen) && CountUnresolved(Q()) > 0)
                        continue;
                    const char first5 = qlen > 0 ? (anti ? c[static_cast<std::size_t>(qlen) - 1] : c[0]) : '\0';
                    if (p_.TProbeShouldNotBeginG && first5 == 'G') {
                        ++st_.Rej[RejEndGC];
                        continue;
                    }
                    const float tm = SearchCalcTm(Q(), p_);
                    if (tm < tmLo || tm > tmHi) {
                        ++st_.Rej[RejTm];
                        continue;
                    }
                    const int32_t gcCount = f.GC(0, qlen);
                    const float gc = static_cast<float>(static_cast<long double>(gcCount) / s * 100);
                    if (gc < p_.TProbeLowestGC || gc > p_.TProbeHighestGC) {
                        ++st_.Rej[RejGC];
                        continue;
                    }
                    if (p_.CBLowestAccepteddGChecked) {
                        std::string_view qr = c;  // Q reversed
                        if (!anti) {
                            ReverseInto(c, qrev);
                            qr = qrev;
                        }
                        if (CalcMinDimerDG(Q(), qr, p_.Temperature, dgLimit) < dgLimit) {
                            ++st_.Rej[RejDG];
                            continue;
                        }
                    }
                    const float recGC =
                        qlen > 0 ? static_cast<float>(static_cast<long double>(gcCount) / qlen * 100) : 0.0f;
                    probes_.push_back(TProbe{static_cast<int32_t>(r), qlen, strand, tm, recGC});
                    if (r != 0)
                        ++st_.Found;
                }
            }
        }
        return true;
    }

    void SearchBeacons() {}

    void SearchPrimerPairs()
    {
        if (Terminated())
            return;
        ResetCounters();
        const std::size_t nU = upper_.items.size(), nL = lower_.items.size();
        st_.TotalActual = static_cast<int64_t>(nU) * static_cast<int64_t>(nL);
        ProgressAddLine(TSearchStage::PrimerPairs, 10 * static_cast<int64_t>(nU), "=> Searching for primer pairs...\r\n");
        if (!ScanPairs())
            return;
        ProgressShowFoundFinal();
        log_.LogPairSearch(st_, w_);
        FinishStage(4);
    }

    // Pair filters 1 to 7 for one combination; true when it passes.
    bool PairPasses(const TCand& U, const TCand& L)
    {
        const int64_t product = int64_t{L.Pos} + L.Length - U.Pos;
        if (p_.CBMinPCRLengthChecked) {
            if (product <= p_.PCRLowestLength) {
                ++st_.Rej[RejShort];
                return false;
            }
        } else if (!fixedOffSequence_ && product <= int64_t{U.Length} + L.Length) {
            ++st_.Rej[RejShort];
            return false;
        }
        if (p_.CBMaxPCRLengthChecked && product >= p_.PCRHighestLength) {
            ++st_.Rej[RejLong];
            return false;
        }
        // Differences of singles are compared exactly (a double holds them),
        // not rounded back to a single.
        if (std::fabs(double{U.Tm} - double{L.Tm}) > p_.PCRPrimersTmDifference) {
            ++st_.Rej[RejTmDiff];
            return false;
        }
        if (p_.CBGCDifferenceChecked && std::fabs(double{U.GC} - double{L.GC}) > p_.PCRPrimersGCDifference) {
            ++st_.Rej[RejGCDiff];
            return false;
        }
        if (std::abs(int64_t{U.Length} - L.Length) > p_.PCRPrimersLengthDifference) {
            ++st_.Rej[RejLenDiff];
            return false;
        }
        const std::string_view uSeq = upper_.Seq(U), uRev = upper_.Rev(U);
        const std::string_view lSeq = lower_.Seq(L), lRev = lower_.Rev(L);
        if (p_.CBLowestAcceptedTaildGChecked) {
            const float lim = p_.PrimerLowestAnnealingTaildG;
            if (CalcMinDimerDG(Tail(uSeq, p_.PrimerTaildGLength), lSeq, p_.Temperature, lim) < lim ||
                CalcMinDimerDG(Tail(lRev, p_.PrimerTaildGLength), uRev, p_.Temperature, lim) < lim) {
                ++st_.Rej[RejTailDG];
                return false;
            }
        }
        if (p_.CBLowestAccepteddGChecked &&
            CalcMinDimerDG(uSeq, lSeq, p_.Temperature, p_.PrimerLowestAnnealingdG) < p_.PrimerLowestAnnealingdG) {
            ++st_.Rej[RejDG];
            return false;
        }
        return true;
    }

    // Steps 4 and 5 for a combination that passed the pair filters; false
    // when terminated.
    bool AddForCombination(const TCand& U, const TCand& L, std::size_t firstProbe)
    {
        if (p_.CBSearchTaqMans) {
            const float tmMin = std::min(U.Tm, L.Tm), tmMax = std::max(U.Tm, L.Tm);
            const int64_t upperEnd = int64_t{U.Pos} + U.Length;
            const float lim = p_.PrimerLowestAnnealingdG;
            // Probes lie in position order; only those that start after the
            // upper primer and before the lower primer can be placed.
            for (std::size_t i = firstProbe; i < probes_.size(); ++i) {
                const TProbe& pr = probes_[i];
                if (pr.Pos >= L.Pos)
                    break;
                if (!(upperEnd < pr.Pos && int64_t{pr.Pos} + pr.Length < L.Pos))
                    continue;
                // Offset plus probe Tm exactly, not rounded to a single.
                if (p_.TProbeLowestTm + double{pr.Tm} < tmMin || p_.TProbeHighestTm + double{pr.Tm} < tmMax) {
                    ++st_.Rej[RejProbeTm];
                    continue;
                }
                const int64_t gapUp = pr.Pos - upperEnd;
                const int64_t gapLo = int64_t{L.Pos} - (int64_t{pr.Pos} + pr.Length);
                if (gapUp > p_.TProbeMaxPrimerProbeGap || gapLo > p_.TProbeMaxPrimerProbeGap) {
                    ++st_.Rej[RejGap];
                    continue;
                }
                if (p_.CBLowestAccepteddGChecked) {
                    const std::string_view ps = ProbeSeq(pr);
                    if (CalcMinDimerDG(ps, upper_.Rev(U), p_.Temperature, lim) < lim ||
                        CalcMinDimerDG(ps, lower_.Seq(L), p_.Temperature, lim) < lim) {
                        ++st_.Rej[RejProbeDG];
                        continue;
                    }
                }
                if (!AddPrimerPair(U, L, &pr))
                    return false;
            }
        } else if (!p_.CBSearchBeacons) {
            if (!AddPrimerPair(U, L, nullptr))
                return false;
        }
        return true;
    }

    bool ScanPairs()
    {
        const auto& U = upper_.items;
        const auto& Ls = lower_.items;
        const std::size_t nL = Ls.size();
        if (nL == 0) {
            // No combinations; the loop over the upper primers still steps
            // nothing (the step comes with the last lower primer).
            return !Terminated();
        }
        // Lower candidates lie in position order; the product filters then
        // discard a leading and a trailing run of them per upper primer,
        // which are counted without testing them one by one.
        const bool sorted = std::is_sorted(Ls.begin(), Ls.end(),
                                           [](const TCand& a, const TCand& b) { return a.Pos < b.Pos; });
        int64_t minLen = std::numeric_limits<int64_t>::max(), maxLen = std::numeric_limits<int64_t>::min();
        for (const TCand& c : Ls) {
            minLen = std::min<int64_t>(minLen, c.Length);
            maxLen = std::max<int64_t>(maxLen, c.Length);
        }
        const bool shortTest = p_.CBMinPCRLengthChecked || !fixedOffSequence_;
        auto firstWhere = [&](auto pred) {
            return static_cast<std::size_t>(
                std::partition_point(Ls.begin(), Ls.end(), [&](const TCand& c) { return !pred(c); }) - Ls.begin());
        };

        for (const TCand& u : U) {
            std::size_t a = 0, b = nL;
            if (sorted) {
                // [0, a): product too short (or primers overlapping) for sure.
                // [b, nL): passes the short test for sure and is too long.
                if (shortTest) {
                    if (p_.CBMinPCRLengthChecked) {
                        const int64_t lim = int64_t{u.Pos} + p_.PCRLowestLength;
                        a = firstWhere([&](const TCand& c) { return int64_t{c.Pos} + maxLen > lim; });
                        b = firstWhere([&](const TCand& c) { return int64_t{c.Pos} + minLen > lim; });
                    } else {
                        const int64_t lim = int64_t{u.Pos} + u.Length;
                        a = b = firstWhere([&](const TCand& c) { return int64_t{c.Pos} > lim; });
                    }
                }
                if (p_.CBMaxPCRLengthChecked) {
                    const int64_t lim = int64_t{u.Pos} + p_.PCRHighestLength;
                    b = std::max(b, firstWhere([&](const TCand& c) { return int64_t{c.Pos} + minLen >= lim; }));
                } else {
                    b = nL;
                }
            }
            if (Terminated())
                return false;
            st_.Rej[RejShort] += static_cast<int64_t>(a);
            std::size_t firstProbe = 0;
            if (p_.CBSearchTaqMans) {
                const int64_t upperEnd = int64_t{u.Pos} + u.Length;
                firstProbe = static_cast<std::size_t>(
                    std::partition_point(probes_.begin(), probes_.end(),
                                         [&](const TProbe& pr) { return pr.Pos <= upperEnd; }) -
                    probes_.begin());
            }
            bool stop = false;
            for (std::size_t i = a; i < b; ++i) {
                if (i + 1 == nL)
                    ProgressShowFound();
                if (Terminated())
                    return false;
                const TCand& l = Ls[i];
                if (!PairPasses(u, l))
                    continue;
                if (!AddForCombination(u, l, firstProbe))
                    return false;
                if (st_.Found >= p_.PrimerPairCountLimit) {
                    stop = true;
                    break;
                }
            }
            if (stop)
                break;
            if (b < nL || a == nL) {
                // The last lower primer lies in a counted run.
                st_.Rej[RejLong] += static_cast<int64_t>(nL - b);
                ProgressShowFound();
            }
        }
        return true;
    }

    bool AddPrimerPair(const TCand& U, const TCand& L, const TProbe* pr)
    {
        // After a cancel the window may already read the list: append nothing.
        if (Terminated())
            return false;
        auto rec = std::make_unique<TPrimerPairsRecord>();
        rec->UpperSeq = upper_.Seq(U);
        rec->UpperRev = upper_.Rev(U);
        rec->UpperPos = U.Pos;
        rec->UpperLength = U.Length;
        rec->UpperExtra = 0;
        rec->UpperTm = U.Tm;
        rec->UpperGC = U.GC;
        rec->UpperFixed = U.Fixed;
        rec->LowerSeq = lower_.Seq(L);
        rec->LowerRev = lower_.Rev(L);
        rec->LowerPos = L.Pos;
        rec->LowerLength = L.Length;
        rec->LowerExtra = 0;
        rec->LowerTm = L.Tm;
        rec->LowerGC = L.GC;
        rec->LowerFixed = L.Fixed;
        rec->PairNumber = pairs_.Count();
        rec->ProductLength = fixedOffSequence_ ? -1 : static_cast<int32_t>(int64_t{L.Pos} + L.Length - U.Pos);
        rec->TmDiff = std::fabs(U.Tm - L.Tm);
        rec->GCDiff = std::fabs(U.GC - L.GC);
        if (p_.CBSearchTaqMans && pr) {
            rec->TaqManSeq = ProbeSeq(*pr);
            rec->TaqManLength = pr->Length;
            rec->TaqManPos = pr->Pos;
            rec->TaqManStrand = pr->Strand;
            rec->TaqManExtra = 0;
            rec->TaqManTm = pr->Tm;
            rec->TaqManGC = pr->GC;
        }
        pairs_.Add(std::move(rec));
        ++st_.Found;
        return true;
    }

    const TSearchParams p_;
    const std::atomic<bool>& term_;
    TSearchSink& sink_;
    TPrimerPairList& pairs_;
    const TSearchRunOptions opt_;
    TSearchLogWriter log_;
    const bool fixedOffSequence_ = p_.Fixed.HasFixed && p_.Fixed.FixedPos == -1;

    TSearchWindows w_;
    TStageStats st_;
    TSearchResult res_;
    TCandList upper_, lower_;
    std::vector<TProbe> probes_;

    TSearchStage stage_ = TSearchStage::Setup;
    int32_t max_ = 0;
    int64_t steps_ = 0;
    std::chrono::steady_clock::time_point lastShow_{};

    bool indexReady_ = false;
    bool complIsComplement_ = true;
    TKmerIndex seqIndex_, complIndex_;
    std::string complBuf_;
};

} // namespace

TSearchResult RunPrimerWizard(const TSearchParams& params, const std::atomic<bool>& terminated, TSearchSink& sink,
                              TPrimerPairList& pairs, const TSearchRunOptions& options)
{
    TPrimerWizardEngine engine(params, terminated, sink, pairs, options);
    return engine.Execute();
}
