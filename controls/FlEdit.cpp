#include "controls/FlEdit.h"

#include "controls/ControlHooks.h"
#include "platform/NumberFormat.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr QChar kEscape(0x1b);

// A finite number from the text, or nothing.
std::optional<long double> ParseFinite(const QString& text)
{
    auto v = zv::ParseNumber(text.toStdString());
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

// The character a key event types, as the filter sees it: '\r' for Enter
// (with any modifier), Esc, backspace, or a printable character. Null for
// keys that type nothing (cursor keys, Delete) and for shortcuts.
QChar TypedChar(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return QLatin1Char('\r');
    if (e->key() == Qt::Key_Escape)
        return kEscape;
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return {};
    const QString text = e->text();
    if (text.size() != 1)
        return {};
    const QChar c = text.front();
    if (c == QLatin1Char('\b') || c == QLatin1Char('\n'))
        return c;
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
        return {};
    return c;
}

} // namespace

// ---------------------------------------------------------------------------
// TCustomFloatEdit

TCustomFloatEdit::TCustomFloatEdit(QWidget* parent)
    : QLineEdit(parent), separator_(zv::DecimalSeparator())
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, &TCustomFloatEdit::TextChanged);
    setText(FormatValue(min_));
    entryValue_ = min_;
}

QString TCustomFloatEdit::FormatValue(long double v) const
{
    return QString::fromStdString(zv::FormatFixed(v, digits_, separator_));
}

long double TCustomFloatEdit::ReadValue() const
{
    if (loading_)
        return pending_;
    QString s = text();
    if (s.isEmpty() || s == QLatin1String("-") || s == QString(DecimalSeparator()) || s == QLatin1String("E"))
        s = QStringLiteral("0");
    long double v = ParseFinite(s).value_or(min_);
    if (v < min_)
        v = min_;
    if (!(v <= max_))
        v = max_;
    return v;
}

void TCustomFloatEdit::ChangeValue(long double x)
{
    if (loading_) {
        pending_ = x;
        return;
    }
    if (!(x <= max_)) {
        ShowError();
        x = max_;
    }
    if (x < min_) {
        ShowError();
        x = min_;
    }
    // A written value replaces whatever was typed.
    typedPending_ = false;
    const bool writing = writing_;
    writing_ = true;
    setText(FormatValue(x));
    writing_ = writing;
}

void TCustomFloatEdit::TextChanged()
{
    const bool byCode = writing_;
    if (!byCode)
        typedPending_ = true;
    emit OnChange();
    if (byCode) {
        ++commits_;
        emit OnValueCommit();
    }
}

void TCustomFloatEdit::ChangeValueSilently(long double x)
{
    const QSignalBlocker blocker(this);
    ChangeValue(x);
}

void TCustomFloatEdit::ChangeDigits(int n)
{
    if (n == digits_)
        return;
    digits_ = std::clamp(n, 0, 18);
    ChangeValue(ReadValue());
}

void TCustomFloatEdit::ChangeMin(long double x)
{
    if (x == min_)
        return;
    if (x > max_)
        throw zv::controls::EFloatEditLimits("Minimum value must not be greater than maximum value !");
    min_ = x;
    ChangeValue(ReadValue());
}

void TCustomFloatEdit::ChangeMax(long double x)
{
    if (x == max_)
        return;
    if (x < min_)
        throw zv::controls::EFloatEditLimits("Maximum value must not be less than minimum value !");
    max_ = x;
    ChangeValue(ReadValue());
}

void TCustomFloatEdit::ShowError()
{
    if (!errorMessage_.isEmpty())
        zv::controls::ShowMessage(this, errorMessage_);
}

void TCustomFloatEdit::BeginLoading()
{
    if (loading_)
        return;
    pending_ = ReadValue();
    loading_ = true;
}

void TCustomFloatEdit::Loaded()
{
    if (!loading_)
        return;
    loading_ = false;
    ChangeValue(pending_);
}

