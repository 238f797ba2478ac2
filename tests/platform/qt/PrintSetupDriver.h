// Drives the printer set-up dialog ("Print Setup") and the print dialog as
// a user would, for the tests of both programs.
#pragma once

#include "platform/qt/PrintSetup.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <optional>

namespace zv::printsetuptest {

// A choice in Print Setup: the entry `printer` (by default the print into
// `pdf`), the paper whose name starts with `paper`, and the orientation.
struct SetUpChoice {
    QString pdf;
    QString paper = QStringLiteral("A5");
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    QString printer = PrintSetupDialog::PdfEntryText();
};

// Chooses the set-up in the dialog and presses OK; false, with nothing
// chosen, when the dialog does not offer it.
inline bool ChooseAndAccept(PrintSetupDialog& dialog, const SetUpChoice& setUp)
{
    const int entry = dialog.PrinterName()->findText(setUp.printer);
    if (entry < 0)
        return false;
    dialog.PrinterName()->setCurrentIndex(entry);
    const int paper = dialog.PaperSize()->findText(setUp.paper, Qt::MatchStartsWith);
    if (paper < 0)
        return false;
    dialog.PaperSize()->setCurrentIndex(paper);
    if (dialog.PrintsToFile())
        dialog.FileName()->setText(setUp.pdf);
    (setUp.orientation == QPageLayout::Landscape ? dialog.Landscape() : dialog.Portrait())->click();
    dialog.OkButton()->click();
    return true;
}

// The choice of a printer of the system with its paper and orientation.
inline SetUpChoice OnPrinter(const char* printer, const char* paper, QPageLayout::Orientation orientation)
{
    return {QString(), QString::fromLatin1(paper), orientation, QString::fromLatin1(printer)};
}

// Sets the printer up in Print Setup as the user does; true when the dialog
// offered the choice and OK took it.
inline bool SetUpInPrintSetup(QPrinter& printer, const SetUpChoice& setUp)
{
    PrintSetupDialog dialog(printer);
    return ChooseAndAccept(dialog, setUp) && dialog.result() == QDialog::Accepted;
}

// Whether a message names the file or folder: whole, or, when the name is
// long, by its start and its end.
inline bool Names(const QString& text, const QString& name)
{
    constexpr qsizetype kPart = 40;
    return text.contains(name.left(kPart)) && text.contains(name.right(kPart));
}

// The message of a print into `file` that failed because its folder
// `folder` does not exist: true when `text` is that message.
inline bool SaysFolderIsMissing(const QString& text, const QString& file, const QString& folder)
{
    const qsizetype reason = text.indexOf(QStringLiteral("\" cannot be written: the folder \""));
    return text.startsWith(QStringLiteral("Printing failed!\r\nThe file \"")) && reason > 0 &&
           Names(text.left(reason), file) && Names(text.mid(reason), folder) &&
           text.endsWith(QStringLiteral("\" does not exist."));
}

// What the set-up dialog shows: "printer|paper|across" (or "upright").
inline QString Shown(const PrintSetupDialog& dialog)
{
    return dialog.PrinterName()->currentText() + QLatin1Char('|') + dialog.PaperSize()->currentText() +
           (dialog.Landscape()->isChecked() ? QStringLiteral("|across") : QStringLiteral("|upright"));
}

// What the set-up dialog shows for the printer when it opens.
inline QString SetUpShown(QPrinter& printer)
{
    const PrintSetupDialog dialog(printer);
    return Shown(dialog);
}

// Runs `open`, which shows the set-up dialog modally, and answers the dialog
// with `setUp`. False when no set-up dialog showed or it did not offer the
// set-up; another modal dialog that shows instead is closed.
inline bool SetUpAsItRuns(const std::function<void()>& open, const SetUpChoice& setUp)
{
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<PrintSetupDialog*>(modal);
        if (dialog != nullptr && ChooseAndAccept(*dialog, setUp)) {
            chosen = true;
            return;
        }
        if (auto* other = qobject_cast<QDialog*>(modal))
            other->reject();
    });
    open();
    return chosen;
}

// Runs the print dialog and presses OK as soon as it shows, changing
// nothing: the print goes where the dialog opened with.
inline bool AcceptAsShown(QPrintDialog& dialog)
{
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    return dialog.exec() == QDialog::Accepted;
}

// The list of printers in Qt's print dialog: the printers of the system,
// then "Print to File (PDF)" (its widgets are Qt's own, found by name).
inline QComboBox* PrintDialogPrinters(QPrintDialog& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("printers"));
}

// The file field of Qt's print dialog, used by its print into a file.
inline QLineEdit* PrintDialogFile(QPrintDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
}

// What the printer properties of Qt's print dialog show: the paper size
// and whether it lies across.
struct ShownPaper {
    QString paper;
    bool landscape = false;
};

// Opens the printer properties of Qt's print dialog (its "Properties"
// button, as the user does) while the dialog runs; `answer` sees them,
// may change them, and returns whether to press OK (else Cancel). Returns
// what they showed when they opened; nothing when they did not open.
inline std::optional<ShownPaper> InPrinterProperties(QPrintDialog& dialog,
                                                     const std::function<bool(QDialog&)>& answer)
{
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
    if (button == nullptr || !button->isVisible() || !button->isEnabled())
        return std::nullopt;  // not there for the user
    std::optional<ShownPaper> shown;
    QTimer::singleShot(0, &dialog, [&] {
        auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (properties == nullptr || properties == &dialog)
            return;
        auto* paper = properties->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        auto* landscape = properties->findChild<QRadioButton*>(QStringLiteral("landscape"));
        if (paper == nullptr || landscape == nullptr) {
            properties->reject();
            return;
        }
        shown = ShownPaper{paper->currentText(), landscape->isChecked()};
        if (answer(*properties))
            properties->accept();
        else
            properties->reject();
    });
    button->click();
    return shown;
}

// Chooses the paper whose name starts with `paper` in the printer
// properties; false when they do not offer it.
inline bool ChoosePaperIn(QDialog& properties, const QString& paper)
{
    auto* sizes = properties.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    const int index = sizes == nullptr ? -1 : sizes->findText(paper, Qt::MatchStartsWith);
    if (index < 0)
        return false;
    sizes->setCurrentIndex(index);
    return true;
}

} // namespace zv::printsetuptest
