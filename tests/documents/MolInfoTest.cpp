/*
 * Checks the primer document TPrimerMolInfo and its base TMolInfo. SetSequence cleans the bases
 * and builds the complement, and upper and lower primers, a TaqMan probe and a beacon are placed
 * on the sequence with their lengths clamped. The document derives the product, the dimer and
 * hairpin texts and cached Tm and dG profiles, and fires the primer, change and sequence events in
 * a set order. The file tests open and save through TempDir and data fixtures. They cover which
 * extensions are recognized, U read as T and other letters counted, protection of files a save
 * would impoverish, errors that leave the document unchanged or emptied, and .zvx projects with
 * their INI sections, hooks and checks on hand-edited positions. EventLog turns the events into
 * letters so a whole sequence of events is compared as one string.
 */
#include "documents/MolInfo.h"

#include "documents/TempDir.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "thermo/molpri32.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

using zvtest::DataFile;
using zvtest::ReadBytes;
using zvtest::TempDir;
using zvtest::WriteBytes;

// A sequence without long self-complementary runs, so that texts stay short.
std::string TestSequence(std::size_t n)
{
    // The unit is repeated and cut, so a shorter TestSequence is always the start of a longer one;
    // TestSequence(120) is the first 120 bases of TestSequence(200).
    static const std::string unit = "ATGCGTACCTTAGGCAATCGGATCCATTGACGTTAGCAGTCCAGTAAGCTG";
    std::string out;
    while (out.size() < n)
        out += unit;
    out.resize(n);
    return out;
}

std::string Reversed(std::string_view s)
{
    // Reversal only, without complementing.
    return std::string(s.rbegin(), s.rend());
}

// Records the events of a document as letters: P primer, C change, S sequence.
struct EventLog {
    // Each event appends its letter, so after SetSequence the log reads, for example, "PCSC".
    explicit EventLog(TPrimerMolInfo& doc)
    {
        doc.OnPrimerChange.subscribe([this](TMolInfo&) { text += 'P'; });
        doc.OnChange.subscribe([this](TMolInfo&) { text += 'C'; });
        doc.OnSeqChange.subscribe([this](TMolInfo&) { text += 'S'; });
    }
    // Returns the letters gathered so far and clears them, so each check sees only the events
    // since the one before.
    std::string Take()
    {
        std::string t = text;
        text.clear();
        return t;
    }
    std::string text;
};

TEST(PrimerDocument, InitialValues)
{
    TPrimerMolInfo doc;
    EXPECT_TRUE(doc.Modified);
    EXPECT_FALSE(doc.Stored);
    EXPECT_EQ(doc.MolName, "Untitled");
    EXPECT_EQ(doc.SeqLength, 0);
    EXPECT_EQ(doc.UpperLength, 20);
    EXPECT_EQ(doc.LowerLength, 20);
    EXPECT_EQ(doc.TaqManLength, 20);
    EXPECT_EQ(doc.BeaconLength, 20);
    // 27 is the beacon length 20 plus the stem length 7.
    EXPECT_EQ(doc.BeaconTotalLength, 27);
    EXPECT_EQ(doc.StemLength, 7);
    EXPECT_FLOAT_EQ(doc.dGLimit, 0.5f);
    EXPECT_EQ(doc.Temperature, 25);
    EXPECT_EQ(doc.BasesFromEnd, 7);
    EXPECT_EQ(doc.NaConc, 50);
    EXPECT_EQ(doc.DNAConc, 200);
    EXPECT_EQ(doc.TmMethod, 2);
    EXPECT_EQ(doc.GraphMethod, 1);
    // A position of -1 means the primer or probe is not placed.
    EXPECT_EQ(doc.UpperPos, -1);
    EXPECT_EQ(doc.LowerPos, -1);
    EXPECT_EQ(doc.TaqManPos, -1);
    EXPECT_EQ(doc.BeaconPos, -1);
    EXPECT_TRUE(doc.UpperCaseSeq);
}

TEST(PrimerDocument, EventOrderAndModified)
{
    TPrimerMolInfo doc;
    EventLog log(doc);
    doc.Modified = false;

    // Blanks, digits, x and the line break are dropped, leaving ACGT + TTGCA = ACGTTTGCA. Its
    // complement base by base is TGCAAACGT, and its C and G letters number 4.
    doc.SetSequence(" acgt 12 xx\nTTGCA ");
    // A new sequence removes the primers (P, C), then announces itself (S, C).
    EXPECT_EQ(log.Take(), "PCSC");
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(doc.Sequence, "ACGTTTGCA");
    EXPECT_EQ(doc.Complement, "TGCAAACGT");
    EXPECT_EQ(doc.SeqLength, 9);
    EXPECT_EQ(doc.GCCount, 4);

    doc.SetSequence(TestSequence(100));
    doc.Modified = false;
    log.Take();
    doc.SetUpperPrimer(false, 1, "", 20);
    EXPECT_EQ(log.Take(), "PC");
    doc.SetTaqMan(40, 20, 1);
    EXPECT_EQ(log.Take(), "PC");
    doc.ChangeFileName("x.fst");
    EXPECT_EQ(log.Take(), "C");
    doc.ChangeMolName("name");
    EXPECT_EQ(log.Take(), "C");
    // New parameters fire no event.
    doc.SetParams(100, 60, 5, 1.0f, 1, 0);
    EXPECT_EQ(log.Take(), "");
    // Each eraser fires once; SetTaqMan(-1) erases (firing) and then fires again.
    doc.EraseUpperPrimer(false);
    EXPECT_EQ(log.Take(), "PC");
    doc.EraseLowerPrimer(false);
    EXPECT_EQ(log.Take(), "PC");
    doc.EraseBeacon();
    EXPECT_EQ(log.Take(), "PC");
    doc.SetTaqMan(-1, 20, 1);
    EXPECT_EQ(log.Take(), "PCPC");
    doc.EraseTaqMan();
    EXPECT_EQ(log.Take(), "PC");
    // Fixing a typed-in primer erases the other typed-in one without an event of its own.
    doc.SetLowerPrimer(true, -1, "GGGGGAAAAACCCCCTTTTT", 0);
    log.Take();
    doc.SetUpperPrimer(true, -1, "ACACACACACACACAC", 0);
    EXPECT_EQ(log.Take(), "PC");
    EXPECT_EQ(doc.LowerPrimer, "");
    EXPECT_FALSE(doc.Updating);
    // The document was marked unmodified after the last SetSequence, and none of the calls since
    // then set Modified.
    EXPECT_FALSE(doc.Modified);  // primers, names and parameters leave it alone

    // Switching the case sets the sequence anew, with the same four events as SetSequence.
    doc.ChangeUpperCaseSeq(false);
    EXPECT_EQ(log.Take(), "PCSC");
    // The unit starts with ATGCGTACCT, now lower case; the complement of atgc is tacg.
    EXPECT_EQ(doc.Sequence, "atgcgtacct" + std::string(doc.Sequence.substr(10)));
    EXPECT_EQ(doc.Complement.substr(0, 4), "tacg");
    EXPECT_EQ(doc.UpperPos, -1);  // a new sequence removes the primers

    // A new document fires only the sequence events and counts as changed and not yet stored.
    doc.FormatNew();
    EXPECT_EQ(log.Take(), "SC");
    EXPECT_TRUE(doc.Modified);
    EXPECT_FALSE(doc.Stored);
}

