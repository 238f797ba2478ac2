/*
 * Holds one DNA sequence document and its primer-design extension. TMolInfo filters typed or file
 * text into Sequence and Complement, reads and writes sequence files chosen by extension, and
 * raises change events. TPrimerMolInfo places the upper and lower primers, a TaqMan probe and a
 * beacon on those strands, keeps their annealing texts and the PCR product, and fills Tm and dG
 * profiles per position on demand. The shared Updating flag keeps the erase calls silent inside
 * compound changes, so each change raises its events once. A sequence must be set before primers,
 * because SetSequence erases every placement; project opening keeps that order.
 */
#include "documents/MolInfo.h"

#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "thermo/molpri32.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {

// what() is the first message, or an empty text when none is given; the vector is moved in only
// after the base class has read its front.
DocumentError::DocumentError(std::vector<std::string> messages)
    : std::runtime_error(messages.empty() ? std::string() : messages.front()), messages_(std::move(messages))
{
}

// Two boxes for a missing file: the load failure, then the not-recognized text.
FileNotLoadedError::FileNotLoadedError() : DocumentError({kFileNotLoadedText, kNotRecognizedText}) {}

NotRecognizedError::NotRecognizedError() : DocumentError({kNotRecognizedText}) {}

std::string MoreRecordsText(int32_t records)
{
    // For example, 3 gives "The file holds 3 records; the first is shown."
    return "The file holds " + std::to_string(records) + " records; the first is shown.";
}

// The message names the extension as passed, including its dot, e.g. ".gb".
NoWriterError::NoWriterError(const std::string& extension)
    : DocumentError({"Files of type \"" + extension + "\" cannot be written. Use .fst, .fs, .txt, .seq or .zvx."})
{
}

} // namespace zv

namespace {

// Marks a profile entry not yet computed; NaN equals nothing, itself included, so ProfileAt tests
// it with std::isnan.
constexpr float kUnfilled = std::numeric_limits<float>::quiet_NaN();

// True when the filter would keep at least one base of `text`.
bool HasBases(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), zv::thermo::IsSequenceLetter);
}

bool OnlyBases(std::string_view text)
{
    // True for an empty text as well, since all_of holds on no elements; the length test in
    // CheckProjectPrimer still applies.
    return std::all_of(text.begin(), text.end(), zv::thermo::IsIUPACBase);
}

// The `len` bases of `s` from the 1-based `pos`, clipped to the string.
std::string ClippedCopy(const std::string& s, int64_t pos, int64_t len)
{
    // Example: for a 10-base string, pos 8 and len 5 give avail 3, so bases 8 to 10 are returned;
    // pos 11 or pos 0 return an empty string.
    if (pos < 1 || len <= 0 || pos > static_cast<int64_t>(s.size()))
        return {};
    const int64_t avail = static_cast<int64_t>(s.size()) - pos + 1;
    return s.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(std::min(len, avail)));
}

// Whether an oligo of `len` bases fits on the sequence at `pos`.
bool Fits(int64_t pos, int64_t len, int64_t seqLength)
{
    // The oligo covers pos to pos+len-1. With seqLength 100 and len 10, pos 91 ends on base 100
    // and fits; pos 92 does not.
    return pos >= 1 && seqLength > 0 && len >= 1 && pos + len - 1 <= seqLength;
}


// A primer of the project file before it goes to the setters, checked by
// the rules primers are placed by: a placed primer (fixed or not) has a
// length from MinPrimerLength to MaxDesignPrimerLength and lies on the
// sequence; a typed-in fixed primer is made of bases and is no longer than
// MaxDesignPrimerLength. False when the primer breaks them; it is then not
// placed, and nothing of it is taken (`keepLength` stays the length).
bool CheckProjectPrimer(TPrimerRecord& rec, int32_t seqLength, int32_t keepLength)
{
    bool ok = true;
    if (rec.Pos >= 1) {
        ok = rec.Length >= MinPrimerLength && rec.Length <= MaxDesignPrimerLength &&
             Fits(rec.Pos, rec.Length, seqLength);
    } else if (rec.Fixed) {
        const std::string_view typed = zv::TrimText(rec.Sequence);
        ok = OnlyBases(typed) && typed.size() <= static_cast<std::size_t>(MaxDesignPrimerLength);
    }
    // Clearing Pos and Fixed makes the later SetPrimer call an unplaced, non-fixed primer; giving
    // back the current length keeps the length setter from clearing the profile caches.
    if (!ok) {
        rec.Fixed = false;
        rec.Pos = -1;
        rec.Sequence.clear();
        rec.Length = keepLength;
    }
    return ok;
}

} // namespace

