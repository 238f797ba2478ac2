/*
 * Runs the five analysis requests over the panel slots. Each request looks up its panel by tag,
 * cleans the oligos with CleanOligo and runs CheckPrimer or CheckBeacon through the prompter
 * before it drives the report writer block by block. Most requests write the header only after
 * their checks pass; the pair report writes it first. A report ends with ShowReportStart unless a
 * refusal, an invalid partner or Cancel stops it earlier. All pairs is split in two: PlanAllPairs
 * asks every question, and WriteAllPairs then writes exactly the admitted pairs in the same loop
 * order, so the two must run in that order over the same panel lists.
 */
#include "analysis/core/AnalysisCommands.h"

#include "platform/TextCodec.h"
#include "thermo/molpri32.h"

#include <cmath>

namespace zv::analysis {

namespace {

// The panels hold UTF-8 text; a letter typed outside ASCII takes several
// bytes but is one character to the user. The checks count characters.
int32_t ContinuationBytes(std::string_view s)
{
    // Counts the bytes of the form 10xxxxxx, which are the trailing bytes of a multi-byte UTF-8
    // character; "é" is two bytes, and one of them is counted.
    int32_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
            ++n;
    return n;
}

// Bytes minus continuation bytes: "ACé" is 4 bytes with 1 continuation byte, so 3 characters, and
// that is the length compared with the primer limit.
long long CharacterLength(std::string_view s) { return static_cast<long long>(s.size()) - ContinuationBytes(s); }

// Continuation bytes are never trimmed and never a base, so each one was
// counted as an unresolved byte of its character.
int32_t UnresolvedCharacters(std::string_view s) { return CountUnresolved(s) - ContinuationBytes(s); }

// A panel's oligo as the checks and the report blocks take it: the sequence
// trimmed and upper case, the name trimmed.
struct TOligo {
    std::string Seq;
    std::string Name;
};

// Works for both panel types, since each has Sequence and PrimerName.
template <typename Panel>
TOligo CleanOligo(const Panel& panel)
{
    // The sequence is trimmed and then upper-cased, while the name is only trimmed; both are
    // copies, so they stay valid after the panel lookup.
    return {AsciiUpperText(TrimText(panel.Sequence)), std::string(TrimText(panel.PrimerName))};
}

} // namespace

TAnalysisCommands::TAnalysisCommands(TReportWriter& writer, TAnalysisPrompter& prompter)
    : writer_(writer), prompter_(prompter)
{
}

std::string TAnalysisCommands::LongPrimerQuestion(const std::string& Name, int MaxPrimerLength)
{
    return "Primer '" + Name + "' is longer than " + std::to_string(MaxPrimerLength) +
           "bp! Very long primer causes long computation time. Do you want to continue?";
}

std::string TAnalysisCommands::PrimerCharactersMessage(const std::string& Name, int Count)
{
    return "Primer '" + Name + "' contains " + std::to_string(Count) + " unacceptable characters\r\nCheck your Primers!";
}

std::string TAnalysisCommands::ShortBeaconMessage(const std::string& Name)
{
    return "Beacon '" + Name + "' is shorter than " + std::to_string(MinBeaconLength) + " bp!";
}

std::string TAnalysisCommands::BeaconCharactersMessage(const std::string& Name, int Count)
{
    return "Beacon '" + Name + "' contains " + std::to_string(Count) + " unacceptable characters\r\nCheck your Beacon!";
}

const TPrimerPanelData* TAnalysisCommands::PrimerAt(int Tag) const
{
    // Negative tags, past-the-end tags and emptied slots all give nullptr, so a tag left over from
    // a removed panel is refused rather than read.
    if (Tag < 0 || static_cast<size_t>(Tag) >= PrimerPanels.size() || !PrimerPanels[static_cast<size_t>(Tag)])
        return nullptr;
    return &*PrimerPanels[static_cast<size_t>(Tag)];
}

const TBeaconPanelData* TAnalysisCommands::BeaconAt(int Tag) const
{
    if (Tag < 0 || static_cast<size_t>(Tag) >= BeaconPanels.size() || !BeaconPanels[static_cast<size_t>(Tag)])
        return nullptr;
    return &*BeaconPanels[static_cast<size_t>(Tag)];
}

bool TAnalysisCommands::CheckPrimer(const std::string& Seq, const std::string& Name)
{
    const int maxLength = writer_.Settings.MaxPrimerLength;
    bool result = true;
    // The question is asked only when the primer is too long. Answering No stops here and the
    // character check never runs. Example: with a limit of 30, a 35-character primer answered OK
    // goes on to the character check.
    if (CharacterLength(Seq) > maxLength)
        result = prompter_.AskOk(LongPrimerQuestion(Name, maxLength));
    if (result) {
        // Any non-zero count refuses, and the message gives the count in characters, not in bytes.
        const int32_t unresolved = UnresolvedCharacters(Seq);
        if (unresolved != 0) {
            prompter_.Inform(PrimerCharactersMessage(Name, unresolved));
            result = false;
        }
    }
    return result;
}

bool TAnalysisCommands::CheckBeacon(const std::string& Seq, const std::string& Name)
{
    const int maxLength = writer_.Settings.MaxPrimerLength;
    bool result = true;
    // Both length rules are looked at before result decides anything; the character check runs
    // only when neither of them refused.
    if (CharacterLength(Seq) < MinBeaconLength) {
        prompter_.Inform(ShortBeaconMessage(Name));
        result = false;
    }
    // The length question uses the primer wording for beacons too.
    if (CharacterLength(Seq) > maxLength && !prompter_.AskOk(LongPrimerQuestion(Name, maxLength)))
        result = false;
    if (result) {
        const int32_t unresolved = UnresolvedCharacters(Seq);
        if (unresolved != 0) {
            prompter_.Inform(BeaconCharactersMessage(Name, unresolved));
            result = false;
        }
    }
    return result;
}

void TAnalysisCommands::WritePrimerBlocks(const std::string& Seq1, const std::string& Seq2,
                                          const std::string& Name1, const std::string& Name2)
{
    // An empty Seq2 turns this into a one-primer report with only the first primer's properties,
    // self annealing and loops, since the pair blocks need both sequences.
    const bool has1 = !Seq1.empty();
    const bool has2 = !Seq2.empty();
    if (has1)
        writer_.WritePrimerProperties(Seq1, Name1);
    if (has2)
        writer_.WritePrimerProperties(Seq2, Name2);
    // The block order is fixed: both property blocks, then the differences, then each primer's
    // self annealing and loops, then the cross dimer.
    if (has1 && has2)
        writer_.WritePairDifferences(Seq1, Seq2);
    if (has1) {
        writer_.WriteSelfAnnealing(Seq1, Name1);
        writer_.WriteLoops(Seq1, Name1);
    }
    if (has2) {
        writer_.WriteSelfAnnealing(Seq2, Name2);
        writer_.WriteLoops(Seq2, Name2);
    }
    if (has1 && has2)
        writer_.WriteDimer(Seq1, Seq2, Name1, Name2);
}

void TAnalysisCommands::AnalyzePrimers(const std::string& Seq1, const std::string& Seq2, const std::string& Name1,
                                       const std::string& Name2)
{
    writer_.WriteReportHeader();
    WritePrimerBlocks(Seq1, Seq2, Name1, Name2);
    writer_.ShowReportStart();
}

void TAnalysisCommands::AnalyzePrimerPairExecute(int Tag)
{
    const TPrimerPanelData* p = PrimerAt(Tag);
    if (!p) {
        prompter_.Beep();
        return;
    }
    // The header clears the pane and is written before the partner lookup and the checks. An
    // invalid partner or a refused check therefore leaves the pane holding only the header, and
    // ShowReportStart is not called.
    writer_.WriteReportHeader();
    // The partner box lists the primers in slot order. A box without a
    // valid choice leaves the header alone in the pane.
    const TPrimerPanelData* q = PrimerAt(p->PartnerIndex);
    if (!q)
        return;
    // Sequences are upper case already; upper-casing again keeps the
    // blocks on the very text that passed the checks. The blocks get the
    // names as typed.
    const TOligo first = CleanOligo(*p);
    std::string s2, n2;
    // A primer paired with itself gives a one-primer report: s2 stays empty, so WritePrimerBlocks
    // skips the differences and the dimer.
    if (p->PartnerIndex == Tag) {
        if (!CheckPrimer(first.Seq, first.Name))
            return;
    } else {
        const TOligo second = CleanOligo(*q);
        // The second primer is checked only if the first passed, because || stops at the first
        // refusal.
        if (!CheckPrimer(first.Seq, first.Name) || !CheckPrimer(second.Seq, second.Name))
            return;
        s2 = second.Seq;
        // n2 is the name as typed; the writer trims names in its property and dimer blocks but
        // uses them as given in the self-annealing and loop headings.
        n2 = q->PrimerName;
    }
    WritePrimerBlocks(first.Seq, s2, p->PrimerName, n2);
    writer_.ShowReportStart();
}

void TAnalysisCommands::AnalyzeMPPrimerPropertiesExecute(int Tag)
{
    const TPrimerPanelData* p = PrimerAt(Tag);
    if (!p) {
        prompter_.Beep();
        return;
    }
    const TOligo o = CleanOligo(*p);
    // The check comes before the header, so a refusal leaves the previous report in the pane
    // untouched.
    if (!CheckPrimer(o.Seq, o.Name))
        return;
    AnalyzePrimers(o.Seq, std::string(), o.Name, std::string());
}

bool TAnalysisCommands::CheckMultiplex(int Tag)
{
    if (!PrimerAt(Tag)) {
        prompter_.Beep();
        return false;
    }
    // Every included primer is checked, including the pressed one when it is included; the pressed
    // panel itself does not need to be included. The first refusal ends the loop, and later
    // primers get no question.
    for (const auto& slot : PrimerPanels) {
        if (!slot || !slot->Included)
            continue;
        const TOligo o = CleanOligo(*slot);
        if (!CheckPrimer(o.Seq, o.Name))
            return false;
    }
    return true;
}

void TAnalysisCommands::AnalyzeMultiplexExecute(int Tag)
{
    // Both halves run in turn here; CheckMultiplex and AnalyzeOneVsAll are public and can also be
    // called separately.
    if (CheckMultiplex(Tag))
        AnalyzeOneVsAll(Tag);
}

void TAnalysisCommands::AnalyzeOneVsAll(int Index)
{
    const TPrimerPanelData* p = PrimerAt(Index);
    // A bad index writes nothing, not even the header.
    if (!p)
        return;
    writer_.WriteReportHeader();
    const TOligo o = CleanOligo(*p);
    for (size_t i = 0; i < PrimerPanels.size(); ++i) {
        const auto& slot = PrimerPanels[i];
        // The pressed panel, excluded panels and emptied slots are skipped. The pressed primer is
        // written against every other included primer even when it is excluded itself.
        if (static_cast<int>(i) == Index || !slot || !slot->Included)
            continue;
        // Cancel is read before each dimer. Stopping returns without ShowReportStart and leaves
        // the dimers already written in the pane.
        if (Cancel && Cancel->load(std::memory_order_relaxed))
            return;
        const TOligo other = CleanOligo(*slot);
        writer_.WriteDimer(o.Seq, other.Seq, o.Name, other.Name);
        // Progress rises once for each included partner, even when WriteDimer writes nothing
        // because a sequence is empty.
        if (Progress)
            Progress->fetch_add(1, std::memory_order_relaxed);
    }
    writer_.ShowReportStart();
}

long long TAnalysisCommands::IncludedPairCount() const
{
    long long n = 0;
    for (const auto& slot : PrimerPanels)
        if (slot && slot->Included)
            ++n;
    // n included primers make n·(n−1)/2 unordered pairs: 4 give 6, while 0 or 1 give 0.
    return n * (n - 1) / 2;
}

TAnalysisCommands::TAllPairsPlan TAnalysisCommands::PlanAllPairs()
{
    TAllPairsPlan plan;
    const size_t count = PrimerPanels.size();
    // Pairs run with i<j in slot order, so each primer is checked once for every pair it belongs
    // to, and a long primer may be asked about several times.
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            const auto& a = PrimerPanels[i];
            const auto& b = PrimerPanels[j];
            if (!a || !b || !a->Included || !b->Included)
                continue;
            const TOligo oa = CleanOligo(*a);
            const TOligo ob = CleanOligo(*b);
            // The checks run again for every pair; a refusal ends the
            // command, keeping what was written before it.
            if (!CheckPrimer(oa.Seq, oa.Name) || !CheckPrimer(ob.Seq, ob.Name)) {
                // Pairs counts only the pairs before the refusal. Example: with slots 0, 1 and 2
                // included, (0,1) passes and (0,2) is refused, giving Pairs 1 and Complete false.
                plan.Complete = false;
                return plan;
            }
            ++plan.Pairs;
        }
    }
    return plan;
}

