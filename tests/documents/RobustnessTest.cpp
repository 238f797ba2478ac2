// Random and mutated input for every reader, the project file and the
// initialisation-file class: each must give a sequence or a clear error.
#include "documents/MolInfo.h"

#include "documents/TempDir.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using zvtest::DataFile;
using zvtest::ReadBytes;
using zvtest::TempDir;
using zvtest::WriteBytes;

// Produces reproducible byte strings from a seeded mt19937: the same seed and the same order of
// calls always give the same outputs, so a failing input can be recreated.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : rng_(seed) {}

    // Length is uniform over 0..maxLen inclusive, so an empty string is possible, and each byte is
    // uniform over all 256 values.
    std::string RandomBytes(std::size_t maxLen)
    {
        std::string s(Below(maxLen + 1), '\0');
        for (char& c : s)
            c = static_cast<char>(Below(256));
        return s;
    }

    // Applies 1 to 8 edits in a row, each on the result of the one before; the argument is taken
    // by value, so the caller's seed stays intact.
    std::string Mutate(std::string s)
    {
        const std::size_t edits = 1 + Below(8);
        for (std::size_t i = 0; i < edits; ++i) {
            switch (Below(7)) {
            case 0:  // truncate
                // Using size + 1 lets the string keep its full length, e.g. size 10 gives a new
                // length of 0..10.
                s.resize(Below(s.size() + 1));
                break;
            case 1:  // flip bytes
                // n may be 0, and the loop stops once the string is empty, because Below(0)
                // returns 0 and s[0] on an empty string would be out of range.
                for (std::size_t k = 0, n = Below(6); k < n && !s.empty(); ++k)
                    s[Below(s.size())] = static_cast<char>(Below(256));
                break;
            case 2:  // insert a piece of structure
            {
                static const char* pieces[] = {"\n",  "\r",       "\r\n",        "//\n",     ">",
                                               "SQ",  "ORIGIN",   "Length:",     "DE   ",    "=",
                                               "[",   "]",        "[Sequence]\n", "Line0=",  "\0",
                                               "-1",  "99999999", "Primer1Pos=", "[PrimerPair]\n"};
                // The position may equal the size, which appends the piece.
                s.insert(Below(s.size() + 1), pieces[Below(std::size(pieces))]);
                break;
            }
            case 3:  // duplicate a span
                if (!s.empty()) {
                    const std::size_t from = Below(s.size());
                    // The span is capped at 200 characters and at what remains after from, e.g.
                    // size 50 and from 45 give a length of 0..5.
                    const std::size_t len = Below(std::min<std::size_t>(s.size() - from, 200) + 1);
                    s.insert(Below(s.size() + 1), s.substr(from, len));
                }
                break;
            case 4:  // delete a span
                if (!s.empty()) {
                    const std::size_t from = Below(s.size());
                    // std::string::erase clamps the count to the end, so a count past the end just
                    // removes the tail.
                    s.erase(from, Below(64));
                }
                break;
            case 5:  // line ends to CR only
                // Every LF becomes CR, so CRLF becomes CR CR.
                for (char& c : s)
                    if (c == '\n')
                        c = '\r';
                break;
            default:  // binary garbage
                s.insert(Below(s.size() + 1), RandomBytes(32));
                break;
            }
        }
        return s;
    }

    // Returns a uniform value in [0, n-1], and 0 for n == 0 so callers working on empty strings
    // need no guard.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

private:
    std::mt19937 rng_;
};

// Invariants that a document must hold whether loading succeeded or failed. A position of -1 means
// no primer; otherwise positions are 1-based and the primer text must match the strand, or its
// complement for the lower primer, at that position.
void CheckDocument(const TPrimerMolInfo& doc)
{
    ASSERT_EQ(doc.SeqLength, static_cast<int32_t>(doc.Sequence.size()));
    ASSERT_EQ(doc.Complement.size(), doc.Sequence.size());
    EXPECT_EQ(doc.Sequence.find_first_not_of("ATCGNMRWSYKVHDB"), std::string::npos);
    if (doc.UpperPos != -1) {
        ASSERT_GE(doc.UpperPos, 1);
        EXPECT_EQ(doc.UpperPrimer, doc.Sequence.substr(doc.UpperPos - 1, doc.UpperPrimer.size()));
    }
    if (doc.LowerPos != -1) {
        ASSERT_GE(doc.LowerPos, 1);
        EXPECT_EQ(doc.LowerPrimer, doc.Complement.substr(doc.LowerPos - 1, doc.LowerPrimer.size()));
    }
    EXPECT_FALSE(doc.UpperFixed && doc.UpperPrimer.empty() && doc.UpperPos != -1);
    // Both primers fixed at once is never an acceptable state.
    EXPECT_FALSE(doc.UpperFixed && doc.LowerFixed);
}

