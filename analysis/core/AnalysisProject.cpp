/*
 * Reads and writes the project file through IniFile and keeps two panel-list rules.
 * ReadAnalysisProject first decides validity from the section names alone. It then reads Params,
 * both oligo sections and Notes, taking every copy of each section and adding a problem text for
 * each row it could not use. WriteAnalysisProject erases and rewrites the same four sections,
 * keyed by slot number, and leaves any other sections in place.
 */
#include "analysis/core/AnalysisProject.h"

#include "platform/TextCodec.h"

#include <sstream>

namespace zv::analysis {

namespace {

// The four section names that make a file a project; any one of them is enough.
constexpr const char* kSections[] = {"Params", "Multiplex", "Beacons", "Notes"};

// Only a is trimmed, and both sides are lower-cased, so "[ multiplex ]" matches the section
// "Multiplex".
bool SameName(std::string_view a, std::string_view b) { return AsciiLowerText(TrimText(a)) == AsciiLowerText(b); }

// Lines of a section (as written in the file) that hold no "=": the reader
// of the file skips them, the project reports them. Comment lines (";")
// and blank lines are no rows.
std::vector<std::string> RowsWithoutValue(const std::string& fileText, std::string_view section)
{
    std::vector<std::string> rows;
    // The raw text is scanned because the rows without "=" are found in it rather than among the
    // parsed key and value rows.
    std::istringstream in(fileText);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        // Strips the CR of a CRLF line end, so the trim and the "=" test see the same line either
        // way.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string_view t = TrimText(line);
        if (t.empty() || t.front() == ';')
            continue;
        if (t.front() == '[') {
            const size_t close = t.find(']');
            // A "[" line without "]" ends the current section without starting another, so the
            // rows after it are not reported.
            inside = close != std::string_view::npos && SameName(t.substr(1, close - 1), AsciiLowerText(section));
            continue;
        }
        // Inside the section, every nonblank line that is not a comment and has no "=" is kept,
        // trimmed.
        if (inside && t.find('=') == std::string_view::npos)
            rows.emplace_back(t);
    }
    return rows;
}

std::string Row(std::string_view section, const std::pair<std::string, std::string>& row)
{
    return "[" + std::string(section) + "] " + row.first + "=" + row.second;
}

// Every section of the name counts (a file joined from two projects holds
// each section twice): rows pair up within each section, in file order, so
// the numbers in the keys may repeat.
void ReadOligos(const IniFile& ini, const char* section, std::vector<TProjectOligo>& out,
                std::vector<std::string>& problems)
{
    for (const IniFile::SectionRows& rows : ini.ReadEverySectionValues(section)) {
        // Rows pair by position: five rows give two oligos (rows 0–1 and 2–3) plus a problem for
        // row 4, and the key names are never compared.
        for (size_t k = 0; k + 1 < rows.size(); k += 2)
            out.push_back({std::string(TrimText(rows[k].second)), std::string(TrimText(rows[k + 1].second))});
        if (rows.size() % 2 == 1)
            problems.push_back(Row(section, rows.back()) + ": a sequence without its name row");
    }
    for (const std::string& row : RowsWithoutValue(ini.Text(), section))
        problems.push_back("[" + std::string(section) + "] " + row + ": a row without \"=\"");
}

// Every Params section read as one, in file order: a parameter's value is
// its key's first row. A later row of the key that says otherwise is
// reported, since saving keeps only the value in use.
void ReadParams(const IniFile& ini, TAnalysisProject& p, std::vector<std::string>& problems)
{
    // The rows of every copy are joined into one [Params] text and loaded into a fresh IniFile, so
    // the reads below see them as a single section.
    std::string text = "[Params]\n";
    for (const IniFile::SectionRows& rows : ini.ReadEverySectionValues("Params"))
        for (const auto& [key, value] : rows)
            text += key + "=" + value + "\n";
    IniFile params("");
    params.LoadFromText(text);
    p.HasParams = true;
    // The fallback values 7, 50 and 200 match the defaults of TAnalysisProject.
    p.TailLength = params.ReadInteger("Params", "TailLength", 7);
    p.SaltConc = params.ReadInteger("Params", "SaltConc", 50);
    p.DNAConc = params.ReadInteger("Params", "DNAConc", 200);
    for (const char* key : {"TailLength", "SaltConc", "DNAConc"}) {
        const std::string keyLower = AsciiLowerText(key);
        const std::string used(TrimText(params.ReadString("Params", key, "")));
        // The key's first row is skipped, and later rows are reported only when their trimmed
        // value differs: TailLength=7 then 9 reports the 9, while 7 then 7 reports nothing.
        bool first = true;
        for (const auto& row : params.ReadSectionValues("Params")) {
            // Keys are compared lower-case, so "taillength" counts as a second TailLength.
            if (AsciiLowerText(row.first) != keyLower)
                continue;
            if (!first && TrimText(row.second) != used)
                problems.push_back(Row("Params", row) + ": a second value of the key, the first one is used");
            first = false;
        }
    }
}

} // namespace

