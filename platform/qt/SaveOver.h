// The question a save asks before it replaces a file that someone else has
// written since this window read or saved it (see platform/DiskVersion.h).
#pragma once

#include "platform/DiskVersion.h"

#include <QString>

class QWidget;

namespace zv {

// "The file "<path>" was changed on disk after this window opened or saved
// it. Replace it with this window's version?"
QString changedOnDiskQuestion(const QString& path);

// True when a save of this window may write `path`: the file holds what
// `disk` noted (or is another file, or is gone), or the user answers Yes to
// changedOnDiskQuestion (Warning, Yes and No). No: nothing is to be written.
bool confirmSaveOver(const DiskVersion& disk, const QString& path, QWidget* parent);

} // namespace zv
