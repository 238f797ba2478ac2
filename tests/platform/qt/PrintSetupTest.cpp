// The printer set-up dialog: it opens with what the printer holds, OK sets
// the printer up (file, paper, orientation, margins kept) without printing,
// Cancel leaves it alone, and a print into a file needs a file it can
// write. On a system without printers, and on the printers of a private
// print scheduler.
#include "PrintScheduler.h"
#include "PrintSetupDriver.h"
#include "ScopedEnv.h"
#include "tests/platform/WithoutPrivileges.h"

#include "platform/qt/PrintSetup.h"
#include "platform/qt/Prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

#include <unistd.h>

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
    const zvtest::NoPrinters noPrinters;
    QTemporaryDir dir;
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

        // Without printers of the system, only the print into a file; a
        // printer without a file shows it with the default file.
        QComboBox* names = dialog.PrinterName();
        EXPECT_EQ(names->count(), 1);
        EXPECT_EQ(names->currentText(), PrintSetupDialog::PdfEntryText());
        EXPECT_TRUE(dialog.PrintsToFile());
        EXPECT_EQ(dialog.FileName()->text(), *c.file ? file : zv::DefaultPdfFile());
        EXPECT_TRUE(dialog.FileName()->isEnabled());
        EXPECT_TRUE(dialog.PaperSize()->currentText().startsWith(QString::fromLatin1(c.paperShown)))
            << dialog.PaperSize()->currentText().toStdString();
        EXPECT_EQ(dialog.Landscape()->isChecked(), c.orientation == QPageLayout::Landscape);
        EXPECT_EQ(dialog.Portrait()->isChecked(), c.orientation == QPageLayout::Portrait);
    }
}

TEST(PrintSetup, OkSetsThePrinterUpAndPrintsNothing)
{
    const zvtest::NoPrinters noPrinters;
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

// Every caption and button of the dialog can be reached with its own Alt
// key (OK and Cancel with Enter and Escape); a caption's key moves to the
// control it names.
TEST(PrintSetup, EveryCaptionHasItsOwnAltKey)
{
    QPrinter printer(QPrinter::HighResolution);
    PrintSetupDialog dialog(printer);
    QStringList keys;
    auto keyOf = [](const QString& text) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        return amp >= 0 && amp + 1 < text.size() ? text.at(amp + 1).toUpper() : QChar();
    };
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_FALSE(keyOf(label->text()).isNull());
        EXPECT_NE(label->buddy(), nullptr);
        keys << keyOf(label->text());
    }
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button == dialog.OkButton() || button == dialog.CancelButton())
            continue;  // Enter and Escape
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_FALSE(keyOf(button->text()).isNull());
        keys << keyOf(button->text());
    }
    EXPECT_EQ(keys.size(), 6);  // Name, File, Size; Browse, Portrait, Landscape
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << keys.join(QLatin1Char(' ')).toStdString();
}

