// Sequence retrieval without the window: the accession check, the request
// address, the evaluation of a reply (the <pre> block of a web page, the
// found test), the names of saved entries and the history file's text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::frame {

enum class TRetrievalDatabase { GenBank, EMBL, None };

// Format of a retrieval: 0 FASTA, 1 GenBank flat file, 2 EMBL flat file.
enum TFormatKind : unsigned char { kFormatFasta = 0, kFormatGenBank = 1, kFormatEmbl = 2 };

inline constexpr char kHistoryFileName[] = "history.dat";

// Letters, digits, ".", "_" and "-", not starting with a dot, at most 64
// characters: such a text may name a file in the temporary folder.
bool IsValidAccession(std::string_view accession);

// The format kind of a Go: 0 for the first format item; for the second, 2
// with the EMBL database and 1 with GenBank.
TFormatKind FormatKindFor(TRetrievalDatabase database, int formatIndex);
// The word the service expects for a format kind: "fasta", "gb", "embl".
const char* FormatWord(TFormatKind kind);
// ".fst", ".gb", ".gcg".
const char* FormatExtension(TFormatKind kind);

// Percent-encodes every byte outside the unreserved characters.
std::string PercentEncode(std::string_view text);
// The address with "{accession}" and "{format}" replaced by the
// percent-encoded accession and format word.
std::string BuildRetrievalUrl(std::string_view addressTemplate, std::string_view accession,
                              std::string_view formatWord);

// "\r\n       No [<accession>] sequence was found!"
std::string NotFoundText(std::string_view accession);

// The text between the first "<pre>" and the first "</pre>", with every
// anchor's opening and closing tag removed (the enclosed text kept); nothing
// when the reply holds no such block.
std::optional<std::string> ExtractPreBlock(std::string_view reply);
// A reply with any text is an entry.
bool CheckNotEmpty(std::string_view reply);
// Whether the text is an entry of that format: FASTA starts with ">", a
// GenBank entry with "LOCUS", an EMBL entry with "ID" (leading blank lines
// and blanks skipped).
bool IsEntryOfFormat(std::string_view text, TFormatKind kind);

struct TRetrievalResult {
    bool found = false;
    std::string text;  // the entry, or the not-found text
};
// Evaluates the body of a successful reply: a GenBank reply goes through
// ExtractPreBlock when it holds a <pre> block, an EMBL reply through
// CheckNotEmpty; then it must be an entry of the asked format. Anything else
// (a service's error text, an empty reply) is not found.
TRetrievalResult EvaluateReply(TRetrievalDatabase database, TFormatKind kind, std::string_view reply,
                               std::string_view accession);

// History: one accession per line, oldest first. Reading drops empty lines
// and texts that are no accession; writing leaves out items that are no
// accession (so no item adds a line) and ends every line with LF.
std::vector<std::string> ParseHistory(std::string_view text);
std::string HistoryText(const std::vector<std::string>& items);

} // namespace zv::frame