// ---- TMolInfo --------------------------------------------------------------------

TMolInfo::TMolInfo() = default;

void TMolInfo::FilterSequence(std::string_view text)
{
    std::string filtered;
    std::string complement;
    // FilterIUPAC writes the filtered text and its complement into locals, which are then moved
    // in, so the input view is read before Sequence changes.
    lastFilter_ = FilterIUPAC(text, complement, UpperCaseSeq, filtered);
    Sequence = std::move(filtered);
    Complement = std::move(complement);
    SeqLength = static_cast<int32_t>(Sequence.size());
    // GCCount is derived here only; every path that changes Sequence goes through this filter.
    GCCount = CountGC(Sequence);
}

void TMolInfo::SetSequence(std::string_view text)
{
    // Updating is held only while the strands are rebuilt; DoSeqChange runs after it is cleared
    // and raises OnSeqChange, then OnChange.
    Updating = true;
    FilterSequence(text);
    Updating = false;
    DoSeqChange();
}

void TMolInfo::ChangeMolName(std::string_view value)
{
    MolName = std::string(value);
    DoChange();
}

void TMolInfo::ChangeFileName(std::string_view value)
{
    FileName = std::string(value);
    DoChange();
}

void TMolInfo::ChangeUpperCaseSeq(bool value)
{
    UpperCaseSeq = value;
    // A copy, because SetSequence replaces Sequence; passing a view of Sequence itself would leave
    // the filter's input pointing at the string being replaced.
    const std::string current = Sequence;
    SetSequence(current);
}

void TMolInfo::FormatNew()
{
    Modified = false;
    Stored = false;
    Protected = false;
    MolName = "Untitled";
    Sequence.clear();
    Complement.clear();
    FileName.clear();
    Description.clear();
    SeqLength = 0;
    GCCount = 0;
    // Ends with the same events as a new sequence, so the windows redraw the empty document.
    DoSeqChange();
}

void TMolInfo::OpenFromFile(const std::string& fileName)
{
    OpenMessages.clear();
    Protected = false;
    // Leaves an empty, stored document behind both failures; SetSequence is virtual, so a primer
    // document also loses its placements here.
    const auto notRecognized = [this] {
        SetSequence("");
        FileName.clear();
        MolName.clear();
        Modified = false;
        Stored = true;
    };
    if (!zv::FileExists(fileName)) {
        Sequence.clear();
        FileName.clear();
        MolName.clear();
        notRecognized();
        throw zv::FileNotLoadedError();
    }
    const std::string ext = zv::FileExtension(fileName);
    TSeqRecord rec;
    bool recognized = true;
    // The extension picks the reader; a file without an extension is read as FASTA, and an unknown
    // extension falls through to the not-recognized path.
    if (ext == ".fsa" || ext == ".fst" || ext == ".fas" || ext == ".txt" || ext == ".fs" || ext.empty())
        ReadFastaFile(fileName, rec);
    else if (ext == ".seq")
        ReadGcgFile(fileName, rec);
    else if (ext == ".emb" || ext == ".gcg")
        ReadEmblFile(fileName, rec);
    else if (ext == ".gb")
        ReadGenBankFile(fileName, rec);
    else
        recognized = false;

    // A text without a single base is no sequence, whatever else it holds.
    if (!recognized || !HasBases(rec.Sequence)) {
        notRecognized();
        throw zv::NotRecognizedError();
    }
    // SetSequence runs before the notices are taken, since FilterNotices reports the last filter
    // run, and ChangeFileName and ChangeMolName do not filter.
    SetSequence(rec.Sequence);
    OpenMessages = FilterNotices();
    ChangeFileName(fileName);
    ChangeMolName(rec.Name);
    // Protected holds when the form read cannot be written back under the same extension, so the
    // window asks for another name on Save.
    Protected = !zv::WritesBackAsRead(ext, rec);
    if (rec.Records > 1)
        OpenMessages.push_back(zv::MoreRecordsText(rec.Records));
    // The setters above went through DoSeqChange, which sets Modified; a freshly read file is
    // marked unmodified and stored afterwards.
    Modified = false;
    Stored = true;
}

