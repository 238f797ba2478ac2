// The sequence window's search: start, end, cancel and the search log.
#include "seqwindow/ChildWin.h"

#include "platform/Rtf.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/StyledTextDocument.h"
#include "search/ui/PrimerWizard.h"
#include "search/ui/ProgressForm.h"
#include "search/ui/SearchOptions.h"
#include "seqwindow/ChildWinParts.h"

#include <QTabWidget>
#include <QTextEdit>

namespace {

// First-line indent of the search log's paragraphs: 20 points.
constexpr int kLogFirstIndentTwips = 20 * 20;

} // namespace

bool TChildFormSeq::SearchRunning() const
{
    return !FSearchThread.isNull();
}

void TChildFormSeq::PSSearchExecute()
{
    // One search at a time in the whole program.
    if (TSearchProgressForm::FocusRunning())
        return;
    // A worker of this window that is still about (it never is once the
    // progress window is gone) ends first.
    CancelSearch();
    // The worker fills a list of its own; the window's list and view stay
    // empty until the search hands its pairs over.
    FramePrimerList->BeginSearch();
    FPairList->ClearPairs();

    // The hidden log editor the worker writes into.
    auto* log = new QTextEdit(this);
    log->setObjectName(QStringLiteral("LogEdit"));
    log->hide();
    log->setAcceptRichText(true);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(10);
    log->setFont(font);
    log->document()->setDefaultFont(font);
    FLogEdit = log;

    SearchProgressForm = new TSearchProgressForm(this);
    SearchProgressForm->show();

    TPrimerWizard* wizard = nullptr;
    try {
        // The dialog builds the finished snapshot here, on the user-interface thread.
        wizard = new TPrimerWizard(FSearchOptions->SearchParams(mol_, mol_, QString::fromStdString(mol_.FileName)),
                                   SearchProgressForm, log);
        FSearchThread = wizard;
        connect(wizard, &TPrimerWizard::OnTerminate, this, &TChildFormSeq::SearchDone);
        if (BeforeSearchStart)
            BeforeSearchStart(wizard);
        wizard->Start();
    } catch (...) {
        // A worker that never started is ours to free.
        if (wizard && !wizard->isRunning() && !wizard->isFinished()) {
            FSearchThread = nullptr;
            delete wizard;
        }
        SearchDone();
        return;
    }
    ActionStateUpdateUpdate();
    if (SearchProgressForm)
        SearchProgressForm->activateWindow();
}

void TChildFormSeq::CancelSearch()
{
    if (FSearchThread) {
        TPrimerWizard* w = FSearchThread;
        FSearchThread = nullptr;
        disconnect(w, nullptr, this, nullptr);
        // Returns once the worker has ended; it frees itself with the pairs
        // it found.
        w->Terminate();
    }
    if (FLogEdit) {
        delete FLogEdit.data();
        FLogEdit = nullptr;
    }
    if (SearchProgressForm && SearchProgressForm->Owner() == this) {
        delete SearchProgressForm.data();
        SearchProgressForm = nullptr;
    }
}

void TChildFormSeq::SearchDone()
{
    if (FSearchThread) {
        TPrimerWizard* w = FSearchThread;
        FSearchThread = nullptr;
        disconnect(w, &TPrimerWizard::OnTerminate, this, &TChildFormSeq::SearchDone);
        // After a cancel the worker has ended when Terminate returns; the
        // pairs it found so far are shown as well.
        w->Terminate();
        w->TakePairs(*FPairList);
    }
    QString saveError;
    if (FLogEdit) {
        if (!FLogFileName.isEmpty()) {
            try {
                zv::StyledText log = zv::StyledTextFromDocument(FLogEdit->document());
                // Every paragraph of the log starts 20 points in.
                for (zv::Paragraph& para : log.paragraphs())
                    para.firstIndentTwips = kLogFirstIndentTwips;
                zv::SaveRtfFile(FLogFileName.toStdString(), log);
            } catch (const std::exception& e) {
                // The results still show; the next search tries again.
                saveError = QString::fromStdString(e.what());
            }
        }
        delete FLogEdit.data();
        FLogEdit = nullptr;
    }
    RefreshResults();
    ShowPage(1);
    if (FramePrimerList->RowCount() > 0)
        FramePrimerList->SelectRow(0);
    if (SearchProgressForm && SearchProgressForm->Owner() == this) {
        delete SearchProgressForm.data();
        SearchProgressForm = nullptr;
    }
    ActionStateUpdateUpdate();
    if (!saveError.isEmpty())
        zv::showMessage(saveError, zv::PromptIcon::Error, this);
}

void TChildFormSeq::WMSearchCancel()
{
    if (FLogEdit) {
        zv::StyledText text;
        zv::TextStyle normal;
        normal.font = "Courier New";
        normal.sizePt = 10;
        zv::TextStyle bold = normal;
        bold.bold = true;
        text.append("\r\n\r\n\r\n", normal);
        text.append("Search canceled by user!", bold);
        text.append("\r\n", bold);
        text.append("", normal);
        zv::AppendStyledText(FLogEdit, text);
    }
    SearchDone();
}

void TChildFormSeq::RefreshResults()
{
    FramePrimerList->RefreshList();
}
