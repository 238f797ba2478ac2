/*
 * Builds the styled rich-text reports of a TPrimerMolInfo: one property report per tab, the single
 * results report, and a few print-preview rules. Each report begins with StartReport, which sets
 * the indents and writes the header line. A TReport then appends lines to the same text in four
 * styles of one size. Values come from the thermo functions (Tm, dG, GC, weight, extinction).
 * PrimerSide lets the upper and lower primer reports share one layout by choosing which stored
 * string plays each role.
 */
#include "seqwindow/core/ReportTexts.h"

#include "documents/MolInfo.h"
#include "platform/NumberFormat.h"
#include "platform/Pagination.h"
#include "thermo/molpri32.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace zv {

namespace {

// Report signs (UTF-8).
constexpr std::string_view Acute = "\u00B4";   // the 5´ and 3´ of sequence lines
constexpr std::string_view Ordinal = "\u00BA"; // " ºC" of most Tm lines
constexpr std::string_view Degree = "\u00B0";  // " °C" of two difference lines
constexpr std::string_view Micro = "\u00B5";

// F1 and F2 format with one and two decimals.
std::string F1(long double v) { return FormatFixed(v, 1); }
std::string F2(long double v) { return FormatFixed(v, 2); }
std::string Int(long long v) { return std::to_string(v); }

// Cat adds up the sizes first and reserves once. The views point into temporaries such as F1(...),
// which live until the end of the full expression that calls Cat.
std::string Cat(std::initializer_list<std::string_view> parts)
{
    size_t n = 0;
    for (std::string_view p : parts)
        n += p.size();
    std::string s;
    s.reserve(n);
    for (std::string_view p : parts)
        s.append(p);
    return s;
}

// For example, DegC(Ordinal) gives " ºC".
std::string DegC(std::string_view sign) { return Cat({" ", sign, "C"}); }

// count / of × 100; an empty divisor gives 0 rather than a division by zero.
long double Percent(long long count, long long of)
{
    if (of <= 0)
        return 0;
    // For example, Percent(12, 40) gives 30. A negative divisor also gives 0.
    return static_cast<long double>(count) / static_cast<long double>(of) * 100;
}


// The 3'-tail of an oligo: its last `basesFromEnd` bases, or the whole
// oligo when the tail is set longer than the oligo.
std::string_view Tail(std::string_view s, int basesFromEnd)
{
    // A negative count gives an empty tail. For example, "ACGTGC" with 3 gives "TGC".
    const size_t n = static_cast<size_t>(std::clamp<long long>(basesFromEnd, 0, static_cast<long long>(s.size())));
    return s.substr(s.size() - n);
}

// The 5' position of a primer, "FIXED" for a typed-in one (not on the
// sequence).
std::string PositionText(int32_t pos, int32_t fivePrime)
{
    // A position of 0 or -1 prints "FIXED"; otherwise the 5' position passed in is printed, which
    // for the lower primer is its last stored base.
    return pos < 1 ? std::string("FIXED") : Int(fivePrime);
}

// The absorbance values of an oligo: µM of a solution with absorbance 1 at
// 260 nm, and µg of it in 1 ml. An oligo without a resolved base has no
// extinction; both values are then 0 rather than an infinity.
struct TAbsorbance {
    long double micromolar = 0;
    long double micrograms = 0;
};

TAbsorbance Absorbance(std::string_view seq)
{
    // For example, an extinction of 200000 gives 5 µM and the molecular weight × 0.005 µg.
    const long double e = static_cast<long double>(CalcExtinction(seq));
    TAbsorbance a;
    if (e > 0) {
        a.micromolar = 1 / e * 1000000;
        a.micrograms = static_cast<long double>(CalcMolWeight(seq)) * (1 / e * 1000);
    }
    return a;
}

// The style is taken by value, so only the copy's size changes.
TextStyle WithSize(TextStyle style, int sizePt)
{
    style.sizePt = sizePt;
    return style;
}

// Writes report lines into one styled text, in one text size.
class TReport {
public:
    // All four styles get the report's size; only the text is borrowed, so the StyledText must
    // outlive the TReport.
    TReport(StyledText& text, int sizePt)
        : text_(text),
          header_(WithSize(ReportHeaderStyle(), sizePt)),
          body_(WithSize(ReportRegularStyle(), sizePt)),
          heading_(WithSize(ReportHeadingStyle(), sizePt)),
          subheading_(WithSize(ReportSubheadingStyle(), sizePt))
    {
    }

