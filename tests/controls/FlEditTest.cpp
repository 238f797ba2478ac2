/*
 * Exercises the spin float edit against a hook recorder and real focus changes. It covers how
 * values are formatted, typed, read, clamped and committed, how entering and leaving select, check
 * and restore the text, how the spin button and arrow keys step, and how the read-only and
 * editor-off states block edits. Most tests build a fresh edit. Those that need focus use
 * FocusWindow, which shows an active window with a second edit, so that entering and leaving the
 * spin edit are real focus changes. Table cases run in loops, with a trace naming each case.
 */
#include "controls/FlEdit.h"
#include "TestSupport.h"
#include "platform/NumberFormat.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each test starts and ends with '.' as the global decimal separator, so a test that switches to
// ',' cannot change the next one.
class FloatEditTest : public ::testing::Test {
protected:
    void SetUp() override { zv::SetDecimalSeparator('.'); }
    void TearDown() override { zv::SetDecimalSeparator('.'); }

    // Takes the messages and beeps raised during the test, except while a nested HookRecorder
    // lives, which takes them instead.
    HookRecorder hooks;
};

// A window with the spin edit and a second edit to move the focus to.
struct FocusWindow {
    QWidget window;
    TSpinFloatEdit* edit;
    QLineEdit* other;

    FocusWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        edit = new TSpinFloatEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
    }
    // Active, with the focus on the other edit.
    bool Ready()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        FocusOther();
        return other->hasFocus();
    }
    // Tab is a focus reason that makes entry select all of the text, unlike a left mouse press.
    void FocusEdit() { edit->setFocus(Qt::TabFocusReason); }
    void FocusOther() { other->setFocus(Qt::TabFocusReason); }
};

// Compares at double precision: a value parsed into long double and a long double literal count as
// equal if both narrow to the same double.
long double Rounded(long double v) { return static_cast<long double>(static_cast<double>(v)); }

// ---------------------------------------------------------------------------

TEST_F(FloatEditTest, StartsWithItsDefaultsAndFormatsHalvesAwayFromZero)
{
    TSpinFloatEdit edit;
    EXPECT_EQ(edit.text(), "0.0");
    EXPECT_EQ(edit.Digits(), 1);
    EXPECT_EQ(edit.Min(), 0);
    EXPECT_EQ(edit.Max(), 100);
    EXPECT_EQ(edit.Increment(), 1);
    EXPECT_TRUE(edit.EditorEnabled());
    EXPECT_TRUE(edit.alignment() & Qt::AlignRight);

    struct Case { long double value; int digits; const char* text; };
    // Halves round away from zero at the shown digits: -1.25 gives -1.3, 2.5 gives 3 and -2.5
    // gives -3. 9.995 carries into 10.00, and -0.04 rounds to a zero shown without a sign.
    const Case cases[] = {
        {0.05L, 1, "0.1"},   {-1.25L, 1, "-1.3"}, {2.5L, 0, "3"},     {-2.5L, 0, "-3"},
        {55, 0, "55"},       {64, 2, "64.00"},    {9.995L, 2, "10.00"}, {-0.04L, 1, "0.0"},
        {1.0L / 3, 5, "0.33333"},
    };
    for (const auto& c : cases) {
        // Min is lowered on each pass so that negative values are not clamped to the default Min
        // of 0, and Digits is set before the value it formats.
        edit.ChangeMin(-100);
        edit.ChangeDigits(c.digits);
        edit.ChangeValue(c.value);
        EXPECT_EQ(edit.text().toStdString(), c.text) << static_cast<double>(c.value) << " / " << c.digits;
    }
    // Digits above 18 are capped at 18.
    edit.ChangeDigits(25);
    EXPECT_EQ(edit.Digits(), 18);
    // No value left the range, so no message was raised.
    EXPECT_TRUE(hooks.messages.isEmpty());
}

