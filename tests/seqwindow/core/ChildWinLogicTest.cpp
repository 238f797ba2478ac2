/*
 * Tests the sequence window's logic that runs without widgets: finding on both strands, the search
 * shade, navigation targets, action states, length spins, product and BLAST texts, save prompts
 * and names, and colour texts. Each test builds a TPrimerMolInfo through SetSequence and the oligo
 * setters, which fill in the complement, primer texts and lengths that the functions read. It then
 * compares each result with worked values, with positions counted as 1-based bases.
 */
#include "seqwindow/core/SeqWindowLogic.h"

#include "documents/MolInfo.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace zv::seqwin;

// A sequence of n bases without long repeats of one letter.
std::string Bases(int n)
{
    // The letter is picked at (7i + i/24) mod 24. Because 7 and 24 share no factor, each block of
    // 24 bases uses every slot once, and the i/24 term shifts later blocks. The first picks are
    // slots 0, 7 and 14, giving "AAG".
    static const char kCycle[] = "ACGTTGCAAGCTTCGAGGCCATAT";
    std::string s;
    for (int i = 0; i < n; ++i)
        s += kCycle[(i * 7 + i / 24) % 24];
    return s;
}

// ---- find ------------------------------------------------------------------------

TEST(ChildWinFind, FindsOnBothStrandsFromTheLastHit)
{
    // Sense:      AAACGTTTTTCCCCAGGGA (1-based)
    // Complement: TTTGCAAAAAGGGGTCCCT
    const std::string seq = "AAACGTTTTTCCCCAGGGA";
    TPrimerMolInfo mol;
    mol.SetSequence(seq);
    struct Case {
        const char* text;
        int selStart, selLength;
        bool found;
        int start;
    };
    // Each search takes the earliest hit on either strand, starting from FindStart of the
    // selection. Selecting 1..3 starts the "TTT" search at base 3, the same rule as FindStart(100,
    // 4) = 103. That passes the complement's hit at 1, so the sense hit at 6 wins. A miss or empty
    // text gives start and length 0.
    const Case cases[] = {
        {"acg", 0, 0, true, 3},     // typed in lower case
        {"GCAAA", 0, 0, true, 4},   // complement strand only
        {"CAG", 0, 0, true, 14},    // sense only
        {"TTT", 0, 0, true, 1},     // complement at 1 before sense at 7
        {"TTT", 1, 3, true, 6},     // from base 3 on: sense at 6, the complement has none
        {"G", 0, 0, true, 4},       // complement at 4 before sense at 5
        {"G", 4, 1, true, 5},       // a one-letter hit moves on
        {"G", 5, 1, true, 11},      // complement G at 11
        {"XYZ", 0, 0, false, 0},
        {"", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        const FindResult r = FindInStrands(mol.Sequence, mol.Complement, c.selStart, c.selLength, c.text);
        EXPECT_EQ(r.found, c.found) << c.text << " from " << c.selStart;
        EXPECT_EQ(r.selStart, c.start) << c.text << " from " << c.selStart;
        EXPECT_EQ(r.selLength, c.found ? static_cast<int>(std::string(c.text).size()) : 0);
    }
}

TEST(ChildWinFind, RepeatedFindStartsAtTheLastBaseOfTheHit)
{
    // "ACGA" at 100-103 and an overlapping "ACGA" from 103.
    std::string seq(120, 'T');
    // Bases 100 to 106 become ACGACGA, so ACGA sits at 100 and again at 103, sharing the A at 103.
    seq.replace(99, 7, "ACGACGA");
    TPrimerMolInfo mol;
    mol.SetSequence(seq);
    FindResult r = FindInStrands(mol.Sequence, mol.Complement, 0, 0, "ACGA");
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.selStart, 100);
    // The next search begins on the hit's last base, 100 + 4 - 1, which is what lets it reach the
    // overlapping hit at 103.
    EXPECT_EQ(FindStart(100, 4), 103);
    r = FindInStrands(mol.Sequence, mol.Complement, r.selStart, r.selLength, "ACGA");
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.selStart, 103);
    // The expected 56 steps back half of the 98 visible bases (49) from the hit's start and adds
    // half of its 4 bases (2).
    EXPECT_EQ(CentredScrollPosition(103, 4, 98), 103 - 49 + 2);
    EXPECT_EQ(NotFoundText("gat"), "Search string 'gat' not found");
}