void TAnalysisCommands::WriteAllPairs(const TAllPairsPlan& plan)
{
    // Only TailLength and DNAConc are copied here; WriteReportHeader below reads Spins again and
    // also sets SaltConc.
    if (writer_.Spins) {
        const TOptionSpins spins = writer_.Spins();
        writer_.Settings.TailLength = static_cast<int>(std::trunc(spins.TailLength));
        writer_.Settings.DNAConc = static_cast<int>(std::trunc(spins.DNAConc));
    }
    writer_.WriteReportHeader();
    // The cleaned oligos once, not once per pair.
    std::vector<std::optional<TOligo>> oligos;
    oligos.reserve(PrimerPanels.size());
    for (const auto& slot : PrimerPanels)
        oligos.push_back(slot && slot->Included ? std::optional<TOligo>(CleanOligo(*slot)) : std::nullopt);
    long long written = 0;
    // Using the same i<j order as PlanAllPairs and stopping at plan.Pairs writes exactly the pairs
    // that passed; with Pairs 0, only the header is written.
    for (size_t i = 0; i < oligos.size() && written < plan.Pairs; ++i) {
        if (!oligos[i])
            continue;
        for (size_t j = i + 1; j < oligos.size() && written < plan.Pairs; ++j) {
            if (!oligos[j])
                continue;
            if (Cancel && Cancel->load(std::memory_order_relaxed))
                return;
            writer_.WriteDimer(oligos[i]->Seq, oligos[j]->Seq, oligos[i]->Name, oligos[j]->Name);
            ++written;
            if (Progress)
                Progress->fetch_add(1, std::memory_order_relaxed);
        }
    }
    // An incomplete plan leaves the partial report without moving the caret to its start; a cancel
    // returns before reaching this line.
    if (plan.Complete)
        writer_.ShowReportStart();
}

void TAnalysisCommands::AnalyzeAllMultiplexPrimersExecute()
{
    // The header takes the spin values of the moment the command starts.
    const TAllPairsPlan plan = PlanAllPairs();
    WriteAllPairs(plan);
}

void TAnalysisCommands::AnalyzeBeaconPropertiesExecute(int Tag)
{
    const TBeaconPanelData* b = BeaconAt(Tag);
    if (!b) {
        prompter_.Beep();
        return;
    }
    const TOligo o = CleanOligo(*b);
    // A refusal returns before the header, so the pane keeps its previous report.
    if (!CheckBeacon(o.Seq, o.Name))
        return;
    // The stem length comes from the panel itself, not from the cleaned oligo.
    AnalyzeBeacon(o.Seq, o.Name, b->StemLength);
}

void TAnalysisCommands::AnalyzeBeacon(const std::string& Seq, const std::string& Name, int StemLength)
{
    writer_.WriteReportHeader();
    // An empty sequence gives a report with only the header.
    if (!Seq.empty()) {
        writer_.WriteBeaconProperties(Seq, Name, StemLength);
        writer_.WriteBeaconLoops(Seq, Name);
    }
    writer_.ShowReportStart();
}

} // namespace zv::analysis
