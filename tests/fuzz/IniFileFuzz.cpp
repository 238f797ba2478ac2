// Initialisation files: parse, edit, save, reload, compare. Promises: a text
// read and written again is unchanged, a value written reads back as
// written, and every other line stays as it was.
#include "FuzzSupport.h"

#include "platform/IniFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // As Load hands it over: decoded (a file that is not UTF-8 is
    // Windows-1252, and is saved as UTF-8).
    const std::string input = zv::DecodeText(std::string(reinterpret_cast<const char*>(data), size));
    zv::IniFile ini("");
    ini.LoadFromText(input);
    const std::string text = ini.Text();
    zv::IniFile again("");
    again.LoadFromText(text);
    ZV_FUZZ_CHECK(again.Text() == text, text);

    // An edit: a value of printable characters under a plain name.
    std::string value;
    for (char c : std::string_view(input).substr(0, 40))
        if (c > ' ' && c < 0x7F)
            value += c;
    const std::string section = "Fz" + std::to_string(size % 3);
    const std::string key = "Key" + std::to_string(size % 5);
    const bool hadSection = ini.SectionExists(section);
    ini.WriteString(section, key, value);
    ZV_FUZZ_CHECK(ini.ReadString(section, key, "<none>") == value, value);

    const std::string path = (zvfuzz::WorkDir() / "edited.ini").string();
    zv::IniFile saved(path);
    saved.LoadFromText(ini.Text());
    saved.Save();
    zv::IniFile reloaded(path);
    reloaded.Load();
    ZV_FUZZ_CHECK(reloaded.ReadString(section, key, "<none>") == value, value);
    ZV_FUZZ_CHECK(reloaded.Text() == ini.Text(), reloaded.Text());
    if (!hadSection) {
        // A new section goes to the end: the text before it is the old one.
        ZV_FUZZ_CHECK(ini.Text().starts_with(text), ini.Text());
    }
    return 0;
}
