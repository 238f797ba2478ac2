/*
 * Decides whether a save may write a file: it goes ahead unasked when DiskVersion reports no
 * change since this window read or wrote it, and otherwise only when the user answers Yes.
 */
#include "platform/qt/SaveOver.h"

#include "platform/qt/Prompts.h"

namespace zv {

QString changedOnDiskQuestion(const QString& path)
{
    return QStringLiteral("The file \"%1\" was changed on disk after this window opened or saved it.\n"
                          "Replace it with this window's version?")
        .arg(path);
}

bool confirmSaveOver(const DiskVersion& disk, const QString& path, QWidget* parent)
{
    if (!disk.ChangedSince(path.toStdString()))
        return true;
    return ask(changedOnDiskQuestion(path), PromptIcon::Warning, PromptButton::Yes | PromptButton::No, parent) ==
           PromptButton::Yes;
}

} // namespace zv
