// The search thread of a sequence window. It takes a finished parameter
// snapshot (built on the user-interface thread by the window's
// search-options dialog), runs the engine on its worker at lower priority
// and hands the progress and log lines to the user-interface thread, which
// writes them into the progress window and the log editor.
//
// Use from the sequence window, in this order:
//   1. auto* w = new TPrimerWizard(dlg.SearchParams(mol, activeMol, file), SearchProgressForm, log);
//      The snapshot throws std::range_error when a spin value does not fit
//      in 32 bits; there is no thread then: treat the search as ended.
//   2. connect(w, &TPrimerWizard::OnTerminate, window, &Window::SearchDone);
//   3. optionally set RunOptions;
//   4. w->Start();
// The worker adds the pairs it finds to a list of its own, which nothing
// else touches while it runs; the window takes them with TakePairs once the
// worker has ended. So the window's own list, its view and its commands
// never share anything with the worker.
// OnTerminate runs on the user-interface thread once the worker has ended;
// the object deletes itself afterwards. To cancel, call Terminate(): from
// then on nothing reaches the progress window or the log, OnTerminate is not
// emitted, and when Terminate returns the worker has ended, so TakePairs
// hands over the pairs found before the cancel.
// A wizard that is never started is deleted by its creator.
#pragma once

#include "search/PrimerWizThread.h"

#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QTextEdit;
class TSearchProgressForm;

class TPrimerWizard : public QThread {
    Q_OBJECT

public:
    // Params: the finished snapshot (TSearchOptionsDlg::SearchParams);
    // ProgressForm and LogEdit: where the progress and log lines go (either
    // may be null). Must run on the user-interface thread.
    TPrimerWizard(zv::search::TSearchParams Params, TSearchProgressForm* ProgressForm, QTextEdit* LogEdit);
    ~TPrimerWizard() override;

    // Starts the worker one step below normal priority. Call once.
    void Start();
    // The cancel: stops forwarding at once, asks the engine to stop and waits
    // until the worker has left it. No OnTerminate follows.
    void Terminate();
    bool Terminated() const { return terminated_.load(); }

    // Moves the pairs found, in the order found, to the end of `into` and
    // returns true; on the user-interface thread, once the worker has ended
    // (in OnTerminate or after Terminate). While the worker still runs it
    // moves nothing and returns false.
    bool TakePairs(TPrimerPairList& into);

    const zv::search::TSearchParams& Params() const { return params_; }
    // What the engine reported; complete when OnTerminate runs.
    const zv::search::TSearchResult& Result() const { return result_; }
    // Text of an error that ended the worker, or empty.
    const QString& ErrorText() const { return errorText_; }

    // Options of the engine run (progress rate). Set before Start.
    zv::search::TSearchRunOptions RunOptions;
    // Test seam: called on the worker with every progress report before it
    // is handed on.
    std::function<void(const zv::search::TSearchProgress&)> WorkerProgressHook;
    // Test seam: called on the worker with every log line before it is
    // handed on.
    std::function<void(const zv::search::TLogStyle&, std::string_view)> WorkerLogHook;

signals:
    // The end handler: the worker has ended without being cancelled.
    void OnTerminate(TPrimerWizard* sender);

protected:
    void run() override;

private:
    class Forwarder;
    friend class Forwarder;

    void HandleFinished();
    // UI-thread halves of the forwarded calls.
    void ShowAddLine(const zv::search::TSearchProgress& p, const QString& line);
    void ShowFound(const zv::search::TSearchProgress& p, const QString& line, bool final);
    using LogLines = std::vector<std::pair<zv::search::TLogStyle, std::string>>;
    void ShowLogLines(const LogLines& lines);

    zv::search::TSearchParams params_;
    // The worker's pairs; the user-interface thread reads them only after
    // an acquiring load of workerLeft_ has seen true.
    TPrimerPairList pairs_;
    QPointer<TSearchProgressForm> progressForm_;
    QPointer<QTextEdit> logEdit_;
    std::atomic<bool> terminated_{false};
    // Set by the worker, releasing, as the last thing it does.
    std::atomic<bool> workerLeft_{false};
    zv::search::TSearchResult result_;
    QString errorText_;
};