TEST_F(FloatEditTest, UsesTheSeparatorCapturedAtCreation)
{
    // The separator is read when the edit is built, so putting the global one back to '.'
    // afterwards leaves this edit on ','.
    zv::SetDecimalSeparator(',');
    TSpinFloatEdit edit;
    zv::SetDecimalSeparator('.');
    edit.ChangeDigits(2);
    edit.ChangeValue(1.5L);
    EXPECT_EQ(edit.text(), "1,50");
    EXPECT_EQ(edit.Value(), 1.5L);
    edit.setText("");
    // A separator typed into empty text becomes "0,0", with a zero on each side of it.
    QTest::keyClick(&edit, ',');
    EXPECT_EQ(edit.text(), "0,0");
    edit.setText("1,5");
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, '.');
    EXPECT_EQ(edit.text(), "1,5") << "the other separator cannot be typed";
}

// Each case types one key into a fresh edit with the given text, selection, Min and Digits, then
// checks the text and, where given, the selection.
TEST_F(FloatEditTest, KeyFilterFromTable)
{
    struct Case {
        const char* name;
        const char* text;
        int selStart;   // cursor position when selLength is 0
        int selLength;
        long double min;
        int digits;
        char key;
        const char* expected;
        int expSelStart;  // -1: no selection expected
        int expSelLength;
    };
    // A minus or separator typed into empty text, or over a whole selection, yields "-0" or "0.0"
    // with the trailing zero selected, so the next digit replaces it. A minus needs a negative Min
    // and position 0. A separator needs Digits above 0. Decimals stop at Digits unless one is
    // selected, and only one small e is allowed. Range is not checked while typing, so "999"
    // passes with Max 100.
    const Case cases[] = {
        {"minus into empty, negative Min", "", 0, 0, -10, 1, '-', "-0", 1, 1},
        {"minus with Min 0 or more", "", 0, 0, 0, 1, '-', "", -1, 0},
        {"separator into empty", "", 0, 0, 0, 1, '.', "0.0", 2, 1},
        {"separator with Digits 0", "", 0, 0, 0, 0, '.', "", -1, 0},
        {"second decimal refused", "1.5", 3, 0, 0, 1, '3', "1.5", -1, 0},
        {"replacing a decimal", "1.5", 2, 1, 0, 1, '7', "1.7", -1, 0},
        {"letter refused", "12", 2, 0, 0, 1, 'x', "12", -1, 0},
        {"capital E refused", "12", 2, 0, 0, 1, 'E', "12", -1, 0},
        {"small e typed", "12", 2, 0, 0, 1, 'e', "12e", -1, 0},
        {"second e refused", "1e5", 3, 0, 0, 1, 'e', "1e5", -1, 0},
        {"e replacing the selected e", "1e5", 1, 1, 0, 1, 'e', "1e5", -1, 0},
        {"second separator refused", "1.5", 1, 0, 0, 2, '.', "1.5", -1, 0},
        {"separator replacing the selected one", "1.5", 1, 1, 0, 2, '.', "1.5", -1, 0},
        {"minus at the start", "5", 0, 0, -10, 1, '-', "-5", -1, 0},
        {"minus not at the start", "5", 1, 0, -10, 1, '-', "5", -1, 0},
        {"second minus refused", "-5", 0, 0, -10, 1, '-', "-5", -1, 0},
        {"minus over a selected whole", "-5", 0, 2, -10, 1, '-', "-0", 1, 1},
        {"separator over a selected whole", "1.2", 0, 3, 0, 1, '.', "0.0", 2, 1},
        {"digit before the separator", "12.3", 0, 0, 0, 2, '4', "412.3", -1, 0},
        {"digit beyond Max is typed", "99", 2, 0, 0, 1, '9', "999", -1, 0},
        {"blank refused", "1", 1, 0, 0, 1, ' ', "1", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSpinFloatEdit edit;
        edit.ChangeMin(c.min);
        edit.ChangeDigits(c.digits);
        edit.setText(c.text);
        if (c.selLength > 0)
            edit.setSelection(c.selStart, c.selLength);
        else
            edit.setCursorPosition(c.selStart);
        QTest::keyClick(&edit, c.key);
        EXPECT_EQ(edit.text().toStdString(), c.expected);
        if (c.expSelStart >= 0) {
            EXPECT_EQ(edit.selectionStart(), c.expSelStart);
            EXPECT_EQ(edit.selectedText().size(), c.expSelLength);
        }
    }
    EXPECT_EQ(hooks.beeps, 0) << "refused keys do not beep";
}

TEST_F(FloatEditTest, RefusedKeysReachOnKeyPressAndBackspacePasses)
{
    TSpinFloatEdit edit;
    QString seen;
    // OnKeyPress sees every key, refused or not: 'x' is refused, '3' is typed, and Backspace, seen
    // as '\b', takes the 3 away again, leaving "12".
    edit.OnKeyPress = [&](TCustomFloatEdit*, QChar& key) { seen.append(key); };
    edit.setText("12");
    edit.setCursorPosition(2);
    QTest::keyClick(&edit, 'x');
    QTest::keyClick(&edit, '3');
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12");
    EXPECT_EQ(seen, QStringLiteral("x3\b"));

    // OnKeyPress may swallow a key the filter let through.
    edit.OnKeyPress = [](TCustomFloatEdit*, QChar& key) { key = QChar(); };
    QTest::keyClick(&edit, '5');
    EXPECT_EQ(edit.text(), "12");
}

TEST_F(FloatEditTest, InputMethodTextGoesThroughTheFilter)
{
    auto commit = [](TSpinFloatEdit& edit, const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(&edit, &e);
    };
    TSpinFloatEdit edit;
    edit.setText("1");
    edit.setCursorPosition(1);
    // The commit string is filtered one character at a time. The 2, the '.' and one 5 are added to
    // "1"; the x, the E, the second 5 (beyond Digits 1) and the late minus are refused.
    commit(edit, QStringLiteral("x2E.55-"));
    EXPECT_EQ(edit.text(), "12.5") << "letters, a second decimal and a late minus refused";
    edit.setText("");
    commit(edit, QStringLiteral("."));
    EXPECT_EQ(edit.text(), "0.0") << "a lone separator as typed";
    // With the editor off, committed text is ignored, even over a full selection.
    edit.SetEditorEnabled(false);
    edit.selectAll();
    commit(edit, QStringLiteral("7"));
    EXPECT_EQ(edit.text(), "0.0") << "no typing while the editor is off";
}

TEST_F(FloatEditTest, EnterGoesToOnEnterPressOnlyAndNeverToTheWindow)
{
    QWidget window;
    auto* edit = new TSpinFloatEdit(&window);
    edit->ChangeValue(5);
    QList<QChar> keys;
    QTest::keyClick(edit, Qt::Key_Return);  // unassigned: dropped
    edit->OnEnterPress = [&](TCustomFloatEdit* sender, QChar& key) {
        EXPECT_EQ(sender, edit);
        keys.append(key);
    };
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter);
    // Both Return and keypad Enter reach the handler as '\r', and neither changes the text.
    EXPECT_EQ(keys, (QList<QChar>{QLatin1Char('\r'), QLatin1Char('\r')}));
    EXPECT_EQ(edit->text(), "5.0");

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(edit, &enter);
    // The event is accepted, so it does not travel on to the parent window.
    EXPECT_TRUE(enter.isAccepted()) << "a dialog's default button must not see the key";
}

