// The five analysis requests of the analysis program: the pair report, one
// primer against all others, all pairs, the properties of a primer and the
// properties of a molecular beacon. Each checks the oligos it uses, asking
// and telling through a prompter, and writes its report through the
// report writer.
//
// The main window keeps its panel lists here as plain data (slot index =
// panel tag) and calls the Execute operations with the tag of the panel whose
// button was pressed.
#pragma once

#include "analysis/core/ReportWriter.h"

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::analysis {

// Messages and questions of the commands; the window shows them as message
// boxes, tests answer them.
class TAnalysisPrompter {
public:
    virtual ~TAnalysisPrompter() = default;
    // A message with the information icon and an OK button.
    virtual void Inform(const std::string& text) = 0;
    // A question with the information icon and the buttons No and OK;
    // true when the answer is OK.
    virtual bool AskOk(const std::string& text) = 0;
    // The default beep.
    virtual void Beep() = 0;
};

// What the commands read from a primer panel.
struct TPrimerPanelData {
    std::string Sequence;   // upper case, blanks kept
    std::string PrimerName; // the name as typed (commands trim where they need to)
    bool Included = true;   // "Include this primer in analyses"
    int PartnerIndex = -1;  // selected index of the partner box (a slot), -1 for none
};

// What the commands read from a beacon panel.
struct TBeaconPanelData {
    std::string Sequence;
    std::string PrimerName;
    int StemLength = 6;
};

inline constexpr int MinBeaconLength = 20;

class TAnalysisCommands {
public:
    TAnalysisCommands(TReportWriter& writer, TAnalysisPrompter& prompter);

    // Long reports look at Cancel between two dimers and stop writing when
    // it is set; they count each dimer written in Progress. Both optional.
    const std::atomic<bool>* Cancel = nullptr;
    std::atomic<long long>* Progress = nullptr;

    // Slots of the panel lists; an empty slot stands for a panel being removed.
    std::vector<std::optional<TPrimerPanelData>> PrimerPanels;
    std::vector<std::optional<TBeaconPanelData>> BeaconPanels;

    // The requests; Tag is the slot of the panel whose button was pressed.
    void AnalyzePrimerPairExecute(int Tag);
    void AnalyzeMultiplexExecute(int Tag);
    void AnalyzeAllMultiplexPrimersExecute();
    void AnalyzeMPPrimerPropertiesExecute(int Tag);
    void AnalyzeBeaconPropertiesExecute(int Tag);

    // Checks (Seq trimmed and upper case, Name trimmed); true lets a command go on.
    bool CheckPrimer(const std::string& Seq, const std::string& Name);
    bool CheckBeacon(const std::string& Seq, const std::string& Name);

    // All pairs in two halves: the checks, asked in the order the pairs are
    // written, give the number of pairs that passed before the first
    // refusal (and whether none was refused); the writing then needs no
    // question and can run away from the window.
    struct TAllPairsPlan {
        long long Pairs = 0;    // pairs to write, in loop order
        bool Complete = true;   // no check was refused
    };
    TAllPairsPlan PlanAllPairs();
    // One against all: the panel must exist (else a beep) and every
    // included primer pass its check.
    bool CheckMultiplex(int Tag);
    void WriteAllPairs(const TAllPairsPlan& plan);
    // Pairs that all pairs would write without refusal (for progress).
    long long IncludedPairCount() const;

    // Report bodies.
    void AnalyzePrimers(const std::string& Seq1, const std::string& Seq2, const std::string& Name1,
                        const std::string& Name2);
    void AnalyzeOneVsAll(int Index);
    void AnalyzeBeacon(const std::string& Seq, const std::string& Name, int StemLength);

    // The messages, exactly as shown.
    static std::string LongPrimerQuestion(const std::string& Name, int MaxPrimerLength);
    static std::string PrimerCharactersMessage(const std::string& Name, int Count);
    static std::string ShortBeaconMessage(const std::string& Name);
    static std::string BeaconCharactersMessage(const std::string& Name, int Count);

private:
    const TPrimerPanelData* PrimerAt(int Tag) const;
    const TBeaconPanelData* BeaconAt(int Tag) const;
    // Writes the blocks of a one- or two-primer report after its header.
    void WritePrimerBlocks(const std::string& Seq1, const std::string& Seq2, const std::string& Name1,
                           const std::string& Name2);

    TReportWriter& writer_;
    TAnalysisPrompter& prompter_;
};

} // namespace zv::analysis