void TMolInfo::SaveToFile(const std::string& fileName)
{
    const std::string ext = zv::FileExtension(fileName);
    // The form is chosen before anything is built, so an extension without a writer throws with
    // the document unchanged.
    const TSeqForm form = zv::WriterForm(ext);
    if (form == TSeqForm::None)
        throw zv::NoWriterError(ext);

    TSeqRecord rec;
    rec.Description = Description;
    rec.Name = MolName;
    rec.Sequence = Sequence;
    rec.Length = SeqLength;
    rec.FileName = FileName;
    if (form == TSeqForm::Fasta)
        WriteFastaFile(fileName, rec);
    else if (form == TSeqForm::Plain)
        WritePlainFile(fileName, rec);
    else
        WriteGcgFile(fileName, rec, Clock);
    ChangeFileName(fileName);
    Protected = false;
    Modified = false;
    Stored = true;
}

void TMolInfo::DoChange()
{
    OnChange(*this);
}

void TMolInfo::DoSeqChange()
{
    // Sequence listeners run first; Modified is set before the general OnChange so its handlers
    // see the new state.
    OnSeqChange(*this);
    Modified = true;
    DoChange();
}

// ---- TPrimerMolInfo -------------------------------------------------------------

TPrimerMolInfo::TPrimerMolInfo()
{
    // The constructor runs Reset in full, so a new primer document starts with the same values
    // Reset gives.
    Reset();
}

void TPrimerMolInfo::Reset()
{
    FormatNew();
    UpperFixed = false;
    UpperPrimer.clear();
    UpperLength = DefPrimerLength;
    UpperPos = -1;
    UpperGC = 0;
    UpperPrimerRev.clear();
    LowerFixed = false;
    LowerPrimer.clear();
    LowerLength = DefPrimerLength;
    LowerGC = 0;
    LowerPos = -1;
    LowerPrimerRev.clear();
    BeaconText.clear();
    BeaconTotalLength = DefLoopLength + DefStemLength;
    BeaconLoop.clear();
    BeaconLength = DefLoopLength;
    BeaconStem5.clear();
    BeaconStem3.clear();
    StemLength = DefStemLength;
    BeaconStrand = 0;
    BeaconPos = -1;
    BeaconGC = 0;
    TaqManProbe.clear();
    TaqManLength = DefProbeLength;
    TaqManPos = -1;
    TaqManStrand = 0;
    TaqManGC = 0;
    ProductGC = 0;
    ProductLength = 0;
    // The thermodynamic settings below are assigned directly, not through SetParams, so the caches
    // are cleared here explicitly.
    ResetAllCaches();
    dGLimit = 0.5f;
    Temperature = 25;
    BasesFromEnd = 7;
    NaConc = 50;
    DNAConc = 200;
    for (std::string* t : {&UpperHairpinText, &PrimerDimerText, &LowerSelfDimerText, &UpperSelfDimerText,
                           &LowerHairpinText, &TaqManSelfDimerText, &TaqManHairpinText, &TaqManUpperDimerText,
                           &TaqManLowerDimerText, &BeaconSelfDimerText, &BeaconHairpinText,
                           &BeaconUpperDimerText, &BeaconLowerDimerText})
        t->clear();
    TmMethod = 2;
    GraphMethod = 1;
}

void TPrimerMolInfo::SetParams(int32_t dnaConc, int32_t naConc, int32_t basesFromEnd, float dgLimit,
                               uint8_t tmMethod, uint8_t graphMethod)
{
    bool reset = false;
    if (naConc != NaConc) {
        // Concentrations below 1 are raised to 1; e.g. 0 mM Na+ is stored as 1.
        NaConc = std::max(naConc, 1);
        reset = true;
    }
    if (dnaConc != DNAConc) {
        DNAConc = std::max(dnaConc, 1);
        reset = true;
    }
    if (basesFromEnd != BasesFromEnd) {
        // The settings allow 1 to 100; the reports need at least 2 bases and
        // the field holds no more than 127.
        BasesFromEnd = static_cast<int8_t>(std::clamp(basesFromEnd, 2, 100));
    }
    if (dgLimit != dGLimit) {
        dGLimit = dgLimit;
        reset = true;
    }
    if (tmMethod != TmMethod) {
        TmMethod = tmMethod;
        reset = true;
    }
    if (graphMethod != GraphMethod) {
        GraphMethod = graphMethod;
        reset = true;
    }
    // Only a change to a setting the Tm or dG results depend on drops the profiles; a change to
    // BasesFromEnd alone keeps them.
    if (reset)
        ResetAllCaches();
}

