// The primer and probe search engine: enumerates upper and lower primer
// candidates and TaqMan probes, filters them, combines them into primer
// pairs and writes the progress lines and the search log.
//
// The engine is a plain function of an immutable parameter snapshot
// (TSearchParams), a cancel flag and a sink (TSearchSink) that receives the
// progress and the styled log lines. The window's thread class fills the
// snapshot on the user-interface thread, runs RunPrimerWizard on its worker
// and forwards the sink's calls to the user-interface thread.
#pragma once

#include "documents/TypeDefs.h"
#include "search/PPList.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// ---- parameter snapshot ------------------------------------------------------

// Every value a search needs, copied before the worker starts. Field names
// are the keys of the search parameter files; the defaults are the key
// defaults. Integers are spin values truncated toward zero (SpinToInt),
// singles spin values in single precision (SpinToSingle).
struct TSearchParams {
    // Primer page.
    int32_t PrimerLowestTm = 50;
    int32_t PrimerHighestTm = 65;
    int32_t PrimerLowestLength = 18;
    int32_t PrimerHighestLength = 22;
    int32_t PrimerHighestGC = 70;
    int32_t PrimerLowestGC = 40;
    int32_t PrimerHigestTailGC = 75;
    int32_t PrimerLowestTailGC = 55;
    int32_t PrimerTailLength = 7;
    int32_t PrimerTaildGLength = 7;
    float PrimerLowestAnnealingdG = -4.5f;
    float PrimerLowestAnnealingTaildG = -1.5f;
    int32_t PrimerHighestRepeat = 4;
    bool PrimerShouldEndGC = true;
    bool PrimerShouldEndAT = false;
    bool CB3tailGCChecked = true;
    bool CBLowestAccepteddGChecked = true;
    bool CBLowestAcceptedTaildGChecked = true;
    bool CBUniqPrimer = false;
    bool CBUniqTail = true;
    int32_t UniqTailLength = 10;
    int32_t PrimerCountLimit = 2500;

    // Pair page.
    int32_t PCRLowestLength = 300;
    int32_t PCRHighestLength = 1000;
    bool CBMinPCRLengthChecked = true;
    bool CBMaxPCRLengthChecked = true;
    float PCRPrimersTmDifference = 4.0f;
    float PCRPrimersGCDifference = 10.0f;
    int32_t PCRPrimersLengthDifference = 3;
    int32_t PCRStart = 1;
    int32_t PCRStop = 1;
    int32_t PCRUpperStart = 1;
    int32_t PCRUpperStop = 1;
    int32_t PCRLowerStart = 1;
    int32_t PCRLowerStop = 1;
    bool RBBothPrimersChecked = true;
    bool CBGCDifferenceChecked = true;
    int32_t PrimerPairCountLimit = 1000;

    // Probe page.
    bool CBSearchTaqMans = false;
    bool CBSearchBeacons = false;
    int32_t TProbeLowestLength = 18;
    int32_t TProbeHighestLength = 22;
    int32_t TProbeLowestTm = 50;     // added to PrimerLowestTm
    int32_t TProbeHighestTm = 65;    // added to PrimerHighestTm
    int32_t TProbeLowestGC = 40;
    int32_t TProbeHighestGC = 70;
    int32_t TProbeMaxPrimerProbeGap = 100;
    int32_t TProbeHighestRepeat = 4;
    bool TProbeShouldNotBeginG = true;
    int32_t BProbeLowestLength = 18;
    int32_t BProbeHighestLength = 22;
    int32_t BProbeLowestTm = 50;
    int32_t BProbeHighestTm = 65;
    int32_t BProbeLowestGC = 40;
    int32_t BProbeHighestGC = 70;
    int32_t BStemLowestTm = 55;
    int32_t BStemHighestTm = 55;
    int32_t BProbeMaxPrimerProbeGap = 100;
    int32_t BProbeHighestRepeat = 4;
    bool BStemShouldNotBeginG = true;

    // From the document.
    std::string SeqText;             // sense strand
    std::string ComplText;           // complement, position by position
    std::string FileName;
    int32_t Temperature = 25;
    int32_t NaConc = 50;
    int32_t DNAConc = 200;
    uint8_t TmMethod = 2;
    TFixedPrimerRecord Fixed;        // HasFixed false: no fixed primer