// Opens `bytes` as a file of the given extension: either a sequence or a
// clear error, never a crash.
void OpenBytes(const TempDir& dir, const std::string& ext, const std::string& bytes)
{
    // The same path is overwritten on each call, so every input is read from a fresh file with the
    // wanted extension.
    const std::string path = dir.File("f" + ext);
    WriteBytes(path, bytes);
    TPrimerMolInfo doc;
    try {
        // A DocumentError must leave the sequence empty; in both cases the invariants are checked
        // and Stored must be set afterwards.
        doc.OpenFromFile(path);
    } catch (const zv::DocumentError&) {
        EXPECT_EQ(doc.Sequence, "");
    }
    CheckDocument(doc);
    EXPECT_TRUE(doc.Stored);
}

TEST(Robustness, SequenceReadersAndProjectFile)
{
    TempDir dir;
    // A fixed seed keeps every run's mutations identical.
    Mutator m(20240101);
    const std::pair<std::string, std::string> seeds[] = {
        {".fst", ReadBytes(DataFile("crlf.fst"))},
        {".fsa", ReadBytes(DataFile("two_records.fsa"))},
        {".emb", ReadBytes(DataFile("two_entries.emb"))},
        {".gb", ReadBytes(DataFile("two_entries.gb"))},
        {".seq", ReadBytes(DataFile("header.seq"))},
        {".zvx", ReadBytes(DataFile("project.zvx"))},
        {".txt", ReadBytes(DataFile("one_line.txt"))},
    };
    for (const auto& [ext, seed] : seeds) {
        SCOPED_TRACE(ext);
        // An empty seed would leave the mutations nothing real to work on.
        ASSERT_FALSE(seed.empty());
        for (int i = 0; i < 150; ++i)
            OpenBytes(dir, ext, m.Mutate(seed));
        for (int i = 0; i < 30; ++i)
            OpenBytes(dir, ext, m.RandomBytes(2000));
        OpenBytes(dir, ext, "");
        OpenBytes(dir, ext, std::string(1, '\0'));
        // Half a seed cuts its structure somewhere in the middle.
        OpenBytes(dir, ext, seed.substr(0, seed.size() / 2));
        // A huge line, with and without structure around it.
        const std::string huge(1 << 20, 'A');
        OpenBytes(dir, ext, huge);
        OpenBytes(dir, ext, seed + huge + "\r" + seed);
        // Project-style text with an oversized line and primer, and a length of INT32_MAX, checks
        // that such field values still leave the invariants intact.
        OpenBytes(dir, ext, "[Sequence]\nLine0=" + huge + "\n[PrimerPair]\nPrimer1Fixed=1\nPrimer1=" +
                                std::string(5000, 'G') + "\nPrimer1Pos=7\nPrimer1Length=2147483647\n");
    }
}

TEST(Robustness, ParsersOnRandomText)
{
    Mutator m(7);
    for (int i = 0; i < 500; ++i) {
        // Format keywords are embedded among random bytes so the parsers reach their
        // record-handling branches.
        const std::string text = m.Mutate(m.RandomBytes(300) + "\nSQ\nORIGIN\nLength:\n>x\n" + m.RandomBytes(300));
        TSeqRecord rec;
        // One record is reused by all four parsers; none may yield a sequence longer than the
        // text.
        for (auto parse : {zv::ParseFastaText, zv::ParseEmblText, zv::ParseGenBankText, zv::ParseGcgText}) {
            parse(text, rec);
            EXPECT_LE(rec.Sequence.size(), text.size());
        }
    }
}

TEST(Robustness, IniFileOnRandomText)
{
    TempDir dir;
    Mutator m(99);
    const std::string seed = ReadBytes(DataFile("project.zvx"));
    for (int i = 0; i < 300; ++i) {
        // Every third round uses pure random bytes, and the other rounds use a mutated project
        // file.
        const std::string bytes = i % 3 == 0 ? m.RandomBytes(3000) : m.Mutate(seed);
        const std::string path = dir.File("r.ini");
        WriteBytes(path, bytes);
        zv::IniFile ini(path);
        // Load must succeed on any bytes; the read results below are discarded and only need to
        // not crash.
        ASSERT_TRUE(ini.Load());
        ini.ReadSectionValues("Sequence");
        ini.ReadInteger("PrimerPair", "Primer1Pos", -1);
        ini.ReadFloat("PrimerPair", "Primer1Pos", 0);
        ini.WriteString("PrimerPair", "Primer1", "ACGT");
        ini.WriteString("New", "Key", "value " + std::to_string(m.Below(1000000)));
        ini.EraseSection("Sequence");
        ini.DeleteKey("PCRWizard", "PrimerLowestTm");
        ini.Save();
        // What was written reads back the same.
        zv::IniFile again(path);
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.ReadString("PrimerPair", "Primer1", ""), "ACGT");
        EXPECT_FALSE(again.SectionExists("Sequence"));
        EXPECT_EQ(again.Text(), ini.Text());
        // Loading and saving the saved file again must leave its bytes unchanged, so saving is
        // stable.
        zv::IniFile twice(path);
        twice.Load();
        twice.Save();
        EXPECT_EQ(ReadBytes(path), again.Text());
    }
}

} // namespace
