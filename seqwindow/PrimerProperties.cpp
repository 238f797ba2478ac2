/*
 * Shows a fixed-size dialog of read-only reports on a primer molecule, one per tab, and prints the
 * active tab. The constructor builds the tabs from parallel caption and name tables, then Build
 * fills each edit from BuildPropertyReports and hides the tabs that the reports mark invisible.
 * Printing uses the program's printer_ when it has a target; otherwise it uses a temporary printer
 * for the system default. KeepJobSettings puts the shared printer's range, layout, title and
 * output file back when the job ends.
 */
#include "seqwindow/PrimerProperties.h"

#include "documents/MolInfo.h"
#include "platform/qt/PrintSetup.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/RichTextPrint.h"
#include "platform/qt/StyledTextDocument.h"
#include "seqwindow/ReportHeader.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageRanges>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

using namespace zv;

namespace {

// The three tables are parallel, indexed by tab number and sized PropertyTabCount; an ampersand
// marks the keyboard mnemonic.
constexpr const char* kTabCaptions[PropertyTabCount] = {"&Sequence",   "&Upper primer", "&Lower primer",
                                                        "&PCR",        "TaqMan",        "Beacon"};
constexpr const char* kTabNames[PropertyTabCount] = {"TSSequenceProperties", "TSUpperPrimer", "TSLowerPrimer",
                                                     "TSPCR",                "TSTaqMan",      "TSBeacon"};
constexpr const char* kEditNames[PropertyTabCount] = {"RichEditSequence", "RichEditUpper",  "RichEditLower",
                                                      "RichEditPCR",      "RichEditTaqMan", "RichEditBeacon"};

// Report panes are read-only, fixed-pitch and unwrapped, so each report line keeps its layout;
// both scroll bars are always shown.
QTextEdit* MakeReportEdit(QWidget* parent, const char* name)
{
    auto* edit = new QTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    edit->setFont(font);
    return edit;
}

// Whether the printer has somewhere to print: a file chosen for it, or a
// printer the system knows.
bool HasPrintTarget(const QPrinter& printer)
{
    // A file target counts even when no system printer exists; a native printer counts only when
    // the system knows its name.
    if (PrintsIntoFile(printer))
        return true;
    return printer.outputFormat() == QPrinter::NativeFormat &&
           !QPrinterInfo::printerInfo(printer.printerName()).isNull();
}

// Puts back, when a job ends, what the job changes on a printer that serves
// other prints too: the pages chosen in an earlier print dialog, the page
// layout (printing a text document widens zero margins), the job title and
// the file printed into.
class KeepJobSettings {
public:
    // Everything is recorded at construction, before the job changes any of it.
    explicit KeepJobSettings(QPrinter& printer)
        : printer_(printer), range_(printer.printRange()), pages_(printer.pageRanges()),
          layout_(printer.pageLayout()), docName_(printer.docName()), file_(printer.outputFileName())
    {
    }
    ~KeepJobSettings()
    {
        // The file name is set back only when the job changed it.
        if (printer_.outputFileName() != file_)
            printer_.setOutputFileName(file_);
        printer_.setPrintRange(range_);
        printer_.setPageRanges(pages_);
        printer_.setPageLayout(layout_);
        printer_.setDocName(docName_);
    }
    KeepJobSettings(const KeepJobSettings&) = delete;
    KeepJobSettings& operator=(const KeepJobSettings&) = delete;

private:
    QPrinter& printer_;
    QPrinter::PrintRange range_;
    QPageRanges pages_;
    QPageLayout layout_;
    QString docName_;
    QString file_;
};

} // namespace

// Empty by default, in which case BtnPrintClick asks with ChoosePdfFile.
TFormPrimerProperties::TPrintFileChooser TFormPrimerProperties::PrintFileChooser;

// Delegates using the application's report header.
TFormPrimerProperties::TFormPrimerProperties(const TPrimerMolInfo& mol, QWidget* parent)
    : TFormPrimerProperties(mol, ApplicationReportHeader(), parent)
{
}

