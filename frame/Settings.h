// Zentrovia's settings in "Config.ini" (and the same keys in "Defaults.ini"):
// the colour text convention, the keys the Options dialog edits, the values
// the main window reads at start, and the retrieval addresses.
// Plain C++: the dialog and the main window only move these values.
#pragma once

#include "platform/IniFile.h"
#include "seqwindow/core/SeqWindowLogic.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zv::frame {

inline constexpr char kDefaultAppVersion[] = "1.1.2";

// A colour, 0xRRGGBB. Its text in the file is the sequence window's colour
// text (a colour name such as "clRed", else "$" and eight hexadecimal digits
// 00BBGGRR): zv::seqwin::ColorToText and ColorFromText.
using TColorValue = std::uint32_t;
using zv::seqwin::ColorConversionError;

inline constexpr TColorValue kColorRed = 0xFF0000;
inline constexpr TColorValue kColorBlue = 0x0000FF;
inline constexpr TColorValue kColorPurple = 0x800080;
inline constexpr TColorValue kColorBlack = 0x000000;
inline constexpr TColorValue kColorGreen = 0x008000;

// Reads a colour key; a missing key gives `def`. Throws ColorConversionError
// ("'<text>' is not a valid integer value") for a text that is no colour.
TColorValue ReadColor(const IniFile& ini, std::string_view section, std::string_view key, TColorValue def);

// The keys the Options dialog loads and saves, with the dialog's defaults.
struct TOptionsValues {
    bool ShowSplashScreen = true;
    bool ShowMouseLine = true;
    int UpperLength = 20;
    int LowerLength = 20;
    int BasesFromEnd = 7;
    int TmMethod = 2;
    int GraphMethod = 1;
    int NaConc = 900;
    long double pH = 7.0L;
    int DNAConc = 250;
    TColorValue UpperColor = kColorRed;
    TColorValue LowerColor = kColorBlue;
    TColorValue PCRColor = kColorPurple;
    TColorValue TaqManColor = kColorBlack;
    TColorValue BeaconColor = kColorGreen;
    std::string Brellicor;
};

// Reads every key of the dialog (missing keys give the defaults above).
// Throws ColorConversionError for a colour that is no colour.
TOptionsValues LoadOptionsValues(const IniFile& ini);
// Writes exactly the dialog's keys: two of Application, eight of Analyse,
// five of Visualization and Externals/Brellicor (trimmed). Nothing else of
// the file changes. Does not save the file.
void StoreOptionsValues(IniFile& ini, const TOptionsValues& values);

// What the main window reads from "Config.ini" when it starts.
struct TStartSettings {
    std::string AppVersion = kDefaultAppVersion;
    std::string AnalysisProgramPath;
    std::string WorkingDir;
    bool ShowSplashScreen = true;
    int Left = 50;
    int Top = 50;
    int Width = 600;
    int Height = 650;
};
TStartSettings LoadStartSettings(const IniFile& ini);
// The four MainForm keys.
void StoreMainFormBounds(IniFile& ini, int left, int top, int width, int height);

// Retrieval addresses: section "Retrieval", keys "GenBank" and "EMBL". In an
// address "{accession}" marks the place of the accession, "{format}" the
// place of the format word. Never written by the program.
inline constexpr char kRetrievalSection[] = "Retrieval";
inline constexpr char kGenBankKey[] = "GenBank";
inline constexpr char kEmblKey[] = "EMBL";
inline constexpr char kDefaultGenBankAddress[] =
    "https://eutils.ncbi.nlm.nih.gov/entrez/eutils/efetch.fcgi?db=nuccore&id={accession}"
    "&rettype={format}&retmode=text&tool=zentrovia";
inline constexpr char kDefaultEmblAddress[] =
    "https://www.ebi.ac.uk/Tools/dbfetch/dbfetch?db=embl&id={accession}&format={format}&style=raw";

struct TRetrievalAddresses {
    std::string GenBank = kDefaultGenBankAddress;
    std::string EMBL = kDefaultEmblAddress;
};
TRetrievalAddresses LoadRetrievalAddresses(const IniFile& ini);

} // namespace zv::frame
