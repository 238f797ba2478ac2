// A user's whole way through the analysis program, through its real widgets:
// type two primers, name them, choose the partner, analyse the pair, save the
// project, print the results to PDF, close, and reopen the project in a new
// window.
#include "AnalysisWindowSupport.h"

#include "analysis/PrimerInsert.h"

#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

using namespace zv::analysis;
using zv::analysis::test::PdfText;
using zv::analysis::test::PrintDialogToPdf;
using zv::analysis::test::ReadFile;
using zv::analysis::test::TestHome;
using zv::analysis::test::WriteFile;

namespace {

constexpr int kWaitMs = 5000;

const QString kFwdSequence = QStringLiteral("AGCTTGCATGCCTGCAGGTC");
const QString kRevSequence = QStringLiteral("GACCTGCAGGCATGCAAGCT");

// The settings files the build places beside the program.
QByteArray ProgramIni(const char* name)
{
    return ReadFile(QFileInfo(QStringLiteral(ZV_ANALYZE_EXE)).absolutePath() + QLatin1Char('/') +
                    QString::fromLatin1(name));
}

// Opens a menu of the menu bar with the mouse and clicks one of its items.
void ClickMenuItem(QMainWindow& window, const QString& menuTitle, QAction* item)
{
    ASSERT_NE(item, nullptr);
    QMenuBar* bar = window.menuBar();
    QAction* menuAction = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == menuTitle)
            menuAction = a;
    ASSERT_NE(menuAction, nullptr) << menuTitle.toStdString();
    QMenu* menu = menuAction->menu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, kWaitMs)) << menuTitle.toStdString();
    ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
    const QRect r = menu->actionGeometry(item);
    ASSERT_TRUE(r.isValid()) << item->text().toStdString();
    // Over the item first, as a user moves, so the menu marks it active.
    QTest::mouseMove(menu, r.center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, kWaitMs));
}

// Clicks the tool-bar button of an action.
void ClickToolBarAction(QMainWindow& window, QAction* action)
{
    ASSERT_NE(action, nullptr);
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    QWidget* button = bar->widgetForAction(action);
    ASSERT_NE(button, nullptr) << action->text().toStdString();
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces the text of a field as a user does: select all, type.
void TypeInto(QLineEdit* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Chooses an entry of a drop-down list by typing its first letters.
void ChooseEntry(QComboBox* box, const QString& text)
{
    QTest::keyClicks(box, text);
    EXPECT_EQ(box->currentText(), text);
}

// The report without its title line, which carries today's date.
QStringList ReportBody(const TResultsView* pane)
{
    QStringList lines = pane->toPlainText().split(QLatin1Char('\n'));
    lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("Brellicor - ")); });
    return lines;
}

// A window started as the program starts: settings from the program folder.
struct Session {
    Session()
    {
        zv::SetDecimalSeparator('.');
        TMainQuorinForm::PrimerCount = 0;
        TMainQuorinForm::BeaconCount = 0;
        window = std::make_unique<TMainQuorinForm>();
        window->FileDialogs.openFile = [this](QWidget*, const QString& title, const QString&) {
            dialogTitles << title;
            return nextFile;
        };
        window->FileDialogs.saveFile = [this](QWidget*, const QString& title, const QString&, const QString&,
                                              const QString&) {
            dialogTitles << title;
            return nextFile;
        };
    }

    zv::RecordingPrompter prompter;
    zv::ScopedPrompter scope{&prompter};
    QString nextFile;
    QStringList dialogTitles;
    std::unique_ptr<TMainQuorinForm> window;
};

} // namespace