    // One added text; a text ending in a line break leaves an empty line.
    void Line(std::string_view s, const TextStyle& style) { text_.appendLine(s, style); }
    void Line(std::string_view s) { Line(s, body_); }
    // Blank passes an empty text.
    void Blank() { Line(std::string_view()); }
    void Heading(std::string_view s) { Line(s, heading_); }
    void Subheading(std::string_view s) { Line(s, subheading_); }

    void Header(const TReportHeader& h)
    {
        // The header line is framed by CR LF on both sides, so it stands apart from the first
        // heading.
        Line(Cat({"\r\n", h.AppTitle, " - ", h.AppVersion, "        ", h.Date, "\r\n"}), header_);
    }

    // A heading ending in CR LF and its annealing text.
    void Annealing(std::string_view title, std::string_view text)
    {
        Heading(title);
        // The added CR LF leaves an empty line before whatever follows the annealing text.
        Line(Cat({text, "\r\n"}));
    }

private:
    StyledText& text_;
    const TextStyle header_;
    const TextStyle body_;
    const TextStyle heading_;
    const TextStyle subheading_;
};

// The indents are set before anything is written. The temporary TReport writes only the header;
// callers build their own TReport on the returned text.
StyledText StartReport(const TReportHeader& header, int firstIndent, int leftIndent, int sizePt)
{
    StyledText text;
    text.setIndents(firstIndent, leftIndent);
    TReport(text, sizePt).Header(header);
    return text;
}

// The property reports: first-line indent 10 points.
StyledText StartPropertyReport(const TReportHeader& header)
{
    return StartReport(header, ReportIndentTwips, 0, PropertyReportSizePt);
}

// The oligo an upper or lower primer report is about.
struct TPrimerSide {
    std::string_view title;
    std::string_view S;        // 5'->3': nearest-neighbour Tm, dG, tail
    std::string_view W;        // as stored: basic and salt Tm, GC, weight
    std::string_view reversed; // the second sequence line, 3'->5'
    int32_t length;
    int32_t pos;
    int32_t fivePrime;
    std::string_view selfText;
    std::string_view loopsText;
    std::string_view selfTitle;
    std::string_view loopsTitle;
};

TPrimerSide PrimerSide(const TPrimerMolInfo& m, bool upper)
{
    if (upper)
        return {"Upper primer", m.UpperPrimer, m.UpperPrimer, m.UpperPrimerRev, m.UpperLength, m.UpperPos,
                m.UpperPos, m.UpperSelfDimerText, m.UpperHairpinText, "Upper primer self annealing:\r\n",
                "Upper primer loops:\r\n"};
    // For the lower primer, S is the reversed stored text read 5' to 3', and its 5' end is its
    // last base. For example, LowerPos 300 and length 20 give 319.
    return {"Lower primer", m.LowerPrimerRev, m.LowerPrimer, m.LowerPrimer, m.LowerLength, m.LowerPos,
            m.LowerPos + m.LowerLength - 1, m.LowerSelfDimerText, m.LowerHairpinText,
            "Lower primer self annealing:\r\n", "Lower primer loops:\r\n"};
}

// The part of the sequence between the primers (empty when the positions
// do not lie on it).
std::string_view Product(const TPrimerMolInfo& m)
{
    // The product runs from the upper primer's first base to the lower primer's last base. For
    // example, UpperPos 101, LowerPos 300 and LowerLength 20 give start 100 and length 219,
    // covering bases 101..319. The length is clipped at the sequence's end.
    const long long start = static_cast<long long>(m.UpperPos) - 1;
    const long long len = static_cast<long long>(m.LowerPos) - m.UpperPos + m.LowerLength;
    const long long size = static_cast<long long>(m.Sequence.size());
    if (start < 0 || start >= size || len <= 0)
        return {};
    return std::string_view(m.Sequence).substr(static_cast<size_t>(start),
                                               static_cast<size_t>(std::min(len, size - start)));
}

// The three Tm lines of an oligo; labels `basic`, `salt`, `nn`.
void TmLines(TReport& r, std::string_view basic, std::string_view salt, std::string_view nn, std::string_view W,
             std::string_view S, const TPrimerMolInfo& m)
{
    // The basic and salt Tm use W with the molecule's Na concentration; the nearest-neighbour Tm
    // uses S with both the Na and DNA concentrations.
    r.Line(Cat({basic, F1(CalcBasicTm(W)), DegC(Ordinal)}));
    r.Line(Cat({salt, F1(CalcSaltTm(W, m.NaConc)), DegC(Ordinal)}));
    r.Line(Cat({nn, F1(CalcNNTm(S, m.NaConc, m.DNAConc)), DegC(Ordinal)}));
}

// "1 ml of the beacon solution ..." as one added text (three lines and an
// empty line).
void ProbeAbsorbance(TReport& r, std::string_view seq)
{
    const TAbsorbance a = Absorbance(seq);
    // One added text with embedded CR LFs; its trailing CR LF leaves the empty line.
    r.Line(Cat({"1 ml of the beacon solution with an\r\nabsorbance of 1 at 260 nm is ", F2(a.micromolar), " ", Micro,
                "M\r\nand contains ", F1(a.micrograms), " ", Micro, "g ssDNA\r\n"}));
}

} // namespace