    // For the log header: application title, version text, and the current
    // date and time as "<short date> - <long time>" (asked for when the
    // header is written; empty when not set).
    std::string AppTitle = "Zentrovia";
    std::string AppVersion;
    std::function<std::string()> LogDateTime;

    // Spin conversions of the thread set-up: integers are the value truncated
    // toward zero (a value outside the 32-bit range throws std::range_error),
    // singles the value rounded to single precision.
    static int32_t SpinToInt(long double value);
    static float SpinToSingle(long double value);
};

// The document's primers as the search set-up reads them.
struct TFixedPrimerSource {
    bool UpperFixed = false;
    std::string UpperPrimer, UpperPrimerRev;
    int32_t UpperPos = -1, UpperLength = 0;
    bool LowerFixed = false;
    std::string LowerPrimer, LowerPrimerRev;
    int32_t LowerPos = -1, LowerLength = 0;
};

// The fixed primer of a search: the lower one when both are fixed, the upper
// one when only it is, else none.
TFixedPrimerRecord SelectFixedPrimer(const TFixedPrimerSource& doc);

// ---- progress and log sink -----------------------------------------------------

enum class TSearchStage : int32_t {
    Setup = 0,
    UpperPrimers,
    LowerPrimers,
    TaqManProbes,
    Beacons,
    PrimerPairs,
};

struct TSearchProgress {
    TSearchStage Stage = TSearchStage::Setup;
    int32_t Maximum = 0;   // progress-bar maximum of the stage
    int32_t Position = 0;  // progress-bar position (1 + 10 per step, at most Maximum)
    int64_t Found = 0;     // accepted so far in the stage
};

// The attributes a log line is appended with.
struct TLogStyle {
    bool Bold = false;
    bool Underline = false;
    bool Grey = false;  // red, green and blue 128; black otherwise
    bool operator==(const TLogStyle&) const = default;
};

inline constexpr TLogStyle LogRegular{};
inline constexpr TLogStyle LogBold{true, false, false};
inline constexpr TLogStyle LogBoldUnderline{true, true, false};
inline constexpr TLogStyle LogBoldGrey{true, false, true};

// Receives what the search reports. Called on the worker; an implementation
// forwards to the windows. Every method has an empty default.
class TSearchSink {
public:
    virtual ~TSearchSink() = default;
    // Start of a stage: the bar takes Maximum, step 10, position 1, and
    // `line` (ending in "\r\n") is appended to the progress memo.
    virtual void ProgressAddLine(const TSearchProgress& progress, std::string_view line);
    // The memo's last line becomes `line` ("     N found!"); the bar moves to
    // progress.Position. Sent at a bounded rate.
    virtual void ProgressShowFound(const TSearchProgress& progress, std::string_view line);
    // End of a stage: the memo's last line becomes `line` ("     N found!\r\n").
    virtual void ProgressShowFoundFinal(const TSearchProgress& progress, std::string_view line);
    // One line of the search log, appended in `style` (a text with embedded
    // "\r\n" spans several lines).
    virtual void LogLine(const TLogStyle& style, std::string_view text);
};

// Progress published for polling (for example by a timer of the progress
// window); updated by the worker at every progress step.
struct TSearchProgressState {
    std::atomic<int32_t> Stage{0};
    std::atomic<int32_t> Maximum{0};
    std::atomic<int32_t> Position{0};
    std::atomic<int64_t> Found{0};
};

namespace zv {
class StyledText;
}

// Appends one log line to a styled text as the log window shows it: bold,
// underline and grey as given (grey is red, green and blue 128), the line
// ended by a line break.
void AppendLogLine(zv::StyledText& text, const TLogStyle& style, std::string_view line);

// ---- statistics and result ----------------------------------------------------

// The discard counters, in their declaration order.
enum TRejCounter : int32_t {
    RejRepeats = 0,
    RejTm,
    RejGC,
    RejTailGC,
    RejEndGC,
    RejEndAT,
    RejDG,
    RejTailDG,
    RejUniq,
    RejTailUniq,
    RejTmDiff,
    RejGCDiff,
    RejLenDiff,
    RejShort,
    RejLong,
    RejGap,
    RejProbeTm,
    RejProbeDG,
    RejCounterCount
};

