/*
 * Every message box, question and beep goes through prompter(): the Prompter a test installed,
 * else one static MessageBoxPrompter. Button sets cross between PromptButton flags and QMessageBox
 * standard buttons through the single table kButtons, whose order also decides the default button.
 * MessageBoxPrompter::ask builds the box with buildMessageBox, runs it modally and maps the
 * clicked button back, falling back to the escape answer when no known button comes back. The
 * save-file helpers derive a dialog's default suffix from its name filter and keep it in step as
 * the user switches filters.
 */
#include "platform/qt/Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

namespace zv {

namespace {

// Not owned; null means the static real prompter is used.
Prompter* g_installed = nullptr;

struct ButtonMap {
    PromptButton ours;
    QMessageBox::StandardButton qt;
};

// Also the order in which defaultPromptButton picks: OK, then Yes, then the
// first other one offered.
constexpr ButtonMap kButtons[] = {
    {PromptButton::Ok, QMessageBox::Ok},         {PromptButton::Yes, QMessageBox::Yes},
    {PromptButton::No, QMessageBox::No},         {PromptButton::Cancel, QMessageBox::Cancel},
    {PromptButton::Abort, QMessageBox::Abort},   {PromptButton::Retry, QMessageBox::Retry},
    {PromptButton::Ignore, QMessageBox::Ignore},
};

// Gives NoButton for PromptButton::NoButton or for any value that is not a single entry of
// kButtons.
QMessageBox::StandardButton toQt(PromptButton b)
{
    for (const auto& m : kButtons)
        if (m.ours == b)
            return m.qt;
    return QMessageBox::NoButton;
}

// Takes an int because it reads both exec() results and standardButton(); an unknown value gives
// NoButton, which ask turns into the escape answer.
PromptButton fromQt(int qt)
{
    for (const auto& m : kButtons)
        if (m.qt == qt)
            return m.ours;
    return PromptButton::NoButton;
}

// An empty set counts as OK alone, so every box has at least one button.
PromptButtons offered(PromptButtons buttons)
{
    return buttons ? buttons : PromptButtons(PromptButton::Ok);
}

}  // namespace

QString defaultPromptCaption(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information:
        return QStringLiteral("Information");
    case PromptIcon::Warning:
        return QStringLiteral("Warning");
    case PromptIcon::Error:
        return QStringLiteral("Error");
    case PromptIcon::Confirmation:
        return QStringLiteral("Confirm");
    case PromptIcon::None:
        break;
    }
    return QCoreApplication::applicationName();
}

PromptButton defaultPromptButton(PromptButtons buttons)
{
    buttons = offered(buttons);
    // Walks kButtons in order: Yes|No gives Yes, and No|Cancel gives No, because No stands before
    // Cancel.
    for (const auto& m : kButtons)
        if (buttons & m.ours)
            return m.ours;
    // Reached only for bits outside kButtons.
    return PromptButton::Ok;
}

PromptButton escapePromptButton(PromptButtons buttons)
{
    buttons = offered(buttons);
    // Yes|No gives No; Abort|Retry|Ignore matches none of the three and falls back to the default,
    // Abort.
    for (PromptButton b : {PromptButton::Cancel, PromptButton::No, PromptButton::Ok})
        if (buttons & b)
            return b;
    return defaultPromptButton(buttons);
}

QMessageBox* buildMessageBox(const PromptRequest& request)
{
    auto* box = new QMessageBox(request.parent);
    // ask reads the clicked button after exec() returns and deletes the box itself, so the box
    // must survive being closed.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.icon) {
    case PromptIcon::Information:
        icon = QMessageBox::Information;
        break;
    case PromptIcon::Warning:
        icon = QMessageBox::Warning;
        break;
    case PromptIcon::Error:
        icon = QMessageBox::Critical;
        break;
    case PromptIcon::Confirmation:
        icon = QMessageBox::Question;
        break;
    case PromptIcon::None:
        break;
    }
    box->setIcon(icon);
    box->setWindowTitle(request.caption.isEmpty() ? defaultPromptCaption(request.icon)
                                                  : request.caption);
    // Names typed by the user end up in messages: never read them as markup.
    box->setTextFormat(Qt::PlainText);
    QString shown = request.text;
    // Only CR LF pairs are joined; a lone CR stays as it is.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box->setText(shown);

    const PromptButtons buttons = offered(request.buttons);
    QMessageBox::StandardButtons qtButtons;
    for (const auto& m : kButtons)
        if (buttons & m.ours)
            qtButtons |= m.qt;
    box->setStandardButtons(qtButtons);
    box->setDefaultButton(toQt(defaultPromptButton(buttons)));
    box->setEscapeButton(box->button(toQt(escapePromptButton(buttons))));
    return box;
}

