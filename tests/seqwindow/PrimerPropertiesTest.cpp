// The property dialog on documents built in the test: which tabs show,
// that hidden tabs keep their index, that each pane shows its report, and
// printing of the tab in front as one titled job (into a PDF) on the
// program's printer as set up, the file a print into a file asks for, and
// what Print says with nowhere to print.
#include "ReportTestSupport.h"

#include "platform/NumberFormat.h"
#include "platform/qt/PrintScheduler.h"
#include "platform/qt/PrintSetupDriver.h"
#include "platform/qt/Prompts.h"
#include "seqwindow/PrimerProperties.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::reporttest;

namespace {

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PrimerProperties, TabsShowTheReportsOfTheOligosPresent)
{
    SetDecimalSeparator('.');
    auto placed = PlacedDoc();
    auto typed = PlacedDoc();
    typed->SetUpperPrimer(true, -1, "GGCCAATTGGCCAATTAACG", 0);
    typed->EraseTaqMan();
    TPrimerMolInfo empty;
    struct Case {
        const char* name;
        const TPrimerMolInfo* mol;
        std::array<bool, 6> visible;
    };
    const Case cases[] = {
        {"placed", placed.get(), {true, true, true, true, true, false}},
        {"typed-in upper, no probe", typed.get(), {true, true, true, false, false, false}},
        {"no sequence", &empty, {true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormPrimerProperties dlg(*c.mol, kHeader);
        const TPropertyReports reports = BuildPropertyReports(*c.mol, kHeader);
        ASSERT_EQ(dlg.PCPrimerProperties()->count(), PropertyTabCount);
        EXPECT_EQ(dlg.ActiveTab(), PropertyTabSequence);
        for (int i = 0; i < PropertyTabCount; ++i) {
            EXPECT_EQ(dlg.IsTabVisible(i), c.visible[static_cast<size_t>(i)]) << "tab " << i;
            QTextEdit* edit = dlg.RichEdit(i);
            EXPECT_TRUE(edit->isReadOnly());
            EXPECT_EQ(edit->lineWrapMode(), QTextEdit::NoWrap);
            EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            EXPECT_EQ(edit->font().family(), QStringLiteral("Courier New"));
            EXPECT_EQ(edit->font().pixelSize(), 13);
            EXPECT_EQ(edit->toPlainText().toStdString(), reports.Texts[static_cast<size_t>(i)].plainText("\n"))
                << "tab " << i;
        }
    }

    TFormPrimerProperties dlg(*typed, kHeader);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Primer properties"));
    EXPECT_EQ(dlg.size(), QSize(547, 567));
    const QStringList captions = {QStringLiteral("&Sequence"), QStringLiteral("&Upper primer"),
                                  QStringLiteral("&Lower primer"), QStringLiteral("&PCR"),
                                  QStringLiteral("TaqMan"), QStringLiteral("Beacon")};
    for (int i = 0; i < PropertyTabCount; ++i)
        EXPECT_EQ(dlg.PCPrimerProperties()->tabText(i), captions[i]);
    EXPECT_EQ(dlg.BtnOK()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dlg.BtnPrint()->text(), QStringLiteral("P&rint"));
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());  // a fixed dialog border
    // A hidden tab keeps its place: the Lower primer tab is still index 2.
    dlg.SetActiveTab(PropertyTabLower);
    EXPECT_EQ(dlg.PCPrimerProperties()->currentWidget()->objectName(), QStringLiteral("TSLowerPrimer"));
    EXPECT_TRUE(dlg.RichEdit(PropertyTabUpper)->toPlainText().contains(QStringLiteral("5'-position   : FIXED")));
    dlg.BtnOK()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(PrimerProperties, PrintsTheTabInFrontAsOneTitledJob)
{
    if (Tool("pdftotext").isEmpty() || Tool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    SetDecimalSeparator('.');
    auto m = PlacedDoc();
    QTemporaryDir dir;
    RecordingPrompter prompts;
    ScopedPrompter scoped(&prompts);
    PrintFileAnswers files;
    struct Case {
        int tab;
        const char* title;
        const char* contains;
    };
    const Case cases[] = {
        {PropertyTabSequence, "Zentrovia  Sequence properties", "Unresolved    : 2 bp"},
        {PropertyTabUpper, "Zentrovia  Upper primer properties", "Tm (NN)"},
        {PropertyTabPCR, "Zentrovia  PCR primer properties", "Position      : 11 - 140"},
        {PropertyTabTaqMan, "Zentrovia  TaqMan probe properties", "Lower strand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TFormPrimerProperties dlg(*m, kHeader);
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = dir.filePath(QStringLiteral("tab%1.pdf").arg(c.tab));
        ToPdf(printer, pdf);
        dlg.SetPrinter(&printer);
        dlg.SetActiveTab(c.tab);
        EXPECT_EQ(dlg.PrintJobTitle(), QString::fromLatin1(c.title));
        ASSERT_TRUE(dlg.BtnPrintClick());
        const auto text = PdfText(pdf);
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(HoldsLine(*text, QString::fromLatin1(c.contains))) << text->toStdString();
        EXPECT_TRUE(text->contains(QStringLiteral("Zentrovia - 1.1.2")));
        EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), QString::fromLatin1(c.title));
    }
    EXPECT_TRUE(prompts.requests.isEmpty());
}

TEST(PrimerProperties, PrintsTheWholeReportOnThePrinterAsSetUpAndLeavesItSo)
{
    if (Tool("pdftotext").isEmpty() || Tool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    SetDecimalSeparator('.');
    auto m = PlacedDoc();
    QTemporaryDir dir;
    RecordingPrompter prompts;
    ScopedPrompter scoped(&prompts);
    PrintFileAnswers files;
    TFormPrimerProperties dlg(*m, kHeader);

    // The program's printer: A5 across without margins, a file chosen, and
    // page 2 left from an earlier print.
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dir.filePath(QStringLiteral("setup.pdf"));
    ToPdf(printer, pdf);
    const QPageLayout setUp(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                            QPageLayout::Millimeter);
    ASSERT_TRUE(printer.setPageLayout(setUp));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    printer.setDocName(QStringLiteral("Zentrovia"));
    dlg.SetPrinter(&printer);

    ASSERT_TRUE(dlg.BtnPrintClick());
    EXPECT_TRUE(prompts.requests.isEmpty());
    // The whole one-page report, on the paper set up (A5 across is
    // 595 x 420 points).
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    zvtest::ExpectPageSize(PdfPageSize(pdf), 595.3, 419.5);
    const auto text = PdfText(pdf);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(HoldsLine(*text, QStringLiteral("Unresolved    : 2 bp"))) << text->toStdString();
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Zentrovia  Sequence properties"));

    // The printer is as it was for the next print.
    EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
    EXPECT_EQ(printer.fromPage(), 2);
    EXPECT_EQ(printer.toPage(), 2);
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(setUp));
    EXPECT_EQ(printer.docName(), QStringLiteral("Zentrovia"));
    EXPECT_EQ(printer.outputFileName(), pdf);
}

TEST(PrimerProperties, PrintSaysWhyWhenThereIsNowhereToPrint)
{
    const zvtest::NoPrinters noPrinters;
    auto m = PlacedDoc();
    QTemporaryDir dir;
    PrintFileAnswers files;
    const QString noPrinter = QStringLiteral("There is no default printer currently selected");
    const QString missing = dir.filePath(QStringLiteral("missing/report.pdf"));
    struct Case {
        const char* name;
        bool programPrinter;
        QString file;  // the file chosen for the program's printer
        QString message;  // none: that the file's folder is missing
    };
    const Case cases[] = {
        {"no program printer", false, {}, noPrinter},
        {"program printer without a file", true, {}, noPrinter},
        {"file in a missing folder", true, missing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrompter prompts;
        ScopedPrompter scoped(&prompts);
        TFormPrimerProperties dlg(*m, kHeader);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        if (c.programPrinter) {
            printer.setOutputFileName(c.file);
            dlg.SetPrinter(&printer);
        }
        EXPECT_FALSE(dlg.BtnPrintClick());
        ASSERT_EQ(prompts.requests.size(), 1);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(printsetuptest::SaysFolderIsMissing(prompts.requests[0].text, missing,
                                                            dir.filePath(QStringLiteral("missing"))))
                << prompts.requests[0].text.toStdString();
        } else {
            EXPECT_EQ(prompts.requests[0].text, c.message);
        }
        EXPECT_EQ(prompts.requests[0].icon, PromptIcon::Error);
        // The program's printer still prints once a file is chosen.
        const QString pdf = dir.filePath(QStringLiteral("after.pdf"));
        printer.setOutputFileName(pdf);
        dlg.SetPrinter(&printer);
        EXPECT_TRUE(dlg.BtnPrintClick());
        EXPECT_TRUE(QFile::exists(pdf));
        QFile::remove(pdf);
    }
}

// A print into a file names its file first, proposing the one set up, so
// that an earlier printout there is not replaced unasked; the set-up keeps
// its file for the next print.
TEST(PrimerProperties, PrintIntoAFileAsksForTheFile)
{
    auto m = PlacedDoc();
    QTemporaryDir dir;
    RecordingPrompter prompts;
    ScopedPrompter scoped(&prompts);
    const QString setUp = dir.filePath(QStringLiteral("results.pdf"));
    const QString other = dir.filePath(QStringLiteral("report.pdf"));
    const QByteArray earlier("%PDF- an earlier printout");
    struct Case {
        const char* name;
        std::optional<QString> answer;
        bool printed;
    };
    const Case cases[] = {
        {"another file", other, true},
        {"no answer", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(setUp);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(earlier);
        }
        QFile::remove(other);
        PrintFileAnswers files;
        files.answer = c.answer;
        TFormPrimerProperties dlg(*m, kHeader);
        QPrinter printer(QPrinter::HighResolution);
        ToPdf(printer, setUp);
        dlg.SetPrinter(&printer);
        EXPECT_EQ(dlg.BtnPrintClick(), c.printed);
        EXPECT_EQ(files.proposed, QStringList{setUp});
        EXPECT_EQ(Contents(setUp), earlier);
        EXPECT_EQ(QFile::exists(other), c.printed);
        EXPECT_TRUE(prompts.requests.isEmpty());
        EXPECT_EQ(printer.outputFileName(), setUp);
    }

    // The question itself: a save dialog on the file set up that asks
    // before it replaces a file.
    TFormPrimerProperties dlg(*m, kHeader);
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, setUp);
    dlg.SetPrinter(&printer);
    const bool asked = WhileOpen<QFileDialog>([&] { EXPECT_FALSE(dlg.BtnPrintClick()); },
                                              [&](QFileDialog* d) {
                                                  EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
                                                  EXPECT_FALSE(d->testOption(QFileDialog::DontConfirmOverwrite));
                                                  ASSERT_FALSE(d->selectedFiles().isEmpty());
                                                  EXPECT_EQ(d->selectedFiles().front(), setUp);
                                              });
    EXPECT_TRUE(asked);
    EXPECT_EQ(Contents(setUp), earlier);
}

namespace {

QString Squeezed(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

// The word boxes of a PDF (pdftotext -bbox): each word with its place.
QStringList Words(const QString& pdf)
{
    const auto boxes = Run("pdftotext", {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!boxes)
        return {};
    return boxes->split(QLatin1Char('\n')).filter(QStringLiteral("<word "));
}

} // namespace

// On paper narrower than the report (A6, upright) Print loses nothing at
// the right edge: a line wider than the paper goes on over further lines,
// and the three rows of a dimer picture go on together, one piece of each
// row in turn. On paper wide enough every line prints where it printed
// before.
TEST(PrimerProperties, PrintWrapsLinesWiderThanThePaper)
{
    if (Tool("pdftotext").isEmpty() || Tool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    SetDecimalSeparator('.');
    auto m = LongUpperPrimerDoc();
    ASSERT_EQ(m->UpperPrimer.size(), 30u);
    QTemporaryDir dir;
    RecordingPrompter prompts;
    ScopedPrompter scoped(&prompts);
    PrintFileAnswers files;
    TFormPrimerProperties dlg(*m, kHeader);

    // Which tabs of this document show a dimer or loop picture.
    const struct {
        int tab;
        bool picture;
    } tabs[] = {{PropertyTabUpper, true}, {PropertyTabLower, false}, {PropertyTabPCR, true}};
    for (const auto& [tab, picture] : tabs) {
        SCOPED_TRACE(tab);
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = dir.filePath(QStringLiteral("a6-%1.pdf").arg(tab));
        ToA6Pdf(printer, pdf);
        dlg.SetPrinter(&printer);
        dlg.SetActiveTab(tab);
        ASSERT_TRUE(dlg.BtnPrintClick());
        const auto text = PdfText(pdf);
        ASSERT_TRUE(text.has_value());
        const QString joined = Joined(*text);

        // Every line but the picture rows, whole and in order.
        const QStringList lines = dlg.RichEdit(tab)->toPlainText().split(QLatin1Char('\n'));
        qsizetype at = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const bool pictureRow = (i + 1 < lines.size() && lines[i + 1].startsWith(QStringLiteral(" dG: "))) ||
                                    (i + 2 < lines.size() && lines[i + 2].startsWith(QStringLiteral(" dG: "))) ||
                                    (i + 3 < lines.size() && lines[i + 3].startsWith(QStringLiteral(" dG: ")));
            const QString want = Squeezed(lines[i]);
            if (pictureRow || want.isEmpty())
                continue;
            const qsizetype found = joined.indexOf(want, at);
            EXPECT_GE(found, 0) << lines[i].toStdString() << "\n" << text->toStdString();
            if (found >= 0)
                at = found + want.size();
        }

        // The first picture: its rows in pieces of the width of its printed
        // top row, one piece of each row in turn.
        const qsizetype dG = lines.indexOf(QRegularExpression(QStringLiteral("^ dG: .*")));
        ASSERT_EQ(dG >= 0, picture);
        if (!picture)
            continue;
        ASSERT_GE(dG, 3);
        const QStringList rows = lines.mid(dG - 3, 3);
        qsizetype width = 0;
        for (const QString& line : text->split(QLatin1Char('\n'))) {
            const QString printed = line.trimmed();
            if (printed.size() >= 10 && rows[0].trimmed().startsWith(printed)) {
                width = printed.size() + rows[0].indexOf(printed);
                break;
            }
        }
        ASSERT_GT(width, 0);
        EXPECT_LT(width, rows[0].trimmed().size()) << "the picture is wider than A6";
        QString turns;
        for (qsizetype from = 0; from < rows[0].size(); from += width)
            for (const QString& row : rows)
                turns += Squeezed(row.mid(from, width));
        EXPECT_TRUE(joined.contains(turns)) << turns.toStdString() << "\n" << text->toStdString();
    }
    // The upper primer's sequence lines whole, with their ends.
    const auto upper = PdfText(dir.filePath(QStringLiteral("a6-%1.pdf").arg(PropertyTabUpper)));
    ASSERT_TRUE(upper.has_value());
    EXPECT_TRUE(Joined(*upper).contains(QString::fromStdString("5\u00B4-" + m->UpperPrimer + "-3\u00B4")));
    EXPECT_TRUE(Joined(*upper).contains(QString::fromStdString("3\u00B4-" + m->UpperPrimerRev + "-5\u00B4")));

    // A4: the report fits; Print places every word where the pane's own
    // print of its text places it.
    auto narrow = PlacedDoc();
    TFormPrimerProperties fits(*narrow, kHeader);
    fits.SetActiveTab(PropertyTabUpper);
    QPrinter printer(QPrinter::HighResolution);
    const QString wrapped = dir.filePath(QStringLiteral("a4-print.pdf"));
    SetUpA4Pdf(printer, wrapped);
    fits.SetPrinter(&printer);
    ASSERT_TRUE(fits.BtnPrintClick());
    QPrinter direct(QPrinter::HighResolution);
    const QString plain = dir.filePath(QStringLiteral("a4-direct.pdf"));
    SetUpA4Pdf(direct, plain);
    fits.RichEdit(PropertyTabUpper)->document()->print(&direct);
    const QStringList words = Words(wrapped);
    EXPECT_GT(words.size(), 50);
    EXPECT_EQ(words, Words(plain));
    EXPECT_TRUE(prompts.requests.isEmpty());
}

// The question for the file starts in the folder of the file set up, also
// when that is not the folder the last file dialog showed; when the folder
// is gone, in the nearest folder above it.
TEST(PrimerProperties, FileQuestionStartsInTheSetUpFilesFolder)
{
    auto m = PlacedDoc();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("reports")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("other")));
    const QString reports = dir.filePath(QStringLiteral("reports"));
    const QString other = dir.filePath(QStringLiteral("other"));
    struct Case {
        const char* name;
        QString setUp;
        QString folder;  // where the question starts
    };
    // Each question starts elsewhere than the one before.
    const Case cases[] = {
        {"the folder set up", reports + QStringLiteral("/set.pdf"), reports},
        {"the folder set up is gone", other + QStringLiteral("/gone/deeper/set.pdf"), other},
        {"back in the folder set up", reports + QStringLiteral("/set.pdf"), reports},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormPrimerProperties dlg(*m, kHeader);
        QPrinter printer(QPrinter::HighResolution);
        ToPdf(printer, c.setUp);
        dlg.SetPrinter(&printer);
        QString folder;
        QString proposed;
        const bool asked = WhileOpen<QFileDialog>([&] { EXPECT_FALSE(dlg.BtnPrintClick()); },
                                                  [&](QFileDialog* d) {
                                                      folder = d->directory().absolutePath();
                                                      proposed = d->selectedFiles().value(0);
                                                  });
        EXPECT_TRUE(asked);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(proposed, c.folder + QStringLiteral("/set.pdf"));
        EXPECT_EQ(printer.outputFileName(), c.setUp);
    }
}
