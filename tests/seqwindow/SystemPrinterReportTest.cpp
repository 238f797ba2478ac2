// The property report's Print and the print preview's print on printers of
// the system (a private print scheduler's test queues): the job comes out on
// the printer and paper set up, a print dialog accepted unchanged keeps that
// paper, and what the user changes there is what the report prints next.
#include "ReportTestSupport.h"

#include "platform/NumberFormat.h"
#include "platform/qt/LinePrinter.h"
#include "platform/qt/PrintScheduler.h"
#include "platform/qt/PrintSetupDriver.h"
#include "platform/qt/Prompts.h"
#include "seqwindow/PrimerProperties.h"
#include "seqwindow/PrintPreview.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

#include <string>

using namespace zv;
using namespace zv::reporttest;
using zv::printsetuptest::AcceptAsShown;
using zv::printsetuptest::ChoosePaperIn;
using zv::printsetuptest::OnPrinter;
using zv::printsetuptest::SetUpInPrintSetup;
using zv::printsetuptest::SetUpShown;
using zv::printsetuptest::InPrinterProperties;

namespace {

class SystemPrinterReports : public zvtest::SystemPrinterTest {
protected:
    SystemPrinterReports() { SetDecimalSeparator('.'); }

    // The job of the property report's Print on `printer` (none: no program
    // printer).
    Job ReportJob(QPrinter* printer)
    {
        TFormPrimerProperties dlg(*mol, kHeader);
        dlg.SetPrinter(printer);
        return PrintedJob([&] { return dlg.BtnPrintClick(); });
    }

    RecordingPrompter prompts;
    ScopedPrompter scoped{&prompts};
    std::unique_ptr<TPrimerMolInfo> mol = PlacedDoc();
};

} // namespace

// The report prints on the printer and paper set up, and leaves the
// printer's settings as they were.
TEST_F(SystemPrinterReports, ReportPrintsOnThePrinterSetUp)
{
    struct Case {
        const char* printer;
        const char* paper;
        QPageLayout::Orientation orientation;
        double width, height;
    };
    const Case cases[] = {
        {"QA_Office", "A5", QPageLayout::Landscape, 595.3, 419.5},
        {"QB_Letter", "US Legal", QPageLayout::Portrait, 612, 1008},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        QPrinter printer(QPrinter::HighResolution);
        ASSERT_TRUE(SetUpInPrintSetup(printer, OnPrinter(c.printer, c.paper, c.orientation)));
        const QPageLayout setUp = printer.pageLayout();
        ExpectJob(ReportJob(&printer), c.printer, c.width, c.height);
        EXPECT_EQ(printer.printerName(), QString::fromLatin1(c.printer));
        EXPECT_TRUE(printer.pageLayout().isEquivalentTo(setUp));
    }
    EXPECT_TRUE(prompts.requests.isEmpty());
}

// With nowhere to print set up, the report goes to the system's default
// printer: on the program printer's paper, or, without a program printer,
// on the default printer's own paper.
TEST_F(SystemPrinterReports, ReportWithNowhereToPrintUsesTheDefaultPrinter)
{
    ExpectJob(ReportJob(nullptr), "QA_Office", 595.3, 841.9);  // A4
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    ASSERT_TRUE(printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF())));
    ASSERT_FALSE(PrintsIntoFile(printer));
    ExpectJob(ReportJob(&printer), "QA_Office", 595.3, 419.5);
    EXPECT_TRUE(prompts.requests.isEmpty());
}

// Print Setup: QA_Office, A5, Landscape. The report's Print, the preview's
// print through its dialog accepted unchanged, and the report's Print again
// all come out on A5 across, and Print Setup still shows it. Paper chosen
// in a later print dialog is what that print and the next report print.
TEST_F(SystemPrinterReports, SetUpPaperOutlivesThePrintDialog)
{
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_TRUE(SetUpInPrintSetup(printer, OnPrinter("QA_Office", "A5", QPageLayout::Landscape)));
    ExpectJob(ReportJob(&printer), "QA_Office", 595.3, 419.5);

    TFormPrintPreview preview(nullptr, *mol, kHeader, nullptr, false);
    preview.UsePrinter(&printer);
    preview.ExecPrintDialog = [](QPrintDialog& dialog) { return AcceptAsShown(dialog); };
    ExpectJob(PrintedJob([&] { return preview.PrintDialogExecuteClick(); }), "QA_Office", 595.3, 419.5);
    ExpectJob(ReportJob(&printer), "QA_Office", 595.3, 419.5);
    EXPECT_EQ(SetUpShown(printer), QStringLiteral("QA_Office|A5|across"));

    preview.ExecPrintDialog = [](QPrintDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            InPrinterProperties(dialog, [](QDialog& properties) { return ChoosePaperIn(properties, "US Letter"); });
            dialog.accept();
        });
        return dialog.exec() == QDialog::Accepted;
    };
    ExpectJob(PrintedJob([&] { return preview.PrintDialogExecuteClick(); }), "QA_Office", 792, 612);
    ExpectJob(ReportJob(&printer), "QA_Office", 792, 612);
    EXPECT_EQ(SetUpShown(printer), QStringLiteral("QA_Office|US Letter|across"));
    EXPECT_TRUE(prompts.requests.isEmpty());
}