// ---- navigation ------------------------------------------------------------------

TEST(ChildWinRegion, ShadeIsTheStretchTheSearchTakes)
{
    struct Case {
        const char* name;
        int selStart, selLength, first, last;
        RegionShade shade;
    };
    // The shade is first..last, and last before first clears it. The one exception: when first
    // equals the drag's start and last lies one base past the drag's end, the drag is kept. For
    // example, a drag of 3036 for 40 with last 3125 gives 3125 - 3036 + 1 = 90.
    const Case cases[] = {
        {"dragged 100-110, the search one base further", 100, 11, 100, 111, {100, 11}},
        {"dragged to the last base, the search to it", 3036, 40, 3036, 3075, {3036, 40}},
        {"the search's end grew with the sequence", 3036, 40, 3036, 3125, {3036, 90}},
        {"the search's end cut inside the drag", 100, 11, 100, 105, {100, 6}},
        {"the search's start moved", 100, 11, 90, 111, {90, 22}},
        {"the search's end one base short of the drag", 100, 11, 100, 109, {100, 10}},
        {"nothing shaded before", 0, 0, 5, 9, {5, 5}},
        {"one base", 7, 1, 7, 7, {7, 1}},
        {"the search's stretch empty", 100, 11, 100, 99, {0, 0}},
    };
    for (const Case& c : cases) {
        const RegionShade r = SearchRegionShade(c.selStart, c.selLength, c.first, c.last);
        EXPECT_EQ(r.selStart, c.shade.selStart) << c.name;
        EXPECT_EQ(r.selLength, c.shade.selLength) << c.name;
    }
}

TEST(ChildWinNavigation, TargetsOfEveryCommand)
{
    TPrimerMolInfo mol;
    mol.SetSequence(Bases(1000));
    // Read from the expected targets: position 300, a 98-base page and a range of 1 to 902 (1000
    // bases less a page). So JumpBackward gives 202, and ToTheMiddle gives (1 + 902) / 2 rounded
    // down, 451.
    const ScrollState s{300, 98, 1, 902};
    struct Case {
        NavCommand cmd;
        std::optional<int> target;
    };
    // No oligo placed: the move commands do nothing.
    const Case empty[] = {
        {NavCommand::ToTheBeginning, 1},    {NavCommand::JumpBackward, 202}, {NavCommand::StepBackward, 299},
        {NavCommand::ToTheMiddle, 451},     {NavCommand::StepForward, 301},  {NavCommand::JumpForward, 398},
        {NavCommand::ToTheEnd, 902},        {NavCommand::MoveToUpperPrimer, std::nullopt},
        {NavCommand::MoveToLowerPrimer, std::nullopt}, {NavCommand::MoveToTaqMan, std::nullopt},
        {NavCommand::MoveToBeacon, std::nullopt},
    };
    for (const Case& c : empty)
        EXPECT_EQ(NavigationTarget(c.cmd, s, mol), c.target) << static_cast<int>(c.cmd);

    // Placed oligos scroll to two bases before their start (100 to 98, 200 to 198, 600 to 598).
    // The lower primer's target, 325, comes from its far end, so bases 400 to 421 fit in the
    // 98-base page.
    mol.SetUpperPrimer(false, 100, "", 20);
    mol.SetLowerPrimer(false, 400, "", 22);
    mol.SetTaqMan(200, 20, 1);
    EXPECT_EQ(NavigationTarget(NavCommand::MoveToUpperPrimer, s, mol), 98);
    EXPECT_EQ(NavigationTarget(NavCommand::MoveToLowerPrimer, s, mol), 400 + 22 - 98 + 1);
    EXPECT_EQ(NavigationTarget(NavCommand::MoveToTaqMan, s, mol), 198);
    mol.SetBeacon(600, 27, 1);
    EXPECT_EQ(NavigationTarget(NavCommand::MoveToBeacon, s, mol), 598);

    EXPECT_FALSE(NavigationShowsGraph(NavCommand::ToTheEnd));
    EXPECT_TRUE(NavigationShowsGraph(NavCommand::StepForward));
    // Positions outside 1 to 902 are pulled back to the nearest end, while an in-range one is
    // kept.
    EXPECT_EQ(ClampScroll(-5, s), 1);
    EXPECT_EQ(ClampScroll(2000, s), 902);
    EXPECT_EQ(ClampScroll(500, s), 500);
}

