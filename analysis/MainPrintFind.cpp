// Printing and find/replace of the main window's results pane.
#include "analysis/Main.h"

#include "analysis/FindDialog.h"
#include "analysis/core/ResultsPrinting.h"
#include "platform/qt/LinePrinter.h"
#include "platform/qt/Prompts.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QTextEdit>

namespace zv::analysis {

namespace {

// The pane's font size: the printer font is the pane's font.
int PaneFontSize(const QTextEdit* pane)
{
    const int size = pane->font().pointSize();
    return size > 0 ? size : 10;
}

} // namespace

void TMainQuorinForm::FilePrintDlgExecute()
{
    Hold hold(this);
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    std::vector<std::string> lines = DocumentLines(richEdit2_->document());
    DropTrailingBlankLines(lines);
    const PrintMetrics metrics = PrintMetricsOf(*printer_, PaneFontSize(richEdit2_));
    QPrintDialog dialog(printer_.get(), this);
    PreparePrintDialog(dialog, lines.size(), metrics);
    const bool accepted = ExecPrintDialog ? ExecPrintDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return;
    PrintResults(*printer_);
}

bool TMainQuorinForm::PrintResults(QPrinter& printer)
{
    std::vector<std::string> lines = DocumentLines(richEdit2_->document());
    DropTrailingBlankLines(lines);
    const PrintRange range = PrintRangeOf(printer, richEdit2_->textCursor());
    const int fontSize = PaneFontSize(richEdit2_);
    Pagination pagination = Paginate(lines, PageSetupOf(printer, fontSize), range);
    NumberPagesInDocument(pagination, range);
    if (PrintPagination(printer, pagination, fontSize, QString::fromLatin1(kApplicationTitle)))
        return true;
    zv::showMessage(QStringLiteral("Printing failed!"), PromptIcon::Error, this);
    return false;
}

void TMainQuorinForm::FilePrintSetupExecute()
{
    Hold hold(this);
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPageSetupDialog dialog(printer_.get(), this);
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
    const QTextCursor current = richEdit2_->textCursor();
    // A repeated find goes on after the previous hit; it never wraps.
    const int start = current.hasSelection() ? current.selectionEnd() : 0;
    const QTextCursor found = text.isEmpty() ? QTextCursor() : richEdit2_->document()->find(text, start);
    if (found.isNull()) {
        Hold hold(this);
        zv::showMessage(QStringLiteral("No search string '%1' was found!").arg(text), PromptIcon::Information, this);
        return false;
    }
    richEdit2_->setFocus();
    QTextCursor select(richEdit2_->document());
    select.setPosition(found.selectionStart());
    select.setPosition(found.selectionStart() + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
    richEdit2_->setTextCursor(select);
    return true;
}

bool TMainQuorinForm::ReplaceInResults(const QString& text, const QString& replacement)
{
    const QTextCursor found =
        text.isEmpty() ? QTextCursor() : richEdit2_->document()->find(text, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull()) {
        Hold hold(this);
        zv::showMessage(QStringLiteral("No search string '%1' found!").arg(text), PromptIcon::Information, this);
        return false;
    }
    richEdit2_->setTextCursor(found);
    QTextCursor c = richEdit2_->textCursor();
    c.insertText(replacement);
    richEdit2_->setTextCursor(c);
    return true;
}

} // namespace zv::analysis
