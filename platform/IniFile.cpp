/*
 * Holds an initialisation file as verbatim lines: a preamble before the first header, then
 * sections, each with its header text and lines. Each key line carries its lower-case key and the
 * position of its first "=". Two indexes (name to first section, key to first line within a
 * section) make lookups direct. Every edit must keep them in step with the vectors: writes patch
 * them in place, while erasures rebuild them because positions shift.
 */
#include "platform/IniFile.h"

#include "platform/NumberFormat.h"

#include <charconv>

namespace zv {
namespace {

// Applied to names and values before writing, since a line break would split one setting into two
// lines on the next Load.
std::string WithoutLineBreaks(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\n')
            out.push_back(c);
    return out;
}

// Any line whose first non-blank character is "[" opens a section, even without a closing "]".
bool IsHeader(std::string_view text)
{
    std::string_view t = TrimText(text);
    return !t.empty() && t.front() == '[';
}

std::string HeaderName(std::string_view text)
{
    std::string_view t = TrimText(text);
    // Drops the "[" that IsHeader found; without a "]" the rest of the line is the name, so "[
    // Main" names "Main".
    t.remove_prefix(1);
    std::size_t close = t.find(']');
    if (close != std::string_view::npos)
        t = t.substr(0, close);
    return std::string(TrimText(t));
}

} // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

// A key line needs an "=" with a non-empty trimmed key before it that does not start with ";"; ";
// a=b" and "=x" stay plain lines with an empty keyLower.
IniFile::Line IniFile::ParseLine(std::string text)
{
    Line line;
    std::size_t eq = text.find('=');
    if (eq != std::string::npos) {
        std::string_view key = TrimText(std::string_view(text).substr(0, eq));
        if (!key.empty() && key.front() != ';') {
            line.keyLower = AsciiLowerText(key);
            line.eq = eq;
        }
    }
    line.text = std::move(text);
    return line;
}

bool IniFile::Load()
{
    preamble_.clear();
    sections_.clear();
    sectionIndex_.clear();
    unreadable_ = false;
    // A missing file is not marked unreadable, so Save may still create it.
    if (!FileExists(path_))
        return false;
    std::string text;
    try {
        text = ReadTextFile(path_);
    } catch (const FileError&) {
        unreadable_ = true;
        return false;
    }
    LoadFromText(text);
    return true;
}

void IniFile::LoadFromText(std::string_view text)
{
    preamble_.clear();
    sections_.clear();
    // Each header starts a new section even when its name repeats; lines before any header go to
    // the preamble.
    ForEachLine(text, [&](std::string_view raw) {
        if (IsHeader(raw)) {
            Section s;
            s.header = std::string(raw);
            s.nameLower = AsciiLowerText(HeaderName(raw));
            sections_.push_back(std::move(s));
        } else if (sections_.empty()) {
            preamble_.emplace_back(raw);
        } else {
            sections_.back().lines.push_back(ParseLine(std::string(raw)));
        }
    });
    for (Section& s : sections_)
        RebuildKeyIndex(s);
    RebuildSectionIndex();
}

void IniFile::RebuildSectionIndex()
{
    sectionIndex_.clear();
    // emplace leaves an existing entry alone, so a repeated name keeps pointing at its first
    // section.
    for (std::size_t i = 0; i < sections_.size(); ++i)
        sectionIndex_.emplace(sections_[i].nameLower, i);
}

void IniFile::RebuildKeyIndex(Section& s)
{
    s.keys.clear();
    for (std::size_t i = 0; i < s.lines.size(); ++i)
        if (!s.lines[i].keyLower.empty())
            s.keys.emplace(s.lines[i].keyLower, i);
}

const IniFile::Section* IniFile::Find(std::string_view section) const
{
    auto it = sectionIndex_.find(AsciiLowerText(TrimText(section)));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section* IniFile::Find(std::string_view section)
{
    auto it = sectionIndex_.find(AsciiLowerText(TrimText(section)));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const IniFile::Line* IniFile::FindLine(std::string_view section, std::string_view key) const
{
    const Section* s = Find(section);
    if (s == nullptr)
        return nullptr;
    auto it = s->keys.find(AsciiLowerText(TrimText(key)));
    return it == s->keys.end() ? nullptr : &s->lines[it->second];
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const
{
    const Line* line = FindLine(section, key);
    if (line == nullptr)
        return std::string(def);
    // The raw text after "=", blanks kept: "a = 5 " gives " 5 ".
    return line->text.substr(line->eq + 1);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const
{
    const Line* line = FindLine(section, key);
    if (line == nullptr)
        return def;
    // " +42 " becomes "42" and reads 42; "42x", an empty value or a number outside int32 gives
    // def.
    std::string_view v = TrimText(std::string_view(line->text).substr(line->eq + 1));
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    int32_t out = 0;
    auto res = std::from_chars(v.data(), v.data() + v.size(), out, 10);
    if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size())
        return def;
    return out;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    // Any non-zero integer is true; a value that is no integer gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

long double IniFile::ReadFloat(std::string_view section, std::string_view key, long double def) const
{
    const Line* line = FindLine(section, key);
    if (line == nullptr)
        return def;
    auto v = ParseNumber(std::string_view(line->text).substr(line->eq + 1));
    return v ? *v : def;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // The key is trimmed but the value is not, so leading blanks in a value are stored.
    const std::string cleanKey(TrimText(WithoutLineBreaks(key)));
    const std::string cleanValue = WithoutLineBreaks(value);
    const std::string keyLower = AsciiLowerText(cleanKey);
    Section* s = Find(section);
    if (s == nullptr) {
        Section ns;
        const std::string name(TrimText(WithoutLineBreaks(section)));
        ns.header = "[" + name + "]";
        ns.nameLower = AsciiLowerText(name);
        sections_.push_back(std::move(ns));
        // The name was not found, so this is its first section and the index entry is added
        // directly.
        sectionIndex_.emplace(sections_.back().nameLower, sections_.size() - 1);
        s = &sections_.back();
    }
    auto it = s->keys.find(keyLower);
    if (it != s->keys.end()) {
        // Keep the key as the file spells it; replace what follows the "=".
        Line& line = s->lines[it->second];
        // Only the first line of the key changes: "Size = 3" (eq 5) becomes "Size =7" after
        // writing "7"; later duplicate lines stay.
        line.text.resize(line.eq + 1);
        line.text += cleanValue;
        return;
    }
    // After the last line that is not blank, so that a blank line that
    // separates this section from the next one stays where it is.
    std::size_t pos = s->lines.size();
    // With lines "a=1", "", "" the new key goes in at position 1, before the blank lines.
    while (pos > 0 && TrimText(s->lines[pos - 1].text).empty())
        --pos;
    Line line = ParseLine(cleanKey + "=" + cleanValue);
    if (line.keyLower != keyLower) {
        // A key that could not be read back (empty, holding "=", or
        // starting with ";") is not written.
        return;
    }
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(pos), std::move(line));
    // Only blank lines followed the insertion point, so the key index of
    // every other line still holds.
    s->keys.emplace(keyLower, pos);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, long double value)
{
    // Always written with ".", whatever the screen separator is.
    WriteString(section, key, FormatFloatForFile(value));
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> keys;
    if (const Section* s = Find(section)) {
        for (const Line& line : s->lines)
            if (!line.keyLower.empty())
                keys.emplace_back(TrimText(std::string_view(line.text).substr(0, line.eq)));
    }
    return keys;
}

IniFile::SectionRows IniFile::Rows(const Section& s)
{
    SectionRows values;
    // keys counts distinct keys only, so with duplicates this is a lower bound.
    values.reserve(s.keys.size());
    for (const Line& line : s.lines)
        if (!line.keyLower.empty())
            values.emplace_back(std::string(TrimText(std::string_view(line.text).substr(0, line.eq))),
                                line.text.substr(line.eq + 1));
    return values;
}

IniFile::SectionRows IniFile::ReadSectionValues(std::string_view section) const
{
    const Section* s = Find(section);
    return s == nullptr ? SectionRows() : Rows(*s);
}

std::vector<IniFile::SectionRows> IniFile::ReadEverySectionValues(std::string_view section) const
{
    // Scans every section rather than using sectionIndex_, which holds only the first section of
    // each name.
    const std::string name = AsciiLowerText(TrimText(section));
    std::vector<SectionRows> copies;
    for (const Section& s : sections_)
        if (s.nameLower == name)
            copies.push_back(Rows(s));
    return copies;
}

bool IniFile::SectionExists(std::string_view section) const
{
    return Find(section) != nullptr;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return FindLine(section, key) != nullptr;
}

void IniFile::EraseSection(std::string_view section)
{
    const std::string name = AsciiLowerText(TrimText(section));
    std::erase_if(sections_, [&](const Section& s) { return s.nameLower == name; });
    // The positions of later sections shift, so the whole index is rebuilt.
    RebuildSectionIndex();
}

void IniFile::DeleteKey(std::string_view section, std::string_view key)
{
    Section* s = Find(section);
    if (s == nullptr)
        return;
    const std::string keyLower = AsciiLowerText(TrimText(key));
    if (s->keys.find(keyLower) == s->keys.end())
        return;
    // Removes every line of the key, duplicates included, then rebuilds because line positions
    // shift.
    std::erase_if(s->lines, [&](const Line& line) { return line.keyLower == keyLower; });
    RebuildKeyIndex(*s);
}

std::string IniFile::Text() const
{
    // Each line contributes its text plus one LF.
    std::size_t size = 0;
    for (const std::string& l : preamble_)
        size += l.size() + 1;
    for (const Section& s : sections_) {
        size += s.header.size() + 1;
        for (const Line& l : s.lines)
            size += l.text.size() + 1;
    }
    std::string out;
    out.reserve(size);
    for (const std::string& l : preamble_) {
        out += l;
        out += '\n';
    }
    for (const Section& s : sections_) {
        out += s.header;
        out += '\n';
        for (const Line& l : s.lines) {
            out += l.text;
            out += '\n';
        }
    }
    return out;
}

void IniFile::Save() const
{
    // Refuses to replace an existing file that Load could not read, since its lines are not held.
    if (unreadable_)
        throw IniWriteError(path_);
    try {
        WriteFileAtomic(path_, Text());
    } catch (const FileError&) {
        // Turns any file error into the settings error that names the path.
        throw IniWriteError(path_);
    }
}

} // namespace zv