namespace {

std::string DimersText(std::string_view a, std::string_view b, int32_t temperature, float limit)
{
    std::string text;
    GetDimersText(a, b, temperature, text, limit);
    // Trailing blank lines and spaces of the report are cut off before it is stored.
    return std::string(zv::TrimRightText(text));
}

std::string LoopsText(std::string_view a, int32_t temperature, float limit)
{
    std::string text;
    GetLoopsText(a, temperature, text, limit);
    return std::string(zv::TrimRightText(text));
}

// The members of one primer of the pair. The upper primer is cut from the
// sequence and read 5'->3' as it stands; the lower one is cut from the
// complement and read 5'->3' reversed.
struct PrimerFields {
    bool& fixed;
    std::string& primer;
    int32_t& length;
    int32_t& pos;
    int32_t& gc;
    std::string& rev;
    std::string& selfDimerText;
    std::string& hairpinText;
    const std::string& strand;
    const std::string& oligo;  // the primer 5'->3'
};

// Returns references into `d`, so the result must not outlive the document. The lower primer's
// oligo is LowerPrimerRev, its complement-strand cut read backwards.
PrimerFields FieldsOf(TPrimerMolInfo& d, bool upper)
{
    if (upper)
        return {d.UpperFixed, d.UpperPrimer, d.UpperLength, d.UpperPos, d.UpperGC, d.UpperPrimerRev,
                d.UpperSelfDimerText, d.UpperHairpinText, d.Sequence, d.UpperPrimer};
    return {d.LowerFixed, d.LowerPrimer, d.LowerLength, d.LowerPos, d.LowerGC, d.LowerPrimerRev,
            d.LowerSelfDimerText, d.LowerHairpinText, d.Complement, d.LowerPrimerRev};
}

// The annealing texts of a probe or beacon: with itself, folded, and with
// each primer of the pair.
void ProbeTexts(const TPrimerMolInfo& d, const std::string& probe, std::string& selfDimer, std::string& hairpin,
                std::string& upperDimer, std::string& lowerDimer)
{
    if (!probe.empty()) {
        selfDimer = DimersText(probe, probe, d.Temperature, d.dGLimit);
        hairpin = LoopsText(probe, d.Temperature, d.dGLimit);
    } else {
        selfDimer.clear();
        hairpin.clear();
    }
    // A dimer with a primer is computed only when both the probe and that primer exist; otherwise
    // the text is emptied.
    upperDimer = !probe.empty() && !d.UpperPrimer.empty() ? DimersText(probe, d.UpperPrimer, d.Temperature, d.dGLimit)
                                                          : std::string();
    lowerDimer = !probe.empty() && !d.LowerPrimerRev.empty()
                     ? DimersText(probe, d.LowerPrimerRev, d.Temperature, d.dGLimit)
                     : std::string();
}

} // namespace

void TPrimerMolInfo::UpdatePrimerTexts(bool upper)
{
    // Only the chosen primer's self-dimer and hairpin texts are rebuilt; the pair's dimer text is
    // rebuilt in every case, since either primer may have changed.
    const PrimerFields f = FieldsOf(*this, upper);
    if (!f.primer.empty()) {
        f.selfDimerText = DimersText(f.oligo, f.oligo, Temperature, dGLimit);
        f.hairpinText = LoopsText(f.oligo, Temperature, dGLimit);
    } else {
        f.selfDimerText.clear();
        f.hairpinText.clear();
    }
    if (!UpperPrimer.empty() && !LowerPrimer.empty())
        PrimerDimerText = DimersText(UpperPrimer, LowerPrimerRev, Temperature, dGLimit);
    else
        PrimerDimerText.clear();
}

void TPrimerMolInfo::SetUpperPrimer(bool fixed, int32_t pos, std::string_view seq, int32_t len)
{
    SetPrimer(true, fixed, pos, seq, len);
}

void TPrimerMolInfo::SetLowerPrimer(bool fixed, int32_t pos, std::string_view seq, int32_t len)
{
    SetPrimer(false, fixed, pos, seq, len);
}

