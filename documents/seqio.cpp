#include "documents/seqio.h"

#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace {

using zv::TrimText;

// Common frame of the readers: the trimmed text, line by line. `header` is
// called for each line until it returns true (the boundary line, which is
// not part of the sequence); every later line is appended to the sequence
// until `stop` says the entry ends there. An entry that ends before its
// boundary line has no sequence, and later entries are not read.
template <typename Header, typename Stop>
void ParseText(std::string_view text, TSeqRecord& rec, Header&& header, Stop&& stop)
{
    rec.Sequence.clear();
    text = TrimText(text);
    rec.Sequence.reserve(text.size());
    bool inSequence = false;
    bool done = false;
    zv::ForEachLine(text, [&](std::string_view line) {
        if (done)
            return;
        if (stop(line)) {
            done = true;
            return;
        }
        if (!inSequence)
            inSequence = header(line);
        else
            rec.Sequence.append(line);
    });
}

// The text of `line` from its `column`-th character (0-based), counted in
// characters, so that a name never starts inside a UTF-8 character.
std::string_view FromColumn(std::string_view line, std::size_t column)
{
    std::size_t pos = 0;
    for (std::size_t chars = 0; pos < line.size() && chars < column; ++chars) {
        ++pos;
        while (pos < line.size() && (static_cast<unsigned char>(line[pos]) & 0xC0) == 0x80)
            ++pos;
    }
    return line.substr(pos);
}

std::string_view FirstNonBlankLine(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        if (!TrimText(line).empty())
            return line;
        pos = end + 1;
    }
    return {};
}

// The entries of an EMBL or GenBank text: the stretches between the
// terminator lines ("//") that hold more than blanks.
int32_t CountEntries(std::string_view text)
{
    int32_t entries = 0;
    bool filled = false;
    zv::ForEachLine(text, [&](std::string_view line) {
        if (line.starts_with("//")) {
            entries += filled ? 1 : 0;
            filled = false;
        } else if (!filled && !TrimText(line).empty()) {
            filled = true;
        }
    });
    return entries + (filled ? 1 : 0);
}

// A GCG file: a line that gives the length and the checksum and ends with
// the ".." that closes the header.
bool HasGcgHeader(std::string_view text)
{
    for (std::size_t at = text.find("Check:"); at != std::string_view::npos; at = text.find("Check:", at + 1)) {
        const std::size_t before = text.find_last_of("\r\n", at);
        const std::size_t begin = before == std::string_view::npos ? 0 : before + 1;
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        const std::string_view line = text.substr(begin, end - begin);
        if (line.find("Length:") != std::string_view::npos && zv::TrimRightText(line).ends_with(".."))
            return true;
    }
    return false;
}

// An EMBL or GenBank entry: the sequence follows the line starting with
// `boundary`; the name is the text of the `nameTag` line from `nameColumn`.
// Several entries in one file: the first one only.
void ParseTaggedEntry(std::string_view text, TSeqRecord& rec, std::string_view boundary, std::string_view nameTag,
                      std::size_t nameColumn, TSeqForm form)
{
    rec.Form = form;
    rec.Records = CountEntries(TrimText(text));
    ParseText(
        text, rec,
        [&](std::string_view line) {
            if (line.starts_with(boundary))
                return true;
            if (line.starts_with(nameTag))
                rec.Name = std::string(FromColumn(line, nameColumn));
            return false;
        },
        [](std::string_view line) { return line.starts_with("//"); });
}

void ReadFile(const std::string& fileName, TSeqRecord& rec, void (*parse)(std::string_view, TSeqRecord&))
{
    rec.Sequence.clear();
    if (!zv::FileExists(fileName))
        return;
    const std::string text = zv::ReadTextFile(fileName);
    parse(text, rec);
}

std::string_view TakeBases(const TSeqRecord& rec)
{
    const std::size_t n =
        std::min(rec.Sequence.size(), static_cast<std::size_t>(std::max<int32_t>(rec.Length, 0)));
    return std::string_view(rec.Sequence).substr(0, n);
}

