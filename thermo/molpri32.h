// Oligo thermodynamics: composition, IUPAC filter and complement, melting
// temperatures, nearest-neighbour free energies, the dimer screen, the dimer
// and hairpin-loop searches and their annealing texts.
//
// Every routine is stateless and may be called from any thread. Sequences
// are 8-bit strings, position 1 is the 5' base. Weights, Tm and dG are
// single precision; intermediates run in extended precision (long double)
// and running sums are rounded to single after every addition.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// ---- oligo length limits (bases) -------------------------------------------
inline constexpr int32_t DefPrimerLength = 20;
inline constexpr int32_t MinPrimerLength = 10;
inline constexpr int32_t MaxDesignPrimerLength = 99;
inline constexpr int32_t DefProbeLength = 20;
inline constexpr int32_t MinProbeLength = 10;
inline constexpr int32_t MaxProbeLength = 50;
inline constexpr int32_t DefLoopLength = 20;
inline constexpr int32_t MinLoopLength = 10;
inline constexpr int32_t MaxLoopLength = 50;
inline constexpr int32_t DefStemLength = 7;

// ---- composition, filter, complement ---------------------------------------
float CalcMolWeight(std::string_view seq);
// Summed in 64 bits so that long products do not overflow.
int64_t CalcExtinction(std::string_view seq);
int32_t CountGC(std::string_view seq);
int32_t CountUnresolved(std::string_view seq);

namespace zv::thermo {
// What the filter changed besides dropping layout: the U it read as T and
// the letters it left out (letters outside the IUPAC alphabet, of any
// script). Blanks, control characters, digits, punctuation (gap signs,
// terminators) and other signs are layout and not counted.
struct TFilterCounts {
    int64_t readAsT = 0;
    int64_t leftOut = 0;
    bool Any() const { return readAsT > 0 || leftOut > 0; }
};
} // namespace zv::thermo

// Keeps the letters "ATCGNMRWSYKVHDB" (after upper-casing and trimming), reads
// U as T, and builds the per-position complement (A-T, C-G, R-Y, M-K, B-V,
// D-H; N, S and W are their own); both outputs are replaced.
zv::thermo::TFilterCounts FilterIUPAC(std::string_view seq, std::string& compl_, bool upperCase,
                                      std::string& filtered);
namespace zv::thermo {
// True for an IUPAC letter, in either case (U is none).
bool IsIUPACBase(char c);
// True for a letter that FilterIUPAC keeps as a base: an IUPAC letter or U,
// in either case.
bool IsSequenceLetter(char c);
// U read as T, u as t; every other character as it is.
constexpr char DnaLetter(char c) { return c == 'U' ? 'T' : c == 'u' ? 't' : c; }
// The notices that tell the user what the filter changed, one line each;
// none when it read no U and left nothing out.
std::vector<std::string> FilterNotices(const TFilterCounts& counts);
} // namespace zv::thermo
// Base-by-base complement (not reversed) of the IUPAC letters, with the
// pairs of FilterIUPAC; case kept; every other character stays as it is.
void ComplementSeq(std::string_view seq, std::string& result);

// ---- melting temperatures (degrees C) --------------------------------------
// NaMM: sodium in mM, DnaNM: strand concentration in nM. A concentration of
// 0 or below makes the salt and nearest-neighbour formulas return 0.
float CalcBasicTm(std::string_view seq);
float CalcSaltTm(std::string_view seq, int32_t NaMM);
float CalcNNTm(std::string_view seq, int32_t NaMM, int32_t DnaNM);
float CalcNNTmSelfCompl(std::string_view seq, int32_t NaMM, int32_t DnaNM);
float CalcGCTm(std::string_view seq, int32_t NaMM);

// ---- free energies (kcal/mol) ----------------------------------------------
namespace zv::thermo {
// Structure kinds (TAnalyzeRecord::Mode).
inline constexpr uint8_t ModeDimer = 0;
inline constexpr uint8_t ModeLoop = 1;
inline constexpr uint8_t ModeCenterFold = 2;
} // namespace zv::thermo

float CalcDG(std::string_view run, int32_t TempC, uint8_t Mode);
float CalcEndDG(std::string_view oligo, int32_t Count, int32_t TempC);
// Lowest dG of any run of 2+ complementary bases over all overlaps of S1
// (5'->3') and S2 (as written, read 3'->5'); 100 when none. Returns at once
// with the first value found below StopBelow.
float CalcMinDimerDG(std::string_view S1, std::string_view S2, int32_t TempC, float StopBelow);
bool IsComplementary(char a, char b);

namespace zv::thermo {
// Whether some run lies below Limit: the same as
// CalcMinDimerDG(S1, S2, TempC, Limit) < Limit, but overlaps and runs too
// short to reach the limit (by the lowest stack of the table at TempC) are
// skipped unscored.
bool DimerBelow(std::string_view S1, std::string_view S2, int32_t TempC, float Limit);

// A strand of at most 32 bases packed two bits a base (A 0, C 1, G 2, T 3),
// with the low bit of each base's pair set in `valid` for A, C, G and T
// (upper case). Packed once, a strand can be screened many times.
struct TPackedStrand {
    uint64_t codes = 0;
    uint64_t valid = 0;
    int32_t length = 0;
};
// Packs the first 32 characters at most.
TPackedStrand PackStrand(std::string_view s);

// DimerBelow at one temperature and limit, set up once for many strands.
class TDimerScreen {
public:
    TDimerScreen(int32_t TempC, float Limit);
    ~TDimerScreen();
    TDimerScreen(TDimerScreen&&) noexcept;
    TDimerScreen& operator=(TDimerScreen&&) noexcept;

