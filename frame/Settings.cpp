/*
 * Maps Zentrovia's settings to IniFile keys, each under a fixed section. The defaults here equal
 * the struct defaults in the header, so an absent key gives the same value as a freshly built
 * struct. Colours are stored as the sequence window's colour text and read back through it. The
 * Store functions only set values in the IniFile; saving the file is left to the caller.
 */
#include "frame/Settings.h"

#include "platform/TextCodec.h"


namespace zv::frame {

TColorValue ReadColor(const IniFile& ini, std::string_view section, std::string_view key, TColorValue def)
{
    // The existence check lets an absent key return def without parsing. A present key, even an
    // empty one, goes to ColorFromText, which throws for a text that is no colour.
    if (!ini.ValueExists(section, key))
        return def;
    return zv::seqwin::ColorFromText(ini.ReadString(section, key, ""));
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
    // The same Externals/Brellicor key is also read by LoadStartSettings as AnalysisProgramPath.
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
    ini.WriteString("Visualization", "UpperColor", zv::seqwin::ColorToText(v.UpperColor));
    ini.WriteString("Visualization", "LowerColor", zv::seqwin::ColorToText(v.LowerColor));
    ini.WriteString("Visualization", "PCRColor", zv::seqwin::ColorToText(v.PCRColor));
    ini.WriteString("Visualization", "TaqManColor", zv::seqwin::ColorToText(v.TaqManColor));
    ini.WriteString("Visualization", "BeaconColor", zv::seqwin::ColorToText(v.BeaconColor));
    // Only the written value is trimmed; both loaders return the text as it is stored.
    ini.WriteString("Externals", "Brellicor", TrimText(v.Brellicor));
}

TStartSettings LoadStartSettings(const IniFile& ini)
{
    TStartSettings s;
    // The default is the struct's own AppVersion, kDefaultAppVersion.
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
    // The struct's members give the defaults, so a missing key keeps the built-in address.
    a.GenBank = ini.ReadString(kRetrievalSection, kGenBankKey, a.GenBank);
    a.EMBL = ini.ReadString(kRetrievalSection, kEmblKey, a.EMBL);
    return a;
}

} // namespace zv::frame
