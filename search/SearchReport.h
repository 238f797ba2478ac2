// What a search reports while it runs: the progress and log sink, the
// styles of the log lines, the discard counters of a stage, the progress
// texts and the writer of the search log.
#pragma once

#include "search/SearchParams.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {
class StyledText;
}

namespace zv::search {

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

} // namespace zv::search
