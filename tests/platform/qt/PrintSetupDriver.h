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

namespace zv::printsetuptest {

// A print into `pdf` on the paper whose name starts with `paper`.
struct PdfSetUp {
    QString pdf;
    QString paper = QStringLiteral("A5");
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
};

// Chooses the set-up in the dialog and presses OK; false, with nothing
// chosen, when the dialog does not offer it.
inline bool ChooseAndAccept(PrintSetupDialog& dialog, const PdfSetUp& setUp)
{
    const int entry = dialog.PrinterName()->findText(PrintSetupDialog::pdfEntryText());
    if (entry < 0)
        return false;
    dialog.PrinterName()->setCurrentIndex(entry);
    const int paper = dialog.PaperSize()->findText(setUp.paper, Qt::MatchStartsWith);
    if (paper < 0)
        return false;
    dialog.PaperSize()->setCurrentIndex(paper);
    dialog.FileName()->setText(setUp.pdf);
    (setUp.orientation == QPageLayout::Landscape ? dialog.Landscape() : dialog.Portrait())->click();
    dialog.OkButton()->click();
    return true;
}

// Runs `open`, which shows the set-up dialog modally, and answers the dialog
// with `setUp`. False when no set-up dialog showed or it did not offer the
// set-up; another modal dialog that shows instead is closed.
inline bool SetUpAsItRuns(const std::function<void()>& open, const PdfSetUp& setUp)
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

} // namespace zv::printsetuptest