void AppendInLines(std::string& out, std::string_view bases)
{
    constexpr std::size_t kLine = 60;
    std::size_t pos = 0;
    while (bases.size() - pos >= kLine) {
        out.append(bases.substr(pos, kLine));
        out += '\n';
        pos += kLine;
    }
    // The remaining bases as one last line, also when none remain.
    out.append(bases.substr(pos));
    out += '\n';
}

void PadNumber(std::string& out, std::size_t number)
{
    const std::string digits = std::to_string(number);
    out += digits;
    if (digits.size() < 11)
        out.append(11 - digits.size(), ' ');
}

// The file name without its folder.
std::string_view BaseName(std::string_view fileName)
{
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
}

constexpr const char* kPrimerPair = "PrimerPair";
constexpr const char* kSequence = "Sequence";
constexpr std::size_t kProjectPiece = 50;

} // namespace

// ---- readers -------------------------------------------------------------------

void zv::ParseFastaText(std::string_view text, TSeqRecord& rec)
{
    // A GenBank, EMBL or GCG file saved under another extension is read as
    // what it is, so its annotation never turns into bases.
    const std::string_view first = FirstNonBlankLine(text);
    if (first.starts_with("LOCUS")) {
        ParseGenBankText(text, rec);
        return;
    }
    if (first.starts_with("ID   ")) {
        ParseEmblText(text, rec);
        return;
    }
    if (!first.starts_with('>') && HasGcgHeader(text)) {
        ParseGcgText(text, rec);
        return;
    }
    rec.Sequence.clear();
    text = TrimText(text);
    rec.Sequence.reserve(text.size());
    // Each header line opens a record; bases before the first header are a
    // record of their own. Only the first record is read: the records of a
    // file are separate sequences, never one.
    const bool leading = !text.empty() && text.front() != '>';
    const int32_t firstHeaders = leading ? 0 : 1;  // headers seen while in the first record
    int32_t headers = 0;
    zv::ForEachLine(text, [&](std::string_view line) {
        if (!line.empty() && line.front() == '>') {
            if (++headers == 1 && !leading)
                rec.Name = std::string(line.substr(1));
        } else if (headers == firstHeaders) {
            rec.Sequence.append(line);
        }
    });
    rec.Form = headers == 0 ? TSeqForm::Plain : TSeqForm::Fasta;
    rec.Records = headers + (leading ? 1 : 0);
}

void zv::ParseEmblText(std::string_view text, TSeqRecord& rec)
{
    ParseTaggedEntry(text, rec, "SQ", "DE", 4, TSeqForm::Embl);
}

void zv::ParseGenBankText(std::string_view text, TSeqRecord& rec)
{
    ParseTaggedEntry(text, rec, "ORIGIN", "DEFINITION", 12, TSeqForm::GenBank);
}

void zv::ParseGcgText(std::string_view text, TSeqRecord& rec)
{
    rec.Form = TSeqForm::Gcg;
    rec.Records = TrimText(text).empty() ? 0 : 1;
    ParseText(
        text, rec, [](std::string_view line) { return line.find("Length:") != std::string_view::npos; },
        [](std::string_view) { return false; });
}

void ReadFastaFile(const std::string& fileName, TSeqRecord& rec) { ReadFile(fileName, rec, zv::ParseFastaText); }
void ReadEmblFile(const std::string& fileName, TSeqRecord& rec) { ReadFile(fileName, rec, zv::ParseEmblText); }
void ReadGenBankFile(const std::string& fileName, TSeqRecord& rec) { ReadFile(fileName, rec, zv::ParseGenBankText); }
void ReadGcgFile(const std::string& fileName, TSeqRecord& rec) { ReadFile(fileName, rec, zv::ParseGcgText); }

// ---- writers -------------------------------------------------------------------