// ---- action states ------------------------------------------------------------------

TEST(ChildWinActions, EnabledAndCheckedStatesFollowTheDocument)
{
    struct Case {
        const char* what;
        void (*setup)(TPrimerMolInfo&);
        ActionInputs in;
        std::vector<std::pair<const char*, bool>> enabled;
        std::vector<std::pair<const char*, bool>> checked;
    };
    // Each case builds its document with its setup function, passes its ActionInputs, and checks
    // only the actions it names.
    const Case cases[] = {
        {"empty document",
         [](TPrimerMolInfo&) {},
         {},
         {{"FilePrint", true}, {"PrimerProperties", true}, {"ExportUpperToQuorin", true},
          {"FileSaveSequence", false}, {"EditSequence", false}, {"ToTheEnd", false}, {"FixCustomPrimer", false},
          {"EraseUpperPrimer", false}, {"BlastUpperPrimer", false}, {"MoveToUpperPrimer", false},
          {"PSSearchLog", false}, {"BlastPCRProduct", false}, {"ViewPrimerPairs", true}, {"FileOpen", true}},
         {{"ViewGraph", true}, {"ViewPrimerPairs", false}, {"FixCustomPrimer", false}}},
        {"sequence with a pair and a probe",
         [](TPrimerMolInfo& m) {
             // Both primers and a sense TaqMan probe are placed and none is fixed, so their copy,
             // erase, BLAST and length actions are on while the beacon actions stay off.
             m.SetSequence(Bases(300));
             m.SetUpperPrimer(false, 10, "", 20);
             m.SetLowerPrimer(false, 200, "", 20);
             m.SetTaqMan(100, 20, 1);
         },
         {1, 2, 1, true, false},
         {{"FileSaveSequence", true}, {"EditSequence", true}, {"EditCopySequenceToClipBoard", true},
          {"EditCopyUpperPrimerToClipBoard", true}, {"EditCopyLowerPrimerToClipBoard", true},
          {"EditCopyPCRProductToClipBoard", true}, {"EraseTaqMan", true}, {"BlastTaqMan", true},
          {"EraseBeacon", false}, {"MoveToTaqMan", true}, {"MoveToBeacon", false}, {"PSSearchLog", true},
          {"BlastPCRProduct", false}, {"ChangeUpperPrimerLength", true}, {"SpinUpperLength", true}},
         {{"ViewGraph", false}, {"ViewPrimerPairs", true}, {"ViewLowerPrimerDimers", true},
          {"ViewUpperPrimerDimers", false}, {"FixCurrentUpperPrimer", false}}},
        {"search running",
         [](TPrimerMolInfo& m) { m.SetSequence(Bases(300)); },
         {0, 2, 3, true, true},
         {{"EditSequence", false}, {"FileOpen", false}, {"PSSearchLog", false}, {"FileSaveSequence", true}},
         {{"ViewBeaconDimers", true}}},
        {"upper primer fixed in place",
         [](TPrimerMolInfo& m) {
             m.SetSequence(Bases(300));
             // Fixed in place: the upper length actions go off and FixCurrentUpperPrimer is
             // checked, while the lower length stays changeable.
             m.SetUpperPrimer(true, 10, "", 20);
         },
         {},
         {{"ChangeUpperPrimerLength", false}, {"SpinUpperLength", false}, {"ChangeLowerPrimerLength", true},
          {"FixCurrentUpperPrimer", true}},
         {{"FixCurrentUpperPrimer", true}, {"FixCustomPrimer", false}}},
        {"typed-in fixed upper primer",
         [](TPrimerMolInfo& m) {
             m.SetSequence(Bases(300));
             // Position -1 makes this a typed-in primer, so MoveToUpperPrimer is off and
             // FixCustomPrimer is checked rather than FixCurrentUpperPrimer.
             m.SetUpperPrimer(true, -1, "ACGTACGTACGTACGTACGT", 20);
         },
         {},
         {{"MoveToUpperPrimer", false}, {"FixCurrentUpperPrimer", false}},
         {{"FixCustomPrimer", true}, {"FixCurrentUpperPrimer", false}}},
        // The setters keep only one primer fixed; a document holding two
        // typed-in primers has no single custom primer to show checked.
        {"typed-in upper and lower primers",
         [](TPrimerMolInfo& m) {
             m.SetSequence(Bases(300));
             m.SetUpperPrimer(true, -1, "ACGTACGTACGTACGTACGT", 20);
             m.LowerFixed = true;
             m.LowerPos = -1;
             m.LowerPrimer = "TTGCATTGCATTGCATTGCA";
         },
         {},
         {},
         {{"FixCustomPrimer", false}, {"FixCurrentUpperPrimer", false}, {"FixCurrentLowerPrimer", false}}},
    };
    for (const Case& c : cases) {
        TPrimerMolInfo mol;
        c.setup(mol);
        const ActionStates st = ComputeActionStates(mol, c.in);
        for (const auto& [name, on] : c.enabled)
            EXPECT_EQ(st.Enabled(name), on) << c.what << ": " << name;
        for (const auto& [name, on] : c.checked)
            EXPECT_EQ(st.Checked(name), on) << c.what << ": " << name;
    }
}

