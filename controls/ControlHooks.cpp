/*
 * Passes the controls' message box and beep straight to the program's prompt functions, with no
 * icon.
 */
#include "controls/ControlHooks.h"

#include "platform/qt/Prompts.h"

namespace zv::controls {

void ShowMessage(QWidget* parent, const QString& text)
{
    zv::showMessage(text, zv::PromptIcon::None, parent);
}

void Beep()
{
    zv::beep();
}

} // namespace zv::controls