bool TCustomFloatEdit::EditorAllowsTyping() const { return !isReadOnly(); }

bool TCustomFloatEdit::KeyDown(QKeyEvent*) { return true; }

TCustomFloatEdit::KeyVerdict TCustomFloatEdit::FilterKey(QChar& key)
{
    if (key == QLatin1Char('\r') || key == QLatin1Char('\n')) {
        CommitOnEnter();
        if (OnEnterPress)
            OnEnterPress(this, key);
        key = QChar();
        return KeyVerdict::Consumed;
    }
    if (key == kEscape) {
        ChangeValue(entryValue_);
        selectAll();
        return KeyVerdict::Pass;
    }
    if (key.unicode() < 0x20 || key.unicode() == 0x7f)
        return KeyVerdict::Pass;

    // R: the text without the selection; N: the text as the key would leave it.
    const QChar sep = DecimalSeparator();
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selLength = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    QString r = text();
    r.remove(selStart, selLength);
    QString n = r;
    n.insert(selStart, key);

    const bool isDigit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    const bool once = key == QLatin1Char('-') || key == QLatin1Char('e') || key == sep;
    const int sepAt = static_cast<int>(n.indexOf(sep));
    if (!isDigit && !once)
        return KeyVerdict::Refused;
    if (once && r.contains(key))
        return KeyVerdict::Refused;
    if (key == QLatin1Char('-') && min_ >= 0)
        return KeyVerdict::Refused;
    if (key == sep && digits_ == 0)
        return KeyVerdict::Refused;
    if (sepAt >= 0 && n.size() - sepAt - 1 > digits_)
        return KeyVerdict::Refused;
    if (key == QLatin1Char('-') && !n.startsWith(QLatin1Char('-')))
        return KeyVerdict::Refused;

    // A lone sign or separator becomes a number at once, with the digit the
    // user will overwrite selected. Only where typing may change the text.
    if (n == QLatin1String("-") || n == QString(sep)) {
        if (EditorAllowsTyping()) {
            if (n == QLatin1String("-")) {
                setText(QStringLiteral("-0"));
                setSelection(1, 1);
            } else {
                setText(QStringLiteral("0") + sep + QStringLiteral("0"));
                setSelection(2, 1);
            }
        }
        key = QChar();
        return KeyVerdict::Consumed;
    }
    return KeyVerdict::Pass;
}

void TCustomFloatEdit::keyPressEvent(QKeyEvent* e)
{
    const bool keyDownPasses = KeyDown(e);
    QChar key = TypedChar(e);
    if (key.isNull()) {
        if (keyDownPasses && (e->text().size() <= 1 || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))))
            QLineEdit::keyPressEvent(e);
        else
            e->accept();  // cleared key, or composed text that bypasses the filter
        return;
    }
    const QChar typed = key;
    switch (FilterKey(key)) {
    case KeyVerdict::Consumed:
        e->accept();
        return;
    case KeyVerdict::Refused:
        if (OnKeyPress)
            OnKeyPress(this, key);
        e->accept();
        return;
    case KeyVerdict::Pass:
        break;
    }
    if (OnKeyPress)
        OnKeyPress(this, key);
    e->accept();
    if (key.isNull() || key == kEscape || !EditorAllowsTyping())
        return;
    if (key != typed) {
        insert(QString(key));
        return;
    }
    QLineEdit::keyPressEvent(e);
    e->accept();
}

void TCustomFloatEdit::inputMethodEvent(QInputMethodEvent* e)
{
    if (e->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    // Text an input method commits is typed key by key, through the filter.
    const QString committed = e->commitString();
    const QString preedit = e->preeditString();
    const QList<QInputMethodEvent::Attribute> attributes = e->attributes();
    e->accept();
    QInputMethodEvent clear;
    QLineEdit::inputMethodEvent(&clear);
    QPointer<TCustomFloatEdit> self(this);
    for (const QChar c : committed) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        keyPressEvent(&key);
        if (!self)
            return;
    }
    if (!preedit.isEmpty()) {
        QInputMethodEvent rest(preedit, attributes);
        QLineEdit::inputMethodEvent(&rest);
    }
}

