#include "analysis/core/AnalysisCommands.h"

#include "thermo/molpri32.h"

#include <cmath>

namespace zv::analysis {

namespace {

// The panels hold UTF-8 text; a letter typed outside ASCII takes several
// bytes but is one character to the user. The checks count characters.
int32_t ContinuationBytes(std::string_view s)
{
    int32_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
            ++n;
    return n;
}

long long CharacterLength(std::string_view s) { return static_cast<long long>(s.size()) - ContinuationBytes(s); }

// Continuation bytes are never trimmed and never a base, so each one was
// counted as an unresolved byte of its character.
int32_t UnresolvedCharacters(std::string_view s) { return CountUnresolved(s) - ContinuationBytes(s); }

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
    if (CharacterLength(Seq) > maxLength)
        result = prompter_.AskOk(LongPrimerQuestion(Name, maxLength));
    if (result) {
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
    const bool has1 = !Seq1.empty();
    const bool has2 = !Seq2.empty();
    if (has1)
        writer_.WritePrimerProperties(Seq1, Name1);
    if (has2)
        writer_.WritePrimerProperties(Seq2, Name2);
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
    writer_.WriteReportHeader();
    // The partner box lists the primers in slot order. A box without a
    // valid choice leaves the header alone in the pane.
    const TPrimerPanelData* q = PrimerAt(p->PartnerIndex);
    if (!q)
        return;
    // Sequences are upper case already; upper-casing again keeps the
    // blocks on the very text that passed the checks.
    const std::string s1 = UpperCaseAscii(TrimBlanks(p->Sequence));
    const std::string n1 = p->PrimerName;
    std::string s2, n2;
    if (p->PartnerIndex == Tag) {
        if (!CheckPrimer(s1, TrimBlanks(n1)))
            return;
    } else {
        s2 = UpperCaseAscii(TrimBlanks(q->Sequence));
        n2 = q->PrimerName;
        if (!CheckPrimer(s1, TrimBlanks(n1)))
            return;
        if (!CheckPrimer(s2, TrimBlanks(n2)))
            return;
    }
    WritePrimerBlocks(s1, s2, n1, n2);
    writer_.ShowReportStart();
}

void TAnalysisCommands::AnalyzeMPPrimerPropertiesExecute(int Tag)
{
    const TPrimerPanelData* p = PrimerAt(Tag);
    if (!p) {
        prompter_.Beep();
        return;
    }
    const std::string s = UpperCaseAscii(TrimBlanks(p->Sequence));
    const std::string n = TrimBlanks(p->PrimerName);
    if (!CheckPrimer(s, n))
        return;
    AnalyzePrimers(s, std::string(), n, std::string());
}

void TAnalysisCommands::AnalyzeMultiplexExecute(int Tag)
{
    if (!PrimerAt(Tag)) {
        prompter_.Beep();
        return;
    }
    for (const auto& slot : PrimerPanels) {
        if (!slot || !slot->Included)
            continue;
        if (!CheckPrimer(UpperCaseAscii(TrimBlanks(slot->Sequence)), TrimBlanks(slot->PrimerName)))
            return;
    }
    AnalyzeOneVsAll(Tag);
}

void TAnalysisCommands::AnalyzeOneVsAll(int Index)
{
    const TPrimerPanelData* p = PrimerAt(Index);
    if (!p)
        return;
    writer_.WriteReportHeader();
    const std::string s = UpperCaseAscii(TrimBlanks(p->Sequence));
    const std::string n = TrimBlanks(p->PrimerName);
    for (size_t i = 0; i < PrimerPanels.size(); ++i) {
        const auto& slot = PrimerPanels[i];
        if (static_cast<int>(i) == Index || !slot || !slot->Included)
            continue;
        writer_.WriteDimer(s, UpperCaseAscii(TrimBlanks(slot->Sequence)), n, TrimBlanks(slot->PrimerName));
    }
    writer_.ShowReportStart();
}

void TAnalysisCommands::AnalyzeAllMultiplexPrimersExecute()
{
    if (writer_.Spins) {
        const TOptionSpins spins = writer_.Spins();
        writer_.Settings.TailLength = static_cast<int>(std::trunc(spins.TailLength));
        writer_.Settings.DNAConc = static_cast<int>(std::trunc(spins.DNAConc));
    }
    writer_.WriteReportHeader();
    const size_t count = PrimerPanels.size();
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            const auto& a = PrimerPanels[i];
            const auto& b = PrimerPanels[j];
            if (!a || !b || !a->Included || !b->Included)
                continue;
            const std::string sa = UpperCaseAscii(TrimBlanks(a->Sequence));
            const std::string sb = UpperCaseAscii(TrimBlanks(b->Sequence));
            const std::string na = TrimBlanks(a->PrimerName);
            const std::string nb = TrimBlanks(b->PrimerName);
            // The checks run again for every pair; a refusal ends the
            // command, keeping what was written.
            if (!CheckPrimer(sa, na) || !CheckPrimer(sb, nb))
                return;
            writer_.WriteDimer(sa, sb, na, nb);
        }
    }
    writer_.ShowReportStart();
}

void TAnalysisCommands::AnalyzeBeaconPropertiesExecute(int Tag)
{
    const TBeaconPanelData* b = BeaconAt(Tag);
    if (!b) {
        prompter_.Beep();
        return;
    }
    const std::string s = UpperCaseAscii(TrimBlanks(b->Sequence));
    const std::string n = TrimBlanks(b->PrimerName);
    if (!CheckBeacon(s, n))
        return;
    AnalyzeBeacon(s, n, b->StemLength);
}

void TAnalysisCommands::AnalyzeBeacon(const std::string& Seq, const std::string& Name, int StemLength)
{
    writer_.WriteReportHeader();
    if (!Seq.empty()) {
        writer_.WriteBeaconProperties(Seq, Name, StemLength);
        writer_.WriteBeaconLoops(Seq, Name);
    }
    writer_.ShowReportStart();
}

} // namespace zv::analysis
