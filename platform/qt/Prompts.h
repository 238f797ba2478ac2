// Message boxes, questions and the default beep.
//
// Every window asks the user through the current Prompter instead of calling
// QMessageBox itself, so tests can answer questions and check the exact text,
// icon and buttons of every message. The real prompter shows a QMessageBox.
#pragma once

#include <QFlags>
#include <QList>
#include <QString>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace zv {

enum class PromptIcon {
    None,         // plain message, captioned with the application name
    Information,
    Warning,
    Error,
    Confirmation  // question mark
};

enum class PromptButton : unsigned {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
Q_DECLARE_FLAGS(PromptButtons, PromptButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(PromptButtons)

struct PromptRequest {
    QString text;                          // exactly as the program defines it (CR LF kept)
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButton::Ok;
    QString caption;                       // empty: the caption that goes with the icon
    QWidget* parent = nullptr;
};

// The caption a box gets when the request names none: "Information",
// "Warning", "Error", "Confirm", or the application name for a plain message.
QString defaultPromptCaption(PromptIcon icon);

// The button Enter chooses: OK when offered, else Yes, else the first one.
PromptButton defaultPromptButton(PromptButtons buttons);

// The answer when the box is closed without a button (Escape, close box):
// Cancel when offered, else No, else OK, else the default button.
PromptButton escapePromptButton(PromptButtons buttons);

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the message and returns the button chosen.
    virtual PromptButton ask(const PromptRequest& request) = 0;
    // The system's default beep.
    virtual void beep() = 0;
};

// The real prompter: a modal QMessageBox; beep through QApplication::beep.
class MessageBoxPrompter : public Prompter {
public:
    PromptButton ask(const PromptRequest& request) override;
    void beep() override;
};

// Builds the box MessageBoxPrompter shows (plain text, CR LF shown as one
// line break, buttons, default and escape buttons, icon, caption).
QMessageBox* buildMessageBox(const PromptRequest& request);

// The prompter every window uses. It is a MessageBoxPrompter until a test
// installs another one; setPrompter(nullptr) restores the real one. The
// caller keeps ownership of what it installs.
Prompter& prompter();
void setPrompter(Prompter* p);

// Short forms over prompter().
PromptButton ask(const QString& text, PromptIcon icon, PromptButtons buttons,
                 QWidget* parent = nullptr, const QString& caption = {});
void showMessage(const QString& text, PromptIcon icon = PromptIcon::None,
                 QWidget* parent = nullptr, const QString& caption = {});
void beep();

// The desktop's dialog for a file to save to: `proposed` is the first name,
// a name typed without extension gets the extension of the file type chosen
// in the dialog (`defaultSuffix` for a type of no one extension, such as
// "All files"), and with `confirmReplace` an existing file is taken only
// after the dialog asks. Empty when the user gives none.
QString chooseSaveFile(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                       const QString& defaultSuffix, bool confirmReplace = true);

// Makes a save dialog give a name typed without extension the extension of
// the file type it shows, and follow the type the user picks.
void followChosenFileType(QFileDialog& dialog, const QString& defaultSuffix);

// The extension of a file type: the first pattern of a name filter such as
// "Rich Text Format (*.rtf)" gives "rtf"; `defaultSuffix` when the type
// names no one extension ("All files (*.*)").
QString saveSuffixOfFilter(const QString& nameFilter, const QString& defaultSuffix);

// Test double: records every request and beep, answers from a queue of
// answers (the request's default button once the queue is empty).
class RecordingPrompter : public Prompter {
public:
    PromptButton ask(const PromptRequest& request) override;
    void beep() override { ++beeps; }

    QList<PromptButton> answers;    // taken from the front
    QList<PromptRequest> requests;  // every request, in order
    int beeps = 0;
};

// Installs a prompter for the lifetime of the object (tests).
class ScopedPrompter {
public:
    explicit ScopedPrompter(Prompter* p);
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

private:
    Prompter* previous_;
};

}  // namespace zv
