/*
 * Builds the sequence entry window's texts from plain values: the abandon question with a line for
 * each saved file, the warning about the project being kept, the length and selection panels, the
 * caption, and the (display text, patterns) pairs of a bar-separated file-dialog filter.
 */
#include "seqwindow/core/InsertSeqTexts.h"

namespace zv {

std::string InsertAbandonText(int mode, const std::vector<std::string>& savedFiles)
{
    // Any mode other than kInsertModeNew, including kInsertModeEdit, gets the text about
    // abandoning changes.
    std::string text = mode == kInsertModeNew ? kAbandonNewText : kAbandonChangesText;
    for (const std::string& file : savedFiles)
        text += "\r\nThe sequence already saved to " + file + " stays in that file.";
    return text;
}

std::string InsertProjectKeptText(std::string_view fileName)
{
    return "\r\nThe project " + std::string(fileName) +
           " keeps the primers and search settings of its window and is saved with the window."
           "\r\nPlease save the sequence under another name.";
}

std::string InsertLengthText(int64_t trimmedLength)
{
    return "Length: " + std::to_string(trimmedLength);
}

std::string InsertSelectionText(int64_t start, int64_t length)
{
    // A zero or negative length shows nothing. For example, start 4 and length 3 give "Selection:
    // 5 - 7".
    if (length <= 0)
        return {};
    if (length == 1)
        return "Selection: " + std::to_string(start + 1);
    return "Selection: " + std::to_string(start + 1) + " - " + std::to_string(start + length);
}

std::string InsertCaption(std::string_view title, int mode, std::string_view fileName)
{
    std::string caption(title);
    if (mode == kInsertModeNew)
        return caption + " - Insert new sequence";
    // Both slash kinds count as separators; a name without one is shown whole.
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    return caption + " - " + std::string(name);
}

std::vector<std::pair<std::string, std::string>> SplitDialogFilter(std::string_view filter)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    // The `<=` makes an empty filter give one empty part, and a trailing bar gives a trailing
    // empty part.
    while (from <= filter.size()) {
        const std::size_t bar = filter.find('|', from);
        const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.emplace_back(filter.substr(from, end - from));
        if (bar == std::string_view::npos)
            break;
        from = bar + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    // Parts are paired two by two, so an odd last part is dropped. For example, "A|a|B" gives only
    // (A, a).
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

} // namespace zv
