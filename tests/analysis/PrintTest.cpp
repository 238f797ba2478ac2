// Printing the results pane to a PDF file through the print dialog's
// accept path, checked with pdftotext.
#include "AnalysisWindowSupport.h"

#include "analysis/PrimerInsert.h"
#include "platform/qt/PrintScheduler.h"
#include "platform/qt/PrintSetupDriver.h"
#include "platform/qt/ScopedEnv.h"
#include "seqwindow/ReportTestSupport.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace zv::analysis;
using zv::analysis::test::PdfText;
using zv::analysis::test::PrintDialogToPdf;
using zv::analysis::test::TestHome;
using zv::analysis::test::WindowRig;
using zv::reporttest::PdfPageSize;

namespace {

// The property report of one primer in the results pane, with its "Length"
// line selected. False when the report holds no such line.
bool ReportWithLengthLineSelected(zv::analysis::TMainQuorinForm& w)
{
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTAC"));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    TResultsView* pane = w.ResultsPane();
    const auto length = pane->Model().Find("Length", TTextPos{}, true);
    if (!length)
        return false;
    pane->SetSelection(*length, TTextPos{length->Para, pane->Model().ParagraphLength(length->Para)});
    return true;
}

} // namespace

TEST(Printing, ResultsToPdfEveryPageWithItsFooter)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    WindowRig rig;
    auto& w = rig.w();
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTACGGATCCGT"));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    // Enough lines for more than one page.
    w.ResultsPane()->MoveCaretToEnd();
    for (int i = 0; i < 150; ++i)
        w.ResultsPane()->InsertText(QStringLiteral("\nfiller line %1").arg(i));

    const QString pdf = TestHome() + QStringLiteral("results.pdf");
    QFile::remove(pdf);
    int dialogPages = 0;
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        dialogPages = dialog.maxPage();
        PrintDialogToPdf(dialog, pdf, QPrinter::AllPages);
        return true;
    };
    w.FilePrintDlgExecute();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const auto text = PdfText(pdf);
    ASSERT_TRUE(text.has_value());
    const QStringList pages = text->split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Every page printed carries lines and its number; none is empty.
    int printed = 0;
    for (const QString& page : pages) {
        if (page.trimmed().isEmpty())
            continue;
        ++printed;
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1").arg(printed))) << page.toStdString();
        EXPECT_GT(page.trimmed().split(QLatin1Char('\n')).size(), 2);
    }
    EXPECT_EQ(printed, dialogPages);
    EXPECT_GE(printed, 2);
    EXPECT_TRUE(pages.front().contains(QStringLiteral("Brellicor - 2.1")));
    EXPECT_TRUE(pages.front().contains(QStringLiteral("Tm (basic)")));
    EXPECT_TRUE(text->contains(QStringLiteral("filler line 149")));
    EXPECT_TRUE(rig.prompter.requests.isEmpty());
}

TEST(Printing, SelectionStartsOnTheFirstPage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    WindowRig rig;
    auto& w = rig.w();
    ASSERT_TRUE(ReportWithLengthLineSelected(w));

    const QString pdf = TestHome() + QStringLiteral("selection.pdf");
    QFile::remove(pdf);
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        PrintDialogToPdf(dialog, pdf, QPrinter::Selection);
        return true;
    };
    w.FilePrintDlgExecute();
    const auto text = PdfText(pdf);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QRegularExpression(QStringLiteral("Length +: 10 nt")))) << text->toStdString();
    EXPECT_FALSE(text->contains(QStringLiteral("Brellicor")));
    EXPECT_TRUE(text->contains(QStringLiteral("Page 1")));
    EXPECT_FALSE(text->contains(QStringLiteral("Page 2")));
}

// Pages 2 to 2 print the second page's lines under "Page 2"; empty lines at
// the end of the report give no sheet of their own.
TEST(Printing, PageRangeCarriesItsNumbersAndNoEmptySheet)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    WindowRig rig;
    auto& w = rig.w();
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTACGGATCCGT"));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    w.ResultsPane()->MoveCaretToEnd();
    for (int i = 0; i < 150; ++i)
        w.ResultsPane()->InsertText(QStringLiteral("\nfiller line %1").arg(i));
    for (int i = 0; i < 200; ++i)
        w.ResultsPane()->InsertText(QStringLiteral("\n"));

    const QString pdf = TestHome() + QStringLiteral("range.pdf");
    QFile::remove(pdf);
    int lastPage = 0;
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        lastPage = dialog.maxPage();
        PrintDialogToPdf(dialog, pdf, QPrinter::PageRange);
        dialog.printer()->setFromTo(2, 2);
        return true;
    };
    w.FilePrintDlgExecute();
    const auto text = PdfText(pdf);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("Page 2")));
    EXPECT_FALSE(text->contains(QStringLiteral("Page 1")));
    EXPECT_FALSE(text->contains(QStringLiteral("Brellicor - 2.1")));  // the first page's line

    // All pages: the last sheet holds the last filler line, none is empty.
    QFile::remove(pdf);
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        PrintDialogToPdf(dialog, pdf, QPrinter::AllPages);
        return true;
    };
    w.FilePrintDlgExecute();
    const auto all = PdfText(pdf);
    ASSERT_TRUE(all.has_value());
    const QStringList pages = all->split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    int printed = 0;
    for (const QString& page : pages)
        if (!page.trimmed().isEmpty())
            ++printed;
    EXPECT_EQ(printed, lastPage);
    EXPECT_TRUE(pages.at(lastPage - 1).contains(QStringLiteral("filler line 149")));
}

