/*
 * Writes the analysis report into a StyledText pane, one Add per line or block, each with a report
 * style. WriteReportHeader must come first: it refreshes Settings from the spins, clears the pane
 * and writes the title line. The block writers then add properties, differences, dimers, loops and
 * beacon data, computed by the thermodynamics functions from Settings. ShowReportStart closes a
 * report by setting CaretAtStart and calling its hook.
 */
#include "analysis/core/ReportWriter.h"

#include "platform/NumberFormat.h"
#include "platform/TextCodec.h"
#include "thermo/molpri32.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace zv::analysis {

namespace {

// Report signs (UTF-8).
constexpr std::string_view Acute = "\u00B4";   // 5´ and 3´ ends
constexpr std::string_view Ordinal = "\u00BA"; // the "ºC" of Tm lines
constexpr std::string_view Degree = "\u00B0";  // the "°C" of two difference lines
constexpr std::string_view Micro = "\u00B5";

// F1 prints one decimal and F2 prints two; every number in the report goes through one of them.
std::string F1(long double v) { return FormatFixed(v, 1); }
std::string F2(long double v) { return FormatFixed(v, 2); }

// Joins the pieces into one string; a piece may hold "\r\n", so one Add can carry several report
// lines.
std::string Cat(std::initializer_list<std::string_view> parts)
{
    std::string s;
    for (std::string_view p : parts)
        s.append(p);
    return s;
}

long double Percent(int32_t count, long double of)
{
    // A zero divisor cannot come from the panels (empty sequences write
    // nothing, the tail length is at least 1); keep the report finite anyway.
    if (of <= 0)
        return 0;
    // Example: 9 G or C in 20 nt gives 45.0 after F1.
    return static_cast<long double>(count) / of * 100;
}

// The values of one oligo that the properties and differences blocks show.
struct TOligoValues {
    float basicTm, saltTm, nnTm;
    long double gcPercent;
    float dG;
    long double tailGcPercent;
    float tailDG;
};

TOligoValues OligoValues(std::string_view seq, const TAnalysisSettings& s)
{
    const auto len = static_cast<int32_t>(seq.size());
    std::string_view tail = seq;
    // The tail is the last TailLength bases when that is shorter than the sequence, and the whole
    // sequence otherwise; a 20-nt primer with TailLength 7 uses bases 14 to 20.
    if (s.TailLength >= 0 && static_cast<size_t>(s.TailLength) < seq.size())
        tail = seq.substr(seq.size() - static_cast<size_t>(s.TailLength));
    TOligoValues v;
    v.basicTm = CalcBasicTm(seq);
    v.saltTm = CalcSaltTm(seq, s.SaltConc);
    v.nnTm = CalcNNTm(seq, s.SaltConc, s.DNAConc);
    v.gcPercent = Percent(CountGC(seq), len);
    v.dG = CalcEndDG(seq, len, s.Temp);
    // The tail GC percentage divides by TailLength, so 3 G or C in a 7-base tail gives 42.9 %.
    v.tailGcPercent = Percent(CountGC(tail), s.TailLength);
    // The tail dG passes the whole sequence together with the count TailLength.
    v.tailDG = CalcEndDG(seq, s.TailLength, s.Temp);
    return v;
}

long double AbsDiff(long double a, long double b) { return std::fabs(a - b); }

std::string DefaultToday()
{
    // localtime_r is the POSIX call. "%x" gives the date in the locale's format, and a strftime
    // result of 0 yields an empty date.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    size_t n = std::strftime(buf, sizeof buf, "%x", &local);
    return std::string(buf, n);
}

} // namespace

TReportWriter::TReportWriter(StyledText& pane) : pane_(pane) {}

void TReportWriter::Add(std::string_view text, const TextStyle& style) { pane_.appendLine(text, style); }

void TReportWriter::Add(std::string_view text) { Add(text, ReportRegularStyle()); }

void TReportWriter::WriteReportHeader()
{
    // CaretAtStart is cleared before anything is written and set again only in ShowReportStart.
    ResultsPresent = true;
    CaretAtStart = false;
    if (Spins) {
        TOptionSpins spins = Spins();
        // Spin values are truncated, not rounded, so 7.9 becomes 7.
        Settings.TailLength = static_cast<int>(std::trunc(spins.TailLength));
        Settings.SaltConc = static_cast<int>(std::trunc(spins.Salt));
        Settings.DNAConc = static_cast<int>(std::trunc(spins.DNAConc));
    }
    // Clearing the pane here makes each report replace the previous one instead of adding to it.
    pane_.clear();
    pane_.setIndents(ReportFirstIndentTwips, 0);
    // Today, when set, replaces the clock, so the header date can be fixed.
    const std::string date = Today ? Today() : DefaultToday();
    Add(Cat({"\r\n", ApplicationTitle, " - ", AppVersion, "        ", date, "\r\n"}), ReportHeaderStyle());
}

