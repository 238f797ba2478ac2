// Rich text files: the RTF writer and reader of the styled-text model, and
// the plain-text save of the same model.
//
// The writer produces an ANSI (Windows-1252) RTF document with a font and a
// colour table; characters of Windows-1252 outside ASCII are written as \'hh,
// all others as \uN with "?" as fallback. The reader loads what the writer
// writes and ordinary RTF from other programs: unknown destination groups are
// skipped, \'hh, \uN (with its fallback), \tab, \line, \par, \pard and \plain
// are understood; character formatting is \b \i \ul \cf \fs \f, paragraph
// formatting \fi \li.
#pragma once

#include "platform/StyledText.h"

#include <string>
#include <string_view>

namespace zv {

// The whole document as RTF text (ASCII only).
std::string WriteRtf(const StyledText& text);

// Parses an RTF document. Text outside the outermost group is ignored;
// unbalanced braces are tolerated. \line, like \par, starts a new
// paragraph (the model keeps no line breaks inside a paragraph). Text without a character size takes 12
// points and without a font the document's default font, as RTF defines.
StyledText ReadRtf(std::string_view rtf);

// True when the data starts (after blanks) with "{\rtf".
bool LooksLikeRtf(std::string_view data);

// Text of the model for a plain-text file: the paragraphs joined by LF.
std::string PlainTextForFile(const StyledText& text);

// File helpers. The save functions replace the file and throw
// std::runtime_error("Cannot create file \"<path>\"") when it cannot be
// written. LoadRichTextFile reads RTF, or, for a file that is not RTF, its
// text in `plainStyle` (UTF-8, or Windows-1252 when it is not valid UTF-8;
// CR LF, LF and CR end lines); it throws std::runtime_error("Cannot open
// file \"<path>\"") when the file cannot be read.
void SaveRtfFile(const std::string& path, const StyledText& text);
void SavePlainTextFile(const std::string& path, const StyledText& text);
StyledText LoadRichTextFile(const std::string& path, const TextStyle& plainStyle = TextStyle{});

} // namespace zv