// After a selection print the printer keeps "Selection" as its range. With
// no text selected the next dialog neither offers nor preselects it, and
// prints all pages; a selection that holds no printable line (the blank
// lines at the end of the pane) writes no page and says so.
TEST(Printing, NoSelectionIsNeverPrintedSilently)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    WindowRig rig;
    auto& w = rig.w();
    TResultsView* pane = w.ResultsPane();
    ASSERT_TRUE(ReportWithLengthLineSelected(w));
    const QString pdf = TestHome() + QStringLiteral("no-selection.pdf");
    QFile::remove(pdf);
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        PrintDialogToPdf(dialog, pdf, QPrinter::Selection);
        return true;
    };
    w.FilePrintDlgExecute();
    ASSERT_TRUE(QFileInfo::exists(pdf));

    // Nothing selected, the caret on the blank line at the end.
    pane->MoveCaretToEnd();
    ASSERT_FALSE(pane->HasSelection());
    QFile::remove(pdf);
    bool offered = true;
    QAbstractPrintDialog::PrintRange chosen = QAbstractPrintDialog::Selection;
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        offered = dialog.testOption(QAbstractPrintDialog::PrintSelection);
        chosen = dialog.printRange();
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(pdf);
        return true;
    };
    w.FilePrintDlgExecute();
    EXPECT_FALSE(offered);
    EXPECT_EQ(chosen, QAbstractPrintDialog::AllPages);
    const auto all = PdfText(pdf);
    ASSERT_TRUE(all.has_value());
    EXPECT_TRUE(all->contains(QStringLiteral("Brellicor - 2.1")));
    EXPECT_TRUE(all->contains(QRegularExpression(QStringLiteral("Length +: 10 nt"))));
    EXPECT_TRUE(rig.prompter.requests.isEmpty());

    // A selection of the blank lines at the end only.
    pane->MoveCaretToEnd();
    pane->InsertText(QStringLiteral("\n\n\n"));
    const TTextPos end = pane->Model().End();
    pane->SetSelection(TTextPos{end.Para - 2, 0}, end);
    ASSERT_TRUE(pane->HasSelection());
    QFile::remove(pdf);
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        offered = dialog.testOption(QAbstractPrintDialog::PrintSelection);
        PrintDialogToPdf(dialog, pdf, QPrinter::Selection);
        return true;
    };
    w.FilePrintDlgExecute();
    EXPECT_TRUE(offered);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(rig.Texts(), QStringList{QString::fromLatin1(kNothingToPrintMessage)});
}

// File > Printer Set-up chooses the print into a file on A5 across and
// prints nothing; the print dialog then opens with that choice, and OK
// prints the results there.
TEST(Printing, SetUpReachesThePrint)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    WindowRig rig;
    auto& w = rig.w();
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTACGGATCCGT"));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    const QString pdf = TestHome() + QStringLiteral("setup.pdf");
    QFile::remove(pdf);
    ASSERT_TRUE(zv::printsetuptest::SetUpAsItRuns([&] { w.Action(QStringLiteral("FilePrintSetup"))->trigger(); },
                                                  {pdf}));
    EXPECT_FALSE(QFileInfo::exists(pdf));

    w.ExecPrintDialog = [](QPrintDialog& dialog) { return zv::printsetuptest::AcceptAsShown(dialog); };
    w.FilePrintDlgExecute();
    zvtest::ExpectPageSize(PdfPageSize(pdf), 595.3, 419.5);
    const auto text = PdfText(pdf);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("Brellicor - 2.1")));
    EXPECT_TRUE(rig.prompter.requests.isEmpty());
}

