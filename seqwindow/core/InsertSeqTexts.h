// Texts of the sequence entry window: status panels, caption, questions
// and the file dialogs' filters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

inline constexpr int kInsertModeEdit = 1;
inline constexpr int kInsertModeNew = 2;

inline constexpr const char* kInsertOpenFilter =
    "Zentrovia project (*.zvx)|*.zvx|Text files (*.txt)|*.txt|Fasta 'Pearson' (*.fs)|*.fs|PIR (*.pir)|*.pir|"
    "EMBL (*.emb)|*.emb|GCG (*.gcg)|*.gcg|GeneBank (*.gb)|*.gb|All files (*.*)|*.*|"
    "Sequence files (*.zvx;*.txt;*.fs;*.pir;*.emb;*.gcg;*.gb)|*.zvx; *.txt; *.fs; *.pir; *.emb; *.gcg; *.gb";
// The types the document writes.
inline constexpr const char* kInsertSaveFilter =
    "Zentrovia project (*.zvx)|*.zvx|Text files (*.txt)|*.txt|Fasta 'Pearson' (*.fst)|*.fst|"
    "All files (*.*)|*.*";
inline constexpr int kInsertSaveFilterIndex = 2;  // 1-based: text files

inline constexpr const char* kAbandonNewText = "\r\nThis operation will abandon the current sequence!";
inline constexpr const char* kAbandonChangesText = "\r\nThis operation will abandon all changes!";
inline constexpr const char* kReplaceSequenceText =
    "\r\nThis operation will replace the current sequence! Would you like to load new sequence from file anyway?";

// The question before the pane's sequence is abandoned (New, Cancel): the
// text of the mode, then a line for each file the window has saved the
// sequence to, which keeps what was saved whatever the answer.
std::string InsertAbandonText(int mode, const std::vector<std::string>& savedFiles);

// Why the window does not save over the project of the sequence window it
// edits for: that project keeps the window's primers and search settings.
std::string InsertProjectKeptText(std::string_view fileName);

// "Length: " + the number of characters of the pane's text without blanks
// and control characters at either end.
std::string InsertLengthText(int64_t trimmedLength);

// "" without a selection; "Selection: n" for one base at n (1-based);
// "Selection: a - b" for bases a to b. `start` is 0-based.
std::string InsertSelectionText(int64_t start, int64_t length);

// "<title> - Insert new sequence" in new mode; "<title> - <file name without
// folder>" when editing.
std::string InsertCaption(std::string_view title, int mode, std::string_view fileName);

// The (display text, patterns) pairs of a "text|pattern|..." filter.
std::vector<std::pair<std::string, std::string>> SplitDialogFilter(std::string_view filter);

} // namespace zv