// OK refuses a file that a print could not write, says which file and why,
// and stays open with the printer as it was; nothing is made on the way.
TEST(PrintSetup, RefusesAFileItCannotWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString set = dir.filePath(QStringLiteral("set.pdf"));
    const QString plain = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString longPath = dir.filePath(QString(4200 - dir.path().size() - 5, QLatin1Char('n')) + ".pdf");
    struct Case {
        const char* name;
        QString file;
        const char* why;
        QString named;  // a name the reason gives, if any
    };
    std::vector<Case> cases = {
        {"a folder that does not exist", dir.filePath(QStringLiteral("gone/x.pdf")), "\" does not exist",
         dir.filePath(QStringLiteral("gone"))},
        {"under a file", plain + QStringLiteral("/x.pdf"), "\" is a file, not a folder", plain},
        {"a folder that takes no file", QStringLiteral("/proc/x.pdf"), ": the folder \"/proc\" ", {}},
        {"an existing folder", dir.filePath(QStringLiteral("folder")), ": it is a folder.", {}},
        {"a name too long", longPath, ": the name is longer than the system allows.", {}},
        {"no folder named", QStringLiteral("x.pdf"), ": the name does not say in which folder", {}},
    };
    // Permission bits do not hold back root, so this case needs another user.
    if (::geteuid() != 0) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        const QString locked = dir.filePath(QStringLiteral("locked"));
        ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
        cases.push_back({"a folder the user may not write", locked + QStringLiteral("/x.pdf"),
                         ": you may not write in the folder \"", locked});
    }
    // A folder the user may not write, for the reason alone (below).
    const QString shut = dir.filePath(QStringLiteral("shut"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shut")));
    ASSERT_TRUE(QFile::setPermissions(shut, QFile::ReadOwner | QFile::ExeOwner));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zv::RecordingPrompter prompts;
        zv::ScopedPrompter scoped(&prompts);
        QPrinter printer(QPrinter::HighResolution);
        Prepare(printer, set, QPageSize(QPageSize::A4), QPageLayout::Portrait);
        PrintSetupDialog dialog(printer);
        ASSERT_TRUE(ChooseAndAccept(dialog, {c.file, QStringLiteral("A5"), QPageLayout::Landscape}));
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(prompts.requests.size(), 1);
        EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Error);
        const QString& text = prompts.requests[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("The file \""))) << text.toStdString();
        EXPECT_TRUE(zv::printsetuptest::Names(text, c.file)) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.why))) << text.toStdString();
        if (!c.named.isEmpty()) {
            EXPECT_TRUE(zv::printsetuptest::Names(text.mid(text.indexOf(QLatin1Char(':'))), c.named))
                << text.toStdString();
        }
        EXPECT_LT(text.size(), 400);
        // The choice stays in the dialog to be mended; the printer is as
        // it was.
        EXPECT_EQ(dialog.FileName()->text(), c.file);
        EXPECT_EQ(printer.outputFileName(), set);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    }
    // The reason itself, with the permission bits in force for root too.
    EXPECT_EQ(zvtest::RunWithoutPrivileges([&] {
                  const QString text = zv::FileNotWritableText(shut + QStringLiteral("/x.pdf"));
                  return text.contains(QStringLiteral(": you may not write in the folder \"")) &&
                         zv::printsetuptest::Names(text.mid(text.indexOf(QLatin1Char(':'))), shut);
              }),
              0);
    for (const char* folder : {"locked", "shut"})
        QFile::setPermissions(dir.filePath(QString::fromLatin1(folder)),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/x.pdf")));
}

// A name that starts with "~" is taken in the home folder, and the field
// shows it so; a file that can be written is taken as it is, and checking
// it leaves the folder as it was.
TEST(PrintSetup, TakesWritableFilesAndTheHomeFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const zvtest::ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()));
    const QString earlier = home.filePath(QStringLiteral("earlier.pdf"));
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF- an earlier printout");
    }
    struct Case {
        const char* typed;
        QString taken;
    } cases[] = {
        {"~/report.pdf", home.filePath(QStringLiteral("report.pdf"))},
        {"~/earlier.pdf", earlier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        zv::RecordingPrompter prompts;
        zv::ScopedPrompter scoped(&prompts);
        QPrinter printer(QPrinter::HighResolution);
        Prepare(printer, home.filePath(QStringLiteral("set.pdf")), QPageSize(QPageSize::A4), QPageLayout::Portrait);
        PrintSetupDialog dialog(printer);
        ASSERT_TRUE(ChooseAndAccept(dialog, {QString::fromLatin1(c.typed), QStringLiteral("A5"), QPageLayout::Landscape}));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(prompts.requests.isEmpty());
        EXPECT_EQ(dialog.FileName()->text(), c.taken);
        EXPECT_EQ(printer.outputFileName(), c.taken);
    }
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("earlier.pdf")});
    QFile f(earlier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF- an earlier printout"));
}

// ---- on the printers of a private print scheduler ----------------------------------

class SystemPrinterSetup : public zvtest::SystemPrinterTest {};

namespace {

// The entries of a list, in the order shown.
QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// The papers the entry in front offers, in the order shown.
QStringList PapersShown(const PrintSetupDialog& dialog) { return Items(dialog.PaperSize()); }

} // namespace