TEST_F(FloatEditTest, WritingValueClampsWithTheErrorMessage)
{
    struct Case { long double value; const char* text; int errors; };
    // Values outside 0..100 are clamped to the nearer limit with one message. The limits
    // themselves are in range and raise none.
    const Case cases[] = {
        {150, "100.0", 1}, {-5, "0.0", 1}, {50, "50.0", 0}, {100, "100.0", 0}, {0, "0.0", 0},
    };
    for (const auto& c : cases) {
        // A local recorder per case takes the messages, so each count starts at zero.
        HookRecorder local;
        TSpinFloatEdit edit;
        edit.SetErrorMessage("Out of range");
        edit.ChangeValue(c.value);
        EXPECT_EQ(edit.text().toStdString(), c.text) << static_cast<double>(c.value);
        EXPECT_EQ(local.messages.size(), c.errors) << static_cast<double>(c.value);
        if (c.errors) {
            EXPECT_EQ(local.messages.front(), "Out of range");
        }
    }
    // Without an error message the correction is silent.
    TSpinFloatEdit quiet;
    quiet.ChangeValue(1000);
    EXPECT_EQ(quiet.text(), "100.0");
    EXPECT_TRUE(hooks.messages.isEmpty());
    // Once the nested recorders are gone, messages reach the test's own one.
    quiet.SetErrorMessage("Out of range");
    quiet.ChangeValue(1000);
    EXPECT_EQ(hooks.messages, QStringList{"Out of range"});
}

