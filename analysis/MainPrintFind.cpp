// Printing and find/replace of the main window's results pane.
#include "analysis/Main.h"

#include "controls/FindDialog.h"
#include "analysis/core/ResultsPrinting.h"
#include "platform/qt/LinePrinter.h"
#include "platform/qt/PrintSetup.h"
#include "platform/qt/Prompts.h"

#include <QPrintDialog>
#include <QPrinter>

namespace zv::analysis {

namespace {

// The pane's font size: the printer font is the pane's font.
int PaneFontSize(const QWidget* pane)
{
    const int size = pane->font().pointSize();
    return size > 0 ? size : 10;
}

// The pane's lines as printed: one per paragraph, without the empty lines
// at the end.
std::vector<std::string> PrintableLines(const TResultsView* pane)
{
    std::vector<std::string> lines;
    const TResultsText& text = pane->Model();
    lines.reserve(text.ParagraphCount());
    for (size_t i = 0; i < text.ParagraphCount(); ++i)
        lines.push_back(text.ParagraphText(i));
    DropTrailingBlankLines(lines);
    return lines;
}

PrintRange RangeOf(const QPrinter& printer, const TResultsView* pane)
{
    if (printer.printRange() == QPrinter::Selection)
        return PrintRange::Lines(pane->SelectionStart().Para, pane->SelectionEnd().Para);
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        return PrintRange::Pages(printer.fromPage(), printer.toPage() > 0 ? printer.toPage() : printer.fromPage());
    return PrintRange::All();
}

} // namespace

void TMainQuorinForm::FilePrintDlgExecute()
{
    Hold hold(this);
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const std::unique_ptr<QPrintDialog> dialog = MakePrintDialog(*printer_, this);
    // Without selected text there is no selection to print.
    PreparePrintDialog(*dialog, PrintableLines(richEdit2_), *printer_, PaneFontSize(richEdit2_),
                       richEdit2_->HasSelection());
    const bool accepted = ExecPrintDialog ? ExecPrintDialog(*dialog) : dialog->exec() == QDialog::Accepted;
    if (!accepted)
        return;
    PrintResults(*printer_);
}

bool TMainQuorinForm::PrintResults(QPrinter& printer)
{
    const std::vector<std::string> lines = PrintableLines(richEdit2_);
    const PrintRange range = RangeOf(printer, richEdit2_);
    const int fontSize = PaneFontSize(richEdit2_);
    Pagination pagination = Paginate(lines, PageSetupOf(printer, fontSize), range);
    NumberPagesInDocument(pagination, range);
    if (pagination.pages.empty()) {
        // The range holds no line (only the blank lines at the end, or an
        // empty pane): no page is written, and the user is told so.
        zv::showMessage(QString::fromLatin1(kNothingToPrintMessage), PromptIcon::Information, this);
        return false;
    }
    if (PrintPagination(printer, pagination, fontSize, QString::fromLatin1(kApplicationTitle)))
        return true;
    zv::showMessage(PrintFailedText(printer), PromptIcon::Error, this);
    return false;
}

void TMainQuorinForm::FilePrintSetupExecute()
{
    Hold hold(this);
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrintSetupDialog dialog(*printer_, this);
    dialog.exec();
}

void TMainQuorinForm::SearchFindExecute() { ShowFindDialog(false); }

void TMainQuorinForm::SearchReplaceExecute() { ShowFindDialog(true); }

void TMainQuorinForm::ShowFindDialog(bool replace)
{
    const TFindDialog::Mode mode = replace ? TFindDialog::Mode::Replace : TFindDialog::Mode::Find;
    if (!findDialog_ || findDialog_->DialogMode() != mode) {
        delete findDialog_;
        findDialog_ = new TFindDialog(mode, this);
        connect(findDialog_, &TFindDialog::Find, this, [this] { FindInResults(findDialog_->FindText()); });
        if (replace)
            connect(findDialog_, &TFindDialog::Replace, this,
                    [this] { ReplaceInResults(findDialog_->FindText(), findDialog_->ReplaceText()); });
    }
    // Top-left corner at the client point (half the window's width, 10).
    findDialog_->move(mapToGlobal(QPoint(width() / 2, 10)));
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

bool TMainQuorinForm::FindInResults(const QString& text)
{
    // A repeated find goes on after the previous hit; it never wraps.
    const TTextPos start = richEdit2_->HasSelection() ? richEdit2_->SelectionEnd() : TTextPos{};
    const std::string needle = text.toStdString();
    const auto found = richEdit2_->Model().Find(needle, start, false);
    if (!found) {
        Hold hold(this);
        zv::showMessage(QStringLiteral("No search string '%1' was found!").arg(text), PromptIcon::Information, this);
        return false;
    }
    richEdit2_->setFocus();
    richEdit2_->SetSelection(*found, TResultsText::Advance(*found, needle.size()));
    return true;
}

bool TMainQuorinForm::ReplaceInResults(const QString& text, const QString& replacement)
{
    const std::string needle = text.toStdString();
    const auto found = richEdit2_->Model().Find(needle, TTextPos{}, true);
    if (!found) {
        Hold hold(this);
        zv::showMessage(QStringLiteral("No search string '%1' found!").arg(text), PromptIcon::Information, this);
        return false;
    }
    richEdit2_->SetSelection(*found, TResultsText::Advance(*found, needle.size()));
    richEdit2_->InsertText(replacement);
    return true;
}

} // namespace zv::analysis
