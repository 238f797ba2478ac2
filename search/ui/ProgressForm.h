// The progress window of a running search: an animation, a progress bar, a
// memo of progress lines and a Cancel button that asks the owning sequence
// window to stop the search. The program keeps at most one, in
// SearchProgressForm; its existence means that a search runs.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QFrame;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace zv::search {

// The cancel request posted to the owner of a progress window. It carries
// the identity of the progress window that sent it; the owner acts on it only
// while that window is the current SearchProgressForm.
class TSearchCancelEvent : public QEvent {
public:
    // The event type, registered once in the user event range.
    static QEvent::Type EventType();

    explicit TSearchCancelEvent(quint64 progressId) : QEvent(EventType()), progressId_(progressId) {}
    quint64 ProgressId() const { return progressId_; }

private:
    quint64 progressId_;
};

} // namespace zv::search

class TSearchProgressForm : public QWidget {
    Q_OBJECT

public:
    // CreateProgress: `owner` is the sequence window that runs the search
    // (it receives the cancel request); the window is centred on the owner's
    // top-level window.
    explicit TSearchProgressForm(QWidget* owner);
    ~TSearchProgressForm() override;

    // Identity of this window, never reused within the process.
    quint64 Id() const { return id_; }
    QWidget* Owner() const { return owner_; }

    // Maximum, position and step of the bar, each the absolute value.
    void SetProgress(int max, int step, int position);
    // Advances the bar by |n| (never beyond its maximum).
    void StepProgress(int n);
    int ProgressMax() const { return max_; }
    int ProgressPosition() const { return position_; }
    int ProgressStep() const { return step_; }

    // Appends the text to the memo; every "\r\n" in it starts a new line.
    void AddLine(const QString& text);
    // Replaces the memo's last line by the text (which may hold "\r\n").
    void ReplaceLastLine(const QString& text);
    QStringList MemoLines() const { return lines_; }

    // Posts the cancel request to the owner and returns at once.
    void BtnCancelClick();

    // When a progress window exists: brings it to the front and returns true.
    static bool FocusRunning();

    QWidget* Animate;
    QProgressBar* ProgressBar;
    QPushButton* BtnCancel;
    QFrame* Panel1;
    QPlainTextEdit* MemoLeft;
    QPlainTextEdit* MemoProgress;

protected:
    // The window never closes itself; only its owner frees it.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowLines();

    QPointer<QWidget> owner_;
    quint64 id_;
    int max_ = 1000;
    int step_ = 1;
    int position_ = 0;
    QStringList lines_;
};

// The progress window of the running search, or null.
inline QPointer<TSearchProgressForm> SearchProgressForm;

namespace zv::search {
// Whether the event is a cancel request from the current progress window.
bool IsCurrentSearchCancel(const QEvent* event);
} // namespace zv::search
