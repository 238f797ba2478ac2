// The print dialog on the program's printer: it opens on what was set up
// (the printer or the file, the paper, the orientation), prints on it when
// accepted unchanged, and what the user changes in it is what prints and
// stays for later prints. On a system without printers, and on the printers
// of a private print scheduler, whose jobs are read back.
#include "PrintScheduler.h"
#include "PrintSetupDriver.h"
#include "ScopedEnv.h"

#include "platform/qt/LinePrinter.h"
#include "platform/qt/PrintSetup.h"

#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using zv::PrintSetupDialog;
using zv::printsetuptest::ChoosePaperIn;
using zv::printsetuptest::OnPrinter;
using zv::printsetuptest::SetUpInPrintSetup;
using zv::printsetuptest::SetUpShown;
using zv::printsetuptest::InPrinterProperties;
using zv::printsetuptest::PrintDialogFile;
using zv::printsetuptest::PrintDialogPrinters;
using zv::printsetuptest::ShownPaper;

namespace {

// Runs the print dialog on the printer, made ready as the programs do;
// `inDialog` acts in it while it runs (as the user would), then OK is
// pressed; true when the dialog was accepted.
bool RunPrintDialog(QPrinter& printer, const std::function<void(QPrintDialog&)>& inDialog = {})
{
    const std::unique_ptr<QPrintDialog> dialog = zv::MakePrintDialog(printer, nullptr);
    zv::PreparePrintDialog(*dialog, 1, zv::PrintMetricsOf(printer, 10));
    QTimer::singleShot(0, dialog.get(), [&] {
        if (inDialog)
            inDialog(*dialog);
        dialog->accept();
    });
    return dialog->exec() == QDialog::Accepted;
}

} // namespace

// Without a file set up, the print into a file proposes the file Print
// Setup proposes; with one, the dialog keeps it and its paper.
TEST(PrintDialog, ProposesTheFileSetUpElseTheDefaultFile)
{
    const zvtest::NoPrinters noPrinters;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const zvtest::ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()));
    {
        QPrinter printer(QPrinter::HighResolution);
        ASSERT_FALSE(zv::PrintsIntoFile(printer));
        ASSERT_TRUE(RunPrintDialog(printer, [](QPrintDialog& dialog) {
            ASSERT_NE(PrintDialogFile(dialog), nullptr);
            EXPECT_EQ(PrintDialogFile(dialog)->text(), zv::DefaultPdfFile());
        }));
        EXPECT_EQ(printer.outputFileName(), zv::DefaultPdfFile());
        EXPECT_TRUE(zv::DefaultPdfFile().startsWith(home.path() + QLatin1Char('/')));
    }
    const QString pdf = home.filePath(QStringLiteral("set.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_TRUE(SetUpInPrintSetup(printer, {pdf, QStringLiteral("A5"), QPageLayout::Landscape}));
    const QPageLayout setUp = printer.pageLayout();
    ASSERT_TRUE(
        RunPrintDialog(printer, [&](QPrintDialog& dialog) { EXPECT_EQ(PrintDialogFile(dialog)->text(), pdf); }));
    EXPECT_EQ(printer.outputFileName(), pdf);
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(setUp));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// ---- on the printers of a private print scheduler ----------------------------------

class SystemPrinterDialog : public zvtest::SystemPrinterTest {
protected:
    // Prints one line on the printer; the job it makes.
    static Job PrintLine(QPrinter& printer)
    {
        const std::vector<std::string> lines = {"Zentrovia"};
        return PrintedJob(
            [&] { return zv::PrintLines(printer, lines, 10, zv::PrintRange::All(), QStringLiteral("Zentrovia")); });
    }
};

// Accepted unchanged, the dialog prints on the printer, paper, orientation
// and margins set up, and leaves them so; the job has that page.
TEST_F(SystemPrinterDialog, AcceptedUnchangedPrintsOnTheSetUp)
{
    struct Case {
        const char* printer;
        const char* paper;
        QPageLayout::Orientation orientation;
        double width, height;  // the job's page in points
    };
    const Case cases[] = {
        {"QA_Office", "A5", QPageLayout::Landscape, 595.3, 419.5},
        {"QA_Office", "US Letter", QPageLayout::Portrait, 612, 792},
        {"QB_Letter", "US Legal", QPageLayout::Landscape, 1008, 612},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printer) + " " + c.paper);
        QPrinter printer(QPrinter::HighResolution);
        ASSERT_TRUE(SetUpInPrintSetup(printer, OnPrinter(c.printer, c.paper, c.orientation)));
        const QPageLayout setUp = printer.pageLayout();
        ASSERT_TRUE(RunPrintDialog(printer));
        EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
        EXPECT_EQ(printer.printerName(), QString::fromLatin1(c.printer));
        EXPECT_TRUE(printer.pageLayout().isEquivalentTo(setUp));
        EXPECT_EQ(printer.pageLayout().units(), setUp.units());
        EXPECT_EQ(printer.pageLayout().margins(), setUp.margins());
        ExpectJob(PrintLine(printer), c.printer, c.width, c.height);
    }
}

