// Sequence files (FASTA, EMBL, GenBank, GCG, plain text) and the project
// file of the primer-design program.
//
// Readers keep the sequence text raw (line breaks dropped, blanks, digits
// and terminator lines kept); the document filters it to the IUPAC letters.
// A reader that cannot open an existing file throws zv::FileError; a writer
// that cannot write throws zv::FileWriteError. Files are written with LF.
#pragma once

#include "documents/TypeDefs.h"

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace zv {
class IniFile;
}

// ---- readers: the record's Sequence is emptied first; a missing file leaves
// it empty; other fields keep what they held unless the format sets them.
// Form and Records say what was read. Of several FASTA records or EMBL or
// GenBank entries only the first is read. A text under a FASTA extension
// whose first line opens a GenBank ("LOCUS") or EMBL ("ID   ") entry, or
// that holds a GCG header line ("Length:", "Check:", ending in ".."), is
// read in that format.
void ReadFastaFile(const std::string& fileName, TSeqRecord& rec);
void ReadEmblFile(const std::string& fileName, TSeqRecord& rec);
void ReadGenBankFile(const std::string& fileName, TSeqRecord& rec);
void ReadGcgFile(const std::string& fileName, TSeqRecord& rec);

namespace zv {
// The same on a text already in memory.
void ParseFastaText(std::string_view text, TSeqRecord& rec);
void ParseEmblText(std::string_view text, TSeqRecord& rec);
void ParseGenBankText(std::string_view text, TSeqRecord& rec);
void ParseGcgText(std::string_view text, TSeqRecord& rec);
} // namespace zv

// ---- writers: nothing is written when the record's sequence is empty; the
// first `Length` bases of `Sequence` are written; an existing file is replaced.
void WriteFastaFile(const std::string& fileName, const TSeqRecord& rec);
void WritePlainFile(const std::string& fileName, const TSeqRecord& rec);

namespace zv {
// The date of the GCG header comes from this clock; empty: the system clock.
using TDateClock = std::function<std::time_t()>;
// The system's short date format (the C library's "%x" of the local time).
std::string ShortDateText(std::time_t t);
} // namespace zv
void WriteGcgFile(const std::string& fileName, const TSeqRecord& rec, const zv::TDateClock& clock = {});

namespace zv {
std::string FastaText(const TSeqRecord& rec);
} // namespace zv
std::string PlainText(const TSeqRecord& rec);
namespace zv {
// The GCG checksum of the bases: the sum over positions i (0-based) of
// ((i mod 57) + 1) times the upper-case character code, modulo 10000.
int GcgChecksum(std::string_view bases);
// `name`: the file's name without its folder; `date`: the header's date.
std::string GcgText(const TSeqRecord& rec, std::string_view name, std::string_view date);

// The file name's text from its last dot, dot included; empty when the name
// (the part after the last "/") has no dot.
std::string FileExtension(std::string_view fileName);

// The form the writer for `extension` writes: Fasta for ".fs" and ".fst",
// Plain for ".txt" and none, Gcg for ".seq"; None where no writer exists.
TSeqForm WriterForm(std::string_view extension);

// Whether writing a file of `extension` gives back all a text read as
// `read` held: one record, in a form that extension's writer writes (a
// plain text also as FASTA). A FASTA header under the plain writer, an EMBL
// or GenBank entry, a GCG file read through another extension, or a second
// record would be lost.
bool WritesBackAsRead(std::string_view extension, const TSeqRecord& read);

// ---- project file ------------------------------------------------------------
// Sections "PrimerPair" and "Sequence". Further sections (the search
// parameters "PCRWizard" and "Uniqueness") are written by their owners into
// the same file object through `moreSections`, before the one write, and
// read from it after the document's sections.
using TProjectSectionsWriter = std::function<void(IniFile&)>;
using TProjectSectionsReader = std::function<void(const IniFile&)>;

// Erases and rewrites the two sections in memory; other sections stay.
void WriteProjectSections(IniFile& ini, const TSeqRecord& seq, const TPrimerRecord& upper,
                          const TPrimerRecord& lower);
// Fills the primer records (Fixed, Sequence, Pos, Length) and seq.Sequence.
void ReadProjectSections(const IniFile& ini, TPrimerRecord& upper, TPrimerRecord& lower, TSeqRecord& seq);
} // namespace zv

// Nothing is written when the sequence is empty. Throws zv::IniWriteError.
void WriteProjectFile(const std::string& fileName, const TSeqRecord& seq, const TPrimerRecord& upper,
                      const TPrimerRecord& lower, const zv::TProjectSectionsWriter& moreSections = {});
// A missing file leaves the records empty (and calls nothing).
void ReadProjectFile(const std::string& fileName, TPrimerRecord& upper, TPrimerRecord& lower, TSeqRecord& seq,
                     const zv::TProjectSectionsReader& moreSections = {});