// ---- length spins -----------------------------------------------------------------------

TEST(ChildWinLengths, SpinChangesKeepTheThreePrimeEnd)
{
    TPrimerMolInfo mol;
    mol.SetSequence(Bases(105));
    using K = LengthChange::Kind;
    // Upper primer 5..24.
    mol.SetUpperPrimer(false, 5, "", 20);
    // The primer's right end stays on base 24 and the start moves. 22 bases start at 24 - 22 + 1 =
    // 3, while 25 would start at 0, before the first base, and is put back. The current length of
    // 20 changes nothing.
    EXPECT_EQ(UpperLengthChange(mol, 25).kind, K::PutBack);
    LengthChange c = UpperLengthChange(mol, 22);
    EXPECT_EQ(c.kind, K::Set);
    EXPECT_EQ(c.pos, 3);
    EXPECT_EQ(c.len, 22);
    EXPECT_EQ(UpperLengthChange(mol, 20).kind, K::Nothing);
    // Lower primer 90..104 on 105 bases.
    mol.SetLowerPrimer(false, 90, "", 15);
    ASSERT_EQ(mol.LowerLength, 15);
    EXPECT_EQ(LowerLengthChange(mol, 17).kind, K::PutBack);
    c = LowerLengthChange(mol, 16);
    EXPECT_EQ(c.kind, K::Set);
    EXPECT_EQ(c.pos, 90);
    // Fixed primers go back.
    mol.SetUpperPrimer(true, 5, "", 20);
    EXPECT_EQ(UpperLengthChange(mol, 22).kind, K::PutBack);
    // No upper primer placed: only the length for the next placement.
    TPrimerMolInfo fresh;
    fresh.SetSequence(Bases(105));
    // pos comes back -1, so no position is set.
    c = UpperLengthChange(fresh, 25);
    EXPECT_EQ(c.kind, K::Set);
    EXPECT_EQ(c.pos, -1);
    EXPECT_EQ(c.len, 25);
    // TaqMan keeps its start and stays on the sequence.
    fresh.SetTaqMan(80, 20, 1);
    EXPECT_EQ(TaqManLengthChange(fresh, 27).kind, K::PutBack);
    c = TaqManLengthChange(fresh, 26);
    EXPECT_EQ(c.kind, K::Set);
    EXPECT_EQ(c.pos, 80);
}

// ---- texts, BLAST, files, colours --------------------------------------------------------