TEST(Journey, TypeAnalysePairSavePrintAndReopen)
{
    const QString home = TestHome();
    const QByteArray config = ProgramIni("Config.ini");
    ASSERT_FALSE(config.isEmpty()) << "no Config.ini beside the program";
    WriteFile(home + QStringLiteral("Config.ini"), config);
    WriteFile(home + QStringLiteral("Defaults.ini"), ProgramIni("Defaults.ini"));
    const QString project = home + QStringLiteral("journey.qrw");
    const QString pdf = home + QStringLiteral("journey.pdf");
    QFile::remove(project);
    QFile::remove(pdf);

    QStringList firstReport;
    {
        Session s;
        TMainQuorinForm& w = *s.window;
        ASSERT_FALSE(w.ConfigMissing());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_EQ(w.PrimerPanels().size(), 1);

        // The first primer in the panel the window opens with.
        TMPPrimerInsert3* fwd = w.PrimerPanels()[0];
        QTest::keyClicks(fwd->SequenceEdit(), kFwdSequence.toLower());
        TypeInto(fwd->NameEdit(), QStringLiteral("Fwd"));
        EXPECT_EQ(fwd->Sequence(), kFwdSequence);
        EXPECT_EQ(fwd->LengthLabel()->text(), QStringLiteral("20 bp"));

        // A second panel through the Add button.
        auto* add = w.findChild<QToolButton*>(QStringLiteral("BtnAdd"));
        ASSERT_NE(add, nullptr);
        ASSERT_TRUE(add->isVisible());
        QTest::mouseClick(add, Qt::LeftButton);
        ASSERT_EQ(w.PrimerPanels().size(), 2);
        TMPPrimerInsert3* rev = w.PrimerPanels()[1];
        QTest::keyClicks(rev->SequenceEdit(), kRevSequence);
        TypeInto(rev->NameEdit(), QStringLiteral("Rev"));
        EXPECT_EQ(w.PrimerNames(), (QStringList{QStringLiteral("Fwd"), QStringLiteral("Rev")}));

        // The partner, then the pair button once the window enables it.
        ChooseEntry(fwd->PartnerBox(), QStringLiteral("Rev"));
        ASSERT_TRUE(QTest::qWaitFor([fwd] { return fwd->PairButton()->isEnabled(); }, kWaitMs));
        QTest::mouseClick(fwd->PairButton(), Qt::LeftButton);

        const QString report = w.ResultsPane()->toPlainText();
        for (const QString& line :
             {QStringLiteral("Name          : Fwd"), QStringLiteral("Name          : Rev"),
              QStringLiteral("Primer        : 5\u00B4-") + kFwdSequence + QStringLiteral("-3\u00B4"),
              QStringLiteral("Primer        : 5\u00B4-") + kRevSequence + QStringLiteral("-3\u00B4"),
              QStringLiteral("Length        : 20 nt"), QStringLiteral("Tm (basic)    : "),
              QStringLiteral("Primer pair properties"), QStringLiteral("Length difference         : 0"),
              QStringLiteral("Fwd self annealing:"), QStringLiteral("Rev loops:"),
              QStringLiteral("Fwd - Rev annealing:")})
            EXPECT_TRUE(report.contains(line)) << line.toStdString() << "\n" << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("Brellicor - ") + w.AppVersion()));
        EXPECT_TRUE(w.ResultsPresent());
        // The actions follow on the next pass of the event loop.
        QAction* saveResults = w.Action(QStringLiteral("FileResultsSave"));
        EXPECT_TRUE(QTest::qWaitFor([saveResults] { return saveResults->isEnabled(); }, kWaitMs));
        firstReport = ReportBody(w.ResultsPane());

        // Save the project from the File menu; the save-as dialog comes first.
        EXPECT_TRUE(w.ProjectModified());
        s.nextFile = project;
        ClickMenuItem(w, QStringLiteral("&File"), w.Action(QStringLiteral("FileProjectSave")));
        EXPECT_EQ(s.dialogTitles, QStringList{QStringLiteral("Save project file...")});
        ASSERT_TRUE(QFileInfo::exists(project));
        EXPECT_EQ(w.ProjectFile(), project);
        EXPECT_FALSE(w.ProjectModified());
        const QByteArray saved = ReadFile(project);
        EXPECT_TRUE(saved.contains("[Multiplex]\nPrimer0=" + kFwdSequence.toLatin1() + "\nPrimerName0=Fwd\nPrimer1=" +
                                   kRevSequence.toLatin1() + "\nPrimerName1=Rev\n"))
            << saved.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&w] { return w.StatusPanel(2)->text() == QStringLiteral(" Project: journey.qrw"); },
                                    kWaitMs));

        // Print the results from the tool bar into a PDF.
        int dialogs = 0;
        w.ExecPrintDialog = [&](QPrintDialog& dialog) {
            ++dialogs;
            PrintDialogToPdf(dialog, pdf, QPrinter::AllPages);
            return true;
        };
        ClickToolBarAction(w, w.Action(QStringLiteral("FilePrintDlg")));
        EXPECT_EQ(dialogs, 1);
        ASSERT_TRUE(QFileInfo::exists(pdf));
        if (const auto text = PdfText(pdf)) {
            // Every line of the report is on the paper (the layout of
            // pdftotext may widen runs of blanks).
            const QString paper = text->simplified();
            QStringList missing;
            for (const QString& line : w.ResultsPane()->toPlainText().split(QLatin1Char('\n')))
                if (!line.trimmed().isEmpty() && !paper.contains(line.simplified()))
                    missing << line;
            EXPECT_TRUE(missing.isEmpty()) << "not printed:\n" << missing.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(text->contains(QStringLiteral("Page 1")));
        } else {
            std::cout << "pdftotext is not installed: the PDF's text is not checked\n";
        }

        // Close through File - Exit: the project is saved, so nothing is asked.
        ClickMenuItem(w, QStringLiteral("&File"), w.Action(QStringLiteral("FileExit")));
        ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, kWaitMs));
        EXPECT_TRUE(s.prompter.requests.isEmpty()) << s.prompter.requests.front().text.toStdString();
    }

    // A new window opens the saved project from the tool bar.
    Session s;
    TMainQuorinForm& w = *s.window;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    s.nextFile = project;
    ClickToolBarAction(w, w.Action(QStringLiteral("FileOpenProject")));
    EXPECT_EQ(s.dialogTitles, QStringList{QStringLiteral("Open project file...")});
    EXPECT_TRUE(s.prompter.requests.isEmpty());
    EXPECT_EQ(w.ProjectFile(), project);
    ASSERT_EQ(w.PrimerPanels().size(), 2);
    TMPPrimerInsert3* fwd = w.PrimerPanels()[0];
    TMPPrimerInsert3* rev = w.PrimerPanels()[1];
    EXPECT_EQ(fwd->SequenceEdit()->text(), kFwdSequence);
    EXPECT_EQ(fwd->NameEdit()->text(), QStringLiteral("Fwd"));
    EXPECT_EQ(rev->SequenceEdit()->text(), kRevSequence);
    EXPECT_EQ(rev->NameEdit()->text(), QStringLiteral("Rev"));
    EXPECT_EQ(w.PageControl()->currentIndex(), 0);
    // The project file keeps no partner choice: each box lists both primers
    // again and the same choice gives the same report.
    const QStringList names{QStringLiteral("Fwd"), QStringLiteral("Rev")};
    for (TMPPrimerInsert3* p : {fwd, rev}) {
        QStringList listed;
        for (int i = 0; i < p->PartnerBox()->count(); ++i)
            listed << p->PartnerBox()->itemText(i);
        EXPECT_EQ(listed, names);
    }
    ChooseEntry(fwd->PartnerBox(), QStringLiteral("Rev"));
    ASSERT_TRUE(QTest::qWaitFor([fwd] { return fwd->PairButton()->isEnabled(); }, kWaitMs));
    QTest::mouseClick(fwd->PairButton(), Qt::LeftButton);
    EXPECT_EQ(ReportBody(w.ResultsPane()), firstReport);
    EXPECT_TRUE(s.prompter.requests.isEmpty());
}