void TReportWriter::ShowReportStart()
{
    CaretAtStart = true;
    if (OnShowReportStart)
        OnShowReportStart();
}

void TReportWriter::WriteSolutionLines(std::string_view Seq, std::string_view what)
{
    const long double e = static_cast<long double>(CalcExtinction(Seq));
    const float weight = CalcMolWeight(Seq);
    // Only A, C, G and T reach a report, so e is positive for any non-empty
    // sequence; a zero stays a zero rather than an infinity.
    const long double micromolar = e > 0 ? 1.0L / e * 1000000 : 0;
    const long double micrograms = e > 0 ? 1.0L / e * 1000 * weight : 0;
    Add(Cat({"1 ml of the ", what, " solution with an\r\nabsorbance of 1 at 260 nm is ", F2(micromolar), " ", Micro,
             "M\r\nand contains ", F1(micrograms), " ", Micro, "g ssDNA\r\n"}));
}

void TReportWriter::WritePrimerProperties(std::string_view Seq, std::string_view Name)
{
    if (Seq.empty())
        return;
    const std::string_view name = TrimText(Name);
    // The reverse line is the sequence read backwards, not its complement.
    const std::string reversed(Seq.rbegin(), Seq.rend());
    const TOligoValues v = OligoValues(Seq, Settings);

    Add(name, ReportHeadingStyle());
    Add("", ReportHeadingStyle());
    Add(Cat({"Name          : ", name}));
    Add(Cat({"Primer        : 5", Acute, "-", Seq, "-3", Acute}));
    Add(Cat({"Reverse       : 3", Acute, "-", reversed, "-5", Acute}));
    Add(Cat({"Length        : ", std::to_string(Seq.size()), " nt"}));
    Add("");
    Add(Cat({"Tm (basic)    : ", F1(v.basicTm), " ", Ordinal, "C"}));
    Add(Cat({"Tm (salt)     : ", F1(v.saltTm), " ", Ordinal, "C"}));
    Add(Cat({"Tm (NN)       : ", F1(v.nnTm), " ", Ordinal, "C"}));
    Add("");
    Add(Cat({"GC %          : ", F1(v.gcPercent), " %"}));
    Add(Cat({"dG            : ", F1(v.dG), " kCal/mol"}));
    Add("");
    Add(Cat({"3'-tail GC %  : ", F1(v.tailGcPercent), " %"}));
    Add(Cat({"3'-tail dG    : ", F1(v.tailDG), " kCal/mol"}));
    Add("");
    Add(Cat({"Molecular weight : ", F1(CalcMolWeight(Seq)), " g/mol"}));
    Add("");
    WriteSolutionLines(Seq, "primer");
    Add("");
}

void TReportWriter::WritePairDifferences(std::string_view Seq1, std::string_view Seq2)
{
    if (Seq1.empty() || Seq2.empty())
        return;
    const TOligoValues a = OligoValues(Seq1, Settings);
    const TOligoValues b = OligoValues(Seq2, Settings);
    // The sizes are made signed before subtracting, so 18 against 20 gives 2 rather than a wrapped
    // size_t.
    const long long lengthDiff =
        std::llabs(static_cast<long long>(Seq1.size()) - static_cast<long long>(Seq2.size()));

    Add("Primer pair properties", ReportHeadingStyle());
    Add("");
    Add(Cat({"Length difference         : ", std::to_string(lengthDiff)}));
    Add(Cat({"Tm (basic) difference     : ", F1(AbsDiff(a.basicTm, b.basicTm)), " ", Degree, "C"}));
    Add(Cat({"Tm (salt) difference      : ", F1(AbsDiff(a.saltTm, b.saltTm)), " ", Ordinal, "C"}));
    Add(Cat({"Tm (NN) difference        : ", F1(AbsDiff(a.nnTm, b.nnTm)), " ", Degree, "C"}));
    Add("");
    Add(Cat({"GC % difference           : ", F1(AbsDiff(a.gcPercent, b.gcPercent))}));
    Add(Cat({"dG  difference            : ", F1(AbsDiff(a.dG, b.dG)), " kCal/mol"}));
    Add("");
    Add(Cat({"3'-tail GC % difference   : ", F1(AbsDiff(a.tailGcPercent, b.tailGcPercent))}));
    Add(Cat({"3'-tail dG difference     : ", F1(AbsDiff(a.tailDG, b.tailDG)), " kCal/mol"}));
    Add("");
    Add("");
}

void TReportWriter::WriteSelfAnnealing(std::string_view Seq, std::string_view Name)
{
    if (Seq.empty())
        return;
    // The name is written here as given, whereas the property blocks trim it.
    Add(Cat({Name, " self annealing:\r\n"}), ReportHeadingStyle());
    std::string text;
    GetDimersText(Seq, Seq, Settings.Temp, text, Settings.dGLimit, thermo::TAnnealStyle::Analyzer);
    Add(text);
}