TEST(ChildWinTexts, ProductAndBlastSequencesRead5To3)
{
    TPrimerMolInfo mol;
    mol.SetSequence(Bases(300));
    mol.SetUpperPrimer(false, 10, "", 20);
    mol.SetLowerPrimer(false, 200, "", 20);
    ASSERT_GT(mol.ProductLength, 0);
    // The product runs on the sense strand from the upper primer's first base, index 9 for base
    // 10, for ProductLength bases.
    const std::string product = PCRProductText(mol);
    EXPECT_EQ(static_cast<int>(product.size()), mol.ProductLength);
    EXPECT_EQ(product, mol.Sequence.substr(9, static_cast<std::size_t>(mol.ProductLength)));
    EXPECT_EQ(BlastSequenceText(mol, BlastTarget::UpperPrimer), mol.UpperPrimer);
    EXPECT_EQ(BlastSequenceText(mol, BlastTarget::LowerPrimer), mol.LowerPrimerRev);

    mol.SetTaqMan(100, 20, 1);
    EXPECT_EQ(BlastSequenceText(mol, BlastTarget::TaqMan), mol.Sequence.substr(99, 20));
    // The antisense probe as its own strand reads 5' to 3'.
    mol.SetTaqMan(100, 20, -1);
    const std::string antisense = mol.Complement.substr(99, 20);
    EXPECT_EQ(BlastSequenceText(mol, BlastTarget::TaqMan), std::string(antisense.rbegin(), antisense.rend()));
    // The antisense beacon follows the same rule: its complement slice is read backwards.
    mol.SetBeacon(150, 20, -1);
    const std::string beacon = mol.Complement.substr(149, 20);
    EXPECT_EQ(BlastSequenceText(mol, BlastTarget::Beacon), std::string(beacon.rbegin(), beacon.rend()));
}

TEST(ChildWinTexts, BlastAddressIsTheSettingFollowedByTheSequence)
{
    zv::IniFile none("unused.ini");
    // Without a [Blast] ConnStr the default address is used, and BlastAddress appends the sequence
    // straight after it with no separator.
    EXPECT_EQ(BlastConnStr(none), kDefaultBlastAddress);
    EXPECT_EQ(BlastAddress(BlastConnStr(none), "ACGT"),
              std::string("https://blast.ncbi.nlm.nih.gov/Blast.cgi?PROGRAM=blastn&PAGE_TYPE=BlastSearch&QUERY=ACGT"));
    zv::IniFile ini("unused.ini");
    ini.LoadFromText("[Blast]\nConnStr=http://example.org/blast?q=\n");
    EXPECT_EQ(BlastAddress(BlastConnStr(ini), "GGCC"), std::string("http://example.org/blast?q=GGCC"));
    // Each of these gives no address: other schemes, a command line, a bare scheme with nothing
    // after it, and empty text. The next line shows the scheme is matched without regard to case.
    for (const char* bad : {"file:///etc/passwd?", "/usr/bin/xterm -e ", "javascript:alert(1)//", "https://", ""})
        EXPECT_FALSE(BlastAddress(bad, "ACGT").has_value()) << bad;
    EXPECT_TRUE(BlastAddress("HTTPS://x.example/?s=", "A").has_value());
}

