// The results report of the analysis program: a header followed by blocks
// (primer properties, pair differences, self annealing, loops, dimers,
// beacon properties and beacon loops), written line by line into the
// styled text that the main window shows in its results pane.
//
// Plain C++: the window hands over its pane model, its settings fields, the
// current values of the Options page spin edits and the date source.
#pragma once

#include "platform/StyledText.h"

#include <functional>
#include <string>
#include <string_view>

namespace zv::analysis {

// The analysis settings held by the main window (section "Analyze").
struct TAnalysisSettings {
    int Temp = 25;             // temperature of every dG value, degrees C
    int TailLength = 7;        // 3'-terminal bases of the tail values
    int DNAConc = 250;         // strand concentration
    int SaltConc = 50;         // Na+ concentration
    int MaxPrimerLength = 100; // longer oligos raise a question
    float dGLimit = 2.0f;      // limit of the dimer and loop texts
};

// The values the Options page spin edits show at the moment of a report.
struct TOptionSpins {
    long double TailLength = 7;
    long double Salt = 50;
    long double DNAConc = 250;
};

inline constexpr std::string_view ApplicationTitle = "Brellicor";
// First-line indent of the report paragraphs: 10 points.
inline constexpr int ReportFirstIndentTwips = 200;

class TReportWriter {
public:
    explicit TReportWriter(StyledText& pane);

    // The window's fields. TailLength, SaltConc and DNAConc are refreshed
    // from the spin edits by every header.
    TAnalysisSettings Settings;
    std::string AppVersion;
    // The current spin edit values; when unset the fields stay as they are.
    std::function<TOptionSpins()> Spins;
    // Today's date in the user's short date format; when unset the C
    // library's "%x" of the local time is used.
    std::function<std::string()> Today;
    // Moves the caret to the start of the pane and focuses it (window side).
    std::function<void()> OnShowReportStart;

    // A report was written (enables "Save results").
    bool ResultsPresent = false;
    // Set by ShowReportStart, cleared by WriteReportHeader.
    bool CaretAtStart = false;

    StyledText& Pane() { return pane_; }

    void WriteReportHeader();
    void WritePrimerProperties(std::string_view Seq, std::string_view Name);
    void WritePairDifferences(std::string_view Seq1, std::string_view Seq2);
    void WriteSelfAnnealing(std::string_view Seq, std::string_view Name);
    void WriteLoops(std::string_view Seq, std::string_view Name);
    void WriteDimer(std::string_view Seq1, std::string_view Seq2, std::string_view Name1, std::string_view Name2);
    void WriteBeaconProperties(std::string_view Seq, std::string_view Name, int StemLength);
    void WriteBeaconLoops(std::string_view Seq, std::string_view Name);
    void ShowReportStart();

private:
    // Appends text as one line of the pane (a string with CR LF becomes
    // several lines; one ending in CR LF leaves an empty line after it).
    void Add(std::string_view text, const TextStyle& style);
    void Add(std::string_view text);
    void WriteSolutionLines(std::string_view Seq, std::string_view what);

    StyledText& pane_;
};

} // namespace zv::analysis
