#include "frame/Settings.h"

#include "platform/TextCodec.h"

#include <cstdio>

namespace zv::frame {

namespace {

struct NamedColor {
    const char* name;
    TColorValue value;
};

// The colour names the settings file uses, 0x00BBGGRR.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x000080}, {"clGreen", 0x008000},  {"clOlive", 0x008080},
    {"clNavy", 0x800000},    {"clPurple", 0x800080}, {"clTeal", 0x808000},   {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},    {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

std::optional<std::int64_t> ParseInteger(std::string_view text)
{
    text = TrimText(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    std::int64_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        v = v * base + d;
        if (v > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    return negative ? -v : v;
}

} // namespace

std::string ColorToText(TColorValue color)
{
    for (const NamedColor& c : kNamedColors)
        if (c.value == color)
            return c.name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
    return buf;
}

std::optional<TColorValue> ColorFromText(std::string_view text)
{
    const std::string lower = AsciiLowerText(TrimText(text));
    for (const NamedColor& c : kNamedColors)
        if (lower == AsciiLowerText(c.name))
            return c.value;
    if (const auto v = ParseInteger(text))
        return static_cast<TColorValue>(static_cast<std::uint32_t>(*v));
    return std::nullopt;
}

TColorValue ReadColor(const IniFile& ini, std::string_view section, std::string_view key, TColorValue def)
{
    if (!ini.ValueExists(section, key))
        return def;
    const std::string text = ini.ReadString(section, key, "");
    if (const auto c = ColorFromText(text))
        return *c;
    throw ColorConversionError("'" + text + "' is not a valid integer value");
}

TOptionsValues LoadOptionsValues(const IniFile& ini)
{
    TOptionsValues v;
    v.ShowSplashScreen = ini.ReadBool("Application", "ShowSplashScreen", true);
    v.ShowMouseLine = ini.ReadBool("Application", "ShowMouseLine", true);
    v.UpperLength = ini.ReadInteger("Analyse", "UpperLength", 20);
    v.LowerLength = ini.ReadInteger("Analyse", "LowerLength", 20);
    v.BasesFromEnd = ini.ReadInteger("Analyse", "BasesFromEnd", 7);
    v.TmMethod = ini.ReadInteger("Analyse", "TmMethod", 2);
    v.GraphMethod = ini.ReadInteger("Analyse", "GraphMethod", 1);
    v.NaConc = ini.ReadInteger("Analyse", "NaConc", 900);
    v.pH = ini.ReadFloat("Analyse", "pH", 7.0L);
    v.DNAConc = ini.ReadInteger("Analyse", "DNAConc", 250);
    v.UpperColor = ReadColor(ini, "Visualization", "UpperColor", kColorRed);
    v.LowerColor = ReadColor(ini, "Visualization", "LowerColor", kColorBlue);
    v.PCRColor = ReadColor(ini, "Visualization", "PCRColor", kColorPurple);
    v.TaqManColor = ReadColor(ini, "Visualization", "TaqManColor", kColorBlack);
    v.BeaconColor = ReadColor(ini, "Visualization", "BeaconColor", kColorGreen);
    v.Brellicor = ini.ReadString("Externals", "Brellicor", "");
    return v;
}

void StoreOptionsValues(IniFile& ini, const TOptionsValues& v)
{
    ini.WriteBool("Application", "ShowSplashScreen", v.ShowSplashScreen);
    ini.WriteBool("Application", "ShowMouseLine", v.ShowMouseLine);
    ini.WriteInteger("Analyse", "UpperLength", v.UpperLength);
    ini.WriteInteger("Analyse", "LowerLength", v.LowerLength);
    ini.WriteInteger("Analyse", "BasesFromEnd", v.BasesFromEnd);
    ini.WriteInteger("Analyse", "TmMethod", v.TmMethod);
    ini.WriteInteger("Analyse", "GraphMethod", v.GraphMethod);
    ini.WriteInteger("Analyse", "NaConc", v.NaConc);
    ini.WriteFloat("Analyse", "pH", v.pH);
    ini.WriteInteger("Analyse", "DNAConc", v.DNAConc);
    ini.WriteString("Visualization", "UpperColor", ColorToText(v.UpperColor));
    ini.WriteString("Visualization", "LowerColor", ColorToText(v.LowerColor));
    ini.WriteString("Visualization", "PCRColor", ColorToText(v.PCRColor));
    ini.WriteString("Visualization", "TaqManColor", ColorToText(v.TaqManColor));
    ini.WriteString("Visualization", "BeaconColor", ColorToText(v.BeaconColor));
    ini.WriteString("Externals", "Brellicor", TrimText(v.Brellicor));
}

TStartSettings LoadStartSettings(const IniFile& ini)
{
    TStartSettings s;
    s.AppVersion = ini.ReadString("Application", "Appversion", s.AppVersion);
    s.AnalysisProgramPath = ini.ReadString("Externals", "Brellicor", "");
    s.WorkingDir = ini.ReadString("Paths", "WorkingDir", "");
    s.ShowSplashScreen = ini.ReadBool("Application", "ShowSplashScreen", true);
    s.Width = ini.ReadInteger("MainForm", "Width", 600);
    s.Height = ini.ReadInteger("MainForm", "Height", 650);
    s.Top = ini.ReadInteger("MainForm", "Top", 50);
    s.Left = ini.ReadInteger("MainForm", "Left", 50);
    return s;
}

void StoreMainFormBounds(IniFile& ini, int left, int top, int width, int height)
{
    ini.WriteInteger("MainForm", "Top", top);
    ini.WriteInteger("MainForm", "Left", left);
    ini.WriteInteger("MainForm", "Width", width);
    ini.WriteInteger("MainForm", "Height", height);
}

TRetrievalAddresses LoadRetrievalAddresses(const IniFile& ini)
{
    TRetrievalAddresses a;
    a.GenBank = ini.ReadString(kRetrievalSection, kGenBankKey, a.GenBank);
    a.EMBL = ini.ReadString(kRetrievalSection, kEmblKey, a.EMBL);
    return a;
}

} // namespace zv::frame
