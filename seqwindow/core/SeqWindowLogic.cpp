/*
 * Holds the sequence window's rules that need no window, as free functions over plain values or a
 * TPrimerMolInfo. Each returns a result for the window to apply and keeps no state, apart from the
 * constant colour table. A find hit gives a selection that CentredScrollPosition turns into a
 * scroll position. NavigationTarget gives unclamped positions, which ClampScroll bounds to the
 * scroll bar. Settings-file colours are read and written as names or 0x00BBGGRR integers and held
 * in memory as 0xRRGGBB.
 */
#include "seqwindow/core/SeqWindowLogic.h"

#include "documents/MolInfo.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "thermo/molpri32.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace zv::seqwin {

namespace {

// Works on a copy. The cast to unsigned char keeps bytes above 127 from reaching toupper as
// negative values.
std::string Upper(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Unequal lengths return false before any byte is compared; otherwise the bytes are compared
// pairwise after tolower.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// 1-based position of `what` in `text` from base `start` on, relative to
// that base; 0 when absent.
int PosFrom(std::string_view text, std::string_view what, int start)
{
    // An empty pattern, a start below 1 or a start past the end all give 0. For text "ACGTACGT",
    // what "ACG" and start 2, find from index 1 gives index 4, and the result is 4 - 1 + 1 = 4.
    if (what.empty() || start < 1 || static_cast<std::size_t>(start) > text.size())
        return 0;
    const auto found = text.find(what, static_cast<std::size_t>(start - 1));
    if (found == std::string_view::npos)
        return 0;
    return static_cast<int>(found) - (start - 1) + 1;
}

} // namespace

// ---- find -------------------------------------------------------------------

int FindStart(int selStart, int selLength)
{
    // With selStart 10 and selLength 4, s is 13, the hit's last base. With selLength 1, s is 10,
    // raised to 11. With no highlight (0, 0), s is -1, lifted to 1.
    int s = selStart + selLength - 1;
    if (selStart > 0 && selLength > 0)
        s = std::max(s, selStart + 1);
    return s < 1 ? 1 : s;
}

FindResult FindInStrands(std::string_view sequence, std::string_view complement, int selStart, int selLength,
                         std::string_view text)
{
    FindResult r;
    // Only the search text is upper-cased; the strands are searched as given, so lower-case
    // letters in a strand never match.
    const std::string t = Upper(text);
    const int s = FindStart(selStart, selLength);
    const int pc = PosFrom(complement, t, s);
    const int ps = PosFrom(sequence, t, s);
    int p = 0;
    // Both offsets are relative to the same start s, so the smaller one is the nearer hit. Equal
    // offsets give the same base whichever strand matched.
    if (pc > 0 && ps > 0)
        p = std::min(pc, ps);
    else
        p = pc > 0 ? pc : ps;
    if (p == 0)
        return r;
    r.found = true;
    // Turns the relative offset back into an absolute base. With s 2 and p 4, the hit starts at
    // base 5.
    r.selStart = s + p - 1;
    r.selLength = static_cast<int>(text.size());
    return r;
}

int CentredScrollPosition(int selStart, int selLength, int largeChange)
{
    // With selStart 200, selLength 20 and largeChange 60, this gives 200 - 30 + 10 = 180. The
    // result is not clamped and can fall below the scroll minimum.
    return selStart - largeChange / 2 + selLength / 2;
}

std::string NotFoundText(std::string_view text)
{
    return "Search string '" + std::string(text) + "' not found";
}

// ---- navigation -------------------------------------------------------------

std::optional<int> NavigationTarget(NavCommand command, const ScrollState& scroll, const TPrimerMolInfo& mol)
{
    switch (command) {
    case NavCommand::ToTheBeginning:
        return 1;
    case NavCommand::JumpBackward:
        return scroll.position - scroll.largeChange;
    case NavCommand::StepBackward:
        return scroll.position - 1;
    case NavCommand::ToTheMiddle:
        // With a scroll maximum of 501, this gives floor(250.5) = 250.
        return static_cast<int>(std::floor(scroll.maximum / 2.0));
    case NavCommand::StepForward:
        return scroll.position + 1;
    case NavCommand::JumpForward:
        return scroll.position + scroll.largeChange;
    case NavCommand::ToTheEnd:
        // With SeqLength 1000 and largeChange 60, this gives 940.
        return mol.SeqLength - scroll.largeChange;
    case NavCommand::MoveToUpperPrimer:
        if (mol.UpperPrimer.empty())
            return std::nullopt;
        // Starts the view two bases before the upper primer's first base, so the primer shows a
        // little way in from the left edge.
        return mol.UpperPos - 2;
    case NavCommand::MoveToLowerPrimer:
        if (mol.LowerPrimer.empty())
            return std::nullopt;
        // Aligns the view to the lower primer's far end: LowerPos 500, LowerLength 20 and
        // largeChange 60 give 461.
        return mol.LowerPos + mol.LowerLength - scroll.largeChange + 1;
    case NavCommand::MoveToTaqMan:
        if (mol.TaqManProbe.empty())
            return std::nullopt;
        return mol.TaqManPos - 2;
    case NavCommand::MoveToBeacon:
        if (mol.BeaconText.empty())
            return std::nullopt;
        return mol.BeaconPos - 2;
    }
    // Reached only for a value outside the listed enumerators.
    return std::nullopt;
}

bool NavigationShowsGraph(NavCommand command)
{
    return command != NavCommand::ToTheEnd;
}

int ClampScroll(int position, const ScrollState& scroll)
{
    // The std::max keeps clamp's low bound from exceeding its high bound when maximum is below
    // minimum; every position then becomes minimum.
    return std::clamp(position, scroll.minimum, std::max(scroll.minimum, scroll.maximum));
}

// ---- search region ----------------------------------------------------------

RegionShade SearchRegionShade(int selStart, int selLength, int first, int last)
{
    // A stretch with no bases gives the empty shade {0, 0}.
    if (first < 1 || last < first)
        return {};
    // For a drag of 100 with length 10, the end is 109. A search stretch 100..109 or 100..110
    // keeps {100, 10}, while 100..120 shades {100, 21}.
    if (selStart == first && selLength > 0) {
        const int end = selStart + selLength - 1;
        if (end == last || end + 1 == last)
            return {selStart, selLength};
    }
    return {first, last - first + 1};
}

// ---- action states ----------------------------------------------------------

std::optional<bool> ActionStates::Enabled(std::string_view name) const
{
    // A linear scan. Names not set by ComputeActionStates give nullopt, so a caller can leave such
    // actions untouched.
    for (const auto& [n, on] : enabled)
        if (n == name)
            return on;
    return std::nullopt;
}

std::optional<bool> ActionStates::Checked(std::string_view name) const
{
    for (const auto& [n, on] : checked)
        if (n == name)
            return on;
    return std::nullopt;
}

ActionStates ComputeActionStates(const TPrimerMolInfo& mol, const ActionInputs& in)
{
    ActionStates st;
    // Appends in call order, so the enabled list follows the order of the calls below.
    auto enable = [&st](std::initializer_list<const char*> names, bool on) {
        for (const char* n : names)
            st.enabled.emplace_back(n, on);
    };
    enable({"FilePrint", "FilePrintPreview", "PrimerProperties", "FileClose", "ExportUpperToQuorin",
            "ExportLowerToQuorin", "ChoosePrimers", "ChooseTaqMans", "ChooseBeacons"},
           true);
    const bool hasSeq = !mol.Sequence.empty();
    enable({"FileSaveSequenceAs", "FileSaveSequence", "SequenceProperties", "EditCopySequenceToClipBoard",
            "ToTheBeginning", "StepBackward", "JumpBackward", "ToTheMiddle", "StepForward", "JumpForward", "ToTheEnd",
            "FixCustomPrimer", "SearchFind"},
           hasSeq);
    // A running search holds the document: its sequence cannot change under
    // it, neither by editing nor by reloading.
    enable({"EditSequence"}, hasSeq && !in.searchRunning);
    enable({"FileOpen"}, !in.searchRunning);
    enable({"EditCopyUpperPrimerToClipBoard", "EraseUpperPrimer", "BlastUpperPrimer"}, !mol.UpperPrimer.empty());
    enable({"EditCopyLowerPrimerToClipBoard", "EraseLowerPrimer", "BlastLowerPrimer"}, !mol.LowerPrimer.empty());
    enable({"EditCopyPCRProductToClipBoard"}, mol.ProductLength > 0);
    enable({"EraseTaqMan", "BlastTaqMan"}, !mol.TaqManProbe.empty());
    enable({"EraseBeacon", "BlastBeacon"}, !mol.BeaconText.empty());
    enable({"ViewPrimerPairs"}, in.pageCount > 1);
    enable({"ChangeUpperPrimerLength", "SpinUpperLength"}, !mol.UpperFixed);
    enable({"ChangeLowerPrimerLength", "SpinLowerLength"}, !mol.LowerFixed);
    // A position of -1 means the oligo has no place on the sequence, so there is nothing to move
    // to or fix.
    enable({"MoveToUpperPrimer", "FixCurrentUpperPrimer"}, mol.UpperPos != -1);
    enable({"MoveToLowerPrimer", "FixCurrentLowerPrimer"}, mol.LowerPos != -1);
    enable({"MoveToTaqMan"}, mol.TaqManPos != -1);
    enable({"MoveToBeacon"}, mol.BeaconPos != -1);
    enable({"PSSearchLog"}, in.logFileExists && !in.searchRunning);
    enable({"BlastPCRProduct"}, false);

    auto check = [&st](const char* name, bool on) { st.checked.emplace_back(name, on); };
    check("ViewGraph", in.page == 0);
    check("ViewPrimerPairs", in.page == 1);
    check("ViewUpperPrimerDimers", in.dimersPage == 0);
    check("ViewLowerPrimerDimers", in.dimersPage == 1);
    check("ViewTaqManProbeDimers", in.dimersPage == 2);
    check("ViewBeaconDimers", in.dimersPage == 3);
    check("FixCurrentUpperPrimer", mol.UpperPos != -1 && mol.UpperFixed);
    check("FixCurrentLowerPrimer", mol.LowerPos != -1 && mol.LowerFixed);
    // Custom means fixed but without a position. FixCustomPrimer is checked when exactly one
    // primer is custom; both or neither leave it unchecked.
    const bool customUpper = mol.UpperPos == -1 && mol.UpperFixed;
    const bool customLower = mol.LowerPos == -1 && mol.LowerFixed;
    check("FixCustomPrimer", customUpper != customLower);
    return st;
}

// ---- length spins -----------------------------------------------------------

LengthChange UpperLengthChange(const TPrimerMolInfo& mol, int v)
{
    LengthChange c;
    // A fixed primer's length cannot change, so the spin is returned to the document's value.
    if (mol.UpperFixed) {
        c.kind = LengthChange::Kind::PutBack;
        return c;
    }
    if (v == mol.UpperLength)
        return c;
    // Without a position only the length is stored, and pos stays -1.
    if (mol.UpperPos == -1) {
        c.kind = LengthChange::Kind::Set;
        c.pos = -1;
        c.len = v;
        return c;
    }
    // Keeps the last base UpperPos + UpperLength - 1. UpperPos 50, UpperLength 20 and v 25 give s
    // 45, covering 45..69. UpperPos 3 with the same lengths gives -2, which is put back.
    const int s = mol.UpperPos + mol.UpperLength - v;
    if (s >= 1) {
        c.kind = LengthChange::Kind::Set;
        c.pos = s;
        c.len = v;
    } else {
        c.kind = LengthChange::Kind::PutBack;
    }
    return c;
}

LengthChange LowerLengthChange(const TPrimerMolInfo& mol, int v)
{
    LengthChange c;
    if (mol.LowerFixed) {
        c.kind = LengthChange::Kind::PutBack;
        return c;
    }
    if (v == mol.LowerLength)
        return c;
    // The start stays and the new end LowerPos + v - 1 must lie within the sequence. With
    // SeqLength 1000, LowerPos 985 and v 20, the end is 1004, which is put back.
    if (mol.LowerPos == -1 || mol.LowerPos + v - 1 <= mol.SeqLength) {
        c.kind = LengthChange::Kind::Set;
        c.pos = mol.LowerPos;
        c.len = v;
    } else {
        c.kind = LengthChange::Kind::PutBack;
    }
    return c;
}

LengthChange TaqManLengthChange(const TPrimerMolInfo& mol, int v)
{
    LengthChange c;
    if (v == mol.TaqManLength)
        return c;
    // The start stays. TaqManPos 990, v 15 and SeqLength 1000 give an end of 1004, so the spin is
    // put back.
    if (mol.TaqManPos + v - 1 > mol.SeqLength) {
        c.kind = LengthChange::Kind::PutBack;
        return c;
    }
    c.kind = LengthChange::Kind::Set;
    c.pos = mol.TaqManPos;
    c.len = v;
    return c;
}

// ---- texts of the document --------------------------------------------------

std::string PCRProductText(const TPrimerMolInfo& mol)
{
    // No product, or an upper position outside the sequence, gives an empty text. substr shortens
    // a ProductLength that runs past the sequence's end.
    if (mol.ProductLength <= 0 || mol.UpperPos < 1 || static_cast<std::size_t>(mol.UpperPos) > mol.Sequence.size())
        return {};
    return mol.Sequence.substr(static_cast<std::size_t>(mol.UpperPos - 1), static_cast<std::size_t>(mol.ProductLength));
}

std::string BlastSequenceText(const TPrimerMolInfo& mol, BlastTarget target)
{
    switch (target) {
    case BlastTarget::UpperPrimer:
        return mol.UpperPrimer;
    case BlastTarget::LowerPrimer:
        return mol.LowerPrimerRev;
    case BlastTarget::PCRProduct:
        return PCRProductText(mol);
    case BlastTarget::TaqMan:
        return TaqManProbe5To3(mol);
    case BlastTarget::Beacon:
        return BeaconProbe5To3(mol);
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

// ---- BLAST address ----------------------------------------------------------

std::string BlastConnStr(const zv::IniFile& config)
{
    if (!config.ValueExists("Blast", "ConnStr"))
        return kDefaultBlastAddress;
    return config.ReadString("Blast", "ConnStr", kDefaultBlastAddress);
}

std::optional<std::string> BlastAddress(std::string_view connStr, std::string_view sequence)
{
    const auto colon = connStr.find("://");
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view scheme = connStr.substr(0, colon);
    if (!EqualNoCase(scheme, "http") && !EqualNoCase(scheme, "https"))
        return std::nullopt;
    if (connStr.size() == colon + 3)
        return std::nullopt;
    // The sequence is appended as it stands, without any escaping, so the address must end in its
    // query key.
    return std::string(connStr) + std::string(sequence);
}

// ---- files ------------------------------------------------------------------

std::string LogFileName(int windowSerial)
{
    // Window serial 3 gives "3Log.rtf", a bare name with no folder.
    return std::to_string(windowSerial) + "Log.rtf";
}

bool NeedsSavePrompt(std::string_view fileName, bool stored, bool modified)
{
    // A ".zvx" document always prompts, even when it is stored and unmodified.
    return FileExtension(fileName) == ".zvx" || !stored || modified;
}

std::string FileNameOnly(std::string_view fileName)
{
    // Only '/' separates folders, so a name without one is returned whole.
    const auto slash = fileName.find_last_of('/');
    return std::string(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

std::string SavePromptText(std::string_view fileName)
{
    return "File (" + FileNameOnly(fileName) + ") has been changed! Do you want to save changes?";
}

std::string ReloadPromptText(std::string_view fileName)
{
    return "File (" + FileNameOnly(fileName) +
           ") has been changed! Do you want to reload it from the file and lose the changes?";
}

std::string ProposedSaveName(std::string_view workingDir, std::string_view fileName, std::string_view homeDir,
                             std::string_view privateDir)
{
    // Adds a trailing slash to a non-empty folder; an empty one stays empty and later fails
    // usable.
    const auto withSlash = [](std::string_view dir) {
        std::string d(dir);
        if (!d.empty() && d.back() != '/')
            d += '/';
        return d;
    };
    const std::string avoid = withSlash(privateDir);
    // An absolute folder outside the private one.
    const auto usable = [&](const std::string& dir) {
        // The prefix test uses avoid with its trailing slash. With privateDir "/tmp/p",
        // "/tmp/p/x/" is refused but "/tmp/pq/" is accepted. An empty privateDir refuses nothing
        // but relative folders.
        return !dir.empty() && dir.front() == '/' && (avoid.empty() || dir.compare(0, avoid.size(), avoid) != 0);
    };
    std::string dir = withSlash(workingDir);
    if (!usable(dir)) {
        const auto slash = fileName.find_last_of('/');
        // A name with no folder gives an empty folder, which fails the next test.
        dir = slash == std::string_view::npos ? std::string() : withSlash(fileName.substr(0, slash + 1));
    }
    if (!usable(dir))
        dir = withSlash(homeDir);
    return dir + FileNameOnly(fileName);
}

// ---- colours ----------------------------------------------------------------

namespace {

struct NamedColor {
    const char* name;
    uint32_t rgb;
};

// Names written for a colour come first; later entries are only read.
constexpr std::array<NamedColor, 28> kColors{{
    {"clBlack", 0x000000},     {"clMaroon", 0x800000},      {"clGreen", 0x008000},    {"clOlive", 0x808000},
    {"clNavy", 0x000080},      {"clPurple", 0x800080},      {"clTeal", 0x008080},     {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},    {"clRed", 0xFF0000},         {"clLime", 0x00FF00},     {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},      {"clFuchsia", 0xFF00FF},     {"clAqua", 0x00FFFF},     {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0},    {"clCream", 0xFFFBF0},    {"clMedGray", 0xA4A0A0},
    {"clLtGray", 0xC0C0C0},    {"clDkGray", 0x808080},      {"clInfoBk", 0xFFFFE1},   {"clBtnFace", 0xF0F0F0},
    {"clWindow", 0xFFFFFF},    {"clWindowText", 0x000000},  {"clHighlight", 0x0078D7}, {"clHighlightText", 0xFFFFFF},
}};

constexpr std::size_t kWrittenColors = 20;

// Swaps the low and high bytes and leaves the middle one. The swap is its own inverse, so it
// converts both ways: 0x0000FF becomes 0xFF0000.
uint32_t FromBGR(uint32_t bgr)
{
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

} // namespace

uint32_t ColorFromText(std::string_view text)
{
    // Blanks around the value are no part of it ("UpperColor = clRed").
    text = TrimText(text);
    // Names are tried before numbers.
    for (const auto& c : kColors)
        if (EqualNoCase(text, c.name))
            return c.rgb;
    std::string_view t = text;
    bool negative = false;
    // The sign is handled here because from_chars with an unsigned target accepts no sign.
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (!t.empty() && t.front() == '$') {
        base = 16;
        t.remove_prefix(1);
    } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, base);
    // Empty digits, trailing characters and values above 32 bits all throw. "$0000FF" parses to
    // 0xFF and returns 0xFF0000.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || value > 0xFFFFFFFFull)
        throw ColorConversionError("'" + std::string(text) + "' is not a valid integer value");
    uint32_t v = static_cast<uint32_t>(value);
    // A negative value wraps in two's complement: "-1" gives 0xFFFFFFFF, masked to 0xFFFFFF, which
    // is white.
    if (negative)
        v = static_cast<uint32_t>(-static_cast<int64_t>(value));
    return FromBGR(v & 0xFFFFFF);
}

std::string ColorToText(uint32_t rgb)
{
    // Only the first kWrittenColors names are searched, so 0xC0C0C0 is written as clSilver, never
    // clLtGray.
    rgb &= 0xFFFFFF;
    for (std::size_t i = 0; i < kWrittenColors; ++i)
        if (kColors[i].rgb == rgb)
            return kColors[i].name;
    char buf[16];
    // Writes the value in the stored byte order: 0x123456 becomes "$00563412", which ColorFromText
    // reads back as 0x123456.
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(FromBGR(rgb)));
    return buf;
}

} // namespace zv::seqwin