std::string zv::FastaText(const TSeqRecord& rec)
{
    const std::string_view bases = TakeBases(rec);
    std::string out;
    out.reserve(rec.Name.size() + 2 + bases.size() + bases.size() / 60 + 2);
    out += '>';
    out += rec.Name;
    out += '\n';
    AppendInLines(out, bases);
    return out;
}

std::string PlainText(const TSeqRecord& rec)
{
    const std::string_view bases = TakeBases(rec);
    std::string out;
    out.reserve(bases.size() + bases.size() / 60 + 2);
    AppendInLines(out, bases);
    return out;
}

std::string zv::GcgText(const TSeqRecord& rec, std::string_view name, std::string_view date)
{
    const std::string_view bases = TakeBases(rec);
    std::string out;
    out.reserve(bases.size() + bases.size() / 3 + 256);
    out.append("File: ").append(name).append("\n");
    out.append("Analysed by: \n");
    out.append("Method: \n");
    out.append("Date: ").append(date).append("\n");
    out.append("\n\n");
    out.append(name).append("  Length: ").append(std::to_string(bases.size())).append("  ");
    out.append(date).append("  Type: N  Check: ").append(std::to_string(GcgChecksum(bases))).append("  ..\n");
    out.append("\n");
    constexpr std::size_t kBlock = 50;
    constexpr std::size_t kGroup = 10;
    std::size_t pos = 0;
    while (bases.size() - pos >= kBlock) {
        PadNumber(out, pos + 1);
        for (std::size_t g = 0; g < kBlock; g += kGroup) {
            out.append(bases.substr(pos + g, kGroup));
            out += ' ';
        }
        out += "\n\n";
        pos += kBlock;
    }
    // The bases that fill no full block, also when none remain.
    PadNumber(out, pos + 1);
    for (std::size_t g = pos; g < bases.size(); g += kGroup) {
        const std::string_view group = bases.substr(g, kGroup);
        out.append(group);
        if (group.size() == kGroup)
            out += ' ';
    }
    out += '\n';
    return out;
}

int zv::GcgChecksum(std::string_view bases)
{
    long long sum = 0;
    for (std::size_t i = 0; i < bases.size(); ++i)
        sum += static_cast<long long>(i % 57 + 1) * static_cast<unsigned char>(zv::AsciiUpper(bases[i]));
    return static_cast<int>(sum % 10000);
}

std::string zv::ShortDateText(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    char buf[128];
    const std::size_t n = std::strftime(buf, sizeof buf, "%x", &local);
    return std::string(buf, n);
}

void WriteFastaFile(const std::string& fileName, const TSeqRecord& rec)
{
    if (rec.Sequence.empty())
        return;
    zv::WriteFileAtomic(fileName, zv::FastaText(rec));
}

void WritePlainFile(const std::string& fileName, const TSeqRecord& rec)
{
    if (rec.Sequence.empty())
        return;
    zv::WriteFileAtomic(fileName, PlainText(rec));
}

void WriteGcgFile(const std::string& fileName, const TSeqRecord& rec, const zv::TDateClock& clock)
{
    if (rec.Sequence.empty())
        return;
    const std::time_t now = clock ? clock() : std::time(nullptr);
    zv::WriteFileAtomic(fileName, zv::GcgText(rec, BaseName(fileName), zv::ShortDateText(now)));
}