// A printer of the system lists that printer's own papers; a printer not
// set up yet shows the system's default printer and its default paper, a
// printer set up on another printer shows that one.
TEST_F(SystemPrinterSetup, OpensOnThePrinterOfTheSystemWithItsPapers)
{
    struct Case {
        const char* name;
        const char* printer;  // set up on the printer; none: a new printer
        const char* shown;
        QStringList papers;
        const char* paper;
    };
    const Case cases[] = {
        {"a new printer", nullptr, "QA_Office", {"A4", "A5", "US Letter"}, "A4"},
        {"set up on the other printer", "QB_Letter", "QB_Letter", {"US Letter", "US Legal"}, "US Letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPrinter printer(QPrinter::HighResolution);
        if (c.printer != nullptr)
            printer.setPrinterName(QString::fromLatin1(c.printer));
        PrintSetupDialog dialog(printer);
        EXPECT_EQ(Items(dialog.PrinterName()),
                  (QStringList{"QA_Office", "QB_Letter", "", PrintSetupDialog::PdfEntryText()}));
        EXPECT_EQ(dialog.PrinterName()->currentText(), QString::fromLatin1(c.shown));
        EXPECT_FALSE(dialog.PrintsToFile());
        EXPECT_FALSE(dialog.FileName()->isEnabled());
        EXPECT_FALSE(dialog.BrowseButton()->isEnabled());
        EXPECT_EQ(dialog.FileName()->text(), zv::DefaultPdfFile());
        EXPECT_EQ(PapersShown(dialog), c.papers);
        EXPECT_EQ(dialog.PaperSize()->currentText(), QString::fromLatin1(c.paper));
        EXPECT_TRUE(dialog.Portrait()->isChecked());
    }
}

// The paper chosen stays chosen while the user looks at other printers: a
// printer that does not offer it shows its own default paper meanwhile.
TEST_F(SystemPrinterSetup, KeepsThePaperChosenAcrossOtherPrinters)
{
    QPrinter printer(QPrinter::HighResolution);
    PrintSetupDialog dialog(printer);
    struct Step {
        const char* printer;
        const char* choose;  // a paper the user chooses there, if any
        const char* shown;
    };
    const Step steps[] = {
        {"QA_Office", "A5", "A5"},
        {"QB_Letter", nullptr, "US Letter"},
        {"QA_Office", nullptr, "A5"},
        {"Print to File (PDF)", nullptr, "A5"},
        {"QB_Letter", "US Legal", "US Legal"},
        {"QA_Office", nullptr, "A4"},
        {"QB_Letter", nullptr, "US Legal"},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++n);
        const int entry = dialog.PrinterName()->findText(QString::fromLatin1(s.printer));
        ASSERT_GE(entry, 0);
        dialog.PrinterName()->setCurrentIndex(entry);
        if (s.choose != nullptr)
            dialog.PaperSize()->setCurrentIndex(dialog.PaperSize()->findText(QString::fromLatin1(s.choose)));
        EXPECT_EQ(dialog.PaperSize()->currentText(), QString::fromLatin1(s.shown));
    }
}

// A printer of the system chosen after a print into a file: the printer
// prints there, on the paper and orientation chosen, and no longer into the
// file; and back from the printer into a file.
TEST_F(SystemPrinterSetup, ChoosesAPrinterOfTheSystemOrAFile)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dir.filePath(QStringLiteral("set.pdf"));
    Prepare(printer, pdf, QPageSize(QPageSize::A4), QPageLayout::Portrait);
    {
        PrintSetupDialog dialog(printer);
        ASSERT_TRUE(dialog.PrintsToFile());
        dialog.PrinterName()->setCurrentIndex(dialog.PrinterName()->findText(QStringLiteral("QB_Letter")));
        ASSERT_FALSE(dialog.PrintsToFile());
        EXPECT_FALSE(dialog.FileName()->isEnabled());
        dialog.PaperSize()->setCurrentIndex(dialog.PaperSize()->findText(QStringLiteral("US Legal")));
        dialog.Landscape()->click();
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    EXPECT_EQ(printer.printerName(), QStringLiteral("QB_Letter"));
    EXPECT_TRUE(printer.outputFileName().isEmpty());
    EXPECT_FALSE(zv::PrintsIntoFile(printer));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Legal);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // The margins kept, as far as the printer allows.
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), kMargins);

    // The set-up shows it; then into a file once more.
    {
        PrintSetupDialog again(printer);
        EXPECT_EQ(again.PrinterName()->currentText(), QStringLiteral("QB_Letter"));
        EXPECT_EQ(again.PaperSize()->currentText(), QStringLiteral("US Legal"));
        EXPECT_TRUE(again.Landscape()->isChecked());
        EXPECT_EQ(again.FileName()->text(), zv::DefaultPdfFile());
        ASSERT_TRUE(ChooseAndAccept(again, {pdf, QStringLiteral("A5"), QPageLayout::Portrait}));
        EXPECT_EQ(again.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(zv::PrintsIntoFile(printer));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), pdf);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}