void TPrimerMolInfo::SetPrimer(bool upper, bool fixed, int32_t pos, std::string_view seq, int32_t len)
{
    const PrimerFields f = FieldsOf(*this, upper);
    if (fixed) {
        if (pos >= 1) {
            // A fixed primer at a position is cut from its own strand and clipped at the end: on a
            // 100-base strand, pos 95 and len 20 give 6 bases, and the length below becomes 6.
            f.primer = ClippedCopy(f.strand, pos, len);
            // A position off the sequence yields nothing to fix.
            f.fixed = !f.primer.empty();
            f.pos = f.fixed ? pos : -1;
        } else {
            const std::string_view typed = zv::TrimText(seq);
            if (!typed.empty()) {
                f.fixed = true;
                // A typed-in fixed primer is taken as typed after trimming; it is not checked
                // against the sequence.
                f.primer = std::string(typed);
            } else {
                f.fixed = false;
            }
            f.pos = -1;  // a typed-in primer stands nowhere on the sequence
        }
        if (!f.primer.empty())
            f.length = static_cast<int32_t>(f.primer.size());
        f.gc = CountGC(f.primer);
        f.rev = zv::Reversed(f.primer);
        if (f.fixed) {
            // Only one primer may be fixed.
            const PrimerFields other = FieldsOf(*this, !upper);
            // The other primer, if fixed and typed in, stands nowhere and is erased; if it is
            // placed, it only loses its fixed flag and stays where it is. Updating keeps the erase
            // from raising its own event.
            if (other.fixed && other.pos == -1) {
                Updating = true;
                ErasePrimer(!upper, false);
                Updating = false;
            } else {
                other.fixed = false;
            }
        }
    } else {
        if (upper)
            SetUpperLength(len);
        else
            SetLowerLength(len);
        // The length comes from the setter, so a requested length outside MinPrimerLength to
        // MaxDesignPrimerLength is clamped before the cut.
        const int32_t l = f.length;
        if (pos != -1 && Fits(pos, l, SeqLength)) {
            f.primer = f.strand.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(l));
        } else {
            // -1, or a position at which the primer does not fit: not placed.
            f.primer.clear();
            pos = -1;
        }
        f.pos = pos;
        f.gc = CountGC(f.primer);
        f.fixed = false;
        f.rev = zv::Reversed(f.primer);
    }
    UpdatePrimerTexts(upper);
    // The product is derived from both primers, so it is recomputed after either changes.
    CalcProduct();
    DoPrimerChange();
}

void TPrimerMolInfo::SetTaqMan(int32_t pos, int32_t len, int32_t strand)
{
    if (pos == -1)
        EraseTaqMan();
    SetTaqManLength(len);
    if (pos != -1 && Fits(pos, len, SeqLength)) {
        // Strand 1 is cut from Sequence and any other value from Complement; TaqManProbe5To3 turns
        // the complement cut into 5'-3' order.
        const std::string& source = strand == 1 ? Sequence : Complement;
        TaqManProbe = source.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(len));
    } else {
        TaqManProbe.clear();
        pos = -1;
    }
    TaqManPos = pos;
    TaqManStrand = strand;
    TaqManGC = CountGC(TaqManProbe);
    // The texts draw the probe 5' to 3', as their labels say.
    ProbeTexts(*this, zv::TaqManProbe5To3(*this), TaqManSelfDimerText, TaqManHairpinText, TaqManUpperDimerText,
               TaqManLowerDimerText);
    DoPrimerChange();
}

void TPrimerMolInfo::SetBeacon(int32_t pos, int32_t len, int32_t strand)
{
    if (pos == -1)
        EraseBeacon();
    SetBeaconLength(len);
    if (pos != -1 && Fits(pos, len, SeqLength)) {
        // The beacon is always cut from the sense strand whatever its strand; BeaconProbe5To3
        // turns it around for a negative strand.
        BeaconText = Sequence.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(len));
    } else {
        BeaconText.clear();
        pos = -1;
    }
    BeaconPos = pos;
    BeaconStrand = strand;
    BeaconGC = CountGC(BeaconText);
    // As for the TaqMan probe, the texts draw the beacon as it is ordered.
    ProbeTexts(*this, zv::BeaconProbe5To3(*this), BeaconSelfDimerText, BeaconHairpinText, BeaconUpperDimerText,
               BeaconLowerDimerText);
    DoPrimerChange();
}

void TPrimerMolInfo::EraseUpperPrimer(bool keepFixed)
{
    ErasePrimer(true, keepFixed);
}

void TPrimerMolInfo::EraseLowerPrimer(bool keepFixed)
{
    ErasePrimer(false, keepFixed);
}

