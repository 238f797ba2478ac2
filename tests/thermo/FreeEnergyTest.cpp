// Nearest-neighbour free energies and the quick dimer screen.
#include "thermo/molpri32.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

using zv::thermo::DimerBelow;
using zv::thermo::PackStrand;
using zv::thermo::TDimerScreen;
using zv::thermo::TNNTmScanner;

namespace {

std::string Reversed(std::string s) { return {s.rbegin(), s.rend()}; }

TEST(FreeEnergy, CalcDGByMode)
{
    struct Case { const char* run; int temp; uint8_t mode; float dg; };
    const Case cases[] = {
        {"CCGG", 25, 0, -5.76f}, {"CCGG", 25, 1, -5.34f}, {"CCGG", 25, 2, -5.34f}, {"CCGG", 37, 0, -4.69f},
        {"", 25, 0, 3.22f},      {"A", 25, 0, 3.22f},     {"", 25, 1, 3.64f},     {"G", 25, 2, 3.64f},
        {"CCGG", 25, 7, -5.76f}, // an unknown mode counts as a dimer
        {"ccgg", 25, 0, 3.22f},  // lower case finds no stacks
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CalcDG(c.run, c.temp, c.mode), c.dg, 0.005f) << c.run << " mode " << int(c.mode);
    EXPECT_NEAR(CalcDG("", 25, 0), 3.2184f, 1e-5f);
    EXPECT_NEAR(CalcDG("", 25, 1), 3.2184f + 0.4172f, 1e-5f);
}

TEST(FreeEnergy, CalcEndDG)
{
    const char* oligo = "AGCTTGCATGCCTGCAGGTC";
    EXPECT_NEAR(CalcEndDG(oligo, 5, 25), -7.12f, 0.005f);
    EXPECT_NEAR(CalcEndDG(oligo, 20, 25), -44.58f, 0.005f);
    EXPECT_EQ(CalcEndDG(oligo, 500, 25), CalcEndDG(oligo, 20, 25));
    for (int count : {1, 0, -3, INT32_MIN})
        EXPECT_NEAR(CalcEndDG(oligo, count, 25), 3.22f, 0.005f) << count;
    EXPECT_NEAR(CalcEndDG("", 5, 25), 3.22f, 0.005f);
}

TEST(FreeEnergy, IsComplementaryUpperCaseWatsonCrickOnly)
{
    const std::string bases = "ACGTacgtN-";
    for (char a : bases)
        for (char b : bases) {
            bool expect = (a == 'A' && b == 'T') || (a == 'T' && b == 'A') || (a == 'C' && b == 'G') ||
                          (a == 'G' && b == 'C');
            EXPECT_EQ(IsComplementary(a, b), expect) << a << b;
        }
}

TEST(DimerScreen, WorkedValues)
{
    EXPECT_EQ(CalcMinDimerDG("AAAAAAAA", "AAAAAAAA", 25, -100), 100.0f);
    // The run CCGG wins over the longer palindrome GAATTC.
    EXPECT_NEAR(CalcMinDimerDG("GAATTCCGG", Reversed("GAATTCCGG"), 25, -100), -5.76f, 0.005f);
    EXPECT_NEAR(CalcDG("GAATTC", 25, 0), -5.54f, 0.005f);
    EXPECT_EQ(CalcMinDimerDG("", "ACGT", 25, -100), 100.0f);
    EXPECT_EQ(CalcMinDimerDG("ACGT", "", 25, -100), 100.0f);
}

// A literal version of the screen: collect every run of 2+ facing
// complementary bases overlap by overlap, score it with CalcDG and stop at
// the first best value below the limit.
float LiteralMinDimer(const std::string& s1, const std::string& s2, int temp, float stopBelow)
{
    float best = 100.0f;
    const int l1 = int(s1.size()), l2 = int(s2.size());
    for (int shift = 1; shift <= l1 + l2 - 3; ++shift) {
        std::string run;
        auto close = [&] {
            bool stop = false;
            if (run.size() >= 2) {
                best = std::min(best, CalcDG(run, temp, 0));
                stop = best < stopBelow;
            }
            run.clear();
            return stop;
        };
        for (int t = 0; t <= shift; ++t) {
            int i1 = l1 - shift + t, i2 = 1 + t;
            if (i1 < 1 || i1 > l1 || i2 < 1 || i2 > l2)
                continue;
            if (IsComplementary(s1[size_t(i1 - 1)], s2[size_t(i2 - 1)]))
                run.push_back(s1[size_t(i1 - 1)]);
            else if (close())
                return best;
        }
        if (close())
            return best;
    }
    return best;
}

TEST(DimerScreen, MatchesLiteralScanOnRandomOligos)
{
    uint32_t state = 12345;
    auto next = [&] { state = state * 1664525u + 1013904223u; return state >> 8; };
    const char alphabet[] = "ACGTACGTACGTN";
    // Lengths on both sides of 32 bases, where the packed screen hands over
    // to the base-by-base one.
    for (int iter = 0; iter < 3000; ++iter) {
        std::string a, b;
        int la = 1 + int(next() % 40), lb = 1 + int(next() % 40);
        for (int i = 0; i < la; ++i) a.push_back(alphabet[next() % 13]);
        for (int i = 0; i < lb; ++i) b.push_back(alphabet[next() % 13]);
        int temp = 20 + int(next() % 40);
        // Without a limit, a limit that cuts the scan short, and one above
        // 100 that stops at the first scored run.
        for (float stop : {-1000.0f, -4.0f, 1000.0f})
            EXPECT_EQ(CalcMinDimerDG(a, b, temp, stop), LiteralMinDimer(a, b, temp, stop))
                << a << " / " << b << " stop " << stop;
    }
}

TEST(DimerScreen, MatchesLiteralScanOnNearComplementaryStrands)
{
    // Random strands seldom hold long runs: here S2 is the complement of a
    // stretch of S1 with a few changes, so runs of up to the whole strand
    // occur, also for strands of 31 to 33 bases around the packed limit.
    uint32_t state = 777;
    auto next = [&] { state = state * 1664525u + 1013904223u; return state >> 8; };
    auto complement = [](char c) {
        switch (c) {
        case 'A': return 'T';
        case 'T': return 'A';
        case 'C': return 'G';
        case 'G': return 'C';
        default: return c;
        }
    };
    for (int iter = 0; iter < 3000; ++iter) {
        int la = 24 + int(next() % 12), lb = 24 + int(next() % 12);
        std::string a, b;
        for (int i = 0; i < la; ++i) a.push_back("ACGT"[next() % 4]);
        int offset = int(next() % 9) - 4;
        for (int i = 0; i < lb; ++i) {
            int j = i + offset;
            char c = (j >= 0 && j < la) ? complement(a[size_t(j)]) : "ACGT"[next() % 4];
            if (next() % 16 == 0)
                c = "ACGTN"[next() % 5];
            b.push_back(c);
        }
        int temp = int(next() % 70);
        for (float stop : {-1000.0f, -20.0f, -6.0f, 1000.0f})
            EXPECT_EQ(CalcMinDimerDG(a, b, temp, stop), LiteralMinDimer(a, b, temp, stop))
                << a << " / " << b << " stop " << stop;
    }
}

TEST(DimerScreen, DimerBelowAgreesWithTheFullScreen)
{
    // Random strands and strands that hold long complementary stretches, at
    // limits from loose to strict: skipping runs too short to reach the
    // limit never changes the answer.
    uint32_t state = 4242;
    auto next = [&] { state = state * 1664525u + 1013904223u; return state >> 8; };
    const char alphabet[] = "ACGTACGTACGTN";
    auto complement = [](char c) { return c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c; };
    for (int iter = 0; iter < 4000; ++iter) {
        std::string a, b;
        const int la = 1 + int(next() % 36), lb = 1 + int(next() % 36);
        for (int i = 0; i < la; ++i)
            a.push_back(alphabet[next() % 13]);
        if (iter % 2) {
            for (int i = lb - 1; i >= 0; --i)
                b.push_back(i < la && next() % 6 ? complement(a[static_cast<size_t>(i)]) : alphabet[next() % 13]);
        } else {
            for (int i = 0; i < lb; ++i)
                b.push_back(alphabet[next() % 13]);
        }
        const int temp = 15 + int(next() % 50);
        for (float limit : {-40.0f, -12.0f, -6.3f, -4.5f, -1.5f, 0.0f, 2.0f, 150.0f}) {
            const bool full = CalcMinDimerDG(a, b, temp, limit) < limit;
            EXPECT_EQ(DimerBelow(a, b, temp, limit), full) << a << " / " << b << " at " << temp << " limit " << limit;
            // The screen made once, on the texts and on packed strands.
            const TDimerScreen screen(temp, limit);
            EXPECT_EQ(screen.Below(a, b), full);
            if (a.size() <= 32 && b.size() <= 32) {
                EXPECT_EQ(screen.Below(PackStrand(a), PackStrand(b)), full);
            }
        }
    }
}

TEST(NNTmScanner, SumsBuiltStackByStackGiveCalcNNTm)
{
    uint32_t state = 99;
    auto next = [&] { state = state * 1664525u + 1013904223u; return state >> 8; };
    const char alphabet[] = "ACGTACGTacgtN";
    for (int iter = 0; iter < 300; ++iter) {
        std::string s;
        const int n = 1 + int(next() % 60);
        for (int i = 0; i < n; ++i)
            s.push_back(alphabet[next() % 13]);
        for (auto [na, dna] : {std::pair{50, 200}, std::pair{1, 1}, std::pair{1000, 50000}, std::pair{0, 200},
                               std::pair{50, -3}}) {
            const TNNTmScanner scanner(na, dna);
            TNNTmScanner::Sums sums = TNNTmScanner::Start();
            EXPECT_EQ(scanner.Tm(sums), CalcNNTm(s.substr(0, 1), na, dna));
            for (size_t len = 2; len <= s.size(); ++len) {
                TNNTmScanner::Add(sums, s[len - 2], s[len - 1]);
                const float tm = CalcNNTm(s.substr(0, len), na, dna);
                EXPECT_EQ(scanner.Tm(sums), tm) << s.substr(0, len);
                // The quick window test never rejects a Tm inside the window,
                // also right at its bounds.
                for (float low : {1.0f, 20.0f, 50.0f, tm, std::nextafter(tm, 0.0f)}) {
                    for (float high : {low, low + 15.0f, tm, std::nextafter(tm, 1000.0f)}) {
                        if (scanner.SurelyOutside(sums, low, high)) {
                            EXPECT_TRUE(tm < low || tm > high) << tm << " in " << low << ".." << high;
                        }
                    }
                }
            }
        }
    }
}

} // namespace
