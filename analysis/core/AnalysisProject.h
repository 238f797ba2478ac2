// The project of the analysis program as plain data, with its file form
// (extension "qrw", an initialisation file with the sections Params,
// Multiplex, Beacons and Notes), and the rules of the two panel lists that
// need no window: automatic names and partner choices across a removal.
#pragma once

#include "platform/IniFile.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::analysis {

// One entry panel: its sequence and name as shown.
struct TProjectOligo {
    std::string Sequence;
    std::string Name;
};

struct TAnalysisProject {
    // Params: the three spin values. A file without the section leaves the
    // spins as they are (HasParams false).
    bool HasParams = false;
    int TailLength = 7;
    int SaltConc = 50;
    int DNAConc = 200;
    // Panels in slot order; a panel without sequence is not written, but
    // the slots after it keep their numbers.
    std::vector<TProjectOligo> Primers;
    std::vector<TProjectOligo> Beacons;
    bool HasNotes = false;
    std::vector<std::string> Notes;  // one memo line each
};

// What reading a project file found.
struct TProjectReadResult {
    // The file holds at least one of the project's sections; anything else
    // (another program's file, a binary file, any text) is no project.
    bool Valid = false;
    TAnalysisProject Project;
    // Rows that could not be read and were left out, one text each.
    std::vector<std::string> Problems;
};

inline constexpr char kNotValidProjectMessage[] = "is not valid Brellicor project file!";

// Reads the project from a loaded file. Rows are taken by position: a
// sequence row and then its name row; a sequence without its name row, a
// row without "=" in one of the project's sections are reported as problems.
// A section the file holds more than once (two projects joined into one
// file) is read whole, every copy in file order; a parameter given twice
// keeps its first value and a differing later one is reported.
TProjectReadResult ReadAnalysisProject(const IniFile& ini);

// Writes the four sections (each erased first, so other sections stay as
// they are). Does not save the file.
void WriteAnalysisProject(IniFile& ini, const TAnalysisProject& project);

// The next automatic name: prefix + the counter raised by one, as often as
// that name is taken already.
std::string NextAutomaticName(std::string_view prefix, int& counter,
                              const std::function<bool(const std::string&)>& taken);

// A partner box's choice after the panel in slot `removed` went: a choice of
// that very panel becomes no choice (-1), one behind it moves up with it.
int PartnerAfterRemoval(int chosen, int removed);

} // namespace zv::analysis