void TCustomFloatEdit::focusInEvent(QFocusEvent* e)
{
    const bool hadSelection = hasSelectedText();
    QLineEdit::focusInEvent(e);
    if (entered_)  // back from another window or a menu: no new entry
        return;
    entered_ = true;
    const bool leftPress =
        e->reason() == Qt::MouseFocusReason && (QGuiApplication::mouseButtons() & Qt::LeftButton);
    if (autoSelect_ && !leftPress)
        selectAll();
    else if (!autoSelect_ && !hadSelection && hasSelectedText())
        deselect();  // the line edit's own select-all on Tab
    entryValue_ = ReadValue();
    emit OnEnter();
}

void TCustomFloatEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Switching windows or opening a menu keeps the focus in the control.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    if (!entered_)
        return;
    entered_ = false;
    CheckOnExit();
}

bool TCustomFloatEdit::CommitText(const QString& s)
{
    const auto v = ParseFinite(s);
    if (!v || *v < min_ || *v > max_) {
        ChangeValue(entryValue_);
        return false;
    }
    // The formatted number is the value; typed text that already shows it
    // changes nothing on the screen and is committed here.
    const bool typed = typedPending_;
    const unsigned before = commits_;
    ChangeValue(ParseFinite(FormatValue(*v)).value_or(*v));
    if (typed && commits_ == before) {
        ++commits_;
        emit OnValueCommit();
    }
    return true;
}

void TCustomFloatEdit::CommitOnEnter()
{
    if (!typedPending_)
        return;
    QString s = text();
    if (s.isEmpty())
        s = FormatValue(min_);
    if (!CommitText(s)) {
        ShowError();
        selectAll();
    }
}

void TCustomFloatEdit::CheckOnExit()
{
    QString s = text();
    if (s.isEmpty())
        s = FormatValue(min_);
    emit OnExit();
    if (!CommitText(s)) {
        // The message box and the return of the focus wait until the focus
        // change now under way has finished.
        QPointer<TCustomFloatEdit> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (!self)
                    return;
                self->ShowError();
                self->selectAll();
                self->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    }
}

// ---------------------------------------------------------------------------
// TSpinButton

namespace zv::controls {

TSpinButton::TSpinButton(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    for (QToolButton* b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(400);
        b->setAutoRepeatInterval(100);
        b->setCursor(Qt::ArrowCursor);
        connect(b, &QToolButton::pressed, this, &TSpinButton::FocusBeforeStep);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, &TSpinButton::OnUpClick);
    connect(down_, &QToolButton::clicked, this, &TSpinButton::OnDownClick);
}

void TSpinButton::FocusBeforeStep()
{
    if (focusControl_ && !focusControl_->hasFocus() && focusControl_->isEnabled()
        && focusControl_->focusPolicy() != Qt::NoFocus)
        focusControl_->setFocus(Qt::OtherFocusReason);
}

void TSpinButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int upHeight = height() / 2;
    up_->setGeometry(0, 0, width(), upHeight);
    down_->setGeometry(0, upHeight, width(), height() - upHeight);
}

} // namespace zv::controls

// ---------------------------------------------------------------------------
// TSpinFloatEdit

TSpinFloatEdit::TSpinFloatEdit(QWidget* parent)
    : TCustomFloatEdit(parent), button_(new zv::controls::TSpinButton(this))
{
    button_->resize(ButtonWidth, ButtonHeight);
    button_->SetFocusControl(this);
    button_->show();
    connect(button_, &zv::controls::TSpinButton::OnUpClick, this, &TSpinFloatEdit::UpClick);
    connect(button_, &zv::controls::TSpinButton::OnDownClick, this, &TSpinFloatEdit::DownClick);
    AdjustSpinSize();
}