void TPrimerMolInfo::ErasePrimer(bool upper, bool keepFixed)
{
    const PrimerFields f = FieldsOf(*this, upper);
    // keepFixed lets SetSequence clear a primer while keeping its fixed flag.
    f.fixed = keepFixed;
    f.primer.clear();
    f.rev.clear();
    f.pos = -1;
    f.gc = 0;
    // With one primer gone the pair has no dimer, so the shared text is cleared too.
    PrimerDimerText.clear();
    f.selfDimerText.clear();
    f.hairpinText.clear();
    if (!Updating)
        DoPrimerChange();
}

void TPrimerMolInfo::EraseTaqMan()
{
    TaqManProbe.clear();
    TaqManStrand = 0;
    TaqManPos = -1;
    TaqManGC = 0;
    TaqManSelfDimerText.clear();
    TaqManHairpinText.clear();
    TaqManUpperDimerText.clear();
    TaqManLowerDimerText.clear();
    if (!Updating)
        DoPrimerChange();
}

void TPrimerMolInfo::EraseBeacon()
{
    BeaconText.clear();
    BeaconStem5.clear();
    BeaconStem3.clear();
    BeaconStrand = 0;
    BeaconPos = -1;
    BeaconGC = 0;
    BeaconSelfDimerText.clear();
    BeaconHairpinText.clear();
    BeaconUpperDimerText.clear();
    BeaconLowerDimerText.clear();
    if (!Updating)
        DoPrimerChange();
}

void TPrimerMolInfo::SetUpperLength(int32_t value)
{
    // An unchanged length returns early, so the profiles built for it stay valid.
    if (value == UpperLength)
        return;
    // A new length makes the cached Tm and dG profiles of that primer stale, so both are dropped.
    UpperLength = std::clamp(value, MinPrimerLength, MaxDesignPrimerLength);
    ResetUpperTmCache();
    ResetUpperDGCache();
}

void TPrimerMolInfo::SetLowerLength(int32_t value)
{
    if (value == LowerLength)
        return;
    LowerLength = std::clamp(value, MinPrimerLength, MaxDesignPrimerLength);
    ResetLowerTmCache();
    ResetLowerDGCache();
}

void TPrimerMolInfo::SetTaqManLength(int32_t value)
{
    if (value == TaqManLength)
        return;
    TaqManLength = std::clamp(value, MinProbeLength, MaxProbeLength);
}

void TPrimerMolInfo::SetBeaconLength(int32_t value)
{
    if (value == BeaconLength)
        return;
    BeaconLength = std::clamp(value, MinLoopLength, MaxLoopLength);
}

void TPrimerMolInfo::CalcProduct()
{
    ProductLength = 0;
    ProductGC = 0;
    if (!UpperPrimer.empty() && !LowerPrimer.empty() && UpperPos != -1 && LowerPos != -1) {
        // The product runs from the upper primer's first base to the lower primer's last: UpperPos
        // 10, LowerPos 200 and LowerLength 20 give 210 bases.
        const int64_t length = int64_t{LowerPos} + LowerLength - UpperPos;
        // A product not longer than twice the lower primer's length is reported as no product:
        // with LowerLength 20, a span of 40 or less leaves both values 0.
        if (2 * int64_t{LowerLength} < length) {
            ProductLength = static_cast<int32_t>(length);
            // The GC count is taken over the product span of the sense strand, clipped at its end.
            ProductGC = CountGC(ClippedCopy(Sequence, UpperPos, length));
        }
    }
}

// Profiles are dropped here and built again, for the present sequence and
// primer length, by the first getter that needs them.
void TPrimerMolInfo::ResetUpperTmCache() { UpperTmCache.clear(); }
void TPrimerMolInfo::ResetLowerTmCache() { LowerTmCache.clear(); }
void TPrimerMolInfo::ResetUpperDGCache() { UpperDGCache.clear(); }
void TPrimerMolInfo::ResetLowerDGCache() { LowerDGCache.clear(); }

// Needed on a new sequence: a sequence of equal length keeps the cache size and length tag, and
// ProfileAt would not notice the change.
void TPrimerMolInfo::ResetAllCaches()
{
    ResetUpperTmCache();
    ResetLowerTmCache();
    ResetUpperDGCache();
    ResetLowerDGCache();
}

