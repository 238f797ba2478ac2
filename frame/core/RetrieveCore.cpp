/*
 * Holds the retrieval steps that need no Qt: checking an accession, mapping the format choice to a
 * kind, a word and a file extension, filling an address template, and judging a reply.
 * EvaluateReply strips an HTML pre wrapper from GenBank replies and accepts the text only when its
 * first non-blank characters start an entry of the chosen format; anything else becomes the
 * not-found text. The history file passes through IsValidAccession both when it is read and when
 * it is written.
 */
#include "frame/core/RetrieveCore.h"

#include "platform/TextCodec.h"

namespace zv::frame {

namespace {

// ASCII ranges only; std::isalnum would depend on the locale.
bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with)
{
    // The search resumes after the inserted text, so a replacement that contains `what` isn't
    // replaced again. For example, "{a}" replaced by "x{a}" runs only once.
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + with.size()))
        text.replace(p, what.size(), with);
}

} // namespace

bool IsValidAccession(std::string_view accession)
{
    // At most 64 characters of letters, digits, '.', '_' and '-', with no leading dot. "AB.1"
    // passes, while ".1" and "A/B" fail.
    if (accession.empty() || accession.size() > 64 || accession.front() == '.')
        return false;
    for (char c : accession)
        if (!IsAsciiLetterOrDigit(c) && c != '.' && c != '_' && c != '-')
            return false;
    return true;
}

TFormatKind FormatKindFor(TRetrievalDatabase database, int formatIndex)
{
    // Any index but 1, including -1 from an empty combo, gives FASTA.
    if (formatIndex != 1)
        return kFormatFasta;
    return database == TRetrievalDatabase::EMBL ? kFormatEmbl : kFormatGenBank;
}

const char* FormatWord(TFormatKind kind)
{
    switch (kind) {
    case kFormatGenBank: return "gb";
    case kFormatEmbl: return "embl";
    default: return "fasta";
    }
}

const char* FormatExtension(TFormatKind kind)
{
    switch (kind) {
    case kFormatGenBank: return ".gb";
    case kFormatEmbl: return ".gcg";
    default: return ".fst";
    }
}

// Keeps the URI unreserved characters and writes every other byte as %XX in upper-case
// hexadecimal. A space becomes "%20", and "é" in UTF-8 becomes "%C3%A9".
std::string PercentEncode(std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsAsciiLetterOrDigit(ch) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string BuildRetrievalUrl(std::string_view addressTemplate, std::string_view accession,
                              std::string_view formatWord)
{
    std::string url(addressTemplate);
    // The format word first: an accession never holds braces after encoding.
    ReplaceAll(url, "{format}", PercentEncode(formatWord));
    ReplaceAll(url, "{accession}", PercentEncode(accession));
    return url;
}

std::string NotFoundText(std::string_view accession)
{
    // The leading CRLF becomes an empty first line once DisplayText has converted it.
    return "\r\n       No [" + std::string(accession) + "] sequence was found!";
}

// Takes the text between the first "<pre>" and the first "</pre>", then removes anchors: each
// round erases the first "<a href…>" opening tag and then the first "</a>". For example, "<pre>X
// <a href=\"u\">Y</a> Z</pre>" gives "X Y Z". The tag match is case-sensitive.
std::optional<std::string> ExtractPreBlock(std::string_view reply)
{
    const std::size_t open = reply.find("<pre>");
    const std::size_t close = reply.find("</pre>");
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open)
        return std::nullopt;
    // 5 is the length of "<pre>".
    std::string text(reply.substr(open + 5, close - (open + 5)));
    for (;;) {
        const std::size_t a = text.find("<a href");
        if (a == std::string::npos || text.find("</a>") == std::string::npos)
            break;
        const std::size_t gt = text.find('>', a);
        if (gt != std::string::npos)
            text.erase(a, gt - a + 1);
        // The opening tag may have ended inside the only "</a>".
        const std::size_t end = text.find("</a>");
        if (end == std::string::npos)
            break;
        text.erase(end, 4);
    }
    return text;
}

bool CheckNotEmpty(std::string_view reply)
{
    return !reply.empty();
}

bool IsEntryOfFormat(std::string_view text, TFormatKind kind)
{
    std::size_t p = 0;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\r' || text[p] == '\n'))
        ++p;
    const std::string_view rest = text.substr(p);
    switch (kind) {
    case kFormatGenBank: return rest.starts_with("LOCUS");
    // Requires a space or tab after "ID", so a line such as "IDENT" doesn't count.
    case kFormatEmbl: return rest.starts_with("ID ") || rest.starts_with("ID\t");
    default: return rest.starts_with(">");
    }
}

TRetrievalResult EvaluateReply(TRetrievalDatabase database, TFormatKind kind, std::string_view reply,
                               std::string_view accession)
{
    TRetrievalResult r;
    if (database == TRetrievalDatabase::GenBank) {
        // A GenBank reply without a pre block is judged as raw text.
        if (auto block = ExtractPreBlock(reply))
            r.text = std::move(*block);
        else
            r.text = std::string(reply);
    } else if (database == TRetrievalDatabase::EMBL) {
        r.text = std::string(reply);
    }
    // A reply that is empty, or that doesn't start like an entry of the chosen kind, is replaced
    // by the not-found text.
    r.found = database != TRetrievalDatabase::None && CheckNotEmpty(r.text) && IsEntryOfFormat(r.text, kind);
    if (!r.found)
        r.text = NotFoundText(accession);
    return r;
}

std::vector<std::string> ParseHistory(std::string_view text)
{
    std::vector<std::string> items;
    for (std::string_view line : SplitLines(text)) {
        // Lines are trimmed first, so CRLF endings and padding don't make a stored accession
        // invalid.
        line = TrimText(line);
        if (IsValidAccession(line))
            items.emplace_back(line);
    }
    return items;
}

std::string HistoryText(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        if (IsValidAccession(item))
            text += item + '\n';
    return text;
}

} // namespace zv::frame