std::string zv::FileExtension(std::string_view fileName)
{
    const std::string_view name = BaseName(fileName);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

TSeqForm zv::WriterForm(std::string_view extension)
{
    if (extension == ".fs" || extension == ".fst")
        return TSeqForm::Fasta;
    if (extension == ".txt" || extension.empty())
        return TSeqForm::Plain;
    if (extension == ".seq")
        return TSeqForm::Gcg;
    return TSeqForm::None;
}

bool zv::WritesBackAsRead(std::string_view extension, const TSeqRecord& read)
{
    if (read.Records > 1)
        return false;
    switch (WriterForm(extension)) {
    case TSeqForm::Fasta: return read.Form == TSeqForm::Fasta || read.Form == TSeqForm::Plain;
    case TSeqForm::Plain: return read.Form == TSeqForm::Plain;
    case TSeqForm::Gcg: return read.Form == TSeqForm::Gcg;
    default: return false;
    }
}

// ---- project file ----------------------------------------------------------------

void zv::WriteProjectSections(zv::IniFile& ini, const TSeqRecord& seq, const TPrimerRecord& upper,
                          const TPrimerRecord& lower)
{
    if (ini.SectionExists(kPrimerPair))
        ini.EraseSection(kPrimerPair);
    ini.WriteBool(kPrimerPair, "Primer1Fixed", upper.Fixed);
    ini.WriteString(kPrimerPair, "Primer1", TrimText(upper.Sequence));
    ini.WriteInteger(kPrimerPair, "Primer1Pos", upper.Pos);
    ini.WriteInteger(kPrimerPair, "Primer1Length", upper.Length);
    ini.WriteBool(kPrimerPair, "Primer2Fixed", lower.Fixed);
    ini.WriteString(kPrimerPair, "Primer2", TrimText(lower.Sequence));
    ini.WriteInteger(kPrimerPair, "Primer2Pos", lower.Pos);
    ini.WriteInteger(kPrimerPair, "Primer2Length", lower.Length);

    if (ini.SectionExists(kSequence))
        ini.EraseSection(kSequence);
    const std::string_view bases = seq.Sequence;
    std::string key;
    for (std::size_t pos = 0, n = 0; pos < bases.size(); pos += kProjectPiece, ++n) {
        key = "Line" + std::to_string(n);
        ini.WriteString(kSequence, key, bases.substr(pos, kProjectPiece));
    }
}

void zv::ReadProjectSections(const zv::IniFile& ini, TPrimerRecord& upper, TPrimerRecord& lower, TSeqRecord& seq)
{
    // Without the section every key gives its default, as with a missing key.
    upper.Fixed = ini.ReadBool(kPrimerPair, "Primer1Fixed", false);
    upper.Sequence = ini.ReadString(kPrimerPair, "Primer1", "");
    upper.Pos = ini.ReadInteger(kPrimerPair, "Primer1Pos", -1);
    upper.Length = ini.ReadInteger(kPrimerPair, "Primer1Length", -1);
    lower.Fixed = ini.ReadBool(kPrimerPair, "Primer2Fixed", false);
    lower.Sequence = ini.ReadString(kPrimerPair, "Primer2", "");
    lower.Pos = ini.ReadInteger(kPrimerPair, "Primer2Pos", -1);
    lower.Length = ini.ReadInteger(kPrimerPair, "Primer2Length", -1);

    seq.Sequence.clear();
    if (!ini.SectionExists(kSequence))
        return;
    // Every key in file order; the names are not examined.
    bool first = true;
    for (const auto& [key, value] : ini.ReadSectionValues(kSequence)) {
        if (!first)
            seq.Sequence += '\n';
        seq.Sequence += value;
        first = false;
    }
}

void WriteProjectFile(const std::string& fileName, const TSeqRecord& seq, const TPrimerRecord& upper,
                      const TPrimerRecord& lower, const zv::TProjectSectionsWriter& moreSections)
{
    if (seq.Sequence.empty())
        return;
    zv::IniFile ini(fileName);
    ini.Load();
    WriteProjectSections(ini, seq, upper, lower);
    if (moreSections)
        moreSections(ini);
    ini.Save();
}

void ReadProjectFile(const std::string& fileName, TPrimerRecord& upper, TPrimerRecord& lower, TSeqRecord& seq,
                     const zv::TProjectSectionsReader& moreSections)
{
    seq.Sequence.clear();
    if (!zv::FileExists(fileName))
        return;
    seq.FileName = fileName;
    zv::IniFile ini(fileName);
    ini.Load();
    ReadProjectSections(ini, upper, lower, seq);
    if (moreSections)
        moreSections(ini);
}