// Printer Set-up on A6, upright: the results of a 30-base primer print whole,
// the primer with its ends; every line wider than the paper goes on over
// further printed lines; the print dialog offers the sheets the printed
// lines fill.
TEST(Printing, LinesWiderThanThePaperGoOn)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    WindowRig rig;
    auto& w = rig.w();
    const QString primer = QStringLiteral("TGAAGTCGCTTAAGCAATCAGGCTTAGCCA");
    w.PrimerPanels()[0]->SetSequence(primer);
    w.PrimerPanels()[0]->PropertiesButton()->click();
    w.ResultsPane()->MoveCaretToEnd();
    QStringList wide;
    for (int i = 0; i < 40; ++i) {
        wide << QStringLiteral("note %1: ").arg(i) + QStringLiteral("GATC 12.5 ").repeated(8);
        w.ResultsPane()->InsertText(QLatin1Char('\n') + wide.last());
    }

    const QString pdf = TestHome() + QStringLiteral("a6.pdf");
    QFile::remove(pdf);
    ASSERT_TRUE(zv::printsetuptest::SetUpAsItRuns([&] { w.Action(QStringLiteral("FilePrintSetup"))->trigger(); },
                                                  {pdf, QStringLiteral("A6"), QPageLayout::Portrait}));
    int offered = 0;
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        offered = dialog.maxPage();
        dialog.printer()->setPrintRange(QPrinter::AllPages);
        return true;
    };
    w.FilePrintDlgExecute();
    zvtest::ExpectPageSize(PdfPageSize(pdf), 297.6, 419.5);
    const auto text = PdfText(pdf);
    ASSERT_TRUE(text.has_value());
    const QString joined = zv::reporttest::Joined(*text);
    QString reversed = primer;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_TRUE(joined.contains(QStringLiteral("Primer:5\u00B4-") + primer + QStringLiteral("-3\u00B4")))
        << text->toStdString();
    EXPECT_TRUE(joined.contains(QStringLiteral("Reverse:3\u00B4-") + reversed + QStringLiteral("-5\u00B4")));
    for (const QString& line : wide)
        EXPECT_TRUE(joined.contains(QString(line).remove(QLatin1Char(' ')))) << line.toStdString();
    EXPECT_EQ(zv::reporttest::PdfInfo(pdf, QStringLiteral("Pages")), QString::number(offered));
    const QStringList sheets = text->split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    EXPECT_TRUE(sheets.at(offered - 1).contains(QStringLiteral("12.5")));
    EXPECT_TRUE(rig.prompter.requests.isEmpty());
}

// With nothing set up, File > Print's print into a file proposes the same
// file as Printer Set-up.
TEST(Printing, PrintAndSetUpProposeTheSameFile)
{
    const zvtest::NoPrinters noPrinters;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const zvtest::ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()));
    WindowRig rig;
    auto& w = rig.w();
    QString setUpFile;
    ASSERT_TRUE(zv::reporttest::WhileOpen<zv::PrintSetupDialog>(
        [&] { w.Action(QStringLiteral("FilePrintSetup"))->trigger(); },
        [&](zv::PrintSetupDialog* dialog) { setUpFile = dialog->FileName()->text(); }));
    QString printFile;
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        if (QLineEdit* file = zv::printsetuptest::PrintDialogFile(dialog))
            printFile = file->text();
        return false;
    };
    w.FilePrintDlgExecute();
    EXPECT_EQ(setUpFile, zv::DefaultPdfFile());
    EXPECT_EQ(printFile, setUpFile);
    EXPECT_TRUE(rig.prompter.requests.isEmpty());
}

// A print that cannot write its file says which file and why.
TEST(Printing, FailedPrintSaysWhichFileAndWhy)
{
    WindowRig rig;
    auto& w = rig.w();
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTAC"));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("gone/results.pdf"));
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        PrintDialogToPdf(dialog, pdf, QPrinter::AllPages);
        return true;
    };
    w.FilePrintDlgExecute();
    ASSERT_EQ(rig.Texts().size(), 1);
    EXPECT_TRUE(zv::printsetuptest::SaysFolderIsMissing(rig.Texts().front(), pdf, dir.filePath(QStringLiteral("gone"))))
        << rig.Texts().front().toStdString();
}

// On a printer of the system: Printer Set-up chooses QA_Office, A5 across;
// File > Print accepted unchanged prints on it. Paper chosen in the print
// dialog's printer properties is what prints, and Printer Set-up shows it
// afterwards.
class SystemPrinterResults : public zvtest::SystemPrinterTest {};

TEST_F(SystemPrinterResults, SetUpPaperOutlivesThePrintDialog)
{
    WindowRig rig;
    auto& w = rig.w();
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTACGGATCCGT"));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    QAction* setup = w.Action(QStringLiteral("FilePrintSetup"));
    ASSERT_TRUE(zv::printsetuptest::SetUpAsItRuns(
        [setup] { setup->trigger(); },
        {QString(), QStringLiteral("A5"), QPageLayout::Landscape, QStringLiteral("QA_Office")}));

    w.ExecPrintDialog = [](QPrintDialog& dialog) { return zv::printsetuptest::AcceptAsShown(dialog); };
    const auto print = [&] {
        w.FilePrintDlgExecute();
        return true;
    };
    ExpectJob(PrintedJob(print), "QA_Office", 595.3, 419.5);

    w.ExecPrintDialog = [](QPrintDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            zv::printsetuptest::InPrinterProperties(dialog, [](QDialog& properties) {
                return zv::printsetuptest::ChoosePaperIn(properties, QStringLiteral("US Letter"));
            });
            dialog.accept();
        });
        return dialog.exec() == QDialog::Accepted;
    };
    ExpectJob(PrintedJob(print), "QA_Office", 792, 612);
    QString shown;
    ASSERT_TRUE(zv::reporttest::WhileOpen<zv::PrintSetupDialog>(
        [&] { setup->trigger(); }, [&](zv::PrintSetupDialog* dialog) { shown = zv::printsetuptest::Shown(*dialog); }));
    EXPECT_EQ(shown, QStringLiteral("QA_Office|US Letter|across"));
    EXPECT_TRUE(rig.prompter.requests.isEmpty());
}