float TPrimerMolInfo::ProfileAt(std::vector<float>& cache, int32_t length, int32_t pos, bool upper, bool tm)
{
    // Positions off the sequence return -1 before any cache is built or touched.
    if (pos < 1 || pos > SeqLength)
        return -1.0f;
    // A profile built for another sequence or primer length is rebuilt.
    if (cache.size() != static_cast<std::size_t>(SeqLength) + 1 || cache[0] != static_cast<float>(length)) {
        cache.assign(static_cast<std::size_t>(SeqLength) + 1, kUnfilled);
        cache[0] = static_cast<float>(length);
    }
    float& entry = cache[static_cast<std::size_t>(pos)];
    if (!std::isnan(entry))
        return entry;
    std::string oligo;
    if (upper) {
        // An upper profile is indexed by the primer's 3' end: length 20 at pos 25 covers bases 6
        // to 25. Positions before length bases return -1 and stay unfilled.
        if (length < 1 || pos < length)
            return -1.0f;
        oligo = Sequence.substr(static_cast<std::size_t>(pos - length), static_cast<std::size_t>(length));
    } else {
        // A lower profile is indexed by the leftmost base; the complement cut is reversed so the
        // value is for the primer 5' to 3'.
        if (!Fits(pos, length, SeqLength))
            return -1.0f;
        oligo = zv::Reversed(std::string_view(Complement).substr(static_cast<std::size_t>(pos - 1),
                                                             static_cast<std::size_t>(length)));
    }
    // Only computed values are stored; the -1 returns above never enter the cache.
    entry = tm ? CalcTm(oligo) : CalcDG(oligo);
    return entry;
}

float TPrimerMolInfo::UpperTmAt(int32_t pos) { return ProfileAt(UpperTmCache, UpperLength, pos, true, true); }
float TPrimerMolInfo::LowerTmAt(int32_t pos) { return ProfileAt(LowerTmCache, LowerLength, pos, false, true); }
float TPrimerMolInfo::UpperDGAt(int32_t pos) { return ProfileAt(UpperDGCache, UpperLength, pos, true, false); }
float TPrimerMolInfo::LowerDGAt(int32_t pos) { return ProfileAt(LowerDGCache, LowerLength, pos, false, false); }

float TPrimerMolInfo::UpperValueAt(int32_t pos, uint8_t kind)
{
    // Kind 0 is dG and kind 1 is Tm; any other kind yields -1, the same value as a position
    // without a profile.
    switch (kind) {
    case 0: return UpperDGAt(pos);
    case 1: return UpperTmAt(pos);
    default: return -1.0f;
    }
}

float TPrimerMolInfo::LowerValueAt(int32_t pos, uint8_t kind)
{
    switch (kind) {
    case 0: return LowerDGAt(pos);
    case 1: return LowerTmAt(pos);
    default: return -1.0f;
    }
}

float TPrimerMolInfo::CalcTm(std::string_view oligo) const
{
    if (oligo.empty())
        return 0.0f;
    // TmMethod 0 uses the basic formula, 1 adds the Na+ correction, 2 the nearest-neighbour model
    // with both concentrations; other values give 0.
    switch (TmMethod) {
    case 0: return CalcBasicTm(oligo);
    case 1: return CalcSaltTm(oligo, NaConc);
    case 2: return CalcNNTm(oligo, NaConc, DNAConc);
    default: return 0.0f;
    }
}

float TPrimerMolInfo::CalcDG(std::string_view oligo) const
{
    if (oligo.empty())
        return 0.0f;
    // The whole oligo is passed as the end length, so dG is taken over every base at Temperature.
    return CalcEndDG(oligo, static_cast<int32_t>(oligo.size()), Temperature);
}

void TPrimerMolInfo::SetSequence(std::string_view text)
{
    // Updating silences each erase below, so the whole change raises OnPrimerChange and OnChange
    // once, then OnSeqChange and OnChange.
    Updating = true;
    FilterSequence(text);
    // Fixed flags survive the new sequence while every placement is cleared.
    EraseUpperPrimer(UpperFixed);
    EraseLowerPrimer(LowerFixed);
    EraseTaqMan();
    EraseBeacon();
    CalcProduct();
    ResetAllCaches();
    Updating = false;
    DoPrimerChange();
    DoSeqChange();
}

void TPrimerMolInfo::OpenFromFile(const std::string& fileName)
{
    OpenMessages.clear();
    // A missing file returns silently with the document untouched, unlike the base class, which
    // throws; only OpenMessages is cleared.
    if (!zv::FileExists(fileName))
        return;
    if (zv::FileExtension(fileName) != ".zvx") {
        TMolInfo::OpenFromFile(fileName);
        return;
    }
    OpenProject(fileName);
}