void TSpinFloatEdit::SetEditorEnabled(bool on)
{
    editorEnabled_ = on;
    setAcceptDrops(on);
}

bool TSpinFloatEdit::EditorAllowsTyping() const
{
    return editorEnabled_ && TCustomFloatEdit::EditorAllowsTyping();
}

void TSpinFloatEdit::Step(bool up)
{
    if (OnComputedIncrement) {
        OnComputedIncrement(this, up);
        return;
    }
    ChangeValue(up ? ReadValue() + increment_ : ReadValue() - increment_);
}

void TSpinFloatEdit::UpClick()
{
    if (isReadOnly())
        zv::controls::Beep();
    else
        Step(true);
}

void TSpinFloatEdit::DownClick()
{
    if (isReadOnly())
        zv::controls::Beep();
    else
        Step(false);
}

bool TSpinFloatEdit::KeyDown(QKeyEvent* event)
{
    if (!editorEnabled_)
        return false;
    if (event->key() == Qt::Key_Up) {
        UpClick();
        return false;
    }
    if (event->key() == Qt::Key_Down) {
        DownClick();
        return false;
    }
    return true;
}

int TSpinFloatEdit::MinimumHeight() const
{
    const int fontHeight = fontMetrics().height();
    const int screenFontHeight = QFontMetrics(QApplication::font()).height();
    constexpr int borderHeight = 1;
    return fontHeight + std::min(screenFontHeight, fontHeight) / 4 + 4 * borderHeight + 2;
}

QSize TSpinFloatEdit::sizeHint() const
{
    const QSize hint = TCustomFloatEdit::sizeHint();
    return {hint.width(), std::max(hint.height(), MinimumHeight())};
}

QSize TSpinFloatEdit::minimumSizeHint() const
{
    const QSize hint = TCustomFloatEdit::minimumSizeHint();
    return {hint.width(), std::max(hint.height(), MinimumHeight())};
}

void TSpinFloatEdit::AdjustSpinSize()
{
    const int minHeight = MinimumHeight();
    // A visible control gets the resize event of this at once and lays out
    // in it; a hidden one only when it is shown, and a resize made while a
    // pending one is delivered is dropped. Lay out for the new height here
    // as well, so the button never keeps the geometry of an older size.
    if (height() < minHeight)
        resize(width(), minHeight);
    // Inside the frame, one pixel clear of its right and bottom edges (with
    // a two-pixel frame: left = Width - 15 - 3, top 2, height = Height - 5).
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
    const int clientWidth = width() - 2 * frame;
    const int clientHeight = height() - 2 * frame;
    button_->setGeometry(frame + clientWidth - ButtonWidth - 1, frame, ButtonWidth, clientHeight - 1);
    // The text never runs under the button.
    setTextMargins(0, 0, ButtonWidth + 2, 0);
}

void TSpinFloatEdit::resizeEvent(QResizeEvent* event)
{
    TCustomFloatEdit::resizeEvent(event);
    AdjustSpinSize();
}

QMenu* TSpinFloatEdit::CreateContextMenu()
{
    // With typing off the menu is built as for a read-only edit: no undo,
    // cut, paste or delete.
    const bool readOnly = isReadOnly();
    if (!editorEnabled_ && !readOnly)
        setReadOnly(true);
    QMenu* menu = createStandardContextMenu();
    if (isReadOnly() != readOnly)
        setReadOnly(readOnly);
    return menu;
}

void TSpinFloatEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TSpinFloatEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // No middle-button paste of the selection while typing is off.
    if (event->button() == Qt::MiddleButton && !editorEnabled_) {
        event->accept();
        return;
    }
    TCustomFloatEdit::mouseReleaseEvent(event);
}