TEST_F(FloatEditTest, ReadingValueParsesAndClampsSilently)
{
    struct Case { const char* text; long double min; long double max; long double value; };
    // Unreadable text (empty, a lone sign, separator or E, letters, nan) reads as 0 and is then
    // clamped, so it gives Min when Min is above 0. ',' is read as well as the '.' separator,
    // blanks around the number are ignored, and 1e1 reads as 10.
    const Case cases[] = {
        {"", 0, 100, 0},    {"", 1, 100, 1},     {"-", -5, 5, 0},    {".", -5, 5, 0},
        {"E", -5, 5, 0},    {"abc", 2, 9, 2},    {"1,5", 0, 9, 1.5L}, {"500", 0, 100, 100},
        {"-7", -5, 5, -5},  {"1e1", 0, 100, 10}, {"nan", 3, 9, 3},   {" 4.25 ", 0, 9, 4.25L},
    };
    for (const auto& c : cases) {
        TSpinFloatEdit edit;
        edit.SetErrorMessage("Out of range");
        edit.ChangeMax(c.max);
        edit.ChangeMin(c.min);
        // Cleared after the limit changes, so only the read itself is checked for messages.
        hooks.messages.clear();
        edit.setText(c.text);
        EXPECT_EQ(Rounded(edit.Value()), Rounded(c.value)) << c.text;
        EXPECT_EQ(edit.text().toStdString(), c.text) << "reading never changes the text";
        EXPECT_TRUE(hooks.messages.isEmpty()) << c.text;
    }
}

TEST_F(FloatEditTest, LimitsMoveTheValueSilentlyAndMustNotCross)
{
    TSpinFloatEdit edit;
    edit.SetErrorMessage("Out of range");
    edit.ChangeValue(80);
    // Lowering Max below the value pulls the value down to 60 without a message.
    edit.ChangeMax(60);
    EXPECT_EQ(edit.text(), "60.0");
    try {
        // A Min above Max throws EFloatEditLimits and leaves both limits as they were, as the
        // checks after the second try confirm.
        edit.ChangeMin(70);
        ADD_FAILURE() << "no exception";
    } catch (const zv::controls::EFloatEditLimits& e) {
        EXPECT_STREQ(e.what(), "Minimum value must not be greater than maximum value !");
    }
    try {
        edit.ChangeMin(10);
        edit.ChangeMax(5);
        ADD_FAILURE() << "no exception";
    } catch (const zv::controls::EFloatEditLimits& e) {
        EXPECT_STREQ(e.what(), "Maximum value must not be less than minimum value !");
    }
    EXPECT_EQ(edit.Min(), 10);
    EXPECT_EQ(edit.Max(), 60);
    edit.ChangeMin(20);
    // Text set below Min stays as it is until the next limit change; raising Min to 30 then moves
    // it up to 30.
    edit.setText("15");
    edit.ChangeMin(30);
    EXPECT_EQ(edit.text(), "30.0");
    EXPECT_TRUE(hooks.messages.isEmpty()) << "narrowing the limits shows no message";
}

TEST_F(FloatEditTest, ValueWrittenWhileLoadingMeetsTheFinalLimits)
{
    TSpinFloatEdit edit;
    edit.SetErrorMessage("Out of range");
    // Between BeginLoading and Loaded, ChangeValue stores the value unclamped and leaves the text
    // alone. Loaded then clamps it to the final limits and formats it with the final Digits: 150
    // within 100..200, with no digits, gives "150".
    edit.BeginLoading();
    edit.ChangeValue(150);       // stored before the limits, as a form may
    EXPECT_EQ(edit.Value(), 150);
    edit.ChangeMax(200);
    edit.ChangeMin(100);
    edit.ChangeDigits(0);
    EXPECT_EQ(edit.text(), "0.0") << "the text waits for the end of loading";
    edit.Loaded();
    EXPECT_EQ(edit.text(), "150");
    EXPECT_TRUE(hooks.messages.isEmpty());

    TSpinFloatEdit late;
    late.SetErrorMessage("Out of range");
    late.BeginLoading();
    // 250 is only checked at Loaded, where Max 200 clamps it and raises one message.
    late.ChangeValue(250);
    late.ChangeMax(200);
    late.Loaded();
    EXPECT_EQ(late.text(), "200.0");
    EXPECT_EQ(hooks.messages.size(), 1);
}

