// The sequence document (TMolInfo) and its primer-design extension
// (TPrimerMolInfo): one DNA sequence filtered to the IUPAC alphabet with its
// complement strand, the primers, probe and beacon placed on it, their
// annealing texts, the lazily filled Tm and dG profiles, and the change
// events the windows listen to.
//
// Event order: a primer or probe setter fires OnPrimerChange, then OnChange;
// SetSequence fires (OnPrimerChange, OnChange,) OnSeqChange, OnChange. Only a
// new sequence sets Modified; opening and saving leave Modified off and
// Stored on.
#pragma once

#include "documents/Event.h"
#include "documents/TypeDefs.h"
#include "documents/seqio.h"
#include "thermo/molpri32.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A failure the user is told about. Messages() are the texts of the message
// boxes to show, in order; what() is the first.
class DocumentError : public std::runtime_error {
public:
    explicit DocumentError(std::vector<std::string> messages);
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
};

inline constexpr const char* kFileNotLoadedText = "File do not exists or could not be loaded!";
inline constexpr const char* kNotRecognizedText = "Sequence file was not recognized!";
// What opening a project reports about a stored primer that cannot be placed.
inline constexpr const char* kUpperPrimerDroppedText =
    "The upper primer stored in the project cannot be placed and was left out.";
inline constexpr const char* kLowerPrimerDroppedText =
    "The lower primer stored in the project cannot be placed and was left out.";

// What opening a file of several records (or entries) says: only the first
// is shown. "The file holds 3 records; the first is shown."
std::string MoreRecordsText(int32_t records);

// The file named for opening does not exist. Both boxes are shown: this
// text, then "Sequence file was not recognized!".
class FileNotLoadedError : public DocumentError {
public:
    FileNotLoadedError();
};

// The file's extension selects no reader, or the file holds no bases.
class NotRecognizedError : public DocumentError {
public:
    NotRecognizedError();
};

// No writer exists for the extension; nothing was written and the document
// is unchanged (still to be saved).
class NoWriterError : public DocumentError {
public:
    explicit NoWriterError(const std::string& extension);
};

} // namespace zv

class TMolInfo {
public:
    TMolInfo();
    virtual ~TMolInfo() = default;
    TMolInfo(const TMolInfo&) = delete;
    TMolInfo& operator=(const TMolInfo&) = delete;

    bool Modified = false;
    bool Stored = false;
    std::string MolName = "Untitled";
    std::string Sequence;
    std::string Complement;
    int32_t SeqLength = 0;
    std::string FileName;
    int32_t GCCount = 0;
    std::string Description;
    bool ExtendedBases = false;
    zv::Event<TMolInfo&> OnChange;
    zv::Event<TMolInfo&> OnSeqChange;
    bool UpperCaseSeq = true;
    bool Updating = false;
    // The file FileName was read from holds more than a save there would
    // write back: another form than the writer of its extension writes (an
    // EMBL or GenBank entry, a GCG file under another extension, a FASTA
    // header in a plain text file, or an extension without a writer) or
    // further records. The window's Save asks for another name instead of
    // writing over it. Cleared by a save and by a new document.
    bool Protected = false;
    // Clock of the date in GCG headers; empty: the system clock.
    zv::TDateClock Clock;

    // What the last opening of a file changed or left out, one notice a
    // line: the U read as T and the letters that are no bases (sequence and
    // project files), the records of the file that were not read, and a
    // project's stored primers that could not be placed (a placed primer of
    // MinPrimerLength to MaxDesignPrimerLength bases on the sequence, a
    // typed-in one of bases, at most MaxDesignPrimerLength long). The window
    // shows them; empty when the file came in as it was.
    std::vector<std::string> OpenMessages;

    virtual void SetSequence(std::string_view text);
    void ChangeMolName(std::string_view value);
    void ChangeFileName(std::string_view value);
    void ChangeUpperCaseSeq(bool value);
    virtual void FormatNew();
    // Reads a sequence file chosen by its extension. Throws
    // zv::FileNotLoadedError or zv::NotRecognizedError after leaving the
    // document empty (and Stored); zv::FileError when the file cannot be read.
    virtual void OpenFromFile(const std::string& fileName);
    // Writes a sequence file chosen by its extension. Throws zv::NoWriterError
    // (document unchanged) for an extension without a writer, zv::FileError
    // when the file cannot be written.
    virtual void SaveToFile(const std::string& fileName);

    virtual void DoChange();
    virtual void DoSeqChange();

protected:
    // Filters `text` into Sequence and Complement and sets SeqLength and
    // GCCount (no events); keeps what the filter changed for the notices.
    void FilterSequence(std::string_view text);
    // The notices of the last filtered text (see OpenMessages).
    std::vector<std::string> FilterNotices() const { return zv::thermo::FilterNotices(lastFilter_); }

private:
    zv::thermo::TFilterCounts lastFilter_;
};

class TPrimerMolInfo : public TMolInfo {
public:
    TPrimerMolInfo();

