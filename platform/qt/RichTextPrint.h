// Printing a rich-text document (a report pane) as Qt prints a text
// document, with 2 cm margins and the page number at the foot of every
// page, but with no line cut at the edge of the paper.
#pragma once

class QPrinter;
class QTextDocument;

namespace zv {

// Prints the document on the printer, which is set up for the job, as
// QTextDocument::print prints a document without pages of its own. A line
// wider than the printable width goes on over further lines, from the
// paragraph's left edge: it breaks after the last word that fits, and a
// word longer than a line where the line is full. Lines that fit print as
// QTextDocument::print prints them. The three rows of a dimer or loop
// picture too wide for the paper are wrapped together, one piece of each row
// in turn with an empty line between the turns, so that the rows stay
// aligned (zv::WrapLines).
// A printer without margins gets margins of 2 mm, as QTextDocument::print
// gives it.
void PrintRichText(const QTextDocument& document, QPrinter& printer);

} // namespace zv