void TPrimerMolInfo::OpenProject(const std::string& fileName)
{
    Protected = false;
    zv::IniFile ini(fileName);
    ini.Load();
    TPrimerRecord upper;
    TPrimerRecord lower;
    TSeqRecord rec;
    rec.FileName = fileName;
    // SetSequence comes first because it erases primers and sets SeqLength, which
    // CheckProjectPrimer needs to test placement.
    zv::ReadProjectSections(ini, upper, lower, rec);
    if (HasBases(rec.Sequence)) {
        SetSequence(rec.Sequence);
        OpenMessages = FilterNotices();
        ChangeFileName(fileName);
        ChangeMolName(rec.Name);
        if (!CheckProjectPrimer(upper, SeqLength, UpperLength))
            OpenMessages.push_back(zv::kUpperPrimerDroppedText);
        if (!CheckProjectPrimer(lower, SeqLength, LowerLength))
            OpenMessages.push_back(zv::kLowerPrimerDroppedText);
        // Rejected primers arrive unplaced and unfixed with the current length, so these calls
        // leave them empty.
        SetUpperPrimer(upper.Fixed, upper.Pos, upper.Sequence, upper.Length);
        SetLowerPrimer(lower.Fixed, lower.Pos, lower.Sequence, lower.Length);
        // The section reader runs last, after sequence and primers are in place.
        if (ProjectSectionsReader)
            ProjectSectionsReader(ini);
    } else {
        // A project without bases becomes an empty document; no error is raised.
        SetSequence("");
        ChangeFileName("");
        ChangeMolName("");
    }
    Modified = false;
    Stored = true;
}

void TPrimerMolInfo::SaveToFile(const std::string& fileName)
{
    if (zv::FileExtension(fileName) != ".zvx") {
        TMolInfo::SaveToFile(fileName);
        return;
    }
    TSeqRecord rec;
    rec.Name = MolName;
    rec.Sequence = Sequence;
    rec.Length = SeqLength;
    TPrimerRecord upper;
    upper.Fixed = UpperFixed;
    upper.Sequence = UpperPrimer;
    upper.Pos = UpperPos;
    upper.Length = UpperLength;
    TPrimerRecord lower;
    lower.Fixed = LowerFixed;
    lower.Sequence = LowerPrimer;
    lower.Pos = LowerPos;
    lower.Length = LowerLength;
    // The writer hook is passed on so the further sections go into the same write.
    WriteProjectFile(fileName, rec, upper, lower, ProjectSectionsWriter);
    ChangeFileName(fileName);
    Protected = false;
    Modified = false;
    Stored = true;
}

void TPrimerMolInfo::DoPrimerChange()
{
    OnPrimerChange(*this);
    // Computed again after the listeners run, so OnChange handlers see a product matching the
    // current primers.
    CalcProduct();
    DoChange();
}

std::string zv::Reversed(std::string_view s)
{
    return std::string(s.rbegin(), s.rend());
}

std::string zv::TaqManProbe5To3(const TPrimerMolInfo& mol)
{
    return mol.TaqManStrand == 1 ? mol.TaqManProbe : Reversed(mol.TaqManProbe);
}

int64_t zv::TaqManProbe5EndPos(const TPrimerMolInfo& mol)
{
    // Off strand 1 the 5' end is the rightmost base: pos 50 with TaqManLength 20 gives 69.
    return mol.TaqManStrand == 1 ? int64_t{mol.TaqManPos} : int64_t{mol.TaqManPos} + mol.TaqManLength - 1;
}

std::string zv::BeaconProbe5To3(const TPrimerMolInfo& mol)
{
    if (mol.BeaconStrand >= 0)
        return mol.BeaconText;
    std::string complement;
    // The complement reversed is the reverse complement, read 5' to 3' on the antisense strand.
    ComplementSeq(mol.BeaconText, complement);
    return Reversed(complement);
}

int64_t zv::BeaconProbe5EndPos(const TPrimerMolInfo& mol)
{
    // Off the sense strand the end is taken from the beacon text's length: pos 30 with a 25-base
    // text gives 54.
    return mol.BeaconStrand >= 0 ? int64_t{mol.BeaconPos}
                                 : int64_t{mol.BeaconPos} + static_cast<int64_t>(mol.BeaconText.size()) - 1;
}
