/*
 * Tests the sequence readers and writers and the project-file reader and writer by feeding them
 * fixture files, files written into a temporary folder, or plain text strings, then comparing the
 * record fields they fill. Readers are judged on the record's Name, on its Sequence reduced to
 * upper-case letters by Bases, and on the Form and Records count they report. Writers are judged
 * on the exact bytes they put on disk. The round-trip test writes with each writer and reads back
 * with its matching reader, so it holds only while both sides agree on the layout.
 */
#include "documents/seqio.h"

#include "documents/TempDir.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

using zvtest::DataFile;
using zvtest::ReadBytes;
using zvtest::Record;
using zvtest::TempDir;
using zvtest::WriteBytes;

// Keeps only letters and upper-cases them, so "  1 acgt\n" compares as "ACGT"; one expected string
// then serves every format whatever its numbering or line breaks. Non-base letters survive too,
// which is why the "no GCG header end" case expects "ACLENGTHCHECKGT".
std::string Bases(std::string_view raw)
{
    // The letters the document would keep (readers return raw text).
    std::string out;
    for (char c : raw)
        if (std::isalpha(static_cast<unsigned char>(c)))
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return out;
}

// Builds a string of exactly n characters, not n copies: Repeat("ACGT", 6) appends twice to get
// "ACGTACGT" and cuts it to "ACGTAC". Every caller passes a non-empty unit, since the loop ends
// only once the string has grown to n.
std::string Repeat(std::string_view unit, std::size_t n)
{
    std::string out;
    while (out.size() < n)
        out.append(unit);
    out.resize(n);
    return out;
}