PromptButton MessageBoxPrompter::ask(const PromptRequest& request)
{
    // The box may go down with its parent while it is open (the parent
    // window closed by a queued event): hold it by a guarded pointer.
    QPointer<QMessageBox> box(buildMessageBox(request));
    const int result = box->exec();
    if (!box)
        return escapePromptButton(request.buttons);
    QAbstractButton* clicked = box->clickedButton();
    // The clicked button is preferred; the exec() result is used only when nothing was clicked.
    const PromptButton b = clicked ? fromQt(box->standardButton(clicked)) : fromQt(result);
    // Needed because close does not delete the box; the guard above covers the case where the
    // parent already deleted it.
    delete box.data();
    return b == PromptButton::NoButton ? escapePromptButton(request.buttons) : b;
}

void MessageBoxPrompter::beep()
{
    QApplication::beep();
}

Prompter& prompter()
{
    // Constructed on first use and kept for the rest of the program.
    static MessageBoxPrompter real;
    return g_installed ? *g_installed : real;
}

void setPrompter(Prompter* p)
{
    g_installed = p;
}

PromptButton ask(const QString& text, PromptIcon icon, PromptButtons buttons, QWidget* parent,
                 const QString& caption)
{
    return prompter().ask(PromptRequest{text, icon, buttons, caption, parent});
}

void showMessage(const QString& text, PromptIcon icon, QWidget* parent, const QString& caption)
{
    prompter().ask(PromptRequest{text, icon, PromptButton::Ok, caption, parent});
}

void beep()
{
    prompter().beep();
}

PromptButton RecordingPrompter::ask(const PromptRequest& request)
{
    // Recorded even when the queue is empty, so tests can check the request text, icon and
    // buttons.
    requests.append(request);
    if (!answers.isEmpty())
        return answers.takeFirst();
    return defaultPromptButton(request.buttons);
}

// The previous prompter is saved here and put back by the destructor, so nested scopes unwind in
// reverse order.
ScopedPrompter::ScopedPrompter(Prompter* p) : previous_(g_installed)
{
    g_installed = p;
}

ScopedPrompter::~ScopedPrompter()
{
    g_installed = previous_;
}

QString chooseSaveFile(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                       const QString& defaultSuffix, bool confirmReplace)
{
    QFileDialog dialog(parent, title, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    followChosenFileType(dialog, defaultSuffix);
    // The option is the negation of confirmReplace: false turns off the dialog's replace question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmReplace);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

void followChosenFileType(QFileDialog& dialog, const QString& defaultSuffix)
{
    // Sets the suffix for the filter shown at first; the connection then tracks later picks and
    // ends with the dialog, because the dialog is its context object.
    dialog.setDefaultSuffix(saveSuffixOfFilter(dialog.selectedNameFilter(), defaultSuffix));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, defaultSuffix](const QString& chosen) {
        dialog.setDefaultSuffix(saveSuffixOfFilter(chosen, defaultSuffix));
    });
}

QString saveSuffixOfFilter(const QString& nameFilter, const QString& defaultSuffix)
{
    // The patterns stand in the last pair of brackets, or are the whole
    // filter when it has none.
    QString patterns = nameFilter;
    // "Rich Text Format (*.rtf)" gives open 17 and close 23, so patterns becomes "*.rtf".
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
    if (open >= 0 && close > open)
        patterns = nameFilter.mid(open + 1, close - open - 1);
    // Only the first pattern counts: "Images (*.png *.jpg)" gives "png".
    const QStringList list = patterns.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
    if (list.isEmpty() || !list.front().startsWith(QStringLiteral("*.")))
        return defaultSuffix;
    const QString extension = list.front().mid(2);
    // An extension that still holds wildcards, such as "*" from "*.*", is rejected and gives
    // defaultSuffix; "*.tar.gz" gives "tar.gz".
    static const QRegularExpression plain(QStringLiteral("^[^*?\\[\\]]+$"));
    return plain.match(extension).hasMatch() ? extension : defaultSuffix;
}

}  // namespace zv