TEST(PrimerDocument, SeveralListenersAndUnsubscribe)
{
    TPrimerMolInfo doc;
    int a = 0;
    int b = 0;
    auto ta = doc.OnChange.subscribe([&](TMolInfo&) { ++a; });
    // The token is declared first so that the lambda, which captures it by reference, sees the
    // value subscribe returned once it fires.
    zv::Event<TMolInfo&>::Token tb = 0;
    tb = doc.OnChange.subscribe([&](TMolInfo&) {
        ++b;
        doc.OnChange.unsubscribe(tb);  // a listener may leave while the event fires
    });
    doc.ChangeMolName("x");
    doc.ChangeMolName("y");
    // The first listener ran for both name changes, the self-removing one only for the first.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    doc.OnChange.unsubscribe(ta);
    doc.ChangeMolName("z");
    EXPECT_EQ(a, 2);
}

TEST(PrimerDocument, PrimerLengthsAreClamped)
{
    TPrimerMolInfo doc;
    doc.SetSequence(TestSequence(200));
    // 120 is clamped to 99. The text argument is not used for a primer placed at a position, and
    // the 1-based position 5 is index 4 of the sequence.
    doc.SetUpperPrimer(false, 5, "ignored", 120);
    EXPECT_EQ(doc.UpperLength, 99);
    EXPECT_EQ(doc.UpperPrimer, doc.Sequence.substr(4, 99));
    // A length of 5 is raised to the shortest length, 10.
    doc.SetUpperPrimer(false, 5, "", 5);
    EXPECT_EQ(doc.UpperLength, 10);
    EXPECT_EQ(doc.UpperPrimer, doc.Sequence.substr(4, 10));
    EXPECT_EQ(doc.UpperPrimerRev, Reversed(doc.UpperPrimer));
    EXPECT_EQ(doc.UpperGC, CountGC(doc.UpperPrimer));

    // A lower primer is cut from the complement at the same 1-based position, and its Rev form is
    // that stretch reversed.
    doc.SetLowerPrimer(false, 150, "", 25);
    EXPECT_EQ(doc.LowerPrimer, doc.Complement.substr(149, 25));
    EXPECT_EQ(doc.LowerPrimerRev, Reversed(doc.LowerPrimer));

    // The probe length is kept between 10 and 50, and the beacon length has the same lower bound
    // of 10.
    doc.SetTaqMan(60, 5, -1);
    EXPECT_EQ(doc.TaqManLength, 10);
    doc.SetTaqMan(60, 70, 1);
    EXPECT_EQ(doc.TaqManLength, 50);
    doc.SetBeacon(60, 3, 1);
    EXPECT_EQ(doc.BeaconLength, 10);
}

TEST(PrimerDocument, FixedPrimerRules)
{
    TPrimerMolInfo doc;
    doc.SetSequence(TestSequence(200));
    // Fixing at a position clears the other primer's fixed flag.
    doc.SetLowerPrimer(true, 150, "", 20);
    EXPECT_TRUE(doc.LowerFixed);
    // Fixing the upper primer takes the fixed flag from the lower one but leaves the lower primer
    // where it was.
    doc.SetUpperPrimer(true, 10, "", 22);
    EXPECT_TRUE(doc.UpperFixed);
    EXPECT_FALSE(doc.LowerFixed);
    EXPECT_EQ(doc.LowerPrimer, doc.Complement.substr(149, 20));  // still placed
    EXPECT_EQ(doc.UpperLength, 22);
    EXPECT_EQ(doc.UpperPrimer, doc.Sequence.substr(9, 22));

    // A typed-in fixed primer erases a typed-in fixed primer on the other strand.
    doc.SetLowerPrimer(true, -1, "  GGGGGAAAAACCCCCTTTTT ", 0);
    EXPECT_TRUE(doc.LowerFixed);
    EXPECT_EQ(doc.LowerPrimer, "GGGGGAAAAACCCCCTTTTT");
    EXPECT_EQ(doc.LowerPrimerRev, "TTTTTCCCCCAAAAAGGGGG");
    EXPECT_EQ(doc.LowerPos, -1);
    EXPECT_FALSE(doc.UpperFixed);
    // A new typed-in fixed primer erases the typed-in one on the other strand, text included.
    doc.SetUpperPrimer(true, -1, "ACACACACACACACAC", 0);
    EXPECT_TRUE(doc.UpperFixed);
    EXPECT_FALSE(doc.LowerFixed);
    EXPECT_EQ(doc.LowerPrimer, "");
    EXPECT_EQ(doc.LowerPos, -1);

    // SetSequence keeps the fixed flags, not the primers.
    doc.SetSequence(TestSequence(120));
    EXPECT_TRUE(doc.UpperFixed);
    EXPECT_EQ(doc.UpperPrimer, "");
    EXPECT_EQ(doc.UpperPos, -1);
}

TEST(PrimerDocument, Product)
{
    TPrimerMolInfo doc;
    doc.SetSequence(TestSequence(250));
    doc.SetUpperPrimer(false, 11, "", 20);
    doc.SetLowerPrimer(false, 180, "", 20);
    // The upper primer starts at 11 and the lower one ends at 180 + 20 - 1 = 199, so the product
    // spans 199 - 11 + 1 = 189 bases from index 10.
    EXPECT_EQ(doc.ProductLength, 189);
    EXPECT_EQ(doc.ProductGC, CountGC(doc.Sequence.substr(10, 189)));
    // A lower primer at 21 starts inside the upper primer's bases 11 to 30; the document reports
    // no product and no GC count.
    doc.SetLowerPrimer(false, 21, "", 20);
    EXPECT_EQ(doc.ProductLength, 0);
    EXPECT_EQ(doc.ProductGC, 0);
    doc.SetLowerPrimer(false, 180, "", 20);
    doc.EraseUpperPrimer(false);
    EXPECT_EQ(doc.ProductLength, 0);
}

