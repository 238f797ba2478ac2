// The printer set-up dialog: it opens with what the printer holds, OK sets
// the printer up (file, paper, orientation, margins kept) without printing,
// Cancel leaves it alone, and a print into a file needs its file.
#include "PrintSetupDriver.h"

#include "platform/qt/PrintSetup.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using zv::PrintSetupDialog;
using zv::printsetuptest::ChooseAndAccept;

namespace {

const QMarginsF kMargins(14, 16, 18, 20);

// A printer with margins of its own (wider than a printer of the system
// needs), printing into `pdf` when one is given.
void Prepare(QPrinter& printer, const QString& pdf, const QPageSize& paper, QPageLayout::Orientation orientation)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(printer.setPageLayout(QPageLayout(paper, orientation, kMargins, QPageLayout::Millimeter)));
}

} // namespace

TEST(PrintSetup, OpensWithWhatThePrinterHolds)
{
    QTemporaryDir dir;
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    struct Case {
        const char* name;
        const char* file;  // the printer's file, none when empty
        QPageSize paper;
        QPageLayout::Orientation orientation;
        const char* paperShown;
    };
    const Case cases[] = {
        {"into a file, A5 across", "earlier.pdf", QPageSize(QPageSize::A5), QPageLayout::Landscape, "A5"},
        {"no file, Letter upright", "", QPageSize(QPageSize::Letter), QPageLayout::Portrait, "Letter"},
        {"into a file, a paper of its own", "own.pdf", QPageSize(QSizeF(30, 40), QPageSize::Millimeter),
         QPageLayout::Portrait, "Custom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPrinter printer(QPrinter::HighResolution);
        const QString file = *c.file ? dir.filePath(QString::fromLatin1(c.file)) : QString();
        Prepare(printer, file, c.paper, c.orientation);
        PrintSetupDialog dialog(printer);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Setup"));

        // Every printer of the system, then the print into a file.
        QComboBox* names = dialog.PrinterName();
        EXPECT_EQ(names->itemText(names->count() - 1), PrintSetupDialog::pdfEntryText());
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            EXPECT_GE(names->findText(name), 0) << name.toStdString();
        // A printer without a file shows the system's default printer, or,
        // without one, the print into a file, proposing the default file.
        const bool toFile = *c.file || defaultPrinter.isEmpty();
        EXPECT_EQ(dialog.PrintsToFile(), toFile);
        EXPECT_EQ(names->currentText(), toFile ? PrintSetupDialog::pdfEntryText() : defaultPrinter);
        EXPECT_EQ(dialog.FileName()->text(), *c.file ? file : zv::defaultPdfFile());
        EXPECT_EQ(dialog.FileName()->isEnabled(), toFile);
        if (toFile) {
            EXPECT_TRUE(dialog.PaperSize()->currentText().startsWith(QString::fromLatin1(c.paperShown)))
                << dialog.PaperSize()->currentText().toStdString();
        }
        EXPECT_EQ(dialog.Landscape()->isChecked(), c.orientation == QPageLayout::Landscape);
        EXPECT_EQ(dialog.Portrait()->isChecked(), c.orientation == QPageLayout::Portrait);
    }
}

TEST(PrintSetup, OkSetsThePrinterUpAndPrintsNothing)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    Prepare(printer, QString(), QPageSize(QPageSize::A4), QPageLayout::Portrait);
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    {
        PrintSetupDialog dialog(printer);
        ASSERT_TRUE(ChooseAndAccept(dialog, {pdf, QStringLiteral("A5"), QPageLayout::Landscape}));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), pdf);
    const QPageLayout layout = printer.pageLayout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(layout.units(), QPageLayout::Millimeter);
    EXPECT_EQ(layout.margins(), kMargins);
    EXPECT_FALSE(QFile::exists(pdf));

    // A second set-up shows the choice; Cancel keeps it, whatever was
    // changed in the dialog.
    PrintSetupDialog again(printer);
    EXPECT_TRUE(again.PrintsToFile());
    EXPECT_EQ(again.FileName()->text(), pdf);
    EXPECT_TRUE(again.PaperSize()->currentText().startsWith(QStringLiteral("A5")));
    EXPECT_TRUE(again.Landscape()->isChecked());
    again.FileName()->setText(dir.filePath(QStringLiteral("other.pdf")));
    again.PaperSize()->setCurrentIndex(again.PaperSize()->findText(QStringLiteral("A3")));
    again.Portrait()->click();
    again.CancelButton()->click();
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(printer.outputFileName(), pdf);
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(layout));
}

// A print into a file cannot be set up without its file.
TEST(PrintSetup, PrintIntoAFileNeedsItsFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("set.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    Prepare(printer, pdf, QPageSize(QPageSize::A4), QPageLayout::Portrait);
    PrintSetupDialog dialog(printer);
    ASSERT_TRUE(dialog.PrintsToFile());
    dialog.FileName()->setText(QStringLiteral("  "));
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(printer.outputFileName(), pdf);
}

// Browse asks for the file in a save dialog on the file in the field; it
// writes nothing, so it does not ask about replacing a file (the print that
// writes it does). The file chosen fills the field; no answer leaves it.
TEST(PrintSetup, BrowseChoosesTheFileWithoutWritingIt)
{
    QTemporaryDir dir;
    const QString set = dir.filePath(QStringLiteral("set.pdf"));
    const QString chosen = dir.filePath(QStringLiteral("chosen.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    Prepare(printer, set, QPageSize(QPageSize::A4), QPageLayout::Portrait);
    PrintSetupDialog dialog(printer);
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "a file chosen" : "no answer");
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (files == nullptr)
                return;
            asked = true;
            EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_TRUE(files->testOption(QFileDialog::DontConfirmOverwrite));
            EXPECT_EQ(files->selectedFiles().value(0), set);
            if (answer) {
                files->selectFile(chosen);
                static_cast<QDialog*>(files)->accept();  // as the Save button does
            } else {
                files->reject();
            }
        });
        dialog.BrowseButton()->click();
        EXPECT_TRUE(asked);
        EXPECT_EQ(dialog.FileName()->text(), answer ? chosen : set);
    }
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_EQ(printer.outputFileName(), set);
}

// A printer of the system chosen after a print into a file: the printer
// prints there, on the paper and orientation chosen, and no longer into the
// file. Runs only where the system has a printer.
TEST(PrintSetup, ChoosesAPrinterOfTheSystem)
{
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (printers.isEmpty())
        GTEST_SKIP() << "the system has no printer";
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    Prepare(printer, dir.filePath(QStringLiteral("set.pdf")), QPageSize(QPageSize::A4), QPageLayout::Portrait);
    const QString name = printers.back();
    PrintSetupDialog dialog(printer);
    dialog.PrinterName()->setCurrentIndex(dialog.PrinterName()->findText(name));
    ASSERT_FALSE(dialog.PrintsToFile());
    EXPECT_FALSE(dialog.FileName()->isEnabled());
    dialog.PaperSize()->setCurrentIndex(dialog.PaperSize()->count() - 1);
    const QString paper = dialog.PaperSize()->currentText();
    dialog.Landscape()->click();
    dialog.OkButton()->click();
    EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    EXPECT_EQ(printer.printerName(), name);
    EXPECT_TRUE(printer.outputFileName().isEmpty());
    EXPECT_EQ(printer.pageLayout().pageSize().name(), paper);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

    PrintSetupDialog again(printer);
    EXPECT_EQ(again.PrinterName()->currentText(), name);
}