std::string_view FileNameOnly(std::string_view path)
{
    // Both slash kinds count; a path without one is returned whole.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// ---- property reports -----------------------------------------------------------

StyledText SequencePropertiesReport(const TPrimerMolInfo& m, const TReportHeader& header)
{
    StyledText text = StartPropertyReport(header);
    // Without a sequence the report holds only the header.
    if (m.Sequence.empty())
        return text;
    TReport r(text, PropertyReportSizePt);
    r.Heading("Sequence");
    r.Heading("");
    r.Line(Cat({"Filename      : ", FileNameOnly(m.FileName)}));
    r.Line(Cat({"Length        : ", Int(m.SeqLength), " bp"}));
    r.Line(Cat({"Unresolved    : ", Int(CountUnresolved(m.Sequence)), " bp"}));
    // The GC percentage is taken over SeqLength. For example, 45 GC bases of 100 give "45.0 %".
    r.Line(Cat({"GC%           : ", F1(Percent(CountGC(m.Sequence), m.SeqLength)), " %"}));
    return text;
}

StyledText PrimerPropertiesReport(const TPrimerMolInfo& m, const TReportHeader& header, bool upper)
{
    StyledText text = StartPropertyReport(header);
    TReport r(text, PropertyReportSizePt);
    const TPrimerSide p = PrimerSide(m, upper);
    // The tail is taken from S, which reads 5' to 3', so it is the 3' end for both primers.
    const std::string_view tail = Tail(p.S, m.BasesFromEnd);
    const TAbsorbance a = Absorbance(p.W);

    r.Heading(p.title);
    r.Blank();
    r.Line(Cat({"Sequence      : 5", Acute, "-", p.S, "-3", Acute}));
    r.Line(Cat({"                3", Acute, "-", p.reversed, "-5", Acute}));
    r.Line(Cat({"Length        : ", Int(p.length)}));
    r.Line(Cat({"5'-position   : ", PositionText(p.pos, p.fivePrime)}));
    r.Blank();
    r.Subheading("Properties");
    r.Blank();
    TmLines(r, "Tm (basic)    : ", "Tm (salt)     : ", "Tm (NN)       : ", p.W, p.S, m);
    r.Blank();
    // GC is counted on W; the count does not depend on the reading direction.
    r.Line(Cat({"GC%           : ", F1(Percent(CountGC(p.W), p.length)), " %"}));
    r.Line(Cat({"dG            : ", F1(CalcEndDG(p.S, p.length, m.Temperature)), " kcal/mol"}));
    // The tail's GC is over the tail's own size. For example, 3 GC bases in a 5-base tail give
    // 60.0.
    r.Line(Cat({"3'-tail GC%   : ", F1(Percent(CountGC(tail), static_cast<long long>(tail.size()))), " %"}));
    r.Line(Cat({"3'-tail dG    : ", F1(CalcEndDG(p.S, static_cast<int32_t>(tail.size()), m.Temperature)),
                " kCal/mol\r\n"}));
    r.Blank();
    r.Line(Cat({"Molecular weight : ", F1(CalcMolWeight(p.W)), " g/mol"}));
    r.Blank();
    r.Line("1 ml of the primer solution with an");
    r.Line(Cat({"absorbance of 1 at 260 nm is ", F2(a.micromolar), " ", Micro, "M"}));
    r.Line(Cat({"and contains ", F1(a.micrograms), " ", Micro, "g ssDNA"}));
    r.Blank();
    r.Annealing(p.selfTitle, p.selfText);
    r.Annealing(p.loopsTitle, p.loopsText);
    return text;
}

StyledText PCRPropertiesReport(const TPrimerMolInfo& m, const TReportHeader& header)
{
    StyledText text = StartPropertyReport(header);
    TReport r(text, PropertyReportSizePt);
    const std::string_view P = Product(m);
    const float tmU = CalcNNTm(m.UpperPrimer, m.NaConc, m.DNAConc);
    // The lower primer's nearest-neighbour Tm uses LowerPrimerRev, the same 5'->3' text PrimerSide
    // gives as S.
    const float tmL = CalcNNTm(m.LowerPrimerRev, m.NaConc, m.DNAConc);
    const float tmP = CalcGCTm(P, m.NaConc);
    const TAbsorbance a = Absorbance(P);
    // For example, tmU 60, tmL 62 and tmP 85 give 122 × 0.15 + 59.5 - 14.9 = 62.9.
    const long double annealing =
        (static_cast<long double>(tmU) + tmL) * 0.3L / 2 + static_cast<long double>(tmP) * 0.7L - 14.9L;

    r.Heading("PCR product");
    r.Blank();
    r.Line(Cat({"Position      : ", Int(m.UpperPos), " - ", Int(static_cast<long long>(m.LowerPos) + m.LowerLength - 1)}));
    r.Line(Cat({"Length        : ", Int(m.ProductLength), " bp"}));
    r.Line(Cat({"GC%           : ", F1(Percent(CountGC(P), m.ProductLength)), " %"}));
    r.Blank();
    r.Line(Cat({"Tm(product)   : ", F1(tmP), DegC(Ordinal)}));
    r.Line(Cat({"Tm(annealing) : ", F1(annealing), DegC(Ordinal)}));
    r.Blank();
    r.Subheading("Primer pair properties");
    r.Blank();
    // The difference is taken in long long before llabs.
    r.Line(Cat({"Length difference    : ", Int(std::llabs(static_cast<long long>(m.UpperLength) - m.LowerLength))}));
    r.Line(Cat({"Tm (basic) difference: ",
                F1(std::fabs(static_cast<long double>(CalcBasicTm(m.UpperPrimer)) - CalcBasicTm(m.LowerPrimer))),
                DegC(Degree)}));
    // fabs makes the order of the two salt Tm values irrelevant.
    r.Line(Cat({"Tm (salt) difference : ",
                F1(std::fabs(static_cast<long double>(CalcSaltTm(m.LowerPrimer, m.NaConc)) -
                             CalcSaltTm(m.UpperPrimer, m.NaConc))),
                DegC(Ordinal)}));
    r.Line(Cat({"Tm (NN) difference   : ", F1(std::fabs(static_cast<long double>(tmU) - tmL)), DegC(Degree)}));
    r.Line(Cat({"GC% difference       : ",
                F1(std::fabs(Percent(CountGC(m.UpperPrimer), m.UpperLength) -
                             Percent(CountGC(m.LowerPrimer), m.LowerLength))),
                " %"}));
    r.Blank();
    r.Blank();
    r.Line(Cat({"Molecular weight : ", F1(CalcMolWeight(P)), " g/mol"}));
    r.Blank();
    r.Line("1 ml of the primer solution with an");
    r.Line(Cat({"absorbance of 1 at 260 nm is ", F2(a.micromolar), " ", Micro, "M"}));
    r.Line(Cat({"and contains ", F1(a.micrograms), " ", Micro, "g ssDNA"}));
    // The dimer text is shown only when both primers are present.
    if (!m.UpperPrimer.empty() && !m.LowerPrimer.empty()) {
        r.Blank();
        r.Annealing("Upper primer - Lower primer annealing:\r\n", m.PrimerDimerText);
    }
    return text;
}

StyledText TaqManPropertiesReport(const TPrimerMolInfo& m, const TReportHeader& header)
{
    StyledText text = StartPropertyReport(header);
    TReport r(text, PropertyReportSizePt);
    const std::string probe = TaqManProbe5To3(m);
    r.Heading("TaqMan probe");
    r.Blank();
    // On strand 1 the 5' end is TaqManPos. On any other strand it is the probe's last base; for
    // example, position 150 and length 25 give 174.
    if (m.TaqManStrand == 1) {
        r.Line(Cat({"5'-position   : ", Int(m.TaqManPos)}));
        r.Line(Cat({"TaqMan        : 5", Acute, "-", probe, "-3", Acute}));
        r.Line("Strand        : Upper strand");
    } else {
        r.Line(Cat({"5'-position  : ", Int(static_cast<long long>(m.TaqManPos) + m.TaqManLength - 1)}));
        r.Line(Cat({"TaqMan        : 5", Acute, "-", probe, "-3", Acute}));
        r.Line("Strand        : Lower strand");
    }
    r.Line(Cat({"Length        : ", Int(m.TaqManLength)}));
    r.Blank();
    r.Subheading("TaqMan properties");
    r.Blank();
    // Basic and salt Tm, GC and weight do not depend on the reading
    // direction; the nearest-neighbour values are taken 5'->3', as the
    // search takes them.
    TmLines(r, "Tm (basic)    : ", "Tm (salt)     : ", "Tm (NN)       : ", m.TaqManProbe, probe, m);
    r.Blank();
    r.Line(Cat({"GC %          : ", F1(Percent(CountGC(m.TaqManProbe), m.TaqManLength)), " %"}));
    r.Line(Cat({"dG            : ", F1(CalcEndDG(probe, m.TaqManLength, m.Temperature)), " kCal/mol"}));
    r.Blank();
    r.Line(Cat({"Molecular weight : ", F1(CalcMolWeight(m.TaqManProbe)), " g/mol"}));
    r.Blank();
    // Absorbance uses the probe as stored.
    ProbeAbsorbance(r, m.TaqManProbe);
    r.Blank();
    r.Annealing("TaqMan probe self annealing:\r\n", m.TaqManSelfDimerText);
    r.Annealing("TaqMan probe loops:\r\n", m.TaqManHairpinText);
    // Cross-annealing with a primer is shown only when that primer is present.
    if (!m.UpperPrimer.empty())
        r.Annealing("TaqMan probe - Upper primer annealing:\r\n", m.TaqManUpperDimerText);
    if (!m.LowerPrimer.empty())
        r.Annealing("TaqMan probe - Lower primer annealing:\r\n", m.TaqManLowerDimerText);
    return text;
}

StyledText BeaconPropertiesReport(const TPrimerMolInfo& m, const TReportHeader& header)
{
    // Without a loop the result is an empty text, without even the header.
    if (m.BeaconLoop.empty())
        return StyledText{};
    StyledText text = StartPropertyReport(header);
    TReport r(text, PropertyReportSizePt);
    r.Line(Cat({"Beacon        : 5", Acute, "-", m.BeaconText, "-3", Acute}));
    r.Line(Cat({"Length        : ", Int(m.BeaconTotalLength), " nt"}));
    r.Line(Cat({"Probe         : 5", Acute, "-", m.BeaconLoop, "-3", Acute}));
    r.Line(Cat({"Stem          : 5", Acute, "-", m.BeaconStem5, " ... ", m.BeaconStem3, "-3", Acute}));
    r.Blank();
    r.Subheading("Beacon properties");
    r.Blank();
    // The loop serves as both W and S, so all three Tm values come from it.
    TmLines(r, "Tm (basic)    : ", "Tm (salt)     : ", "Tm (NN)       : ", m.BeaconLoop, m.BeaconLoop, m);
    r.Blank();
    // The loop's GC is over BeaconLength; the stem's GC below is over StemLength and uses only the
    // 5' stem.
    r.Line(Cat({"GC %          : ", F1(Percent(CountGC(m.BeaconLoop), m.BeaconLength)), " %"}));
    r.Line(Cat({"dG            : ", F1(CalcEndDG(m.BeaconLoop, m.BeaconLength, m.Temperature)), " kCal/mol"}));
    r.Blank();
    r.Subheading("Stem properties");
    r.Blank();
    r.Line(Cat({"Tm (NN)       : ", F1(CalcNNTm(m.BeaconStem5, m.NaConc, m.DNAConc)), DegC(Ordinal)}));
    r.Blank();
    r.Line(Cat({"GC %          : ", F1(Percent(CountGC(m.BeaconStem5), m.StemLength)), " %"}));
    r.Line(Cat({"dG            : ", F1(CalcEndDG(m.BeaconStem5, m.StemLength, m.Temperature)), " kCal/mol"}));
    r.Blank();
    // Weight and absorbance use the whole BeaconText, not just the loop.
    r.Line(Cat({"Molecular weight : ", F1(CalcMolWeight(m.BeaconText)), " g/mol"}));
    r.Blank();
    ProbeAbsorbance(r, m.BeaconText);
    r.Blank();
    r.Annealing("Beacon probe self annealing:\r\n", m.BeaconSelfDimerText);
    r.Annealing("Beacon probe loops:\r\n", m.BeaconHairpinText);
    if (!m.UpperPrimer.empty())
        r.Annealing("Beacon probe - Upper primer annealing:\r\n", m.BeaconUpperDimerText);
    if (!m.LowerPrimer.empty())
        r.Annealing("Beacon probe - Lower primer annealing:\r\n", m.BeaconLowerDimerText);
    return text;
}

TPropertyReports BuildPropertyReports(const TPrimerMolInfo& m, const TReportHeader& header)
{
    // The sequence tab is always set and visible. Each other tab is set only when its source text
    // is non-empty, or for PCR when ProductLength > 0.
    TPropertyReports out;
    out.Texts[PropertyTabSequence] = SequencePropertiesReport(m, header);
    out.Visible[PropertyTabSequence] = true;
    if (!m.UpperPrimer.empty()) {
        out.Texts[PropertyTabUpper] = PrimerPropertiesReport(m, header, true);
        out.Visible[PropertyTabUpper] = true;
    }
    if (!m.LowerPrimer.empty()) {
        out.Texts[PropertyTabLower] = PrimerPropertiesReport(m, header, false);
        out.Visible[PropertyTabLower] = true;
    }
    if (!m.TaqManProbe.empty()) {
        out.Texts[PropertyTabTaqMan] = TaqManPropertiesReport(m, header);
        out.Visible[PropertyTabTaqMan] = true;
    }
    if (!m.BeaconText.empty()) {
        out.Texts[PropertyTabBeacon] = BeaconPropertiesReport(m, header);
        out.Visible[PropertyTabBeacon] = true;
    }
    if (m.ProductLength > 0) {
        out.Texts[PropertyTabPCR] = PCRPropertiesReport(m, header);
        out.Visible[PropertyTabPCR] = true;
    }
    return out;
}

std::string_view PropertiesJobTitle(int tab)
{
    // Titles start with two spaces; an unknown tab gives an empty view.
    switch (tab) {
    case PropertyTabSequence: return "  Sequence properties";
    case PropertyTabUpper: return "  Upper primer properties";
    case PropertyTabLower: return "  Lower primer properties";
    case PropertyTabPCR: return "  PCR primer properties";
    case PropertyTabTaqMan: return "  TaqMan probe properties";
    case PropertyTabBeacon: return "  Beacon probe properties";
    default: return {};
    }
}

// ---- results report -------------------------------------------------------------

namespace {

void ResultsPrimerBlock(TReport& r, const TPrimerMolInfo& m, bool upper, float tmNN)
{
    // The layout and PrimerSide roles match the primer property report. The nearest-neighbour Tm
    // is passed in, so it is the same value used for the pair differences.
    const TPrimerSide p = PrimerSide(m, upper);
    const std::string_view tail = Tail(p.S, m.BasesFromEnd);
    r.Heading(p.title);
    r.Line(Cat({"5'-position  : ", PositionText(p.pos, p.fivePrime)}));
    r.Line(Cat({"Sequence     : 5", Acute, "-", p.S, "-3", Acute}));
    r.Line(Cat({"               3", Acute, "-", p.reversed, "-5", Acute}));
    r.Line(Cat({"Length       : ", Int(p.length)}));
    r.Blank();
    r.Line(Cat({"Tm (basic)   : ", F1(CalcBasicTm(p.W)), DegC(Ordinal)}));
    r.Line(Cat({"Tm (salt)    : ", F1(CalcSaltTm(p.W, m.NaConc)), DegC(Ordinal)}));
    r.Line(Cat({"Tm (NN)      : ", F1(tmNN), DegC(Ordinal)}));
    r.Blank();
    r.Line(Cat({"GC %         : ", F1(Percent(CountGC(p.W), p.length)), " %"}));
    r.Line(Cat({"3", Acute, "-tail GC % : ", F1(Percent(CountGC(tail), static_cast<long long>(tail.size()))), " %"}));
    r.Line(Cat({"dG           : ", F1(CalcEndDG(p.S, p.length, m.Temperature)), " kcal/mol"}));
    r.Line(Cat({"3", Acute, "-tail dG   : ", F1(CalcEndDG(p.S, static_cast<int32_t>(tail.size()), m.Temperature)),
                " kCal/mol\r\n"}));
}

} // namespace

StyledText BuildResultsReport(const TPrimerMolInfo& m, const TReportHeader& header)
{
    StyledText text = StartReport(header, 0, ReportIndentTwips, ResultsReportSizePt);
    TReport r(text, ResultsReportSizePt);
    // Both nearest-neighbour Tm values are computed up front because the primer blocks and the
    // pair block share them.
    const float tmU = CalcNNTm(m.UpperPrimer, m.NaConc, m.DNAConc);
    const float tmL = CalcNNTm(m.LowerPrimerRev, m.NaConc, m.DNAConc);
    const bool upper = !m.UpperPrimer.empty();
    const bool lower = !m.LowerPrimer.empty();

    if (!m.Sequence.empty()) {
        r.Heading("Sequence");
        r.Blank();
        r.Line(Cat({"Filename     : ", FileNameOnly(m.FileName)}));
        r.Line(Cat({"Length       : ", Int(m.SeqLength), " bp"}));
        r.Line(Cat({"Unresolved   : ", Int(CountUnresolved(m.Sequence)), " bp"}));
        r.Line(Cat({"GC %         : ", F1(Percent(CountGC(m.Sequence), m.SeqLength)), " %\r\n"}));
    }
    if (upper)
        ResultsPrimerBlock(r, m, true, tmU);
    if (lower)
        ResultsPrimerBlock(r, m, false, tmL);
    if (m.ProductLength > 0) {
        // The product and its Tm exist only with a product.
        const std::string_view product = Product(m);
        const float tmP = CalcGCTm(product, m.NaConc);
        // The same annealing formula as the PCR property report.
        const long double annealing =
            (static_cast<long double>(tmU) + tmL) * 0.3L / 2 + static_cast<long double>(tmP) * 0.7L - 14.9L;
        r.Heading("Primer pair properties");
        r.Line(Cat({"Length difference    : ", Int(std::llabs(static_cast<long long>(m.UpperLength) - m.LowerLength))}));
        r.Line(Cat({"Tm (basic) difference: ",
                    F1(std::fabs(static_cast<long double>(CalcBasicTm(m.UpperPrimer)) - CalcBasicTm(m.LowerPrimer))),
                    DegC(Degree)}));
        // fabs makes the operand order irrelevant.
        r.Line(Cat({"Tm (salt) difference : ",
                    F1(std::fabs(static_cast<long double>(CalcSaltTm(m.UpperPrimer, m.NaConc)) -
                                 CalcSaltTm(m.LowerPrimer, m.NaConc))),
                    DegC(Ordinal)}));
        r.Line(Cat({"Tm (NN) difference   : ", F1(std::fabs(static_cast<long double>(tmU) - tmL)), DegC(Degree)}));
        r.Line(Cat({"GC % difference      : ",
                    F1(std::fabs(Percent(CountGC(m.LowerPrimer), m.LowerLength) -
                                 Percent(CountGC(m.UpperPrimer), m.UpperLength))),
                    " %"}));
        r.Blank();
        r.Heading("PCR product");
        r.Line(Cat({"Position             : ", Int(m.UpperPos), " - ",
                    Int(static_cast<long long>(m.LowerPos) + m.LowerLength - 1)}));
        r.Line(Cat({"Length               : ", Int(m.ProductLength), " bp"}));
        r.Line(Cat({"GC%                  : ", F1(Percent(CountGC(product), m.ProductLength)), " %"}));
        r.Blank();
        r.Line(Cat({"Tm(product)          : ", F1(tmP), DegC(Ordinal)}));
        r.Line(Cat({"Tm(annealing)        : ", F1(annealing), DegC(Ordinal)}));
        r.Blank();
    }
    if (!m.TaqManProbe.empty()) {
        // This block repeats the TaqMan property report's layout, with narrower labels.
        const std::string probe = TaqManProbe5To3(m);
        r.Heading("TaqMan probe");
        if (m.TaqManStrand == 1) {
            r.Line(Cat({"5'-position  : ", Int(m.TaqManPos)}));
            r.Line(Cat({"TaqMan       : 5", Acute, "-", probe, "-3", Acute}));
            r.Line("Strand       : Upper strand");
        } else {
            r.Line(Cat({"5'-position  : ", Int(static_cast<long long>(m.TaqManPos) + m.TaqManLength - 1)}));
            r.Line(Cat({"TaqMan       : 5", Acute, "-", probe, "-3", Acute}));
            r.Line("Strand       : Lower strand");
        }
        r.Line(Cat({"Length       : ", Int(m.TaqManLength)}));
        r.Blank();
        // Nearest-neighbour values 5'->3', as the search takes them.
        TmLines(r, "Tm (basic)   : ", "Tm (salt)    : ", "Tm (NN)      : ", m.TaqManProbe, probe, m);
        r.Blank();
        r.Line(Cat({"GC %         : ", F1(Percent(CountGC(m.TaqManProbe), m.TaqManLength)), " %"}));
        r.Line(Cat({"dG           : ", F1(CalcEndDG(probe, m.TaqManLength, m.Temperature)), " kCal/mol"}));
        r.Blank();
        r.Line(Cat({"Molecular weight : ", F1(CalcMolWeight(m.TaqManProbe)), " g/mol"}));
        r.Blank();
        ProbeAbsorbance(r, m.TaqManProbe);
        r.Blank();
    }
    // The body carries only a heading for the beacon; its annealing texts come in the section
    // below.
    if (!m.BeaconLoop.empty())
        r.Heading("Beacon probe");

    // All annealing texts are collected at the end in a fixed order: upper, lower, pair, TaqMan,
    // beacon. Each is present only when its oligos are.
    if (upper) {
        r.Annealing("Upper primer self annealing:\r\n", m.UpperSelfDimerText);
        r.Annealing("Upper primer loops:\r\n", m.UpperHairpinText);
    }
    if (lower) {
        r.Annealing("Lower primer self annealing:\r\n", m.LowerSelfDimerText);
        r.Annealing("Lower primer loops:\r\n", m.LowerHairpinText);
    }
    if (upper && lower)
        r.Annealing("Upper primer - Lower primer annealing:\r\n", m.PrimerDimerText);
    if (!m.TaqManProbe.empty()) {
        r.Annealing("TaqMan probe self annealing:\r\n", m.TaqManSelfDimerText);
        r.Annealing("TaqMan probe loops:\r\n", m.TaqManHairpinText);
        if (upper)
            r.Annealing("TaqMan probe - Upper primer annealing:\r\n", m.TaqManUpperDimerText);
        if (lower)
            r.Annealing("TaqMan probe - Lower primer annealing:\r\n", m.TaqManLowerDimerText);
    }
    if (!m.BeaconLoop.empty()) {
        r.Annealing("Beacon probe self annealing:\r\n", m.BeaconSelfDimerText);
        r.Annealing("Beacon probe loops:\r\n", m.BeaconHairpinText);
        if (upper)
            r.Annealing("Beacon probe - Upper primer annealing:\r\n", m.BeaconUpperDimerText);
        if (lower)
            r.Annealing("Beacon probe - Lower primer annealing:\r\n", m.BeaconLowerDimerText);
    }
    return text;
}

// ---- print preview rules --------------------------------------------------------

std::string_view PreviewCaptionForFile(std::string_view fileName)
{
    constexpr std::string_view suffix = "Log.rtf";
    // The suffix match is case-sensitive: "SearchLog.rtf" gets the search log caption, and
    // "searchlog.rtf" does not.
    if (fileName.size() >= suffix.size() && fileName.substr(fileName.size() - suffix.size()) == suffix)
        return SearchLogCaption;
    return PrintPreviewCaption;
}

bool SavesAsRichText(std::string_view fileName)
{
    // Only the file name is searched for the dot, so a dot in a folder name is ignored. The
    // comparison is case-sensitive: "a.RTF" and "notes" both give false.
    const std::string_view name = FileNameOnly(fileName);
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && name.substr(dot) == ".rtf";
}

bool PrintFontFitsPage(int fontSizePt, int dpiY, int pageHeight)
{
    // Non-positive inputs return false before ComputePrintMetrics is called.
    if (fontSizePt <= 0 || dpiY <= 0 || pageHeight <= 0)
        return false;
    const PrintMetrics metrics = ComputePrintMetrics(fontSizePt, dpiY, pageHeight);
    // Three rows above the lines and four above the footer are not lines.
    return pageHeight / metrics.lineHeight >= 8;
}

} // namespace zv