TProjectReadResult ReadAnalysisProject(const IniFile& ini)
{
    TProjectReadResult result;
    // Valid needs only one of the section names; a file with none gives back an empty project and
    // no problems.
    for (const char* s : kSections)
        if (ini.SectionExists(s))
            result.Valid = true;
    if (!result.Valid)
        return result;
    TAnalysisProject& p = result.Project;
    // Without a Params section, HasParams stays false.
    if (ini.SectionExists("Params"))
        ReadParams(ini, p, result.Problems);
    ReadOligos(ini, "Multiplex", p.Primers, result.Problems);
    ReadOligos(ini, "Beacons", p.Beacons, result.Problems);
    if (ini.SectionExists("Notes")) {
        p.HasNotes = true;
        for (const IniFile::SectionRows& rows : ini.ReadEverySectionValues("Notes"))
            for (const auto& [key, value] : rows)
                p.Notes.push_back(value);
        // Notes rows without "=" are reported, and no memo line is added for them.
        for (const std::string& row : RowsWithoutValue(ini.Text(), "Notes"))
            result.Problems.push_back("[Notes] " + row + ": a row without \"=\"");
    }
    return result;
}

void WriteAnalysisProject(IniFile& ini, const TAnalysisProject& project)
{
    // Each section is erased before it is written, so rows left from a longer earlier list do not
    // remain.
    ini.EraseSection("Params");
    ini.WriteInteger("Params", "TailLength", project.TailLength);
    ini.WriteInteger("Params", "SaltConc", project.SaltConc);
    ini.WriteInteger("Params", "DNAConc", project.DNAConc);

    auto writeOligos = [&ini](const char* section, const char* seqKey, const char* nameKey,
                              const std::vector<TProjectOligo>& oligos) {
        ini.EraseSection(section);
        for (size_t i = 0; i < oligos.size(); ++i) {
            const std::string_view seq = TrimText(oligos[i].Sequence);
            // Empty sequences are skipped, but i still counts them. Primers A, "", C are written
            // as Primer0/PrimerName0 and Primer2/PrimerName2, and reading them back by position
            // gives two oligos.
            if (seq.empty())
                continue;
            ini.WriteString(section, seqKey + std::to_string(i), seq);
            ini.WriteString(section, nameKey + std::to_string(i), TrimText(oligos[i].Name));
        }
    };
    writeOligos("Multiplex", "Primer", "PrimerName", project.Primers);
    writeOligos("Beacons", "Beacon", "BeaconName", project.Beacons);

    ini.EraseSection("Notes");
    for (size_t i = 0; i < project.Notes.size(); ++i)
        ini.WriteString("Notes", "Line" + std::to_string(i), project.Notes[i]);
}

// The counter is raised before each try. Starting at 2 with "X3" taken gives "X4" and leaves the
// counter at 4; the loop runs until taken returns false.
std::string NextAutomaticName(std::string_view prefix, int& counter,
                              const std::function<bool(const std::string&)>& taken)
{
    std::string name;
    do {
        ++counter;
        name = std::string(prefix) + std::to_string(counter);
    } while (taken(name));
    return name;
}

int PartnerAfterRemoval(int chosen, int removed)
{
    // Removing slot 1 turns a choice of 1 into -1 and 3 into 2, and leaves 0 alone; a choice of -1
    // stays -1 for any removed slot of 0 or more.
    if (chosen == removed)
        return -1;
    return chosen > removed ? chosen - 1 : chosen;
}

} // namespace zv::analysis
