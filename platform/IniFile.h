// Initialisation files (settings, search parameters, project files).
//
// Sections in square brackets, key=value lines. Section and key names are
// matched without regard to letter case; a value is the raw text after the
// first "=" of its line. The file is read once (Load), edited in memory and
// written once (Save): a write changes one line in place, a new key goes to
// the end of its section, a new section to the end of the file, and every
// other line is kept as it was (line ends become LF). The file is replaced
// atomically; a failure raises IniWriteError "Unable to write to <path>".
// Booleans are written as "1" and "0".
#pragma once

#include "platform/TextCodec.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zv {

class IniWriteError : public FileWriteError {
public:
    using FileWriteError::FileWriteError;
};

class IniFile {
public:
    // Does not touch the disk; call Load to read the file.
    explicit IniFile(std::string path);

    const std::string& FileName() const { return path_; }

    // Reads the file, replacing what is held. A missing or unreadable file
    // leaves the object empty and returns false; an existing file that could
    // not be read is then never replaced by Save, which would lose its lines.
    bool Load();
    // Replaces what is held by `text` (the contents of a file).
    void LoadFromText(std::string_view text);

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    long double ReadFloat(std::string_view section, std::string_view key, long double def) const;

    // Line breaks cannot be stored in a value and are dropped from it.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteFloat(std::string_view section, std::string_view key, long double value);

    // Keys of the section in file order (as written in the file).
    std::vector<std::string> ReadSection(std::string_view section) const;
    using SectionRows = std::vector<std::pair<std::string, std::string>>;
    // Key and raw value of every key line of the section, in file order.
    // Like every read of a key, this sees the first section of the name.
    SectionRows ReadSectionValues(std::string_view section) const;
    // The same for every section of the name, one list per section in file
    // order: a file joined from two holds a section twice, and the rows of
    // the second are no less the file's.
    std::vector<SectionRows> ReadEverySectionValues(std::string_view section) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Removes every section of that name with all its lines.
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    // The file's text as Save writes it.
    std::string Text() const;
    // Writes the file (atomically). Throws IniWriteError, also when Load met
    // an existing file that it could not read.
    void Save() const;
    void UpdateFile() const { Save(); }

private:
    struct Line {
        std::string text;
        std::string keyLower;  // empty for a line that holds no key
        std::size_t eq = 0;    // position of the first "=" in a key line
    };
    struct Section {
        std::string header;     // the "[Name]" line as written
        std::string nameLower;
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> keys;  // first line of each key
    };

    static Line ParseLine(std::string text);
    static SectionRows Rows(const Section& s);
    const Section* Find(std::string_view section) const;
    Section* Find(std::string_view section);
    void RebuildSectionIndex();
    static void RebuildKeyIndex(Section& s);
    const Line* FindLine(std::string_view section, std::string_view key) const;

    std::string path_;
    bool unreadable_ = false;  // Load met an existing file it could not read
    std::vector<std::string> preamble_;  // lines before the first section
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;  // first section of each name
};

} // namespace zv