// Each case pairs a data file with the reader it is given. Names are compared byte for byte, so
// leading blanks such as "  Test clone 1" or EMBL's " second definition line" are part of the
// expected result.
TEST(SeqIoReaders, FixtureFiles)
{
    struct Case {
        const char* file;
        // All four readers share this shape, a path and a record to fill, and return nothing, so
        // what they read shows only in the record.
        void (*reader)(const std::string&, TSeqRecord&);
        const char* name;
        std::string bases;
    } cases[] = {
        {"crlf.fst", ReadFastaFile, "  Test clone 1 (partial)", "ACGTACGTACGTACGTACGTTTGGCCAANN"},
        {"two_records.fsa", ReadFastaFile, "a", "AC"},
        {"two_records.fst", ReadFastaFile, "rec1 first clone", Repeat("ACGT", 30)},
        {"genbank_entries.txt", ReadFastaFile, "Synthetic test construct,", Repeat("ACGT", 60) + "AAAAACCCCCGGGGT"},
        {"cr_only.fas", ReadFastaFile, "cr name", "AAAACCCCGGGGTTTT"},
        {"cp1252.fst", ReadFastaFile, "5 \xC2\xB5M at 60\xC2\xB0", "ACGTACGT"},
        {"header_only.fst", ReadFastaFile, "nothing here", ""},
        {"two_entries.emb", ReadEmblFile, " second definition line",
         Repeat("ACGT", 60) + "AAAAACCCCCGGGGT"},
        {"no_sq.emb", ReadEmblFile, " No sequence here", ""},
        {"two_entries.gb", ReadGenBankFile, "Synthetic test construct,", Repeat("ACGT", 60) + "AAAAACCCCCGGGGT"},
        {"no_origin.gb", ReadGenBankFile, "No origin", ""},
        {"header.seq", ReadGcgFile, "", "ACGTACGTACGTACGTACGTTTTTTGGGGG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh record per case, so no field left by the previous file can satisfy an
        // expectation.
        TSeqRecord rec;
        c.reader(DataFile(c.file), rec);
        EXPECT_EQ(rec.Name, c.name);
        EXPECT_EQ(Bases(rec.Sequence), c.bases);
    }
}

// The GCG reader replaces Sequence but leaves Name and FileName as the caller set them.
TEST(SeqIoReaders, SequenceIsRawAndOtherFieldsStay)
{
    TSeqRecord rec;
    rec.Sequence = "old";
    rec.Name = "kept";
    rec.FileName = "f";
    ReadGcgFile(DataFile("header.seq"), rec);
    // The raw text keeps GCG's position numbers ("1", "21") and the blanks between blocks, and
    // holds no line end; this is why other tests compare through Bases.
    EXPECT_EQ(rec.Sequence, "       1  ACGTACGTAC GTACGTACGT      21  TTTTTGGGGG");
    EXPECT_EQ(rec.Name, "kept");
    EXPECT_EQ(rec.FileName, "f");

    rec.Sequence = "old";
    // A missing file empties Sequence rather than leaving "old", yet Name keeps "kept".
    ReadFastaFile(DataFile("does-not-exist.fst"), rec);
    EXPECT_EQ(rec.Sequence, "");
    EXPECT_EQ(rec.Name, "kept");
}

TEST(SeqIoReaders, OneLineTextsAreRead)
{
    TSeqRecord rec;
    ReadFastaFile(DataFile("one_line.txt"), rec);
    EXPECT_EQ(rec.Sequence, Repeat("ACGTTGCA", 60));
    // With no header, surrounding blanks and trailing empty lines are dropped, leaving exactly
    // "ACGT".
    zv::ParseFastaText("  ACGT  \n\n", rec);
    EXPECT_EQ(rec.Sequence, "ACGT");
    // A header with no line end still sets Name, and Sequence becomes empty, replacing the "ACGT"
    // of the line before.
    zv::ParseFastaText(">only a name", rec);
    EXPECT_EQ(rec.Name, "only a name");
    EXPECT_EQ(rec.Sequence, "");
}

TEST(SeqIoReaders, GenBankAndEmblUnderAnyExtension)
{
    // A .txt or extensionless file whose first non-blank line opens a
    // GenBank or EMBL entry is read as that entry, not as bases.
    TempDir dir;
    // The entry opens with an empty line and a blank-only line, showing that lines like these are
    // skipped before the first line is tested for "LOCUS".
    const std::string gb =
        "\n  \nLOCUS       X1   8 bp    DNA\nDEFINITION  Test entry.\nFEATURES  source\nORIGIN\n"
        "        1 acgtacgt\n//\n";
    const std::string embl = "ID   X1; SV 1; linear; DNA\nDE   Embl entry\nFT   source\nSQ   Sequence 8 BP;\n"
                             "     ggggcccc  8\n//\n";
    const struct {
        const char* file;
        std::string text;
        const char* name;
        const char* bases;
    } cases[] = {
        {"g.txt", gb, "Test entry.", "ACGTACGT"},
        {"g", gb, "Test entry.", "ACGTACGT"},
        {"e.txt", embl, " Embl entry", "GGGGCCCC"},
        {"e", embl, " Embl entry", "GGGGCCCC"},
        {"plain.txt", "ACGT LOCUS\n", "", "ACGTLOCUS"},  // not on the first line: plain text
        {"id.txt", "IDEA\n", "", "IDEA"},                // "ID" without its blanks
    };
    // Each case is written under its own name in one folder and always read with ReadFastaFile, so
    // only the text's content, not the extension, picks GenBank or EMBL.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteBytes(dir.File(c.file), c.text);
        TSeqRecord rec;
        ReadFastaFile(dir.File(c.file), rec);
        EXPECT_EQ(rec.Name, c.name);
        EXPECT_EQ(Bases(rec.Sequence), c.bases);
    }
}

TEST(SeqIoReaders, Utf16FilesWithTheirMark)
{
    // ">µ name" and "ACGT" in UTF-16 of both byte orders: the header stays a
    // header and its letters never become bases.
    const std::u16string text = u">\u00B5 name\r\nACGT\r\n";
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        // The byte-order mark comes first: FE FF for big-endian, FF FE for little-endian.
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t u : text) {
            // Each UTF-16 unit is split into high and low bytes, so '>' (0x003E) becomes 00 3E
            // big-endian and 3E 00 little-endian; every character here fits in one unit.
            const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
            bytes += bigEndian ? hi : lo;
            bytes += bigEndian ? lo : hi;
        }
        TempDir dir;
        WriteBytes(dir.File("u.fst"), bytes);
        TSeqRecord rec;
        ReadFastaFile(dir.File("u.fst"), rec);
        // The reader gives the name back as UTF-8, two bytes for the micro sign.
        EXPECT_EQ(rec.Name, "\xC2\xB5 name");
        EXPECT_EQ(Bases(rec.Sequence), "ACGT");
    }
}