TFormPrimerProperties::TFormPrimerProperties(const TPrimerMolInfo& mol, const TReportHeader& header, QWidget* parent)
    : QDialog(parent), appTitle_(QString::fromStdString(header.AppTitle))
{
    setObjectName(QStringLiteral("FormPrimerProperties"));
    setWindowTitle(QStringLiteral("Primer properties"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PCPrimerProperties"));
    pages_->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 90px; height: 20px; }"));
    for (int i = 0; i < PropertyTabCount; ++i) {
        auto* page = new QWidget(pages_);
        page->setObjectName(QString::fromLatin1(kTabNames[i]));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        // edits_ is indexed by tab number, so RichEdit(i) is the pane of tab i.
        edits_[static_cast<size_t>(i)] = MakeReportEdit(page, kEditNames[i]);
        pageLayout->addWidget(edits_[static_cast<size_t>(i)]);
        pages_->addTab(page, QString::fromLatin1(kTabCaptions[i]));
    }
    layout->addWidget(pages_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnPrint_ = new QPushButton(QStringLiteral("P&rint"), this);
    btnPrint_->setObjectName(QStringLiteral("BtnPrint"));
    btnOK_ = new QPushButton(QStringLiteral("&OK"), this);
    btnOK_->setObjectName(QStringLiteral("BtnOK"));
    btnOK_->setDefault(true);
    buttons->addWidget(btnPrint_);
    buttons->addWidget(btnOK_);
    layout->addLayout(buttons);
    connect(btnOK_, &QPushButton::clicked, this, &TFormPrimerProperties::BtnOKClick);
    connect(btnPrint_, &QPushButton::clicked, this, [this] { BtnPrintClick(); });

    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(547, 567);
    // Centred over the parent's top-level window; without a parent, the dialog keeps its default
    // place.
    if (parent != nullptr) {
        const QWidget* main = parent->window();
        move(main->geometry().center() - rect().center());
    }

    // Filled only after every tab and edit exists, then opened on the Sequence tab.
    Build(mol, header);
    pages_->setCurrentIndex(PropertyTabSequence);
}

void TFormPrimerProperties::Build(const TPrimerMolInfo& mol, const TReportHeader& header)
{
    const TPropertyReports reports = BuildPropertyReports(mol, header);
    for (int i = 0; i < PropertyTabCount; ++i) {
        const auto k = static_cast<size_t>(i);
        SetStyledText(edits_[k], reports.Texts[k]);
        // Tabs are hidden rather than removed, so tab indexes stay equal to the PropertyTab
        // numbers.
        pages_->setTabVisible(i, reports.Visible[k]);
    }
}

void TFormPrimerProperties::SetActiveTab(int index)
{
    // Indexes out of range are ignored, and the current tab stays as it was.
    if (index >= 0 && index < PropertyTabCount)
        pages_->setCurrentIndex(index);
}

int TFormPrimerProperties::ActiveTab() const { return pages_->currentIndex(); }

bool TFormPrimerProperties::IsTabVisible(int index) const { return pages_->isTabVisible(index); }

QTextEdit* TFormPrimerProperties::RichEdit(int index) const
{
    if (index < 0 || index >= PropertyTabCount)
        return nullptr;
    return edits_[static_cast<size_t>(index)];
}

QString TFormPrimerProperties::PrintJobTitle() const
{
    // The application title followed by the active tab's job title, which names the print job.
    return appTitle_ + QString::fromStdString(std::string(PropertiesJobTitle(ActiveTab())));
}

void TFormPrimerProperties::BtnOKClick() { accept(); }

bool TFormPrimerProperties::BtnPrintClick()
{
    // With no current tab, currentIndex is -1, RichEdit gives null and nothing prints.
    QTextEdit* edit = RichEdit(ActiveTab());
    if (edit == nullptr)
        return false;
    // The program's printer when it has somewhere to print; otherwise the
    // system's default printer, on the paper set up for the program's.
    std::unique_ptr<QPrinter> own;
    QPrinter* printer = printer_;
    if (printer == nullptr || !HasPrintTarget(*printer)) {
        const QPrinterInfo system = QPrinterInfo::defaultPrinter();
        if (system.isNull()) {
            showMessage(QStringLiteral("There is no default printer currently selected"), PromptIcon::Error, this);
            return false;
        }
        own = std::make_unique<QPrinter>(system, QPrinter::HighResolution);
        // When a program printer exists, its page layout is copied, so the system printer uses the
        // same paper and margins.
        if (printer != nullptr)
            TakePageLayout(*own, printer->pageLayout());
        // own deletes the temporary printer when this method returns, on every path.
        printer = own.get();
    }
    if (!printer->isValid()) {
        showMessage(PrintFailedText(*printer), PromptIcon::Error, this);
        return false;
    }
    // A print into a file names its file each time, as a print dialog
    // would: the one set up may hold an earlier printout.
    QString file;
    if (PrintsIntoFile(*printer)) {
        const QString proposed = printer->outputFileName();
        // An empty name means the chooser was cancelled, so nothing is printed.
        file = PrintFileChooser ? PrintFileChooser(this, proposed) : ChoosePdfFile(this, proposed, true);
        if (file.isEmpty())
            return false;
    }
    // The failure text is only kept here and shown after the block, so the printer's settings are
    // restored before the message box opens.
    QString failure;
    {
        // One job of the whole report, as the pane shows it.
        const KeepJobSettings keep(*printer);
        // Set after keep was built, so its destructor puts back the file named before this job.
        if (!file.isEmpty())
            printer->setOutputFileName(file);
        // The whole document prints, whatever pages an earlier print dialog chose.
        printer->setPrintRange(QPrinter::AllPages);
        printer->setPageRanges(QPageRanges());
        printer->setDocName(PrintJobTitle());
        PrintRichText(*edit->document(), *printer);
        if (printer->printerState() == QPrinter::Error)
            failure = PrintFailedText(*printer);  // while the job's file is set
    }
    if (!failure.isEmpty()) {
        showMessage(failure, PromptIcon::Error, this);
        return false;
    }
    return true;
}