TEST(ChildWinTexts, SavePromptAndLogName)
{
    struct Case {
        const char* file;
        bool stored, modified, prompt;
    };
    // A stored, unmodified file ending exactly in .zvx still prompts, while .ZVX and .fst do not.
    // In these rows, a document that is unstored, modified or without a name prompts.
    const Case cases[] = {
        {"/d/p.zvx", true, false, true},   {"/d/p.ZVX", true, false, false}, {"/d/s.fst", true, false, false},
        {"/d/s.fst", false, false, true},  {"/d/s.fst", true, true, true},   {"", false, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeedsSavePrompt(c.file, c.stored, c.modified), c.prompt) << c.file;
    EXPECT_EQ(SavePromptText("/home/u/demo.fst"), "File (demo.fst) has been changed! Do you want to save changes?");
    EXPECT_EQ(LogFileName(0), "0Log.rtf");
    EXPECT_EQ(LogFileName(12), "12Log.rtf");
}

TEST(ChildWinTexts, SaveAsProposesAFolderNeverThePrivateOne)
{
    struct Case {
        const char* workingDir;
        const char* fileName;
        const char* proposed;
    };
    // Home and the private temporary folder are passed in, so the results do not depend on the
    // machine running the test.
    const char* const home = "/home/u";
    const char* const temp = "/tmp/zentrovia-AbC123/";
    // The proposal joins the working folder and the file's base name without a doubled slash.
    // Without a working folder, an absolute name keeps its own folder and a relative one is placed
    // in home instead. The temporary folder and its subfolders are passed over as working folders.
    // A folder that only shares the temporary folder's name prefix (AbC1234) is kept.
    const Case cases[] = {
        {"/home/u/work", "/tmp/zentrovia-AbC123/NM_000546.gb", "/home/u/work/NM_000546.gb"},
        {"/home/u/work/", "demo.fst", "/home/u/work/demo.fst"},
        // No working folder yet: the document's own folder, else home.
        {"", "/data/seqs/demo.fst", "/data/seqs/demo.fst"},
        {"", "/a.fst", "/a.fst"},
        {"", "Untitled", "/home/u/Untitled"},
        {"", "seqs/demo.fst", "/home/u/demo.fst"},
        // The private temporary folder is never proposed.
        {"", "/tmp/zentrovia-AbC123/AB000001", "/home/u/AB000001"},
        {"/tmp/zentrovia-AbC123", "/tmp/zentrovia-AbC123/AB000001", "/home/u/AB000001"},
        {"/tmp/zentrovia-AbC123/sub", "/data/x.gb", "/data/x.gb"},
        {"", "/tmp/zentrovia-AbC1234/x.fst", "/tmp/zentrovia-AbC1234/x.fst"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProposedSaveName(c.workingDir, c.fileName, home, temp), c.proposed)
            << c.workingDir << " | " << c.fileName;
}

TEST(ChildWinColors, NamesAndNumbersOfTheSettingsFile)
{
    struct Case {
        const char* text;
        uint32_t rgb;
    };
    // Names start with cl and ignore case. $ hex, 0x hex and decimal values are read as 00BBGGRR,
    // so $0080FF40 gives 0x40FF80 and 255 gives red in the 0xRRGGBB result. Surrounding blanks and
    // tabs are trimmed first.
    const Case cases[] = {
        {"clRed", 0xFF0000},     {"clBlue", 0x0000FF},      {"clPurple", 0x800080}, {"clBlack", 0x000000},
        {"clGreen", 0x008000},   {"clred", 0xFF0000},       {"$000000FF", 0xFF0000}, {"$00FF0000", 0x0000FF},
        {"$0080FF40", 0x40FF80}, {"255", 0xFF0000},         {"16711680", 0x0000FF},
        // Blanks and tabs around the value, as "Key = value" leaves them.
        {" clRed", 0xFF0000},    {"clBlue \t", 0x0000FF},    {"\t clPurple ", 0x800080}, {" 255 ", 0xFF0000},
        {"\t$000000FF", 0xFF0000}, {" 0x00FF0000\t", 0x0000FF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorFromText(c.text), c.rgb) << c.text;
    // Each of these throws ColorConversionError: a name without cl, empty or blank text, a bare $,
    // trailing letters, an unknown name, and blanks inside the value.
    for (const char* bad : {"Red", "", "$", "12x", "clNoSuch", " ", "cl Red", "$ FF"})
        EXPECT_THROW(ColorFromText(bad), ColorConversionError) << bad;
    try {
        ColorFromText("reddish");
    } catch (const ColorConversionError& e) {
        // The message quotes the text after trimming, as the next case shows with blanks around
        // it.
        EXPECT_STREQ(e.what(), "'reddish' is not a valid integer value");
    }
    try {
        ColorFromText(" reddish\t");
        ADD_FAILURE() << "a blank-framed unknown name is refused";
    } catch (const ColorConversionError& e) {
        EXPECT_STREQ(e.what(), "'reddish' is not a valid integer value");
    }
    // A colour that has a cl name is written as that name, and the other colour shown as $ hex in
    // 00BBGGRR order; reading 0x123456 back gives the same colour.
    EXPECT_EQ(ColorToText(0xFF0000), "clRed");
    EXPECT_EQ(ColorToText(0x40FF80), "$0080FF40");
    EXPECT_EQ(ColorFromText(ColorToText(0x123456)), 0x123456u);
}

} // namespace

// ZV_SEED_SETTINGS_DIR is joined straight to the file name, so it has to end in a path separator.
TEST(ChildWinTexts, InstalledSettingsOpenTheDefaultBlastPage)
{
    // A fresh installation starts from these files: their BLAST address is the one
    // the program falls back to, so the query lands in the NCBI nucleotide search.
    zv::IniFile seed(std::string(ZV_SEED_SETTINGS_DIR) + "Config.ini");
    // Load must succeed; otherwise BlastConnStr would fall back to the default, and the check
    // below would pass without reading the file.
    ASSERT_TRUE(seed.Load());
    EXPECT_EQ(BlastConnStr(seed), kDefaultBlastAddress);
}
