// The styled-text model in Qt's text documents: rendering a zv::StyledText
// into a QTextDocument or QTextEdit (fonts, sizes, bold, italic, underline,
// colours, paragraph indents), and reading an edited document back into the
// model for saving.
#pragma once

#include "platform/StyledText.h"

class QTextCursor;
class QTextDocument;
class QTextEdit;

namespace zv {

// Document pixels per twip (1/1440 inch) at the screen's logical resolution;
// paragraph indents are converted with it.
double PixelsPerTwip();

// Inserts the text at the cursor, which ends behind it. The first paragraph
// of the model continues the cursor's block (taking the model's indents);
// every further paragraph is a new block.
void InsertStyledText(QTextCursor& cursor, const StyledText& text);

// Replaces the document's content with the text.
void RenderStyledText(QTextDocument* document, const StyledText& text);

// Replaces the editor's content with the text and puts the caret at the
// start; the editor's undo history is cleared.
void SetStyledText(QTextEdit* edit, const StyledText& text);

// Appends the text at the end of the editor's content, as the report and
// log writers do (the model's first paragraph continues the last line).
void AppendStyledText(QTextEdit* edit, const StyledText& text);

// The document's content as the model: one paragraph per block; a line
// separator inside a block (Shift+Enter) also starts a paragraph.
StyledText StyledTextFromDocument(const QTextDocument* document);

} // namespace zv