TEST_F(FloatEditTest, SyncingFromCodeFiresNoChangeHandler)
{
    TSpinFloatEdit edit;
    int documentChanges = 0;
    // OnChange fires only when the text actually changes, whether by ChangeValue or by typing;
    // ChangeValueSilently updates the text without it.
    QObject::connect(&edit, &TCustomFloatEdit::OnChange, [&] { ++documentChanges; });
    edit.ChangeValue(20);
    EXPECT_EQ(documentChanges, 1) << "a write that changes the text fires OnChange";
    edit.ChangeValue(20);
    EXPECT_EQ(documentChanges, 1) << "an unchanged text fires nothing";
    edit.ChangeValueSilently(30);
    EXPECT_EQ(edit.text(), "30.0");
    EXPECT_EQ(documentChanges, 1);
    edit.selectAll();
    QTest::keyClick(&edit, '5');
    EXPECT_EQ(documentChanges, 2) << "typing still fires";
}

// A caller that acts on the value (a length given to a document) sees a
// typed number once it is complete, never its first digits; steps, Esc and
// writes from code reach it at once.
TEST_F(FloatEditTest, TypedNumberIsCommittedOnceCompleteAndStepsAtOnce)
{
    using Act = std::function<void(FocusWindow&)>;
    const Act enter = [](FocusWindow& w) { QTest::keyClick(w.edit, Qt::Key_Return); };
    const Act leave = [](FocusWindow& w) { w.FocusOther(); };
    struct Case {
        const char* name;
        const char* typed;  // into the selected text after entering
        Act then;
        QList<int> committed;  // the values seen at each commit
        const char* shown;
    };
    // Each case starts at 20 within 10..50, with no digits and all text selected on entry. Typed
    // text commits once, on Enter or on leaving, never twice. Text below Min and Esc both bring
    // back the entry value 20 and commit it. Steps commit at once, starting from the typed text (3
    // down to 2, clamped to 10). Nothing commits when the text is unchanged. A silent write drops
    // the pending typed text, so leaving commits nothing.
    const Case cases[] = {
        {"typed, Enter", "25", enter, {25}, "25"},
        {"typed, keypad Enter", "25", [](FocusWindow& w) { QTest::keyClick(w.edit, Qt::Key_Enter); }, {25}, "25"},
        {"typed, leaving", "25", leave, {25}, "25"},
        {"typed, Enter, then leaving", "25", [&](FocusWindow& w) { enter(w); leave(w); }, {25}, "25"},
        {"typed with a leading zero, Enter", "031", enter, {31}, "31"},
        {"typed below Min, Enter: the entry value", "5", enter, {20}, "20"},
        {"typed, Esc: the entry value", "25", [](FocusWindow& w) { QTest::keyClick(w.edit, Qt::Key_Escape); },
         {20}, "20"},
        {"pasted, Enter", "",
         [&](FocusWindow& w) {
             QApplication::clipboard()->setText(QStringLiteral("33"));
             w.edit->paste();
             EXPECT_EQ(w.edit->text(), "33");
             enter(w);
         },
         {33}, "33"},
        {"up arrow", "", [](FocusWindow& w) { QTest::keyClick(w.edit, Qt::Key_Up); }, {21}, "21"},
        {"down arrow after typing", "3", [](FocusWindow& w) { QTest::keyClick(w.edit, Qt::Key_Down); }, {10}, "10"},
        {"spin button", "",
         [](FocusWindow& w) { QTest::mouseClick(w.edit->Button()->UpButton(), Qt::LeftButton); }, {21}, "21"},
        {"Enter without typing", "", enter, {}, "20"},
        {"leaving without typing", "", leave, {}, "20"},
        {"written by code", "", [](FocusWindow& w) { w.edit->ChangeValue(30); }, {30}, "30"},
        {"written silently after typing, then leaving", "2",
         [&](FocusWindow& w) {
             w.edit->ChangeValueSilently(40);
             leave(w);
         },
         {}, "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusWindow w;
        ASSERT_TRUE(w.Ready());
        w.edit->ChangeDigits(0);
        w.edit->ChangeMin(10);
        w.edit->ChangeMax(50);
        w.edit->ChangeValue(20);
        QList<int> committed;
        // Records Value() at each OnValueCommit, so the list holds the committed numbers in order.
        QObject::connect(w.edit, &TCustomFloatEdit::OnValueCommit,
                         [&] { committed.append(static_cast<int>(w.edit->Value())); });
        w.FocusEdit();
        QTest::keyClicks(w.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(committed, QList<int>{}) << "nothing while typing";
        c.then(w);
        EXPECT_EQ(committed, c.committed);
        EXPECT_EQ(w.edit->text(), QString::fromLatin1(c.shown));
    }
}

TEST_F(FloatEditTest, FocusExitChecksAndRestoresFromTable)
{
    struct Case {
        const char* name;
        long double min;
        long double max;
        int digits;
        long double entry;
        const char* typed;
        const char* shown;
        bool error;
    };
    // On leaving, empty text becomes Min and readable text is reformatted with Digits (7.25 to
    // 7.3). Text above Max, below Min, unreadable or a lone minus is replaced by the entry value,
    // with the error message.
    const Case cases[] = {
        {"empty becomes Min", 1, 100, 1, 5, "", "1.0", false},
        {"reformatted with Digits", 0, 100, 1, 5, "7.25", "7.3", false},
        {"exponent accepted", 0, 100, 0, 5, "1e1", "10", false},
        {"above Max restored", 0, 100, 1, 5, "150", "5.0", true},
        {"below Min restored", 10, 100, 1, 50, "5", "50.0", true},
        {"unreadable restored", 0, 100, 1, 5, "1e", "5.0", true},
        {"lone minus restored", -10, 10, 1, 5, "-", "5.0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HookRecorder local;
        FocusWindow w;
        ASSERT_TRUE(w.Ready());
        w.edit->SetErrorMessage("Out of range");
        w.edit->ChangeMin(c.min);
        w.edit->ChangeMax(c.max);
        w.edit->ChangeDigits(c.digits);
        w.edit->ChangeValue(c.entry);
        // OnExit fires once on leaving, also when the text is restored.
        QSignalSpy exits(w.edit, &TCustomFloatEdit::OnExit);
        w.FocusEdit();
        EXPECT_EQ(w.edit->selectedText(), w.edit->text()) << "auto-select on entry";
        EXPECT_EQ(w.edit->EntryValue(), c.entry);
        w.edit->setText(c.typed);
        w.FocusOther();
        EXPECT_EQ(exits.count(), 1);
        EXPECT_EQ(w.edit->text().toStdString(), c.shown);
        if (c.error) {
            // The focus does not come back to the edit at once, so the test waits up to 3 seconds
            // for it; the text is then fully selected again.
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.edit->hasFocus(); }, 3000)) << "focus given back";
            EXPECT_EQ(local.messages, QStringList{"Out of range"});
            EXPECT_EQ(w.edit->selectedText(), w.edit->text());
        } else {
            // Lets any queued focus change run before checking that the focus stayed on the other
            // edit.
            QCoreApplication::processEvents();
            EXPECT_TRUE(w.other->hasFocus());
            EXPECT_TRUE(local.messages.isEmpty());
        }
    }
}