TEST(PrimerDocument, AnnealingTexts)
{
    TPrimerMolInfo doc;
    doc.SetSequence(TestSequence(200));
    doc.SetUpperPrimer(false, 11, "", 20);
    // The expected text comes from the same routine with a limit of 25 and 0.5, with trailing
    // white space trimmed as the document does.
    auto expectText = [&](const std::string& actual, std::string_view a, std::string_view b) {
        std::string t;
        GetDimersText(a, b, 25, t, 0.5f);
        EXPECT_EQ(actual, std::string(zv::TrimRightText(t)));
    };
    expectText(doc.UpperSelfDimerText, doc.UpperPrimer, doc.UpperPrimer);
    std::string loops;
    GetLoopsText(doc.UpperPrimer, 25, loops, 0.5f);
    EXPECT_EQ(doc.UpperHairpinText, std::string(zv::TrimRightText(loops)));
    EXPECT_EQ(doc.PrimerDimerText, "");  // only one primer

    doc.SetLowerPrimer(false, 150, "", 20);
    // The primer dimer pairs the upper primer with the lower primer reversed.
    expectText(doc.PrimerDimerText, doc.UpperPrimer, doc.LowerPrimerRev);
    expectText(doc.LowerSelfDimerText, doc.LowerPrimerRev, doc.LowerPrimerRev);
    EXPECT_FALSE(doc.LowerHairpinText.empty());

    doc.SetTaqMan(60, 20, -1);
    // An antisense probe at 60 is the complement's bases 60 to 79.
    EXPECT_EQ(doc.TaqManProbe, doc.Complement.substr(59, 20));
    // The antisense probe's texts are drawn on it 5' to 3'.
    expectText(doc.TaqManUpperDimerText, Reversed(doc.TaqManProbe), doc.UpperPrimer);
    expectText(doc.TaqManLowerDimerText, Reversed(doc.TaqManProbe), doc.LowerPrimerRev);
    doc.SetBeacon(90, 27, -1);
    // BeaconText holds the sense stretch whatever the strand is.
    EXPECT_EQ(doc.BeaconText, doc.Sequence.substr(89, 27));  // always the sense strand
    // An antisense beacon is the reverse complement of that text, and its
    // texts are drawn on it 5' to 3'.
    const std::string beacon = Reversed(doc.Complement.substr(89, 27));
    expectText(doc.BeaconSelfDimerText, beacon, beacon);
    expectText(doc.BeaconUpperDimerText, beacon, doc.UpperPrimer);
    expectText(doc.BeaconLowerDimerText, beacon, doc.LowerPrimerRev);
    std::string beaconLoops;
    GetLoopsText(beacon, 25, beaconLoops, 0.5f);
    EXPECT_EQ(doc.BeaconHairpinText, std::string(zv::TrimRightText(beaconLoops)));
    doc.SetBeacon(90, 27, 1);
    expectText(doc.BeaconUpperDimerText, doc.BeaconText, doc.UpperPrimer);

    doc.EraseUpperPrimer(false);
    EXPECT_EQ(doc.UpperSelfDimerText, "");
    EXPECT_EQ(doc.PrimerDimerText, "");
    // Erasing a primer leaves the probe texts as they were.
    EXPECT_FALSE(doc.TaqManUpperDimerText.empty());  // not refreshed by a primer change
    // A position of -1 erases the probe and its texts.
    doc.SetTaqMan(-1, 20, 1);
    EXPECT_EQ(doc.TaqManProbe, "");
    EXPECT_EQ(doc.TaqManSelfDimerText, "");
    EXPECT_EQ(doc.TaqManPos, -1);
    doc.EraseBeacon();
    EXPECT_EQ(doc.BeaconText, "");
    EXPECT_EQ(doc.BeaconStrand, 0);
}

// Every annealing text of a TaqMan probe is drawn on the probe 5' to 3', so
// that its "5'-...-3'" rows read as the probe is ordered: an antisense probe
// (kept as its complement strand read along the sequence) is turned round,
// a sense probe is taken as it is. The probe site is not symmetric, so a
// text drawn the wrong way round differs.
TEST(PrimerDocument, TaqManTextsDrawTheProbeFiveToThree)
{
    std::string seq = TestSequence(200);
    // A fixed 20-base site replaces bases 60 to 79, so the probe's texts do not depend on the
    // repeating unit.
    seq.replace(59, 20, "GCGCTTTTGCGCATCAGTCA");
    const std::string site = seq.substr(59, 20);
    std::string siteComplement;
    ComplementSeq(site, siteComplement);
    const std::string antisense5To3 = Reversed(siteComplement);

    auto dimers = [](std::string_view a, std::string_view b) {
        std::string t;
        GetDimersText(a, b, 25, t, 0.5f);
        return std::string(zv::TrimRightText(t));
    };
    auto loops = [](std::string_view a) {
        std::string t;
        GetLoopsText(a, 25, t, 0.5f);
        return std::string(zv::TrimRightText(t));
    };

    struct Case {
        int32_t strand;
        std::string fiveToThree;
        int64_t fiveEnd;
    };
    // A sense probe reads as the site with its 5' end at 60. Antisense (-1) and strand 0 both read
    // as the reversed complement, with the 5' end at 60 + 20 - 1 = 79.
    const Case cases[] = {{1, site, 60}, {-1, antisense5To3, 79}, {0, antisense5To3, 79}};
    for (const Case& c : cases) {
        SCOPED_TRACE("strand " + std::to_string(c.strand));
        TPrimerMolInfo doc;
        doc.SetSequence(seq);
        doc.SetUpperPrimer(false, 11, "", 20);
        doc.SetLowerPrimer(false, 150, "", 20);
        doc.SetTaqMan(60, 20, c.strand);
        EXPECT_EQ(zv::TaqManProbe5To3(doc), c.fiveToThree);
        EXPECT_EQ(zv::TaqManProbe5EndPos(doc), c.fiveEnd);
        EXPECT_EQ(doc.TaqManSelfDimerText, dimers(c.fiveToThree, c.fiveToThree));
        EXPECT_EQ(doc.TaqManHairpinText, loops(c.fiveToThree));
        EXPECT_EQ(doc.TaqManUpperDimerText, dimers(c.fiveToThree, doc.UpperPrimer));
        EXPECT_EQ(doc.TaqManLowerDimerText, dimers(c.fiveToThree, doc.LowerPrimerRev));
        const std::string row = "5'-" + c.fiveToThree + "-3'";
        for (const std::string* text : {&doc.TaqManSelfDimerText, &doc.TaqManUpperDimerText, &doc.TaqManLowerDimerText}) {
            // Without a dG record there would be no probe row to look for.
            ASSERT_NE(text->find("dG:"), std::string::npos) << "the fixture must give records";
            EXPECT_NE(text->find(row), std::string::npos) << *text;
        }
        // The loop's top row is the probe's 5' part, its bottom row (read
        // leftwards) the 3' part.
        const std::string& loop = doc.TaqManHairpinText;
        // The hairpin text's first three lines, each ended by CRLF: the top row, a middle row and
        // the bottom row.
        const size_t end1 = loop.find("\r\n"), end2 = loop.find("\r\n", end1 + 2), end3 = loop.find("\r\n", end2 + 2);
        ASSERT_NE(end3, std::string::npos) << loop;
        const std::string top(zv::TrimText(loop.substr(0, end1)));
        const std::string bottom(zv::TrimText(loop.substr(end2 + 2, end3 - end2 - 2)));
        ASSERT_EQ(top.substr(0, 3), "5'-") << loop;
        ASSERT_EQ(bottom.substr(0, 3), "3'-") << loop;
        // rfind with position 0 is true only at index 0, so this checks that the probe starts with
        // the top row's bases.
        EXPECT_EQ(c.fiveToThree.rfind(top.substr(3), 0), 0u) << loop;
        // The bottom row runs 3' to 5' from left to right, so reversing it gives the probe's last
        // bases in order.
        const std::string tail = Reversed(bottom.substr(3));
        EXPECT_EQ(c.fiveToThree.substr(c.fiveToThree.size() - tail.size()), tail) << loop;
        if (c.strand != 1) {
            // For a non-sense probe, the text built from the stored TaqManProbe must differ;
            // otherwise the test could not tell the two directions apart.
            ASSERT_NE(dimers(doc.TaqManProbe, doc.UpperPrimer), doc.TaqManUpperDimerText)
                << "the fixture must tell the directions apart";
        }
    }
}