    bool Below(std::string_view S1, std::string_view S2) const;
    bool Below(const TPackedStrand& S1, const TPackedStrand& S2) const;

private:
    struct Table;
    std::unique_ptr<Table> table_;
    float limit_;
    int minRun_;
};

// Nearest-neighbour Tm (CalcNNTm) of many strands at one pair of
// concentrations: the logarithms are taken once, and a strand's stack sums
// are built one stack at a time, so that strands sharing their first bases
// share their sums. Tm of the sums of a strand equals CalcNNTm of it.
class TNNTmScanner {
public:
    struct Sums {
        float dH;
        float dS;
    };
    TNNTmScanner(int32_t NaMM, int32_t DnaNM);
    // The sums of a strand of one base.
    static Sums Start();
    // Adds the stack of the bases a then b (nothing when they form no known
    // stack, as CalcNNTm skips them: only A, C, G and T in upper case).
    static void Add(Sums& sums, char a, char b)
    {
        const int i = Code(a), j = Code(b);
        if ((i | j) < 0)
            return;
        sums.dH = static_cast<float>(static_cast<long double>(sums.dH) + kStackDH[i][j]);
        sums.dS = static_cast<float>(static_cast<long double>(sums.dS) + kStackDS[i][j]);
    }
    // The Tm of a strand of at least one base with these sums.
    float Tm(const Sums& sums) const;
    // Whether Tm(sums) surely lies below `low` or above `high`, told from an
    // estimate in double precision (far closer than 0.001 degrees to the
    // exact value); false when in doubt. Bounds from 0 to 1000 degrees,
    // where single precision resolves far finer than the margin.
    bool SurelyOutside(const Sums& sums, float low, float high) const
    {
        if (!valid_ || !(low > 0.001f) || !(high < 1000.0f))
            return false;
        const double t = 1000.0 * sums.dH / (sums.dS + entropyEstimate_) - 273.15 + saltEstimate_;
        return t < low - 0.001 || t > high + 0.001;
    }

private:
    static int Code(char c)
    {
        switch (c) {
        case 'A': return 0;
        case 'C': return 1;
        case 'G': return 2;
        case 'T': return 3;
        default: return -1;
        }
    }
    // The stacks of the nearest-neighbour table by base codes.
    static const float kStackDH[4][4];
    static const float kStackDS[4][4];

    bool valid_;
    long double entropyTerm_;  // R ln(strand concentration / 4e9)
    long double saltTerm_;     // 16.6 log10(sodium / 1000)
    double entropyEstimate_;
    double saltEstimate_;
};
} // namespace zv::thermo

// ---- annealing structures ----------------------------------------------------
// One column of an alignment: [0] top base, [1] marker, [2] bottom base;
// NUL is an empty cell. Markers: ':' paired, '|' best run, ')' turn of a
// loop of four, a base letter for the apex of a loop.
namespace zv::thermo {
using TTestColumn = std::array<char, 3>;
} // namespace zv::thermo
using TTestArray = std::vector<zv::thermo::TTestColumn>;

struct TAnalyzeRecord {
    uint8_t Mode = zv::thermo::ModeDimer;
    std::string Seq1;   // decorated top strand as searched
    std::string Seq2;   // decorated bottom strand of a dimer, else empty
    TTestArray Cols;
    float DG = 100.0f;  // best run's free energy; 100 when there is no run of 3
    float Tm = -1.0f;   // best run's Tm; -1 when there is none
};

namespace zv::thermo {
using TAnalyzeList = std::vector<TAnalyzeRecord>;
} // namespace zv::thermo

// The design program scores and renders with the basic Tm of the best run;
// the analysis program scores without it and renders the dG only.
namespace zv::thermo {
enum class TAnnealStyle { Design, Analyzer };
} // namespace zv::thermo

int CompareByDG(const TAnalyzeRecord& a, const TAnalyzeRecord& b);
void ScanBestRun(TAnalyzeRecord& rec, int32_t TempC, int32_t NaMM, int32_t DnaNM);
void ScanBestRunDG(TAnalyzeRecord& rec, int32_t TempC, int32_t NaMM, int32_t DnaNM);
void SearchDimers(std::string_view A, std::string_view B, int32_t TempC, zv::thermo::TAnalyzeList& list, float MaxDG,
                  zv::thermo::TAnnealStyle style = zv::thermo::TAnnealStyle::Design);
void SearchLoops(std::string_view D, int32_t TempC, zv::thermo::TAnalyzeList& list, float MaxDG,
                 zv::thermo::TAnnealStyle style = zv::thermo::TAnnealStyle::Design);
void SearchCenterFold(std::string_view D, int32_t TempC, int32_t NaMM, zv::thermo::TAnalyzeList& list, int32_t DnaNM);

// ---- annealing texts (CR LF line ends) ---------------------------------------
void AnnealingToText(const zv::thermo::TAnalyzeList& list, std::string& text);
void AnnealingToTextDG(const zv::thermo::TAnalyzeList& list, std::string& text);
void GetDimersText(std::string_view oligo1, std::string_view oligo2, int32_t TempC, std::string& text, float MaxDG,
                   zv::thermo::TAnnealStyle style = zv::thermo::TAnnealStyle::Design);
void GetLoopsText(std::string_view oligo, int32_t TempC, std::string& text, float MaxDG,
                  zv::thermo::TAnnealStyle style = zv::thermo::TAnnealStyle::Design);
void GetCenterFoldText(std::string_view oligo, int32_t TempC, int32_t NaMM, std::string& text, int32_t DnaNM);