TEST(SeqIoReaders, EntryNamesStartOnACharacter)
{
    // The name column counts characters: a name line with a two-byte letter
    // before the column gives a name that is whole UTF-8, and a FASTA file
    // written with it reads back as UTF-8.
    TempDir dir;
    // "DEFINITION  one" yields "one", so the name starts at character 12. Here "DEFINITION " is 11
    // characters, the first é is character 11 and the second is 12, giving "é name". Counting
    // bytes instead would start inside the first é.
    const std::string gb = "LOCUS       X\nDEFINITION \xC3\xA9\xC3\xA9 name\nORIGIN\n 1 acgt\n//\n";
    // "DE   one" yields " one", so the EMBL name starts at character 4: "DE " is 3 characters, the
    // first é is character 3, and the name starts at the second.
    const std::string embl = "ID   X\nDE \xC3\xA9\xC3\xA9 name\nSQ\n acgt\n//\n";
    const struct {
        std::string text;
        void (*parse)(std::string_view, TSeqRecord&);
        const char* name;
    } cases[] = {
        {gb, zv::ParseGenBankText, "\xC3\xA9 name"},
        {embl, zv::ParseEmblText, "\xC3\xA9 name"},
    };
    for (const auto& c : cases) {
        TSeqRecord rec;
        c.parse(c.text, rec);
        EXPECT_EQ(rec.Name, c.name);
        EXPECT_TRUE(zv::IsValidUtf8(rec.Name));
        // The writers write Length bases (see WritesLengthBasesAndNothingForEmpty), so Length is
        // set from the parsed sequence before writing.
        rec.Length = static_cast<int32_t>(rec.Sequence.size());
        WriteFastaFile(dir.File("n.fst"), rec);
        TSeqRecord back;
        ReadFastaFile(dir.File("n.fst"), back);
        EXPECT_EQ(back.Name, c.name);
    }
}

TEST(SeqIoReaders, FirstEntryEndsAtDoubleSlash)
{
    TSeqRecord rec;
    zv::ParseEmblText("DE   one\nSQ   x\nAAAA\n//\nDE   two\nSQ   y\nCCCC\n//\n", rec);
    EXPECT_EQ(rec.Name, " one");
    EXPECT_EQ(rec.Sequence, "AAAA");
    // A line that starts with "//" ends the entry even with text after it, so the second ORIGIN's
    // tttt is never read. The sequence stays raw, with its number and blank.
    zv::ParseGenBankText("DEFINITION  one\nORIGIN\n 1 gggg\n// end\nORIGIN\n 1 tttt\n", rec);
    EXPECT_EQ(rec.Name, "one");
    EXPECT_EQ(rec.Sequence, " 1 gggg");

    // A first entry without a sequence: nothing of the next entry is read.
    rec.Name.clear();
    // The first entry has no SQ line; its "//" stops the reader before entry b's CCCC.
    zv::ParseEmblText("ID   a\nDE   one\n//\nID   b\nSQ   y\nCCCC\n//\n", rec);
    EXPECT_EQ(rec.Name, " one");
    EXPECT_EQ(rec.Sequence, "");
    // Name is cleared so the check proves the GenBank parser set it again.
    rec.Name.clear();
    zv::ParseGenBankText("LOCUS a\nDEFINITION  one\n//\nLOCUS b\nORIGIN\n 1 tttt\n//\n", rec);
    EXPECT_EQ(rec.Name, "one");
    EXPECT_EQ(rec.Sequence, "");
}