// Oligos over ambiguity letters on the complement strand are ordered as the
// reverse complement of the sense stretch, letter by letter as IUPAC pairs
// them: R-Y, M-K, B-V, D-H, with N, S and W their own complements.
TEST(PrimerDocument, OligosOffTheComplementStrandPairAmbiguityLetters)
{
    const std::string site = "TACTTGNNNNNRYKMSWBDH";
    const std::string ordered = "DHVWSKMRYNNNNNCAAGTA";
    TPrimerMolInfo doc;
    // 20 bases, the 20-letter site, then the unit's bases 21 to 40, so the site occupies positions
    // 21 to 40.
    doc.SetSequence(TestSequence(20) + site + TestSequence(40).substr(20));
    EXPECT_EQ(doc.Complement.substr(20, 20), "ATGAACNNNNNYRMKSWVHD");
    doc.SetLowerPrimer(false, 21, "", 20);
    EXPECT_EQ(doc.LowerPrimer, "ATGAACNNNNNYRMKSWVHD");
    // Reversing the complement ATGAACNNNNNYRMKSWVHD gives DHVWSKMRYNNNNNCAAGTA.
    EXPECT_EQ(doc.LowerPrimerRev, ordered);
    for (int32_t strand : {-1, 1}) {
        SCOPED_TRACE(strand);
        doc.SetTaqMan(21, 20, strand);
        doc.SetBeacon(21, 20, strand);
        EXPECT_EQ(zv::TaqManProbe5To3(doc), strand == 1 ? site : ordered);
        EXPECT_EQ(zv::BeaconProbe5To3(doc), strand == 1 ? site : ordered);
    }
}

TEST(PrimerDocument, Profiles)
{
    TPrimerMolInfo doc;
    doc.SetSequence(TestSequence(80));
    // With the default length of 20, UpperTmAt(p) uses the 20 bases ending at p, so p = 19 is too
    // short and gives -1.
    EXPECT_FLOAT_EQ(doc.UpperTmAt(19), -1.0f);
    EXPECT_FLOAT_EQ(doc.UpperTmAt(20), CalcNNTm(doc.Sequence.substr(0, 20), 50, 200));
    // Position 30 uses bases 11 to 30, that is substr(10, 20), with 25 taken from the default
    // temperature.
    EXPECT_FLOAT_EQ(doc.UpperDGAt(30), CalcEndDG(doc.Sequence.substr(10, 20), 20, 25));
    const std::string last = Reversed(doc.Complement.substr(60, 20));
    // LowerTmAt(p) uses the 20 complement bases starting at p, reversed, so on 80 bases p = 61 is
    // the last that fits and 62 gives -1.
    EXPECT_FLOAT_EQ(doc.LowerTmAt(61), CalcNNTm(last, 50, 200));
    EXPECT_FLOAT_EQ(doc.LowerDGAt(61), CalcEndDG(last, 20, 25));
    EXPECT_FLOAT_EQ(doc.LowerTmAt(62), -1.0f);
    // The second argument selects the graph value: 1 gives Tm, 0 gives dG, and 2 gives -1.
    EXPECT_FLOAT_EQ(doc.UpperValueAt(40, 2), -1.0f);
    EXPECT_FLOAT_EQ(doc.UpperValueAt(40, 1), doc.UpperTmAt(40));
    EXPECT_FLOAT_EQ(doc.LowerValueAt(40, 0), doc.LowerDGAt(40));
    EXPECT_FLOAT_EQ(doc.UpperTmAt(0), -1.0f);
    EXPECT_FLOAT_EQ(doc.UpperTmAt(81), -1.0f);
    // One entry per position 0 to 80; entry 0 holds the length the profile was built for.
    ASSERT_EQ(doc.UpperTmCache.size(), 81u);
    EXPECT_FLOAT_EQ(doc.UpperTmCache[0], 20.0f);

    // Values are kept until a reset; a new length builds the profile anew.
    doc.SetUpperPrimer(false, -1, "", 25);
    EXPECT_FLOAT_EQ(doc.UpperTmAt(30), CalcNNTm(doc.Sequence.substr(5, 25), 50, 200));
    EXPECT_FLOAT_EQ(doc.UpperTmCache[0], 25.0f);
    // A typed-in fixed primer sets the length directly: the profile follows.
    doc.SetUpperPrimer(true, -1, "ACGTACGTACGTACGTACGTACGTACGTAC", 0);
    EXPECT_EQ(doc.UpperLength, 30);
    EXPECT_FLOAT_EQ(doc.UpperTmAt(30), CalcNNTm(doc.Sequence.substr(0, 30), 50, 200));

    // TmMethod 0 switches to the basic Tm and empties the cache.
    doc.SetParams(200, 50, 7, 0.5f, 0, 1);  // basic Tm
    EXPECT_TRUE(doc.UpperTmCache.empty());
    EXPECT_FLOAT_EQ(doc.UpperTmAt(40), CalcBasicTm(doc.Sequence.substr(10, 30)));
}

TEST(PrimerDocument, SetParams)
{
    TPrimerMolInfo doc;
    doc.SetSequence(TestSequence(60));
    doc.UpperTmAt(30);
    ASSERT_FALSE(doc.UpperTmCache.empty());
    // Neither the same six values nor a change of BasesFromEnd alone empties the cache.
    doc.SetParams(200, 50, 7, 0.5f, 2, 1);  // the same six values
    EXPECT_FALSE(doc.UpperTmCache.empty());
    doc.SetParams(200, 50, 9, 0.5f, 2, 1);  // BasesFromEnd alone
    EXPECT_FALSE(doc.UpperTmCache.empty());
    EXPECT_EQ(doc.BasesFromEnd, 9);

    // The cases show the clamping: concentrations below 1 become 1, and BasesFromEnd is kept
    // between 2 and 100.
    struct Case {
        int32_t dna, na, bases;
        int32_t wantDna, wantNa, wantBases;
    } cases[] = {
        {0, -5, 1, 1, 1, 2},
        {300, 20, 2, 300, 20, 2},
        {5, 5, 100, 5, 5, 100},
        {5, 5, 127, 5, 5, 100},
        {5, 5, 200, 5, 5, 100},  // beyond the signed 8-bit field: clamped, not wrapped
        {5, 5, 1000, 5, 5, 100},
        {5, 5, -300, 5, 5, 2},
    };
    for (const Case& c : cases) {
        doc.SetParams(c.dna, c.na, c.bases, 1.5f, 1, 0);
        EXPECT_EQ(doc.DNAConc, c.wantDna);
        EXPECT_EQ(doc.NaConc, c.wantNa);
        EXPECT_EQ(doc.BasesFromEnd, c.wantBases) << c.bases;
    }
    EXPECT_FLOAT_EQ(doc.dGLimit, 1.5f);
    EXPECT_EQ(doc.TmMethod, 1);
    EXPECT_EQ(doc.GraphMethod, 0);
}

