/*
 * Builds the text a search reports: the lines of the progress memo, and the search log, which
 * TSearchLogWriter sends line by line to a TSearchSink. The writer reads every setting from the
 * parameter snapshot it holds by reference, so that snapshot must outlive it. Only
 * LogUpperPrimerStats writes the header and the sequence block, so calling it first puts them at
 * the top. The other Log* calls each add their own stage section, and LogPairSearch ends with the
 * parameter listing. Every line passes through Line, which remembers its style so that Empty can
 * repeat it.
 */
#include "search/SearchReport.h"

#include "platform/NumberFormat.h"
#include "platform/StyledText.h"

#include <algorithm>
#include <ctime>

namespace zv::search {

std::string FileNamePart(std::string_view path)
{
    // Both separators are searched, so Windows and POSIX paths both work: "C:\data/x.fa" gives
    // "x.fa". With no separator, npos returns the whole path. A path ending in a separator gives
    // an empty name.
    const auto cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string ProcessingLine(std::string_view fileName)
{
    // The leading break leaves a blank line in the memo before each new stage's line.
    return "\r\nProcessing sequence:  " + FileNamePart(fileName) + "\r\n";
}

std::string FoundLine(int64_t found, bool final)
{
    // The non-final form has no line break, so the sink can keep replacing the memo's last line as
    // the count grows. FoundLine(12, true) gives "     12 found!\r\n".
    std::string s = "     " + std::to_string(found) + " found!";
    if (final)
        s += "\r\n";
    return s;
}

// ---- sink defaults -------------------------------------------------------------

void TSearchSink::ProgressAddLine(const TSearchProgress&, std::string_view) {}
// The defaults do nothing, so a sink overrides only the reports it shows.
void TSearchSink::ProgressShowFound(const TSearchProgress&, std::string_view) {}
void TSearchSink::ProgressShowFoundFinal(const TSearchProgress&, std::string_view) {}
void TSearchSink::LogLine(const TLogStyle&, std::string_view) {}

void AppendLogLine(zv::StyledText& text, const TLogStyle& style, std::string_view line)
{
    zv::TextStyle ts;
    ts.bold = style.Bold;
    ts.underline = style.Underline;
    // 0x808080 puts 128 in each of red, green and blue. Every style without Grey is drawn black.
    ts.color = style.Grey ? 0x808080 : 0x000000;
    text.appendLine(line, ts);
}

// ---- search log ------------------------------------------------------------------

std::string LogFloat(float value)
{
    // The number is formatted with '.' for files, and the separator is then swapped for the
    // screen's one. With ',' as the separator, -4.5 gives "-4,5".
    std::string s = zv::FormatFloatForFile(static_cast<long double>(value));
    const char sep = zv::DecimalSeparator();
    if (sep != '.')
        std::replace(s.begin(), s.end(), '.', sep);
    return s;
}

namespace {

std::string Num(int64_t v)
{
    // The int32 parameters used in the log widen to int64 here, so one helper serves all counts
    // and limits.
    return std::to_string(v);
}

std::string DefaultLogDateTime()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // localtime_r fills the caller's tm instead of a shared buffer. This matters because the sink
    // methods run on the worker thread.
    localtime_r(&t, &tm);
    char date[64] = {}, time[64] = {};
    // %x and %X give the locale's own date and time forms.
    std::strftime(date, sizeof date, "%x", &tm);
    std::strftime(time, sizeof time, "%X", &tm);
    return std::string(date) + " - " + time;
}

// Written bold and underlined, this line of 55 spaces draws a rule under a discard list.
const std::string kBar(55, ' ');

} // namespace

// Only references are kept: both the parameters and the sink must outlive the writer.
TSearchLogWriter::TSearchLogWriter(const TSearchParams& effective, TSearchSink& sink)
    : p_(effective), sink_(sink)
{
}

void TSearchLogWriter::Line(const TLogStyle& style, std::string_view text)
{
    // current_ is what Empty reuses. After an underlined title, for example, the blank line is
    // underlined too.
    current_ = style;
    sink_.LogLine(style, text);
}

void TSearchLogWriter::LogUpperPrimerStats(const TStageStats& stats)
{
    // A set LogDateTime callback takes the place of the local clock in the header.
    const std::string when = p_.LogDateTime ? p_.LogDateTime() : DefaultLogDateTime();
    Line(LogBoldGrey, "\r\n" + p_.AppTitle + " - " + p_.AppVersion + "         " + when + "\r\n");
    Line(LogBoldUnderline, "Sequence");
    Empty();
    Line(LogRegular, "Filename      : " + FileNamePart(p_.FileName));
    Line(LogRegular, "Length        : " + Num(static_cast<int64_t>(p_.SeqText.size())) + " bp");
    Empty();

    // A fixed primer marks only the matching stage: FixedKind 1 marks the upper search here, and 2
    // marks the lower search below.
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
    // The first blank line carries the title's bold-underline style, not the previous line's
    // style.
    Line(LogBoldUnderline, "");
    Line(LogBoldUnderline, title);
    Line(LogRegular, "");
}

void TSearchLogWriter::Totals(const TStageStats& s)
{
    // One call carries two lines joined by "\r\n", and the trailing break adds a blank line. The
    // sink splits them, as TSearchSink::LogLine allows.
    Line(LogBold, "Total  (theoretical)                        " + Num(s.TotalTheoretical) + "\r\n" +
                      "Total  (actual)                             " + Num(s.TotalActual) + "\r\n");
}

void TSearchLogWriter::LogPrimerStats(const TStageStats& s)
{
    Totals(s);
    Line(LogBoldUnderline, "Discarded primers                                      ");
    // The repeat, Tm and GC lines always appear. Every other counter is listed only when its test
    // is switched on, so counters of tests that are off stay hidden.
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
    // Reaching the limit already prints the notice: with a limit of 500, exactly 500 accepted
    // primers shows it.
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
    // The pair stage reports only the actual total; TotalTheoretical is not shown for it.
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
    // The three probe-related pair counters are shown together, only when the TaqMan search is on.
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
    // Every section except the first gets a blank line before its title, and every section gets
    // one after it. Because Empty repeats current_, each blank line takes the style of the line
    // before it.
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
    // One shared region is shown as PCRStart to PCRStop. Separate regions come from the windows
    // the search actually used.
    if (p_.RBBothPrimersChecked) {
        line("  Search primers within the same ragion     " + Num(p_.PCRStart) + " - " + Num(p_.PCRStop));
    } else {
        line("  Search primers within different regions");
        // The shown end is the window end plus PrimerHighestLength, added in 64 bits so it cannot
        // overflow int32. For example, UpperTo 900 with a highest length of 30 shows 930.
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

    // The TaqMan and beacon sections share this lambda. The probe Tm bounds are offsets from the
    // primer Tm bounds: tmLo -5 with PrimerLowestTm 58 shows 53. Gap and repeat go through
    // LogFloat, so a whole number prints without decimals, as in "4".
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
    // Both probe sections are printed when both searches are on.
    if (p_.CBSearchBeacons) {
        section("Beacon probe options", false);
        probeLines(p_.BProbeLowestLength, p_.BProbeHighestLength, p_.BProbeLowestTm, p_.BProbeHighestTm,
                   p_.BProbeLowestGC, p_.BProbeHighestGC, p_.BProbeMaxPrimerProbeGap, p_.BProbeHighestRepeat,
                   p_.BStemShouldNotBeginG);
    }
}

} // namespace zv::search