TEST_F(FloatEditTest, EntrySelectsAllUnlessByALeftPressOrAutoSelectOff)
{
    enum How { Tab, Code, LeftPress, RightPress };
    struct Case { const char* name; bool autoSelect; How how; bool selected; };
    // Entering by Tab, by code or by a right press selects all of the text; a left press does not,
    // and with AutoSelect off nothing is selected.
    const Case cases[] = {
        {"tab", true, Tab, true},
        {"from code or the spin button", true, Code, true},
        {"left press", true, LeftPress, false},
        {"right press", true, RightPress, true},
        {"tab, AutoSelect off", false, Tab, false},
        {"code, AutoSelect off", false, Code, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FocusWindow w;
        ASSERT_TRUE(w.Ready());
        w.edit->ChangeValue(12.5L);
        w.edit->SetAutoSelect(c.autoSelect);
        switch (c.how) {
        case Tab: w.edit->setFocus(Qt::TabFocusReason); break;
        case Code: w.edit->setFocus(Qt::OtherFocusReason); break;
        case LeftPress: QTest::mousePress(w.edit, Qt::LeftButton, {}, QPoint(5, 5)); break;
        case RightPress: QTest::mousePress(w.edit, Qt::RightButton, {}, QPoint(5, 5)); break;
        }
        EXPECT_TRUE(w.edit->hasFocus());
        EXPECT_EQ(w.edit->selectedText(), c.selected ? QStringLiteral("12.5") : QString());
        // A popup left open by the press is closed, so that it cannot catch the next case's
        // events.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // Releases the pressed button, so the next case starts with no button held.
        if (c.how == LeftPress || c.how == RightPress)
            QTest::mouseRelease(w.edit, c.how == LeftPress ? Qt::LeftButton : Qt::RightButton, {}, QPoint(5, 5));
    }
}

TEST_F(FloatEditTest, EscRestoresTheEntryValue)
{
    FocusWindow w;
    ASSERT_TRUE(w.Ready());
    w.edit->ChangeValue(5);
    w.FocusEdit();
    w.edit->setText("42");
    QTest::keyClick(w.edit, Qt::Key_Escape);
    EXPECT_EQ(w.edit->text(), "5.0");
    EXPECT_EQ(w.edit->selectedText(), "5.0");
    EXPECT_TRUE(w.edit->hasFocus());

    // A step changes the value; the entry value is still the one at entry.
    QTest::keyClick(w.edit, Qt::Key_Up);
    EXPECT_EQ(w.edit->text(), "6.0");
    QTest::keyClick(w.edit, Qt::Key_Escape);
    EXPECT_EQ(w.edit->text(), "5.0");

    // Switching windows is no exit and no new entry.
    w.edit->setText("7");
    // Focus events with ActiveWindowFocusReason count as neither exit nor entry: "7" is neither
    // checked nor replaced, and Esc still restores 5.0 from the first entry.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.edit, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.edit, &in);
    EXPECT_EQ(w.edit->text(), "7");
    QTest::keyClick(w.edit, Qt::Key_Escape);
    EXPECT_EQ(w.edit->text(), "5.0");
}

TEST_F(FloatEditTest, SpinStepsWithKeysAndButtonAndClamps)
{
    FocusWindow w;
    ASSERT_TRUE(w.Ready());
    TSpinFloatEdit& edit = *w.edit;
    // With an increment of 0.1 and Max 1, a step from 0.85 shows 1.0 and the next one stays there;
    // from 1.0, two steps down give 0.8.
    edit.SetIncrement(0.1L);
    edit.ChangeMax(1);
    edit.ChangeValue(0.85L);
    w.FocusOther();
    QTest::mouseClick(edit.Button()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(edit.text(), "1.0");
    EXPECT_TRUE(edit.hasFocus()) << "pressing an arrow moves the focus to the edit";
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), "1.0") << "a step beyond Max stops at Max";
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::mouseClick(edit.Button()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(edit.text(), "0.8");

    QList<bool> asked;
    // Once OnComputedIncrement is set, each step asks it with the direction (true for up) instead
    // of adding the increment. This handler changes nothing, so the text stays 0.8.
    edit.OnComputedIncrement = [&](TSpinFloatEdit* sender, bool up) {
        EXPECT_EQ(sender, &edit);
        asked.append(up);
    };
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::mouseClick(edit.Button()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(asked, (QList<bool>{true, false}));
    EXPECT_EQ(edit.text(), "0.8") << "the computed increment replaces the built-in step";
    EXPECT_EQ(hooks.beeps, 0);
}

TEST_F(FloatEditTest, HeldArrowRepeats)
{
    FocusWindow w;
    ASSERT_TRUE(w.Ready());
    QToolButton* up = w.edit->Button()->UpButton();
    // Holding the button repeats after 400 ms and then every 100 ms, so the value climbs from 0 by
    // the default increment of 1.
    EXPECT_EQ(up->autoRepeatDelay(), 400);
    EXPECT_EQ(up->autoRepeatInterval(), 100);
    QTest::mousePress(up, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.edit->Value() >= 3; }, 5000));
    QTest::mouseRelease(up, Qt::LeftButton);
    const long double afterRelease = w.edit->Value();
    // After the release, the events still queued bring no more steps.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.edit->Value(), afterRelease);
}