// The printer properties of the dialog open on the set-up's paper,
// orientation and margins. Paper confirmed there (OK) is what prints, and
// it stays the printer's: Print Setup shows it. Cancel there keeps the
// set-up.
TEST_F(SystemPrinterDialog, PaperChangedInTheDialogIsWhatPrints)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, bool>> visits;  // paper chosen, OK
        std::vector<const char*> shown;                    // what each visit showed
        const char* printed;
        double width, height;
    };
    const Case cases[] = {
        {"OK", {{"US Letter", true}}, {"A5"}, "US Letter", 792, 612},
        {"Cancel", {{"US Letter", false}}, {"A5"}, "A5", 595.3, 419.5},
        {"OK, then Cancel", {{"US Letter", true}, {"A4", false}}, {"A5", "US Letter"}, "US Letter", 792, 612},
        {"Cancel, then OK", {{"A4", false}, {"A5", true}}, {"A5", "A5"}, "A5", 595.3, 419.5},
    };
    // Margins wider than the printer's narrowest, kept by the set-up.
    const QMarginsF margins(20, 22, 24, 26);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPrinter printer(QPrinter::HighResolution);
        ASSERT_TRUE(printer.setPageMargins(margins, QPageLayout::Millimeter));
        ASSERT_TRUE(SetUpInPrintSetup(printer, OnPrinter("QA_Office", "A5", QPageLayout::Landscape)));
        ASSERT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), margins);
        std::vector<std::optional<ShownPaper>> shown;
        ASSERT_TRUE(RunPrintDialog(printer, [&](QPrintDialog& dialog) {
            for (const auto& [paper, ok] : c.visits) {
                shown.push_back(InPrinterProperties(dialog, [&, paper = paper, ok = ok](QDialog& properties) {
                    EXPECT_TRUE(ChoosePaperIn(properties, QString::fromLatin1(paper)));
                    return ok;
                }));
            }
        }));
        ASSERT_EQ(shown.size(), c.shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            ASSERT_TRUE(shown[i].has_value());
            EXPECT_EQ(shown[i]->paper, QString::fromLatin1(c.shown[i])) << "visit " << i;
            EXPECT_TRUE(shown[i]->landscape) << "visit " << i;
        }
        EXPECT_EQ(printer.pageLayout().pageSize().name(), QString::fromLatin1(c.printed));
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        if (std::string(c.printed) == "A5") {  // the set-up's paper, with its margins
            const QMarginsF kept = printer.pageLayout().margins(QPageLayout::Millimeter);
            EXPECT_NEAR(kept.left(), margins.left(), 0.01);
            EXPECT_NEAR(kept.top(), margins.top(), 0.01);
            EXPECT_NEAR(kept.right(), margins.right(), 0.01);
            EXPECT_NEAR(kept.bottom(), margins.bottom(), 0.01);
        }
        ExpectJob(PrintLine(printer), "QA_Office", c.width, c.height);
        EXPECT_EQ(SetUpShown(printer), QStringLiteral("QA_Office|%1|across").arg(QString::fromLatin1(c.printed)));
    }
}

// Another printer chosen in the dialog is what prints, on the set-up's
// paper where it offers it, else on its own default paper; the print into a
// file chosen there takes the set-up's paper and proposes the default file.
// Either stays the program's printer.
TEST_F(SystemPrinterDialog, PrinterChangedInTheDialogIsWhatPrints)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const zvtest::ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()));
    struct Case {
        const char* setUpPrinter;
        const char* setUpPaper;
        const char* chosen;
        const char* printed;
        double width, height;
    };
    const Case cases[] = {
        {"QB_Letter", "US Letter", "QA_Office", "US Letter", 792, 612},
        {"QA_Office", "US Letter", "QB_Letter", "US Letter", 792, 612},
        {"QA_Office", "A5", "QB_Letter", "US Letter", 792, 612},
        {"QA_Office", "A5", "Print to File (PDF)", "A5", 595.3, 419.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setUpPrinter) + " " + c.setUpPaper + " " + c.chosen);
        QPrinter printer(QPrinter::HighResolution);
        ASSERT_TRUE(SetUpInPrintSetup(printer, OnPrinter(c.setUpPrinter, c.setUpPaper, QPageLayout::Landscape)));
        const QString chosen = QString::fromLatin1(c.chosen);
        ASSERT_TRUE(RunPrintDialog(printer, [&](QPrintDialog& dialog) {
            QComboBox* printers = PrintDialogPrinters(dialog);
            ASSERT_NE(printers, nullptr);
            EXPECT_EQ(printers->currentText(), QString::fromLatin1(c.setUpPrinter));
            printers->setCurrentIndex(printers->findText(chosen));
            ASSERT_EQ(printers->currentText(), chosen);
        }));
        EXPECT_EQ(printer.pageLayout().pageSize().name(), QString::fromLatin1(c.printed));
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        if (chosen == PrintSetupDialog::PdfEntryText()) {
            EXPECT_EQ(printer.outputFileName(), zv::DefaultPdfFile());
        } else {
            EXPECT_EQ(printer.printerName(), chosen);
            ExpectJob(PrintLine(printer), c.chosen, c.width, c.height);
        }
        EXPECT_EQ(SetUpShown(printer), chosen + "|" + c.printed + "|across");
    }
}

// A print into a file set up while the system has printers: the dialog
// opens on it, not on the system's default printer, and keeps its paper.
TEST_F(SystemPrinterDialog, OpensOnTheFileSetUp)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("set.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_TRUE(SetUpInPrintSetup(printer, {pdf, QStringLiteral("A5"), QPageLayout::Landscape}));
    const QPageLayout setUp = printer.pageLayout();
    ASSERT_TRUE(RunPrintDialog(printer, [](QPrintDialog& dialog) {
        EXPECT_EQ(PrintDialogPrinters(dialog)->currentText(), PrintSetupDialog::PdfEntryText());
    }));
    EXPECT_EQ(printer.outputFileName(), pdf);
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(setUp));
}