TEST(PrimerDocument, PositionsThatDoNotFitAreNotPlaced)
{
    TPrimerMolInfo doc;
    doc.SetSequence(TestSequence(100));
    doc.SetUpperPrimer(false, 10, "", 20);
    struct Case {
        int32_t pos;
        int32_t len;
    } cases[] = {{0, 20}, {-7, 20}, {90, 20}, {101, 20}, {2147483647, 20}, {-2147483647 - 1, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        // The primer is placed first, so an unplaced result shows that the bad position removed
        // it.
        doc.SetUpperPrimer(false, 10, "", 20);
        doc.SetUpperPrimer(false, c.pos, "", c.len);
        EXPECT_EQ(doc.UpperPos, -1);
        EXPECT_EQ(doc.UpperPrimer, "");
        doc.SetLowerPrimer(false, 10, "", 20);
        doc.SetLowerPrimer(false, c.pos, "", c.len);
        EXPECT_EQ(doc.LowerPos, -1);
        EXPECT_EQ(doc.LowerPrimer, "");
        doc.SetTaqMan(30, 20, 1);
        doc.SetTaqMan(c.pos, c.len, 1);
        EXPECT_EQ(doc.TaqManPos, -1);
        EXPECT_EQ(doc.TaqManProbe, "");
        doc.SetBeacon(c.pos, c.len, 1);
        EXPECT_EQ(doc.BeaconPos, -1);
        // A fixed primer off the sequence has nothing to fix.
        doc.SetUpperPrimer(true, c.pos > 0 ? static_cast<int32_t>(std::min<int64_t>(int64_t{c.pos} + 20, INT32_MAX)) : c.pos, "", c.len);
        EXPECT_EQ(doc.UpperPos, -1);
        EXPECT_FALSE(doc.UpperFixed);
    }
    // A fixed primer that runs over the end is clipped to the sequence.
    doc.SetUpperPrimer(true, 95, "", 20);
    EXPECT_TRUE(doc.UpperFixed);
    EXPECT_EQ(doc.UpperPrimer, doc.Sequence.substr(94));
    EXPECT_EQ(doc.UpperLength, 6);
}

TEST(PrimerDocument, FixedFlagWithoutPrimerKeepsTheLength)
{
    TPrimerMolInfo doc;
    doc.SetSequence(TestSequence(100));
    doc.SetUpperPrimer(true, 10, "", 20);
    doc.SetSequence(TestSequence(90));  // fixed flag kept, primer gone
    ASSERT_TRUE(doc.UpperFixed);
    // A fixed flag with no primer left cannot fix anything, so the flag is cleared and the length
    // stays 20.
    doc.SetUpperPrimer(true, -1, "", 25);  // as the length spin does
    EXPECT_FALSE(doc.UpperFixed);
    EXPECT_EQ(doc.UpperLength, 20);
    doc.SetLowerPrimer(true, 30, "", 20);
    doc.SetUpperPrimer(true, -1, "", 25);  // a failed fix leaves the other primer fixed
    EXPECT_TRUE(doc.LowerFixed);
}

// ---- files -------------------------------------------------------------------------

TEST(PrimerDocumentFiles, OpensByExtension)
{
    TempDir dir;
    const std::string fasta = ">name\nACGT 10 acgt\n";
    struct Case {
        std::string file;
        bool recognized;
    } cases[] = {
        {"a.fst", true}, {"a.fsa", true}, {"a.fas", true}, {"a.txt", true}, {"a.fs", true},
        {"noext", true}, {"a.FST", false}, {"a.TXT", false}, {"a.pir", false}, {"dir.x/noext", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::create_directories(dir.Path() / "dir.x");
        WriteBytes(dir.File(c.file), fasta);
        TPrimerMolInfo doc;
        EventLog log(doc);
        if (c.recognized) {
            doc.OpenFromFile(dir.File(c.file));
            EXPECT_EQ(doc.Sequence, "ACGTACGT");
            EXPECT_EQ(doc.MolName, "name");
            EXPECT_EQ(doc.FileName, dir.File(c.file));
            // Two change events follow the four of the new sequence.
            EXPECT_EQ(log.Take(), "PCSCCC");
        } else {
            try {
                doc.OpenFromFile(dir.File(c.file));
                ADD_FAILURE() << "opened";
            } catch (const zv::NotRecognizedError& e) {
                // The document is emptied in the failing case as well, and both branches leave it
                // unmodified and stored.
                EXPECT_EQ(std::string(e.what()), "Sequence file was not recognized!");
            }
            EXPECT_EQ(doc.Sequence, "");
            EXPECT_EQ(doc.FileName, "");
            EXPECT_EQ(doc.MolName, "");
        }
        EXPECT_FALSE(doc.Modified);
        EXPECT_TRUE(doc.Stored);
    }
}

// What a file holds besides bases: U is read as T, letters that are no
// bases are left out and counted, layout is dropped without a word. Every
// opening replaces the notices of the one before.
TEST(PrimerDocumentFiles, UIsReadAsTAndLettersThatAreNoBasesAreCounted)
{
    TempDir dir;
    const std::string kU3 = "U was read as T at 3 positions.";
    struct Case {
        std::string file;
        std::string text;  // empty: the file is a fixture
        bool upper;
        const char* sequence;
        const char* complement;
        std::vector<std::string> messages;
    };
    // Each case gives the file, its text, the case setting, the expected sequence and complement,
    // and the notices.
    const Case cases[] = {
        {DataFile("rna_ambiguity.fst"), "", true, "ACGTNNNNNRYKMSTTACGT", "TGCANNNNNYRMKSAATGCA", {kU3}},
        {DataFile("rna_ambiguity.fst"), "", false, "acgtnnnnnrykmsttacgt", "tgcannnnnyrmksaatgca", {kU3}},
        {"plain.fst", ">a\nAC-GT 12\n.NN*\n", true, "ACGTNN", "TGCANN", {}},
        {"x.gb", "LOCUS X\nORIGIN\n        1 acgux jjzz\n//\n", true, "ACGT", "TGCA",
         {"U was read as T at 1 position.", "5 letters that are not IUPAC bases were left out."}},
        {"p.zvx", "[Sequence]\nLine0=ACGUXACGT\n", true, "ACGTACGT", "TGCATGCA",
         {"U was read as T at 1 position.", "1 letter that is not an IUPAC base was left out."}},
        {"protein.fst", ">p\nMKVLAE\n", true, "MKVA", "KMBT", {"2 letters that are not IUPAC bases were left out."}},
        {"again.fst", ">a\nACGT\n", true, "ACGT", "TGCA", {}},
    };
    TPrimerMolInfo doc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = c.file;
        if (!c.text.empty()) {
            path = dir.File(c.file);
            WriteBytes(path, c.text);
        }
        // UpperCaseSeq is set straight on the field before opening, and the sequence read follows
        // it.
        doc.UpperCaseSeq = c.upper;
        doc.OpenFromFile(path);
        EXPECT_EQ(doc.Sequence, c.sequence);
        EXPECT_EQ(doc.Complement, c.complement);
        // Dashes, dots, asterisks, digits and blanks in plain.fst go without a notice. In
        // protein.fst, M, K, V and A are IUPAC letters while L and E are counted, and the
        // complement of MKVA is KMBT.
        EXPECT_EQ(doc.OpenMessages, c.messages);
    }
    // A file of U alone is a sequence.
    WriteBytes(dir.File("u.fst"), ">u\nuuuu\n");
    // The last case, again.fst, expected no notices, so the notices of the file before it were
    // dropped.
    doc.OpenFromFile(dir.File("u.fst"));
    EXPECT_EQ(doc.Sequence, "TTTT");
}

TEST(PrimerDocumentFiles, FormatsByExtension)
{
    struct Case {
        const char* file;
        std::size_t length;
        const char* name;
    } cases[] = {
        {"two_entries.emb", 75, " second definition line"},
        {"two_entries.gb", 75, "Synthetic test construct,"},
        {"header.seq", 30, ""},
        {"crlf.fst", 30, "  Test clone 1 (partial)"},
        {"one_line.txt", 60, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TPrimerMolInfo doc;
        doc.OpenFromFile(DataFile(c.file));
        EXPECT_EQ(doc.SeqLength, static_cast<int32_t>(c.length));
        EXPECT_EQ(doc.MolName, c.name);
    }
}

TEST(PrimerDocumentFiles, FilesWithoutBasesAreNotRecognized)
{
    for (const char* file : {"header_only.fst", "no_sq.emb", "no_origin.gb", "no_bases.gb"}) {
        SCOPED_TRACE(file);
        TPrimerMolInfo doc;
        // A sequence is set first to show that a failed open empties the document.
        doc.SetSequence("ACGT");
        try {
            doc.OpenFromFile(DataFile(file));
            ADD_FAILURE() << "opened";
        } catch (const zv::NotRecognizedError& e) {
            EXPECT_EQ(e.Messages(), std::vector<std::string>{"Sequence file was not recognized!"});
        }
        EXPECT_EQ(doc.Sequence, "");
        EXPECT_EQ(doc.FileName, "");
        EXPECT_TRUE(doc.Stored);
        EXPECT_FALSE(doc.Modified);
    }
}

TEST(PrimerDocumentFiles, MissingFile)
{
    TempDir dir;
    TPrimerMolInfo doc;
    doc.SetSequence("ACGT");
    EventLog log(doc);
    // For TPrimerMolInfo a missing file changes nothing, fires nothing and throws nothing.
    doc.OpenFromFile(dir.File("none.fst"));  // nothing at all
    EXPECT_EQ(doc.Sequence, "ACGT");
    EXPECT_EQ(log.Take(), "");

    TMolInfo plain;
    plain.SetSequence("ACGT");
    try {
        // The base class throws, with both notices, and empties the document.
        plain.OpenFromFile(dir.File("none.fst"));
        ADD_FAILURE() << "opened";
    } catch (const zv::FileNotLoadedError& e) {
        EXPECT_EQ(e.Messages(), (std::vector<std::string>{"File do not exists or could not be loaded!",
                                                          "Sequence file was not recognized!"}));
    }
    EXPECT_EQ(plain.Sequence, "");
    EXPECT_TRUE(plain.Stored);
    EXPECT_FALSE(plain.Modified);
}

TEST(PrimerDocumentFiles, SaveAndReopenEveryWritableFormat)
{
    TempDir dir;
    const std::string seq = TestSequence(173);
    for (const char* name : {"s.fst", "s.fs", "s.txt", "s", "s.seq", "s.zvx"}) {
        SCOPED_TRACE(name);
        TPrimerMolInfo doc;
        // A fixed clock makes whatever time a writer puts into the file the same on every run.
        doc.Clock = [] { return std::time_t{1704196800}; };
        doc.SetSequence(seq);
        doc.ChangeMolName("Clone A");
        EventLog log(doc);
        doc.SaveToFile(dir.File(name));
        // Saving fires a single change event.
        EXPECT_EQ(log.Take(), "C");
        EXPECT_EQ(doc.FileName, dir.File(name));
        EXPECT_FALSE(doc.Modified);
        EXPECT_TRUE(doc.Stored);

        TPrimerMolInfo back;
        back.OpenFromFile(dir.File(name));
        EXPECT_EQ(back.Sequence, seq);
        // Only .fst and .fs files keep the name when read back.
        EXPECT_EQ(back.MolName, std::string(name).ends_with(".fst") || std::string(name).ends_with(".fs")
                                    ? "Clone A"
                                    : "");
        EXPECT_FALSE(back.Modified);
        EXPECT_TRUE(back.Stored);
    }
}

TEST(PrimerDocumentFiles, SavingWithoutAWriterIsRefused)
{
    TempDir dir;
    for (const char* name : {"s.fsa", "s.fas", "s.emb", "s.gcg", "s.gb", "s.pir", "s.FST"}) {
        SCOPED_TRACE(name);
        TPrimerMolInfo doc;
        doc.SetSequence("ACGTACGT");
        doc.ChangeFileName("old.fst");
        doc.Stored = false;
        EventLog log(doc);
        // Extensions without a writer, including the upper-case .FST, throw and leave the name,
        // the flags, the events and the disk as they were.
        EXPECT_THROW(doc.SaveToFile(dir.File(name)), zv::NoWriterError);
        EXPECT_EQ(doc.FileName, "old.fst");
        EXPECT_TRUE(doc.Modified);
        EXPECT_FALSE(doc.Stored);
        EXPECT_EQ(log.Take(), "");
        EXPECT_FALSE(zv::FileExists(dir.File(name)));
    }
}

// A file whose form or further records a save in place would lose is
// protected; a file of several records shows its first and says so. A save
// (to any name) or a new document lifts the protection.
TEST(PrimerDocumentFiles, FilesASaveWouldImpoverishAreProtected)
{
    TempDir dir;
    const std::string bases = TestSequence(90);
    const std::string gcg = zv::GcgText(zvtest::Record(bases), "g.seq", "01/02/24");
    const std::string genBank = ReadBytes(DataFile("two_entries.gb"));
    const std::string embl = "ID   E1; SV 1\nDE   Embl one\nSQ   Sequence\n" + bases + "\n//\n";
    // A .fsa file, or a .txt holding a FASTA header, GenBank, EMBL or GCG text, is protected; the
    // same text under its own writable extension, or bare bases, is not. Files of several records
    // show a notice.
    const struct Case {
        const char* file;
        std::string text;  // empty: the fixture file of that name
        bool isProtected;
        std::size_t length;
        const char* notice;
    } cases[] = {
        {"genbank_entries.txt", "", true, 75, "The file holds 2 records; the first is shown."},
        {"two_records.fst", "", true, 30, "The file holds 2 records; the first is shown."},
        {"two_entries.gb", "", true, 75, "The file holds 2 records; the first is shown."},
        {"one.gb", genBank.substr(0, genBank.find("//")), true, 75, nullptr},
        {"one.emb", embl, true, 90, nullptr},
        {"embl.txt", embl, true, 90, nullptr},
        {"named.txt", ">clone\n" + bases + "\n", true, 90, nullptr},
        {"one.fsa", ">clone\n" + bases + "\n", true, 90, nullptr},
        {"gcg.txt", gcg, true, 90, nullptr},
        {"gcg.seq", gcg, false, 90, nullptr},
        {"one.fst", ">clone\n" + bases + "\n", false, 90, nullptr},
        {"bare.fst", bases + "\n", false, 90, nullptr},
        {"bare.txt", bases + "\n", false, 90, nullptr},
        {"bare", bases + "\n", false, 90, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = c.text.empty() ? DataFile(c.file) : dir.File(c.file);
        if (!c.text.empty())
            WriteBytes(path, c.text);
        TPrimerMolInfo doc;
        doc.OpenFromFile(path);
        EXPECT_EQ(doc.SeqLength, static_cast<int32_t>(c.length));
        EXPECT_EQ(doc.Protected, c.isProtected);
        EXPECT_EQ(doc.OpenMessages, c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
        EXPECT_TRUE(doc.Stored);
        EXPECT_FALSE(doc.Modified);
    }

    // A save writes what the new file holds; the next open of a plain file
    // says nothing of earlier records.
    TPrimerMolInfo doc;
    doc.OpenFromFile(DataFile("two_records.fst"));
    ASSERT_TRUE(doc.Protected);
    // Saving under any name lifts the protection.
    doc.SaveToFile(dir.File("saved.fst"));
    EXPECT_FALSE(doc.Protected);
    doc.OpenFromFile(DataFile("genbank_entries.txt"));
    ASSERT_TRUE(doc.Protected);
    doc.SaveToFile(dir.File("saved.zvx"));
    EXPECT_FALSE(doc.Protected);
    doc.OpenFromFile(DataFile("two_records.fst"));
    // Opening a plain file after a protected one clears both the protection and the earlier
    // notice.
    doc.OpenFromFile(dir.File("saved.fst"));
    EXPECT_FALSE(doc.Protected);
    EXPECT_TRUE(doc.OpenMessages.empty());
    doc.OpenFromFile(DataFile("two_records.fst"));
    doc.FormatNew();
    EXPECT_FALSE(doc.Protected);
}

TEST(PrimerDocumentFiles, WriteFailureLeavesTheDocumentUnsaved)
{
    TempDir dir;
    TPrimerMolInfo doc;
    doc.SetSequence("ACGTACGT");
    for (const char* name : {"missing/s.fst", "missing/s.zvx"}) {
        // The directory does not exist, so the write fails, and the document stays modified,
        // unstored and without a file name.
        EXPECT_THROW(doc.SaveToFile(dir.File(name)), zv::FileError);
        EXPECT_TRUE(doc.Modified);
        EXPECT_FALSE(doc.Stored);
        EXPECT_EQ(doc.FileName, "");
    }
}

TEST(PrimerDocumentFiles, ProjectRoundTrip)
{
    TempDir dir;
    const std::string path = dir.File("p.zvx");
    const std::string seq = TestSequence(1234);

    TPrimerMolInfo doc;
    doc.SetSequence(seq);
    doc.SetUpperPrimer(false, 11, "", 22);
    doc.SetLowerPrimer(true, 900, "", 24);
    // Probes are not written to a project, so the probe comes back unplaced.
    doc.SetTaqMan(300, 20, 1);  // probes are not stored
    doc.SaveToFile(path);

    TPrimerMolInfo back;
    back.MolName = "before";
    EventLog log(back);
    back.OpenFromFile(path);
    // After the sequence events and two changes, the upper and then the lower primer each fire P
    // and C.
    EXPECT_EQ(log.Take(), "PCSCCCPCPC");
    EXPECT_EQ(back.Sequence, seq);
    // The project carries no name, so the name set before opening is replaced by an empty one.
    EXPECT_EQ(back.MolName, "");
    EXPECT_EQ(back.FileName, path);
    EXPECT_FALSE(back.UpperFixed);
    EXPECT_EQ(back.UpperPos, 11);
    EXPECT_EQ(back.UpperLength, 22);
    EXPECT_EQ(back.UpperPrimer, doc.UpperPrimer);
    EXPECT_TRUE(back.LowerFixed);
    EXPECT_EQ(back.LowerPos, 900);
    EXPECT_EQ(back.LowerPrimer, doc.LowerPrimer);
    EXPECT_EQ(back.ProductLength, doc.ProductLength);
    EXPECT_EQ(back.TaqManPos, -1);
    EXPECT_FALSE(back.Modified);
    EXPECT_TRUE(back.Stored);

    // A typed-in fixed upper primer comes back as the same typed-in primer.
    doc.SetUpperPrimer(true, -1, "GGGGGAAAAACCCCCTT", 0);
    doc.SaveToFile(path);
    zv::IniFile ini(path);
    ini.Load();
    // A typed-in primer is stored with position -1, and that is how it is recognized when read
    // back.
    EXPECT_EQ(ini.ReadString("PrimerPair", "Primer1Pos", ""), "-1");
    back.OpenFromFile(path);
    EXPECT_TRUE(back.UpperFixed);
    EXPECT_EQ(back.UpperPos, -1);
    EXPECT_EQ(back.UpperPrimer, "GGGGGAAAAACCCCCTT");
    // Fixing the typed-in upper primer took the flag from the lower primer before this save, but
    // its position 900 stays.
    EXPECT_FALSE(back.LowerFixed);  // only one fixed primer
    EXPECT_EQ(back.LowerPos, 900);
}

TEST(PrimerDocumentFiles, ProjectSectionHooks)
{
    TempDir dir;
    const std::string path = dir.File("p.zvx");
    TPrimerMolInfo doc;
    doc.SetSequence(TestSequence(60));
    // The writer hook adds its section at the end of the project, where the reader hook finds it
    // again.
    doc.ProjectSectionsWriter = [](zv::IniFile& ini) { ini.WriteInteger("PCRWizard", "PrimerLowestTm", 57); };
    doc.SaveToFile(path);
    EXPECT_TRUE(ReadBytes(path).ends_with("[PCRWizard]\nPrimerLowestTm=57\n"));

    TPrimerMolInfo back;
    int tm = 0;
    back.ProjectSectionsReader = [&](const zv::IniFile& ini) { tm = ini.ReadInteger("PCRWizard", "PrimerLowestTm", 0); };
    back.OpenFromFile(path);
    EXPECT_EQ(tm, 57);
}

TEST(PrimerDocumentFiles, ProjectEdgeCases)
{
    TPrimerMolInfo doc;
    // The fixture lists Line1 before Line0, and the sequence is still joined in line-number order.
    doc.OpenFromFile(DataFile("project.zvx"));  // Line1 stands above Line0
    EXPECT_EQ(doc.Sequence, "CCCCCCCCCCAAAAAAAAAATTTTTTTTTTGGGGGGGGGG");
    EXPECT_EQ(doc.UpperPos, 3);
    EXPECT_EQ(doc.UpperPrimer, doc.Sequence.substr(2, 10));  // copied from the sequence

    TempDir dir;
    // Without the Sequence section: an empty document, no message.
    WriteBytes(dir.File("n.zvx"), "[PrimerPair]\nPrimer1Pos=3\n");
    doc.OpenFromFile(dir.File("n.zvx"));
    EXPECT_EQ(doc.Sequence, "");
    EXPECT_EQ(doc.FileName, "");
    EXPECT_TRUE(doc.Stored);

    // Without length keys the primers get the shortest length.
    WriteBytes(dir.File("l.zvx"), "[Sequence]\nLine0=" + TestSequence(50) + "\n");
    doc.OpenFromFile(dir.File("l.zvx"));
    EXPECT_EQ(doc.UpperLength, 10);
    EXPECT_EQ(doc.LowerLength, 10);

    // Saving an empty document leaves the file untouched.
    TPrimerMolInfo empty;
    WriteBytes(dir.File("e.zvx"), "keep");
    // A document without a sequence writes nothing, so the old file stays as it was.
    empty.SaveToFile(dir.File("e.zvx"));
    EXPECT_EQ(ReadBytes(dir.File("e.zvx")), "keep");
}

TEST(PrimerDocumentFiles, HandEditedProjectPositionsAreChecked)
{
    TempDir dir;
    const std::string seq = TestSequence(100);
    struct Case {
        const char* pair;
        bool upperFixed;
        int32_t upperPos;
        int32_t upperLength;
        bool lowerFixed;
        int32_t lowerPos;
        std::size_t dropped;  // primers reported as left out
    } cases[] = {
        // fixed primer beyond the end: nothing to fix
        {"Primer1Fixed=1\nPrimer1=AC\nPrimer1Pos=500\nPrimer1Length=20\n", false, -1, 20, false, -1, 1},
        // fixed primer without a length: no text, not fixed
        {"Primer1Fixed=1\nPrimer1Pos=10\n", false, -1, 20, false, -1, 1},
        // fixed primer longer than a primer can be: left out
        {"Primer1Fixed=1\nPrimer1Pos=1\nPrimer1Length=2000000000\n", false, -1, 20, false, -1, 1},
        // one base longer than the longest primer, yet on the sequence: left
        // out, not cut to the longest length
        {"Primer1Pos=1\nPrimer1Length=100\n", false, -1, 20, false, -1, 1},
        // fixed primer running over the end, or shorter than a primer: left out
        {"Primer1Fixed=1\nPrimer1Pos=91\nPrimer1Length=20\n", false, -1, 20, false, -1, 1},
        {"Primer1Fixed=1\nPrimer1Pos=91\nPrimer1Length=9\n", false, -1, 20, false, -1, 1},
        // a placed primer that does not fit: not placed
        {"Primer1Pos=95\nPrimer1Length=20\nPrimer2Pos=0\nPrimer2Length=20\n", false, -1, 20, false, -1, 1},
        {"Primer1Pos=-5\nPrimer1Length=-20\nPrimer2Pos=2147483647\nPrimer2Length=2147483647\n", false, -1, 10,
         false, -1, 1},
        // typed-in fixed primer that is no sequence: not fixed
        {"Primer1Fixed=1\nPrimer1=hello world\nPrimer1Pos=-1\nPrimer1Length=11\n", false, -1, 20, false, -1, 1},
        // both fixed and placed: the lower one stays fixed
        {"Primer1Fixed=1\nPrimer1Pos=5\nPrimer1Length=20\nPrimer2Fixed=1\nPrimer2Pos=70\nPrimer2Length=20\n",
         false, 5, 20, true, 70, 0},
        // a primer at the very end, of the shortest and the longest length
        {"Primer1Pos=91\nPrimer1Length=10\nPrimer2Pos=2\nPrimer2Length=99\n", false, 91, 10, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        // The sequence is written as two 50-base lines after the case's PrimerPair keys.
        WriteBytes(dir.File("h.zvx"), std::string("[PrimerPair]\n") + c.pair + "[Sequence]\nLine0=" +
                                          seq.substr(0, 50) + "\nLine1=" + seq.substr(50) + "\n");
        TPrimerMolInfo doc;
        doc.OpenFromFile(dir.File("h.zvx"));
        ASSERT_EQ(doc.Sequence, seq);
        EXPECT_EQ(doc.UpperFixed, c.upperFixed);
        EXPECT_EQ(doc.UpperPos, c.upperPos);
        EXPECT_EQ(doc.UpperLength, c.upperLength);
        EXPECT_EQ(doc.LowerFixed, c.lowerFixed);
        EXPECT_EQ(doc.LowerPos, c.lowerPos);
        // Each primer left out adds one notice.
        EXPECT_EQ(doc.OpenMessages.size(), c.dropped);
        // Whatever the file says, a placed primer stands on the sequence.
        if (doc.UpperPos != -1) {
            // A placed primer is cut from the sequence at its own position, whatever primer text
            // the file held.
            EXPECT_EQ(doc.UpperPrimer, seq.substr(doc.UpperPos - 1, doc.UpperPrimer.size()));
        }
        if (doc.LowerPos != -1) {
            EXPECT_EQ(doc.LowerPrimer, doc.Complement.substr(doc.LowerPos - 1, doc.LowerPrimer.size()));
        }
        // No primer read from a file is longer than 99 bases.
        EXPECT_LE(doc.UpperPrimer.size(), 99u);
    }
}

TEST(PrimerDocumentFiles, ProjectsReopenAsSavedOrSayWhatTheyLeftOut)
{
    TempDir dir;
    const std::string path = dir.File("p.zvx");
    const std::string seq = TestSequence(300);
    const std::string bases99 = TestSequence(99);
    // Every primer the program can place comes back exactly.
    const std::function<void(TPrimerMolInfo&)> states[] = {
        [](TPrimerMolInfo& d) { d.SetUpperPrimer(false, 291, "", 10); },
        [](TPrimerMolInfo& d) { d.SetUpperPrimer(true, 202, "", 99); },
        [](TPrimerMolInfo& d) { d.SetLowerPrimer(true, 1, "", 10); },
        [&](TPrimerMolInfo& d) { d.SetUpperPrimer(true, -1, bases99, 99); },
        [](TPrimerMolInfo& d) { d.SetUpperPrimer(true, -1, "ACGTA", 5); },  // typed in: any length up to 99
        [](TPrimerMolInfo& d) {
            d.SetUpperPrimer(false, 5, "", 25);
            d.SetLowerPrimer(false, 250, "", 30);
        },
    };
    for (std::size_t i = 0; i < std::size(states); ++i) {
        SCOPED_TRACE(i);
        TPrimerMolInfo doc;
        doc.SetSequence(seq);
        states[i](doc);
        doc.SaveToFile(path);
        TPrimerMolInfo back;
        back.OpenFromFile(path);
        EXPECT_TRUE(back.OpenMessages.empty());
        EXPECT_EQ(back.UpperFixed, doc.UpperFixed);
        EXPECT_EQ(back.UpperPos, doc.UpperPos);
        EXPECT_EQ(back.UpperPrimer, doc.UpperPrimer);
        EXPECT_EQ(back.UpperLength, doc.UpperLength);
        EXPECT_EQ(back.LowerFixed, doc.LowerFixed);
        EXPECT_EQ(back.LowerPos, doc.LowerPos);
        EXPECT_EQ(back.LowerPrimer, doc.LowerPrimer);
        EXPECT_EQ(back.LowerLength, doc.LowerLength);
    }

    // Typed-in primers longer than the longest primer are left out, so a
    // file cannot make the dimer and hairpin texts grow without bound.
    for (std::size_t length : {100u, 20000u}) {
        SCOPED_TRACE(length);
        WriteBytes(path, "[PrimerPair]\nPrimer1Fixed=0\nPrimer2Fixed=1\nPrimer2=" + TestSequence(length) +
                             "\nPrimer2Pos=-1\nPrimer2Length=" + std::to_string(length) + "\n[Sequence]\nLine0=" +
                             seq.substr(0, 50) + "\n");
        TPrimerMolInfo back;
        back.OpenFromFile(path);
        EXPECT_FALSE(back.LowerFixed);
        EXPECT_EQ(back.LowerPrimer, "");
        EXPECT_EQ(back.LowerHairpinText, "");
        EXPECT_EQ(back.OpenMessages, std::vector<std::string>{zv::kLowerPrimerDroppedText});
    }
}

} // namespace