TEST_F(FloatEditTest, ReadOnlyBeepsAndEditorDisabledBlocksTyping)
{
    QApplication::clipboard()->setText("42");
    {
        TSpinFloatEdit edit;
        edit.ChangeValue(5);
        edit.setReadOnly(true);
        // In a read-only edit, a step by key or by button changes nothing and beeps: two beeps for
        // the two tries.
        QTest::keyClick(&edit, Qt::Key_Up);
        QTest::mouseClick(edit.Button()->DownButton(), Qt::LeftButton);
        EXPECT_EQ(hooks.beeps, 2);
        EXPECT_EQ(edit.text(), "5.0");
        edit.selectAll();
        QTest::keyClick(&edit, '-');
        EXPECT_EQ(edit.text(), "5.0") << "no special text in a read-only edit";
    }
    hooks.beeps = 0;
    TSpinFloatEdit edit;
    edit.ChangeMin(-10);
    edit.ChangeValue(5);
    // With the editor off, typing, Backspace, the Up key, '-', paste and cut all leave "5.0" and
    // the clipboard untouched, without beeping, while Enter and the spin button still work.
    edit.SetEditorEnabled(false);
    QChar entered;
    edit.OnEnterPress = [&](TCustomFloatEdit*, QChar& key) { entered = key; };
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, '7');
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Up);
    edit.selectAll();
    QTest::keyClick(&edit, '-');
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "5.0");
    EXPECT_EQ(QApplication::clipboard()->text(), "42");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(entered, QLatin1Char('\r')) << "Enter still reaches OnEnterPress";
    QTest::mouseClick(edit.Button()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(edit.text(), "6.0") << "the button still steps";
    EXPECT_EQ(hooks.beeps, 0);

    // Typing on again: paste is not filtered; reading deals with it.
    edit.SetEditorEnabled(true);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "42");
    EXPECT_EQ(edit.Value(), 42);
}

