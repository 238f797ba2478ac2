/*
 * Joins the document's OpenMessages with newlines and shows them together in one warning box over
 * parent; returns at once when there are none.
 */
#include "seqwindow/OpenNotices.h"

#include "documents/MolInfo.h"
#include "platform/qt/Prompts.h"

#include <QStringList>

void zv::seqwin::ShowOpenMessages(const TMolInfo& mol, QWidget* parent)
{
    if (mol.OpenMessages.empty())
        return;
    QStringList lines;
    for (const std::string& line : mol.OpenMessages)
        lines << QString::fromStdString(line);
    zv::showMessage(lines.join(QLatin1Char('\n')), zv::PromptIcon::Warning, parent);
}