    bool UpperFixed = false;
    std::string UpperPrimer;
    int32_t UpperLength = DefPrimerLength;
    int32_t UpperPos = -1;
    int32_t UpperGC = 0;
    std::string UpperPrimerRev;
    bool LowerFixed = false;
    std::string LowerPrimer;
    int32_t LowerLength = DefPrimerLength;
    int32_t LowerGC = 0;
    int32_t LowerPos = -1;
    std::string LowerPrimerRev;
    std::string BeaconText;
    int32_t BeaconTotalLength = DefLoopLength + DefStemLength;
    std::string BeaconLoop;
    int32_t BeaconLength = DefLoopLength;
    std::string BeaconStem5;
    std::string BeaconStem3;
    int32_t StemLength = DefStemLength;
    int32_t BeaconStrand = 0;
    int32_t BeaconPos = -1;
    int32_t BeaconGC = 0;
    std::string TaqManProbe;
    int32_t TaqManLength = DefProbeLength;
    int32_t TaqManPos = -1;
    int32_t TaqManStrand = 0;
    int32_t TaqManGC = 0;
    int32_t ProductGC = 0;
    int32_t ProductLength = 0;
    zv::Event<TMolInfo&> OnPrimerChange;
    // Profiles: entry 0 holds the primer length they were built for; an
    // entry not yet computed holds NaN. Built on first use.
    std::vector<float> UpperTmCache;
    std::vector<float> LowerTmCache;
    std::vector<float> UpperDGCache;
    std::vector<float> LowerDGCache;
    float dGLimit = 0.5f;
    int32_t Temperature = 25;
    int8_t BasesFromEnd = 7;
    int32_t NaConc = 50;
    int32_t DNAConc = 200;
    std::string UpperHairpinText;
    std::string PrimerDimerText;
    std::string LowerSelfDimerText;
    std::string UpperSelfDimerText;
    std::string LowerHairpinText;
    std::string TaqManSelfDimerText;
    std::string TaqManHairpinText;
    std::string TaqManUpperDimerText;
    std::string TaqManLowerDimerText;
    std::string BeaconSelfDimerText;
    std::string BeaconHairpinText;
    std::string BeaconUpperDimerText;
    std::string BeaconLowerDimerText;
    uint8_t TmMethod = 2;
    uint8_t GraphMethod = 1;

    // Hooks for the further sections of the project file (the search
    // parameters): called with the loaded file object before the one write
    // of SaveToFile, and after a project has been opened.
    zv::TProjectSectionsWriter ProjectSectionsWriter;
    zv::TProjectSectionsReader ProjectSectionsReader;

    // Back to a new, empty document with the initial values.
    void Reset();
    void SetParams(int32_t dnaConc, int32_t naConc, int32_t basesFromEnd, float dgLimit, uint8_t tmMethod,
                   uint8_t graphMethod);
    void SetUpperPrimer(bool fixed, int32_t pos, std::string_view seq, int32_t len);
    void SetLowerPrimer(bool fixed, int32_t pos, std::string_view seq, int32_t len);
    void SetTaqMan(int32_t pos, int32_t len, int32_t strand);
    void SetBeacon(int32_t pos, int32_t len, int32_t strand);
    void EraseUpperPrimer(bool keepFixed);
    void EraseLowerPrimer(bool keepFixed);
    void EraseTaqMan();
    void EraseBeacon();

    float UpperTmAt(int32_t pos);
    float LowerTmAt(int32_t pos);
    float UpperDGAt(int32_t pos);
    float LowerDGAt(int32_t pos);
    float UpperValueAt(int32_t pos, uint8_t kind);
    float LowerValueAt(int32_t pos, uint8_t kind);
    float CalcTm(std::string_view oligo) const;
    float CalcDG(std::string_view oligo) const;

    void SetSequence(std::string_view text) override;
    // ".zvx": the project file; any other extension as for every document.
    // A file that does not exist leaves the document untouched.
    void OpenFromFile(const std::string& fileName) override;
    void SaveToFile(const std::string& fileName) override;

    virtual void DoPrimerChange();

private:
    void SetUpperLength(int32_t value);
    void SetLowerLength(int32_t value);
    void SetTaqManLength(int32_t value);
    void SetBeaconLength(int32_t value);
    void CalcProduct();
    void ResetUpperTmCache();
    void ResetLowerTmCache();
    void ResetUpperDGCache();
    void ResetLowerDGCache();
    void ResetAllCaches();
    // The upper (true) or lower primer: set, erase, annealing texts.
    void SetPrimer(bool upper, bool fixed, int32_t pos, std::string_view seq, int32_t len);
    void ErasePrimer(bool upper, bool keepFixed);
    void UpdatePrimerTexts(bool upper);
    void OpenProject(const std::string& fileName);
    float ProfileAt(std::vector<float>& cache, int32_t length, int32_t pos, bool upper, bool tm);
};

namespace zv {

// The text read backwards.
std::string Reversed(std::string_view s);

// The TaqMan probe 5' to 3': a probe off the sense strand (any strand but 1)
// is kept as its complement-strand text read along the sequence, so it is
// reversed.
std::string TaqManProbe5To3(const TPrimerMolInfo& mol);

// The position of the TaqMan probe's 5' end on the sequence: its leftmost
// base on the sense strand, its rightmost base off it.
int64_t TaqManProbe5EndPos(const TPrimerMolInfo& mol);

// The molecular beacon 5' to 3': its text is always the sense strand, so a
// beacon on the antisense strand is that text's reverse complement.
std::string BeaconProbe5To3(const TPrimerMolInfo& mol);

// The position of the beacon's 5' end: its leftmost base on the sense strand,
// its rightmost on the antisense strand.
int64_t BeaconProbe5EndPos(const TPrimerMolInfo& mol);

} // namespace zv
