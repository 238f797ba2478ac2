// The property dialog on documents built in the test: which tabs show,
// that hidden tabs keep their index, that each pane shows its report, and
// printing of the tab in front as one titled job (into a PDF).
#include "ReportTestSupport.h"

#include "platform/NumberFormat.h"
#include "platform/qt/Prompts.h"
#include "seqwindow/PrimerProperties.h"

#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::reporttest;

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