// What a reader says it read: the form of the text and its records; only
// the first record is read, and a GCG file under a FASTA extension is read
// as GCG.
TEST(SeqIoReaders, FormAndRecordsOfTheText)
{
    // A 23-base GCG text made by the writer itself, so the reader is tested on exactly what
    // GcgText produces.
    const std::string gcg = zv::GcgText(Record("ACGTACGTAC" "GGGCCCTTTA" "AAC"), "x.seq", "01/02/24");
    const std::string gb = "LOCUS       A1\nDEFINITION  one\nORIGIN\n 1 acgt\n//\nLOCUS       A2\nORIGIN\n 1 tttt\n//\n";
    const std::string embl = "ID   A1\nDE   one\nSQ   x\nACGT\n//\nID   A2\nSQ   y\nCCCC\n//\n\n";
    const struct Case {
        const char* what;
        void (*parse)(std::string_view, TSeqRecord&);
        std::string text;
        TSeqForm form;
        int32_t records;
        const char* name;
        const char* bases;
    } cases[] = {
        {"two records", zv::ParseFastaText, ">a\nAC\nAC\n>b\nGT\n", TSeqForm::Fasta, 2, "a", "ACAC"},
        {"three records", zv::ParseFastaText, ">a\nAC\n>b\nGT\n>c\nTT", TSeqForm::Fasta, 3, "a", "AC"},
        {"bases before a header", zv::ParseFastaText, "AC\nGT\n>b\nTT\n", TSeqForm::Fasta, 2, "", "ACGT"},
        {"an empty first record", zv::ParseFastaText, ">a\n>b\nGT\n", TSeqForm::Fasta, 2, "a", ""},
        {"one record", zv::ParseFastaText, "\n>a\nAC\nGT\n", TSeqForm::Fasta, 1, "a", "ACGT"},
        {"bare bases", zv::ParseFastaText, "AC\nGT\n", TSeqForm::Plain, 1, "", "ACGT"},
        {"GenBank entries", zv::ParseFastaText, gb, TSeqForm::GenBank, 2, "one", "ACGT"},
        {"one GenBank entry, no terminator", zv::ParseGenBankText, "DEFINITION  d\nORIGIN\nGG\n",
         TSeqForm::GenBank, 1, "d", "GG"},
        {"EMBL entries", zv::ParseFastaText, embl, TSeqForm::Embl, 2, " one", "ACGT"},
        {"GCG under a FASTA extension", zv::ParseFastaText, gcg, TSeqForm::Gcg, 1, "", "ACGTACGTACGGGCCCTTTAAAC"},
        {"GCG", zv::ParseGcgText, gcg, TSeqForm::Gcg, 1, "", "ACGTACGTACGGGCCCTTTAAAC"},
        {"no GCG header end", zv::ParseFastaText, "AC Length: 4 Check: 1\nGT\n", TSeqForm::Plain, 1, "",
         "ACLENGTHCHECKGT"},
        {"a header first", zv::ParseFastaText, ">x  Length: 2  Check: 1  ..\nGT\n", TSeqForm::Fasta, 1,
         "x  Length: 2  Check: 1  ..", "GT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSeqRecord rec;
        c.parse(c.text, rec);
        EXPECT_EQ(rec.Form, c.form);
        EXPECT_EQ(rec.Records, c.records);
        EXPECT_EQ(rec.Name, c.name);
        EXPECT_EQ(Bases(rec.Sequence), c.bases);
    }
}

TEST(SeqIoReaders, WritesBackAsReadOnlyInTheWritersForm)
{
    const struct {
        const char* extension;
        TSeqForm form;
        int32_t records;
        bool writesBack;
    } cases[] = {
        {".fst", TSeqForm::Fasta, 1, true},    {".fs", TSeqForm::Plain, 1, true},
        {".fst", TSeqForm::Fasta, 2, false},   {".txt", TSeqForm::Plain, 1, true},
        {"", TSeqForm::Plain, 1, true},        {".txt", TSeqForm::Fasta, 1, false},
        {".txt", TSeqForm::GenBank, 1, false}, {".txt", TSeqForm::Embl, 1, false},
        {".txt", TSeqForm::Gcg, 1, false},     {".fst", TSeqForm::Gcg, 1, false},
        {".seq", TSeqForm::Gcg, 1, true},      {".gb", TSeqForm::GenBank, 1, false},
        {".emb", TSeqForm::Embl, 1, false},    {".fsa", TSeqForm::Fasta, 1, false},
        {".txt", TSeqForm::Plain, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(static_cast<int>(c.form)) + " " +
                     std::to_string(c.records));
        TSeqRecord read;
        read.Form = c.form;
        read.Records = c.records;
        EXPECT_EQ(zv::WritesBackAsRead(c.extension, read), c.writesBack);
    }
}

TEST(SeqIoWriters, FastaAndPlainLayout)
{
    struct Case {
        std::size_t length;
        std::string plain;
    } cases[] = {
        {5, "ACGTA\n"},
        {60, Repeat("ACGTA", 60) + "\n\n"},  // a multiple of 60 ends with an empty line
        {61, Repeat("ACGTA", 60) + "\nA\n"},
        {125, Repeat("ACGTA", 60) + "\n" + Repeat("ACGTA", 125).substr(60, 60) + "\n" +
                  Repeat("ACGTA", 125).substr(120) + "\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Repeat gives exactly length characters. The name's leading blank must come back verbatim
        // after '>' in the FASTA file.
        const TSeqRecord rec = Record(Repeat("ACGTA", c.length), " my name");
        WritePlainFile(dir.File("p.txt"), rec);
        EXPECT_EQ(ReadBytes(dir.File("p.txt")), c.plain);
        WriteFastaFile(dir.File("f.fst"), rec);
        EXPECT_EQ(ReadBytes(dir.File("f.fst")), ">" + rec.Name + "\n" + c.plain);
    }
}

TEST(SeqIoWriters, WritesLengthBasesAndNothingForEmpty)
{
    TempDir dir;
    TSeqRecord rec = Record("ACGTACGT");
    // Length caps what is written: 3 of the 8 bases give "ACG\n".
    rec.Length = 3;
    WritePlainFile(dir.File("p.txt"), rec);
    EXPECT_EQ(ReadBytes(dir.File("p.txt")), "ACG\n");

    // None of the three writers touches an existing file when given an empty record, so "old"
    // survives all three.
    WriteBytes(dir.File("keep.txt"), "old");
    const TSeqRecord empty = Record("");
    WritePlainFile(dir.File("keep.txt"), empty);
    WriteFastaFile(dir.File("keep.txt"), empty);
    WriteGcgFile(dir.File("keep.txt"), empty);
    EXPECT_EQ(ReadBytes(dir.File("keep.txt")), "old");
    // Nor do they create a file that was not there.
    WriteFastaFile(dir.File("none.fst"), empty);
    EXPECT_FALSE(zv::FileExists(dir.File("none.fst")));
}

TEST(SeqIoWriters, GcgLayout)
{
    const std::string seq = Repeat("ACGTTGCAAC", 123);
    const std::string text = zv::GcgText(Record(seq), "x.seq", "01/02/24");
    // 50 bases to a line in blocks of 10, each block followed by a blank except a partial last
    // block. The position number is padded to 11 columns, and an empty line sits between lines.
    const std::string expected =
        "File: x.seq\n"
        "Analysed by: \n"
        "Method: \n"
        "Date: 01/02/24\n"
        "\n"
        "\n"
        "x.seq  Length: 123  01/02/24  Type: N  Check: 7082  ..\n"
        "\n"
        "1          ACGTTGCAAC ACGTTGCAAC ACGTTGCAAC ACGTTGCAAC ACGTTGCAAC \n"
        "\n"
        "51         ACGTTGCAAC ACGTTGCAAC ACGTTGCAAC ACGTTGCAAC ACGTTGCAAC \n"
        "\n"
        "101        ACGTTGCAAC ACGTTGCAAC ACG\n";
    EXPECT_EQ(text, expected);

    // 23 bases: one line; 100 bases: the last line holds "101" and 8 blanks.
    EXPECT_TRUE(zv::GcgText(Record(Repeat("A", 23)), "n", "d")
                    .ends_with("\n\n1          AAAAAAAAAA AAAAAAAAAA AAA\n"));
    // At an exact multiple of 50 a final line holds only the next position, "101", padded with
    // blanks and no bases.
    EXPECT_TRUE(zv::GcgText(Record(Repeat("A", 100)), "n", "d").ends_with(" \n\n101        \n"));
    EXPECT_TRUE(zv::GcgText(Record(Repeat("A", 10)), "n", "d").ends_with("\n1          AAAAAAAAAA \n"));
}

TEST(SeqIoWriters, GcgFileUsesTheClockAndTheBareFileName)
{
    TempDir dir;
    const std::time_t fixed = 1704196800;  // 2 January 2024, noon UTC
    // The clock is passed in so the date is fixed. The expected date comes from ShortDateText of
    // the same time, so the test does not depend on the date format. The File line shows the bare
    // name, not the folder.
    WriteGcgFile(dir.File("clone.seq"), Record("ACGT"), [&] { return fixed; });
    const std::string text = ReadBytes(dir.File("clone.seq"));
    const std::string date = zv::ShortDateText(fixed);
    EXPECT_FALSE(date.empty());
    EXPECT_TRUE(text.starts_with("File: clone.seq\nAnalysed by: \nMethod: \nDate: " + date + "\n"));
    EXPECT_NE(text.find("clone.seq  Length: 4  " + date + "  Type: N  Check: 748  ..\n"), std::string::npos);
}

// Traced: 58 A give 7445 + 65*1 = 7510, and 60 A give 7445 + 65*(1+2+3) = 7835. "acgt" gives 748
// like "ACGT" because bases are upper-cased before weighing.
TEST(SeqIoWriters, GcgChecksumAsOtherGcgReadersCheckIt)
{
    // Worked by hand: sum of ((i mod 57) + 1) * code of the upper-case base,
    // modulo 10000. "ACGT": 65*1 + 67*2 + 71*3 + 84*4 = 748. 57 A: 65 * (1 +
    // ... + 57) = 107445; the 58th base weighs 1 again.
    const struct {
        std::string bases;
        int check;
    } cases[] = {
        {"", 0},
        {"ACGT", 748},
        {"acgt", 748},
        {Repeat("A", 57), 7445},
        {Repeat("A", 58), 7510},
        {Repeat("A", 60), 7835},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bases);
        EXPECT_EQ(zv::GcgChecksum(c.bases), c.check);
        // The header line ends as a GCG reader expects: "Check: N  ..".
        const std::string text = zv::GcgText(Record(c.bases.empty() ? "" : c.bases), "n", "d");
        EXPECT_NE(text.find("  Type: N  Check: " + std::to_string(c.check) + "  ..\n"), std::string::npos);
    }
    // Our reader takes files with and without the checksum.
    for (const char* header : {"x  Length: 4  d  Type: N  Check: 748  ..\n", "x  Length: 4  d  Type: N  Check: \n"}) {
        TSeqRecord rec;
        zv::ParseGcgText(std::string(header) + "\n1  ACGT\n", rec);
        EXPECT_EQ(Bases(rec.Sequence), "ACGT");
    }
}

TEST(SeqIoRoundTrip, EveryFormatReadsBackItsBases)
{
    TempDir dir;
    // Lengths sit around the line sizes of both layouts: 50 for GCG and 60 for FASTA and plain
    // text.
    for (std::size_t n : {1u, 23u, 50u, 59u, 60u, 61u, 100u, 120u, 1234u}) {
        SCOPED_TRACE(n);
        // The unit holds the ambiguity letters N, R and Y, so these must survive each format as
        // well.
        const std::string seq = Repeat("GATTACACCGNRYT", n);
        const TSeqRecord rec = Record(seq, "Round trip");
        TSeqRecord back;

        WriteFastaFile(dir.File("r.fst"), rec);
        ReadFastaFile(dir.File("r.fst"), back);
        EXPECT_EQ(back.Name, "Round trip");
        EXPECT_EQ(Bases(back.Sequence), seq);

        WritePlainFile(dir.File("r.txt"), rec);
        ReadFastaFile(dir.File("r.txt"), back);
        EXPECT_EQ(Bases(back.Sequence), seq);

        WriteGcgFile(dir.File("r.seq"), rec);
        ReadGcgFile(dir.File("r.seq"), back);
        // The GCG reader's raw text holds position numbers and blanks; once these are dropped it
        // must equal the bases, so it carries no line ends.
        std::string digitsDropped;
        for (char c : back.Sequence)
            if (c != ' ' && !std::isdigit(static_cast<unsigned char>(c)))
                digitsDropped.push_back(c);
        EXPECT_EQ(digitsDropped, seq);
    }
}

TEST(SeqIoFileExtension, FromTheLastDotOfTheName)
{
    // The extension runs from the last dot of the final path part and keeps its case; "/a.b/c"
    // gives "" because its only dot is in a folder name, and "c." gives ".".
    EXPECT_EQ(zv::FileExtension("/a/b/c.fst"), ".fst");
    EXPECT_EQ(zv::FileExtension("/a/b/c.tar.gb"), ".gb");
    EXPECT_EQ(zv::FileExtension("/a.b/c"), "");
    EXPECT_EQ(zv::FileExtension("c."), ".");
    EXPECT_EQ(zv::FileExtension("C.FST"), ".FST");
}

// ---- project file -------------------------------------------------------------------

TEST(ProjectFile, WritesTheTwoSections)
{
    TempDir dir;
    const std::string path = dir.File("p.zvx");
    TPrimerRecord upper;
    upper.Fixed = false;
    // The writer trims blanks around the primer, so the stored Primer1 has none.
    upper.Sequence = "  ACGTACGTACGTACGTACGT ";
    upper.Pos = 3;
    upper.Length = 20;
    TPrimerRecord lower;
    // The other fields keep TPrimerRecord's defaults, written as Fixed 0, an empty primer and Pos
    // -1.
    lower.Length = 20;
    // Repeat gives 60 characters here; the sequence is stored in pieces of 50, so Line0 holds 50
    // and Line1 the last 10.
    WriteProjectFile(path, Record(Repeat("ACGTTGCAAC", 60)), upper, lower);
    EXPECT_EQ(ReadBytes(path), "[PrimerPair]\n"
                               "Primer1Fixed=0\n"
                               "Primer1=ACGTACGTACGTACGTACGT\n"
                               "Primer1Pos=3\n"
                               "Primer1Length=20\n"
                               "Primer2Fixed=0\n"
                               "Primer2=\n"
                               "Primer2Pos=-1\n"
                               "Primer2Length=20\n"
                               "[Sequence]\n"
                               "Line0=" + Repeat("ACGTTGCAAC", 50) + "\n"
                               "Line1=ACGTTGCAAC\n");
}

TEST(ProjectFile, PieceKeysFollowTheLength)
{
    TempDir dir;
    const std::string path = dir.File("p.zvx");
    struct Case {
        std::size_t length;
        std::vector<std::string> keys;
    } cases[] = {
        {1, {"Line0"}},
        {50, {"Line0"}},
        {100, {"Line0", "Line1"}},
        {120, {"Line0", "Line1", "Line2"}},
    };
    for (const Case& c : cases) {
        WriteProjectFile(path, Record(Repeat("C", c.length)), {}, {});
        zv::IniFile ini(path);
        ini.Load();
        EXPECT_EQ(ini.ReadSection("Sequence"), c.keys) << c.length;
    }
}

TEST(ProjectFile, ResaveReplacesOwnSectionsAndKeepsOthers)
{
    TempDir dir;
    const std::string path = dir.File("p.zvx");
    // The fixture holds other sections that must outlive the save.
    WriteBytes(path, ReadBytes(DataFile("project.zvx")));
    TPrimerRecord upper;
    upper.Fixed = true;
    upper.Sequence = "GGGGGGGGGGGGGGG";
    upper.Pos = -1;
    upper.Length = 15;
    WriteProjectFile(path, Record("ACGT"), upper, {});
    zv::IniFile ini(path);
    ini.Load();
    EXPECT_EQ(ini.ReadString("PCRWizard", "PrimerLowestTm", ""), "55");
    EXPECT_EQ(ini.ReadString("Uniqueness", "MaxSimilarity", ""), "80");
    // The old Sequence lines are removed, leaving only Line0 for 4 bases.
    EXPECT_EQ(ini.ReadSection("Sequence"), std::vector<std::string>{"Line0"});
    EXPECT_EQ(ini.ReadString("PrimerPair", "Primer1", ""), "GGGGGGGGGGGGGGG");
    EXPECT_EQ(ini.ReadString("PrimerPair", "Primer1Pos", ""), "-1");
    // Fixed is written as 1 or 0 and Pos as a signed number, so -1 stays "-1".
    EXPECT_EQ(ini.ReadString("PrimerPair", "Primer1Fixed", ""), "1");
}

TEST(ProjectFile, EmptySequenceLeavesTheFileUntouched)
{
    TempDir dir;
    const std::string path = dir.File("p.zvx");
    WriteBytes(path, "[PCRWizard]\r\nA=1\r\n");
    bool called = false;
    // With an empty sequence the file keeps its exact bytes, CRLF line ends included, and the
    // callback that writes further sections is never called.
    WriteProjectFile(path, Record(""), {}, {}, [&](zv::IniFile&) { called = true; });
    EXPECT_EQ(ReadBytes(path), "[PCRWizard]\r\nA=1\r\n");
    EXPECT_FALSE(called);
}

TEST(ProjectFile, ReadsKeysInFileOrderWithDefaults)
{
    TPrimerRecord upper;
    TPrimerRecord lower;
    TSeqRecord seq;
    std::vector<std::string> seen;
    // The callback receives the loaded INI file, so a caller can read other sections from the same
    // load.
    ReadProjectFile(DataFile("project.zvx"), upper, lower, seq,
                    [&](const zv::IniFile& ini) { seen = ini.ReadSection("Uniqueness"); });
    EXPECT_EQ(seq.FileName, DataFile("project.zvx"));
    // The fixture's Sequence pieces come back joined with a line end between them, as the expected
    // value shows.
    EXPECT_EQ(seq.Sequence, "CCCCCCCCCC\nAAAAAAAAAATTTTTTTTTTGGGGGGGGGG");
    EXPECT_FALSE(upper.Fixed);
    EXPECT_EQ(upper.Sequence, "ACGTACGTAC");
    EXPECT_EQ(upper.Pos, 3);
    EXPECT_EQ(upper.Length, 10);
    EXPECT_EQ(lower.Pos, -1);
    EXPECT_EQ(lower.Length, 20);
    EXPECT_EQ(seen, std::vector<std::string>{"MaxSimilarity"});

    // A file without the sections gives the defaults.
    TempDir dir;
    // With neither section present, every field falls back: empty sequence and primer, Fixed
    // false, Pos and Length -1.
    WriteBytes(dir.File("e.zvx"), "[Other]\nx=1\n");
    ReadProjectFile(dir.File("e.zvx"), upper, lower, seq);
    EXPECT_EQ(seq.Sequence, "");
    EXPECT_FALSE(upper.Fixed);
    EXPECT_EQ(upper.Sequence, "");
    EXPECT_EQ(upper.Pos, -1);
    EXPECT_EQ(upper.Length, -1);
    EXPECT_EQ(lower.Length, -1);

    // A missing file leaves the sequence record empty.
    seq.Sequence = "x";
    seq.FileName = "";
    ReadProjectFile(dir.File("none.zvx"), upper, lower, seq);
    EXPECT_EQ(seq.Sequence, "");
    EXPECT_EQ(seq.FileName, "");
}

} // namespace