// Opens the protected menu builder to the test.
struct MenuSpin : TSpinFloatEdit {
    using TSpinFloatEdit::CreateContextMenu;
};

TEST_F(FloatEditTest, ContextMenuOffersNoCutOrPasteWhileTypingIsOff)
{
    QApplication::clipboard()->setText("42");
    MenuSpin edit;
    edit.ChangeValue(5);
    edit.selectAll();
    auto enabledActions = [&] {
        // Each call builds a new menu, and the unique_ptr deletes it once the enabled actions are
        // counted.
        std::unique_ptr<QMenu> menu(edit.CreateContextMenu());
        int n = 0;
        for (QAction* a : menu->actions())
            n += !a->isSeparator() && a->isEnabled();
        return n;
    };
    const int typing = enabledActions();
    edit.SetEditorEnabled(false);
    const int notTyping = enabledActions();
    EXPECT_EQ(typing - notTyping, 3) << "cut, paste and delete";
    EXPECT_FALSE(edit.isReadOnly());
}

TEST_F(FloatEditTest, ButtonSitsInsideTheFrameAndTextStopsBeforeIt)
{
    QWidget window;
    auto* edit = new TSpinFloatEdit(&window);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit->setGeometry(0, 0, 121, 30);
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit);
    const QRect b = edit->Button()->geometry();
    EXPECT_EQ(b.width(), TSpinFloatEdit::ButtonWidth);
    // right() is the last pixel, so 121 - frame - 2 leaves one pixel between the button and the
    // inner edge of the frame.
    EXPECT_EQ(b.right(), 121 - frame - 2) << "one pixel clear of the frame";
    EXPECT_EQ(b.top(), frame);
    EXPECT_EQ(b.height(), 30 - 2 * frame - 1);
    // The right text margin keeps the text two pixels clear of the button.
    EXPECT_EQ(edit->textMargins().right(), TSpinFloatEdit::ButtonWidth + 2);

    // A height of 5 pixels is raised to MinimumHeight, which is taller than one line of the font.
    edit->resize(121, 5);
    EXPECT_EQ(edit->height(), edit->MinimumHeight());
    EXPECT_GT(edit->MinimumHeight(), edit->fontMetrics().height());
}

} // namespace