struct TStageStats {
    bool Completed = false;  // the stage ran to its end (and wrote its log)
    int64_t Found = 0;
    int64_t TotalTheoretical = 0;
    int64_t TotalActual = 0;
    std::array<int64_t, RejCounterCount> Rej{};
    bool operator==(const TStageStats&) const = default;
};

// The candidate windows of a search (1-based first and last start positions).
struct TSearchWindows {
    int32_t UpperFrom = 0, UpperTo = 0, LowerFrom = 0, LowerTo = 0;
    bool operator==(const TSearchWindows&) const = default;
};

struct TSearchResult {
    bool Cancelled = false;
    // Indexed by stage: 0 upper, 1 lower, 2 TaqMan, 3 beacons, 4 pairs.
    std::array<TStageStats, 5> Stages{};
    TSearchWindows Windows;         // as the search ended (a fixed stage leaves 1 .. 1)
    int64_t CandidatesExamined = 0; // TotalActual summed over the stages
    // The candidate lists; filled only when TSearchRunOptions::KeepCandidates.
    std::vector<TPrimerRecord> UpperList, LowerList;
    std::vector<TTaqManRecord> ProbeList;
};

struct TSearchRunOptions {
    // Least time between two ProgressShowFound calls; 0 sends every step.
    int32_t ProgressIntervalMs = 50;
    bool KeepCandidates = false;
    TSearchProgressState* Progress = nullptr;
};

// Runs a whole search: upper primers, lower primers, TaqMan probes, beacons
// (which find nothing) and pairs, appending the pairs to `pairs`. Tests
// `terminated` in every inner loop; a cancelled stage writes no closing lines,
// the later stages write nothing, and nothing more is appended to `pairs`.
TSearchResult RunPrimerWizard(const TSearchParams& params, const std::atomic<bool>& terminated,
                              TSearchSink& sink, TPrimerPairList& pairs,
                              const TSearchRunOptions& options = {});

// ---- pieces shared with the tests ---------------------------------------------

// The parameters as a search runs them: a fixed flag with an empty primer is
// no fixed primer; a fixed primer off the sequence switches the product-length
// filters off and forces one region; with TaqMan probes and beacons both on,
// only TaqMan probes are searched.
TSearchParams EffectiveSearchParams(const TSearchParams& params);
TSearchWindows ComputeSearchWindows(const TSearchParams& effective);

// The Tm of the search: -1 for an empty text or an unknown method.
float SearchCalcTm(std::string_view seq, const TSearchParams& params);

// The progress texts.
std::string ProcessingLine(std::string_view fileName);   // "\r\nProcessing sequence:  <name>\r\n"
std::string FoundLine(int64_t found, bool final);        // "     N found!" (+ "\r\n")
std::string FileNamePart(std::string_view path);

// Writes the sections of the search log to a sink. `effective` is the
// snapshot as the search ran it (EffectiveSearchParams).
class TSearchLogWriter {
public:
    TSearchLogWriter(const TSearchParams& effective, TSearchSink& sink);

    void LogUpperPrimerStats(const TStageStats& stats);   // header, sequence block, upper section
    void LogLowerPrimerStats(const TStageStats& stats);
    void LogTaqManStats(const TStageStats& stats);
    void LogPairSearch(const TStageStats& stats, const TSearchWindows& windows);

private:
    void Line(const TLogStyle& style, std::string_view text);
    void Empty() { Line(current_, ""); }
    void StageTitle(std::string_view title);  // empty, title, empty
    void Totals(const TStageStats& stats);    // theoretical and actual candidate counts
    void LogPrimerStats(const TStageStats& stats);
    void LogPairStats(const TStageStats& stats);
    void LogSearchParams(const TSearchWindows& windows);

    const TSearchParams& p_;
    TSearchSink& sink_;
    TLogStyle current_{};
};

// Float text of the log: up to 15 significant digits, no trailing zeros, the
// screen decimal separator (4 -> "4", -4.5 -> "-4.5").
std::string LogFloat(float value);
