// The two ways the custom controls reach the user besides drawing: a plain
// message box (the numeric edit's error text) and the default beep (refused
// keys, stepping a read-only spin edit). Both go through the program's
// prompter, which tests replace.
#pragma once

#include <QString>

class QWidget;

namespace zv::controls {

// Plain message box with `text` and an OK button.
void ShowMessage(QWidget* parent, const QString& text);
// The system's default beep.
void Beep();

} // namespace zv::controls
