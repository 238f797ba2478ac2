// The numeric edit of both programs: a single-line edit that holds a number
// between Min and Max, shows it with a fixed number of decimals, lets only a
// well-formed number be typed, checks the value when the focus leaves and
// (TSpinFloatEdit) steps it with a two-arrow button and the arrow keys.
//
// Events follow the class library's names: OnChange fires on every change of
// the text (typed or written by code), OnEnter and OnExit when the keyboard
// focus enters or leaves the control within its window. Code that only
// brings a control in line with a document uses ChangeValueSilently, which
// fires no OnChange.
//
// OnValueCommit is for callers that act on the value as soon as it is given
// (a document that takes a length at once): a value written by code, a step
// of the button or the arrow keys, and Esc fire it at once; typed text
// (keys, paste, cut, undo) fires it once the number is complete, with Enter
// or when the focus leaves the control, and not for every keystroke, so
// that "2" on the way to "25" is never taken as a value.
#pragma once

#include <QLineEdit>
#include <QString>
#include <functional>
#include <stdexcept>

class QMenu;
class QToolButton;

namespace zv::controls {
// Raised by ChangeMin / ChangeMax when the limits would cross; the limits
// then stay as they were.
class EFloatEditLimits : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
} // namespace zv::controls

class TCustomFloatEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TCustomFloatEdit(QWidget* parent = nullptr);

    // Value: reading parses the text (or returns the pending value while
    // loading) and clamps silently; writing clamps with ShowError and
    // formats the text.
    long double ReadValue() const;
    void ChangeValue(long double x);
    long double Value() const { return ReadValue(); }
    void SetValue(long double x) { ChangeValue(x); }
    // ChangeValue without OnChange (or any other signal of the control).
    void ChangeValueSilently(long double x);

    int Digits() const { return digits_; }
    void ChangeDigits(int n);             // above 18 gives 18
    long double Min() const { return min_; }
    void ChangeMin(long double x);        // throws EFloatEditLimits when x > Max
    long double Max() const { return max_; }
    void ChangeMax(long double x);        // throws EFloatEditLimits when x < Min
    QString ErrorMessage() const { return errorMessage_; }
    void SetErrorMessage(const QString& text) { errorMessage_ = text; }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on) { autoSelect_ = on; }
    // The separator captured when the control was made.
    QChar DecimalSeparator() const { return QChar::fromLatin1(separator_); }
    // The value when the control last received the focus.
    long double EntryValue() const { return entryValue_; }

    // Message box with ErrorMessage when it is not empty.
    void ShowError();
    // v as the control shows it: Digits decimals, halves away from zero.
    QString FormatValue(long double v) const;

    // Form loading: between BeginLoading and Loaded a written Value is only
    // kept as the pending value (and reading returns it), so Min, Max and
    // Digits set in any order are in force before Loaded writes it.
    void BeginLoading();
    void Loaded();
    bool Loading() const { return loading_; }

    // Receives Enter and line feed (the key may be changed); neither
    // reaches the text. Unassigned: the key is dropped.
    std::function<void(TCustomFloatEdit* sender, QChar& key)> OnEnterPress;
    // Sees every typed character after the filter, refused ones included;
    // setting the key to a null QChar drops it.
    std::function<void(TCustomFloatEdit* sender, QChar& key)> OnKeyPress;

signals:
    void OnChange();
    void OnValueCommit();
    void OnEnter();
    void OnExit();

protected:
    enum class KeyVerdict {
        Pass,     // goes on to OnKeyPress and the edit
        Refused,  // OnKeyPress sees it, then it is dropped
        Consumed  // handled here; nothing else sees it
    };
    // The key-press filter; may change `key`.
    KeyVerdict FilterKey(QChar& key);
    // Whether typed keys may change the text.
    virtual bool EditorAllowsTyping() const;
    // Key-down stage of a key; false clears the key (no default handling).
    virtual bool KeyDown(QKeyEvent* event);

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TextChanged();
    // The check of leaving the control, on the text s: a number within the
    // limits is formatted and committed (true); anything else gives the
    // entry value back (false).
    bool CommitText(const QString& s);
    void CheckOnExit();
    // Enter after typing: the same check, the focus stays.
    void CommitOnEnter();

    int digits_ = 1;
    long double min_ = 0;
    long double max_ = 100.0L;
    char separator_;
    QString errorMessage_;
    long double entryValue_ = 0;
    long double pending_ = 0;
    bool loading_ = false;
    bool autoSelect_ = true;
    bool entered_ = false;  // between OnEnter and the exit check
    bool writing_ = false;  // ChangeValue is setting the text
    bool typedPending_ = false;  // text typed since the last commit
    unsigned commits_ = 0;  // OnValueCommit signals so far
};

namespace zv::controls {

// The two-arrow spin button: clicks once per press and release of an arrow;
// held down it repeats after 400 ms, then every 100 ms while the arrow stays
// pressed under the pointer. A left press first moves the keyboard focus to
// the focus control.
class TSpinButton : public QWidget {
    Q_OBJECT

public:
    explicit TSpinButton(QWidget* parent = nullptr);

    QWidget* FocusControl() const { return focusControl_; }
    void SetFocusControl(QWidget* control) { focusControl_ = control; }
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

signals:
    void OnUpClick();
    void OnDownClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FocusBeforeStep();

    QToolButton* up_;
    QToolButton* down_;
    QWidget* focusControl_ = nullptr;
};

} // namespace zv::controls

class TSpinFloatEdit : public TCustomFloatEdit {
    Q_OBJECT

public:
    static constexpr int ButtonWidth = 15;
    static constexpr int ButtonHeight = 17;

    // The run-time constructor (CreateSpinEdit).
    explicit TSpinFloatEdit(QWidget* parent = nullptr);

    long double Increment() const { return increment_; }
    void SetIncrement(long double step) { increment_ = step; }
    // False: no typing, no arrow keys, no cut or paste; the button still steps.
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool on);
    zv::controls::TSpinButton* Button() const { return button_; }

    // Replaces the built-in step; bIncrement is true for up.
    std::function<void(TSpinFloatEdit* sender, bool bIncrement)> OnComputedIncrement;

    // OnComputedIncrement, or Value plus or minus Increment (clamped).
    void Step(bool up);
    // Beep when read-only, else Step.
    virtual void UpClick();
    virtual void DownClick();

    // Smallest height the control accepts for its font.
    int MinimumHeight() const;
    // The line edit's hints, never lower than MinimumHeight, so that a
    // layout does not cut the control's lower edge.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool EditorAllowsTyping() const override;
    bool KeyDown(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The edit's context menu as the control shows it.
    QMenu* CreateContextMenu();
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void AdjustSpinSize();

    zv::controls::TSpinButton* button_;
    long double increment_ = 1.0L;
    bool editorEnabled_ = true;
};
