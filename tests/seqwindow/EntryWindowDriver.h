// Driving the sequence entry window in tests: its file dialogs answered from
// a queue, and the user's work done in it once it is up as the modal window.
#pragma once

#include "seqwindow/InsertSeq.h"

#include <QAction>
#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace entrywindow {

// Answers the entry window's file dialogs from a queue (an empty queue
// cancels the dialog) and records each request; the hook it replaced comes
// back when it goes.
struct Chooser {
    QStringList answers;
    QList<TInsertSeqForm::TFileDialogKind> kinds;
    QStringList folders;

    Chooser() : previous(std::exchange(TInsertSeqForm::FileChooser, {}))
    {
        TInsertSeqForm::FileChooser = [this](QWidget*, TInsertSeqForm::TFileDialogKind kind, const QString& folder) {
            kinds.append(kind);
            folders.append(folder);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
    }
    ~Chooser() { TInsertSeqForm::FileChooser = std::move(previous); }
    Chooser(const Chooser&) = delete;
    Chooser& operator=(const Chooser&) = delete;

private:
    TInsertSeqForm::TFileChooser previous;
};

// Hands the entry window the caller is about to bring up to `work` once it
// is the modal window; `work` does the user's part and closes it (Accept,
// Cancel or done()).
inline void WhenEntryWindowOpens(std::function<void(TInsertSeqForm*)> work)
{
    QTimer::singleShot(0, [work = std::move(work)] {
        auto* form = qobject_cast<TInsertSeqForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        work(form);
    });
}

// The entry window's Open, the user choosing `file`.
inline void OpenInEntryWindow(TInsertSeqForm* form, const QString& file)
{
    Chooser chooser;
    chooser.answers = {file};
    form->FileOpen->trigger();
}

} // namespace entrywindow