void TReportWriter::WriteLoops(std::string_view Seq, std::string_view Name)
{
    if (Seq.empty())
        return;
    Add(Cat({Name, " loops:\r\n"}), ReportHeadingStyle());
    // An oligo too short to fold (below 9 bases) yields "  None!".
    std::string text;
    GetLoopsText(Seq, Settings.Temp, text, Settings.dGLimit, thermo::TAnnealStyle::Analyzer);
    Add(text);
}

void TReportWriter::WriteDimer(std::string_view Seq1, std::string_view Seq2, std::string_view Name1,
                               std::string_view Name2)
{
    // Both sequences and names are trimmed here; if either sequence is empty, not even the heading
    // is written.
    const std::string_view s1 = TrimText(Seq1);
    const std::string_view s2 = TrimText(Seq2);
    if (s1.empty() || s2.empty())
        return;
    Add(Cat({TrimText(Name1), " - ", TrimText(Name2), " annealing:\r\n"}), ReportHeadingStyle());
    std::string text;
    GetDimersText(s1, s2, Settings.Temp, text, Settings.dGLimit, thermo::TAnnealStyle::Analyzer);
    Add(text);
}

void TReportWriter::WriteBeaconProperties(std::string_view Seq, std::string_view Name, int StemLength)
{
    const auto len = static_cast<long long>(Seq.size());
    // Nothing without a 5' arm and a probe between the arms.
    if (StemLength <= 0 || len <= 2LL * StemLength)
        return;
    const auto k = static_cast<size_t>(StemLength);
    const std::string_view arm5 = Seq.substr(0, k);
    const std::string_view arm3 = Seq.substr(Seq.size() - k);
    const std::string_view probe = Seq.substr(k, Seq.size() - 2 * k);
    const std::string_view name = TrimText(Name);
    const auto probeLen = static_cast<int32_t>(probe.size());
    const TAnalysisSettings& s = Settings;

    Add(name, ReportHeadingStyle());
    Add("", ReportHeadingStyle());
    Add(Cat({"Name          : ", name}));
    Add(Cat({"Beacon        : 5", Acute, "-", Seq, "-3", Acute}));
    Add(Cat({"Length        : ", std::to_string(len), " nt"}));
    Add(Cat({"Probe         : 5", Acute, "-", probe, "-3", Acute}));
    Add(Cat({"Stem          : 5", Acute, "-", arm5, " ... ", arm3, "-3", Acute}));
    Add("");
    Add("Probe properties", ReportSubheadingStyle());
    Add("");
    Add(Cat({"Tm (basic)    : ", F1(CalcBasicTm(probe)), " ", Ordinal, "C"}));
    Add(Cat({"Tm (salt)     : ", F1(CalcSaltTm(probe, s.SaltConc)), " ", Ordinal, "C"}));
    Add(Cat({"Tm (NN)       : ", F1(CalcNNTm(probe, s.SaltConc, s.DNAConc)), " ", Ordinal, "C"}));
    Add("");
    Add(Cat({"GC %          : ", F1(Percent(CountGC(probe), probeLen)), " %"}));
    Add(Cat({"dG            : ", F1(CalcEndDG(probe, probeLen, s.Temp)), " kCal/mol"}));
    Add("");
    Add("Stem properties", ReportSubheadingStyle());
    Add("");
    // The stem figures come from the 5' arm only.
    Add(Cat({"Tm (NN)       : ", F1(CalcNNTm(arm5, s.SaltConc, s.DNAConc)), " ", Ordinal, "C"}));
    Add("");
    Add(Cat({"GC %          : ", F1(Percent(CountGC(arm5), StemLength)), " %"}));
    Add(Cat({"dG            : ", F1(CalcEndDG(arm5, StemLength, s.Temp)), " kCal/mol"}));
    Add("");
    Add(Cat({"Molecular weight : ", F1(CalcMolWeight(Seq)), " g/mol"}));
    Add("");
    WriteSolutionLines(Seq, "beacon");
    Add("");
}

void TReportWriter::WriteBeaconLoops(std::string_view Seq, std::string_view Name)
{
    if (Seq.empty())
        return;
    Add(Cat({Name, ":\r\n"}), ReportHeadingStyle());
    std::string text;
    // The center fold text comes first and then all loops, each under its own heading.
    GetCenterFoldText(Seq, Settings.Temp, Settings.SaltConc, text, Settings.DNAConc);
    Add(text);
    Add(Cat({Name, " - All loops:\r\n"}), ReportHeadingStyle());
    GetLoopsText(Seq, Settings.Temp, text, Settings.dGLimit, thermo::TAnnealStyle::Analyzer);
    Add(text);
}

} // namespace zv::analysis
