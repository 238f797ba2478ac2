/*
 * Builds and drives the progress window: a busy bar, a value bar, a Cancel button and a read-only
 * memo redrawn from the line list lines_. Each window takes a fresh id from a process-wide
 * counter, and Cancel posts a TSearchCancelEvent with that id to the owner. IsCurrentSearchCancel
 * accepts the event only while the posting window is still SearchProgressForm, so a cancel from a
 * replaced window is dropped.
 */
#include "search/ui/ProgressForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>
#include <cstdlib>

namespace {

// fetch_add returns the value before the increment, so the first window gets id 1, the next 2,
// even when windows are built on different threads.
std::atomic<quint64> g_nextProgressId{1};

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    memo->setFont(f);
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Text, QColor(128, 128, 128));
    memo->setPalette(pal);
    return memo;
}

// Only "\r\n" splits: "a\r\nb" gives two lines, text without it gives one, and an empty text gives
// one empty line.
QStringList SplitLines(const QString& text)
{
    return text.split(QStringLiteral("\r\n"));
}

} // namespace

QEvent::Type zv::search::TSearchCancelEvent::EventType()
{
    // Asked for at a fixed offset in the user range so that it stays the
    // same in every run; Qt hands out another free type if that one is taken.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 0x29C));
    return type;
}

// CustomizeWindowHint with only WindowTitleHint asks for a title bar without the usual buttons;
// with closeEvent ignoring and WA_DeleteOnClose off, only the owner ends the window.
TSearchProgressForm::TSearchProgressForm(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      owner_(owner), id_(g_nextProgressId.fetch_add(1))
{
    setObjectName(QStringLiteral("SearchProgressForm"));
    setWindowTitle(QStringLiteral("Processing primers..."));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(420, 300);

    auto* layout = new QVBoxLayout(this);
    // Running indicator at the top, moving for as long as the window shows.
    auto* animate = new QProgressBar(this);
    animate->setObjectName(QStringLiteral("Animate"));
    // A range of 0 to 0 makes QProgressBar show its busy animation instead of a value.
    animate->setRange(0, 0);
    animate->setTextVisible(false);
    animate->setMaximumHeight(12);
    Animate = animate;
    layout->addWidget(Animate);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 1000);
    ProgressBar->setValue(0);
    ProgressBar->setEnabled(true);
    layout->addWidget(ProgressBar);

    auto* buttonRow = new QHBoxLayout;
    BtnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttonRow->addStretch(1);
    buttonRow->addWidget(BtnCancel);
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* memos = new QHBoxLayout(Panel1);
    memos->setContentsMargins(0, 0, 0, 0);
    MemoLeft = MakeMemo(Panel1, "MemoLeft");
    MemoLeft->setFixedWidth(12);
    MemoProgress = MakeMemo(Panel1, "MemoProgress");
    memos->addWidget(MemoLeft);
    memos->addWidget(MemoProgress, 1);
    layout->addWidget(Panel1, 1);

    connect(BtnCancel, &QPushButton::clicked, this, &TSearchProgressForm::BtnCancelClick);
}

TSearchProgressForm::~TSearchProgressForm() = default;

// Example: SetProgress(-50, 2, 80) gives max_ 50, step_ 2 and position_ min(80, 50) = 50; with max
// 0 the bar's maximum becomes 1 while max_ stays 0.
void TSearchProgressForm::SetProgress(int max, int step, int position)
{
    max_ = std::abs(max);
    position_ = std::min(std::abs(position), max_);
    step_ = std::abs(step);
    // A bar whose range is empty would show as busy; keep it a bar.
    ProgressBar->setMaximum(std::max(max_, 1));
    ProgressBar->setValue(position_);
}

void TSearchProgressForm::StepProgress(int n)
{
    // step_ plays no part here: position 45 with max 50 and n = -10 goes to min(55, 50) = 50.
    position_ = std::min(position_ + std::abs(n), max_);
    ProgressBar->setValue(position_);
}

void TSearchProgressForm::AddLine(const QString& text)
{
    lines_.append(SplitLines(text));
    ShowLines();
}

void TSearchProgressForm::ReplaceLastLine(const QString& text)
{
    // On an empty memo this only appends; a text holding "\r\n" replaces one line by several.
    if (!lines_.isEmpty())
        lines_.removeLast();
    lines_.append(SplitLines(text));
    ShowLines();
}

void TSearchProgressForm::ShowLines()
{
    // The whole memo is rebuilt from lines_ on each change, then the cursor moves to the end so
    // the newest line stays in view.
    MemoProgress->setPlainText(lines_.join(QLatin1Char('\n')));
    MemoProgress->moveCursor(QTextCursor::End);
    MemoProgress->ensureCursorVisible();
}

void TSearchProgressForm::BtnCancelClick()
{
    // owner_ is a QPointer, so nothing is posted once the owner is gone; Qt takes the posted
    // event, and nothing here stops the search itself.
    if (owner_)
        QCoreApplication::postEvent(owner_, new zv::search::TSearchCancelEvent(id_));
}

bool TSearchProgressForm::FocusRunning()
{
    TSearchProgressForm* form = SearchProgressForm;
    if (!form)
        return false;
    form->show();
    form->raise();
    form->activateWindow();
    return true;
}

void TSearchProgressForm::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void TSearchProgressForm::showEvent(QShowEvent* event)
{
    if (owner_) {
        const QRect o = owner_->window()->frameGeometry();
        // Example: an owner frame at (100, 100) sized 800 by 600 and a 420 by 300 form place the
        // form at (290, 250).
        move(o.left() + o.width() / 2 - width() / 2, o.top() + o.height() / 2 - height() / 2);
    }
    QWidget::showEvent(event);
}

bool zv::search::IsCurrentSearchCancel(const QEvent* event)
{
    if (event->type() != TSearchCancelEvent::EventType())
        return false;
    // The cast holds because the type was checked first; a cancel from window 3 arriving after
    // window 4 became current returns false.
    const auto* cancel = static_cast<const TSearchCancelEvent*>(event);
    return SearchProgressForm && SearchProgressForm->Id() == cancel->ProgressId();
}
