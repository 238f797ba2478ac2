// The rules of the sequence window that need no window: finding text on
// both strands, the navigation targets, the enabled and checked states of
// the window's actions, the length-spin changes, the log file name, the
// BLAST address, the save prompt and the colour texts of the settings file.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TPrimerMolInfo;

namespace zv {
class IniFile;
}

namespace zv::seqwin {

// ---- find -------------------------------------------------------------------

struct FindResult {
    bool found = false;
    int selStart = 0;   // 1-based first base of the hit; 0 when not found
    int selLength = 0;  // length of the find text; 0 when not found
};

// The base a find starts at, given the present highlight: the last base of
// the previous hit (so an overlapping repeat is found next), but always past
// the previous hit's first base (so a one-letter hit moves on); 1 without a
// highlight.
int FindStart(int selStart, int selLength);

// Looks for `text` (upper-cased) on both strands from FindStart on; the hit
// nearer the start wins, the sense strand on a tie.
FindResult FindInStrands(std::string_view sequence, std::string_view complement, int selStart, int selLength,
                         std::string_view text);

// Scroll position that centres a hit in a window of `largeChange` bases.
int CentredScrollPosition(int selStart, int selLength, int largeChange);

// "Search string '<text>' not found".
std::string NotFoundText(std::string_view text);

// ---- navigation -------------------------------------------------------------

enum class NavCommand {
    ToTheBeginning,
    JumpBackward,
    StepBackward,
    ToTheMiddle,
    StepForward,
    JumpForward,
    ToTheEnd,
    MoveToUpperPrimer,
    MoveToLowerPrimer,
    MoveToTaqMan,
    MoveToBeacon,
};

struct ScrollState {
    int position = 1;
    int largeChange = 1;
    int minimum = 1;
    int maximum = 1;
};

// The scroll position a command asks for, before clamping; none when the
// command does nothing (its oligo is absent).
std::optional<int> NavigationTarget(NavCommand command, const ScrollState& scroll, const TPrimerMolInfo& mol);
// Every command but "To the end" first brings the graph page to the front.
bool NavigationShowsGraph(NavCommand command);
int ClampScroll(int position, const ScrollState& scroll);

// ---- search region ----------------------------------------------------------

struct RegionShade {
    int selStart = 0;   // 1-based first shaded base; 0: none
    int selLength = 0;
};

// The shading of a region dragged out on the strip, once the stretch the
// search takes (first .. last) may have changed: the dragged bases while the
// stretch still starts on the first of them and ends on the last or on the
// base after it (a drag gives the search's region one base more, unless the
// sequence ends there); otherwise the search's stretch itself; none while
// that stretch is empty.
RegionShade SearchRegionShade(int selStart, int selLength, int first, int last);

// ---- action states ----------------------------------------------------------

struct ActionInputs {
    int page = 0;             // page of the window's page control in front
    int pageCount = 2;        // number of its pages
    int dimersPage = 0;       // page of the dimers panel in front
    bool logFileExists = false;
    bool searchRunning = false;
};

struct ActionStates {
    // Every action whose enabled state the window sets, in a fixed order,
    // and the two length spins ("SpinUpperLength", "SpinLowerLength").
    std::vector<std::pair<std::string, bool>> enabled;
    // Every action whose checked state the window sets.
    std::vector<std::pair<std::string, bool>> checked;

    std::optional<bool> Enabled(std::string_view name) const;
    std::optional<bool> Checked(std::string_view name) const;
};

ActionStates ComputeActionStates(const TPrimerMolInfo& mol, const ActionInputs& in);

// ---- length spins -----------------------------------------------------------

struct LengthChange {
    enum class Kind {
        Nothing,  // the spin already shows the document's length
        PutBack,  // the spin returns to the document's length
        Set,      // the oligo is set with pos and len
    };
    Kind kind = Kind::Nothing;
    int pos = -1;
    int len = 0;
};

// A new upper primer length keeps the primer's 3' end (its right end).
LengthChange UpperLengthChange(const TPrimerMolInfo& mol, int value);
// A new lower primer length keeps the primer's 3' end (its start).
LengthChange LowerLengthChange(const TPrimerMolInfo& mol, int value);
// A new TaqMan length keeps the probe's start.
LengthChange TaqManLengthChange(const TPrimerMolInfo& mol, int value);

// ---- texts of the document --------------------------------------------------

// The part of the sequence from the upper primer's first base, ProductLength
// characters long (empty without a product).
std::string PCRProductText(const TPrimerMolInfo& mol);

enum class BlastTarget { UpperPrimer, LowerPrimer, PCRProduct, TaqMan, Beacon };
// The oligo or product 5' to 3': the lower primer reversed, a probe on the
// antisense strand as that strand reads 5' to 3'.
std::string BlastSequenceText(const TPrimerMolInfo& mol, BlastTarget target);

// ---- BLAST address ----------------------------------------------------------

// The public NCBI BLAST page, its query key last.
inline constexpr char kDefaultBlastAddress[] =
    "https://blast.ncbi.nlm.nih.gov/Blast.cgi?PROGRAM=blastn&PAGE_TYPE=BlastSearch&QUERY=";
// [Blast] ConnStr, or the default when the key is missing.
std::string BlastConnStr(const zv::IniFile& config);
// The configured address followed directly by the sequence; none unless the
// address is an http or https address.
std::optional<std::string> BlastAddress(std::string_view connStr, std::string_view sequence);

// ---- files ------------------------------------------------------------------

// The search log of the window with this serial number: "<n>Log.rtf".
std::string LogFileName(int windowSerial);

// Whether closing asks to save: a ".zvx" name (exact case), a document not
// stored, or a modified one.
bool NeedsSavePrompt(std::string_view fileName, bool stored, bool modified);
// "File (<name>) has been changed! Do you want to save changes?"
std::string SavePromptText(std::string_view fileName);
// Asked before the window's own reload replaces an edited document.
std::string ReloadPromptText(std::string_view fileName);
// The name Save as proposes: the file's base name in the working folder;
// while there is none, in the document's own folder, else in the home
// folder. A folder inside privateDir (the process's temporary folder, where
// retrieved entries live) is never proposed.
std::string ProposedSaveName(std::string_view workingDir, std::string_view fileName, std::string_view homeDir,
                             std::string_view privateDir);
// The name without its folder.
std::string FileNameOnly(std::string_view fileName);

// ---- colours ----------------------------------------------------------------

class ColorConversionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A colour of the settings file, 0xRRGGBB: a colour name ("clRed") or an
// integer, decimal or "$" hexadecimal, holding 0x00BBGGRR. Anything else
// throws ColorConversionError "'<text>' is not a valid integer value".
uint32_t ColorFromText(std::string_view text);
// The colour name when the colour has one, else "$" and eight hexadecimal
// digits 00BBGGRR.
std::string ColorToText(uint32_t rgb);

} // namespace zv::seqwin
