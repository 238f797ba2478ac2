// The results pane as the user drives it: keys, mouse, clipboard, undo,
// formats, and a view of a long report that draws only what is in view.
#include "analysis/ResultsView.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace zv::analysis;

namespace {

zv::StyledText Lines(int count)
{
    zv::StyledText t;
    for (int i = 0; i < count; ++i)
        t.append((i ? "\n" : "") + std::string("line ") + std::to_string(i) + " dG: -1.0", zv::TextStyle{});
    return t;
}

struct ViewRig {
    ViewRig()
    {
        view.resize(400, 300);
        view.show();
        view.setFocus();
        QApplication::setActiveWindow(&view);
    }
    TResultsView view;
};

} // namespace

TEST(ResultsView, KeysSelectCopyTypeAndUndo)
{
    ViewRig rig;
    TResultsView& v = rig.view;
    v.SetText(Lines(3));
    const QString original = v.toPlainText();

    // Ctrl+Right to the second word, Shift+End selects the rest of the line.
    QTest::keyClick(&v, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(v.CaretPosition(), (TTextPos{0, 5}));
    QTest::keyClick(&v, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(v.SelectedText(), QStringLiteral("0 dG: -1.0"));
    QTest::keyClick(&v, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0 dG: -1.0"));

    // Down and Shift+Down keep the column; typing replaces the selection.
    QTest::keyClick(&v, Qt::Key_Home);
    QTest::keyClick(&v, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(v.SelectedText(), QStringLiteral("line 0 dG: -1.0\n"));
    QTest::keyClicks(&v, QStringLiteral("X"));
    EXPECT_TRUE(v.toPlainText().startsWith(QStringLiteral("Xline 1")));
    QTest::keyClick(&v, Qt::Key_Return);
    QTest::keyClick(&v, Qt::Key_Backspace);
    QTest::keyClick(&v, Qt::Key_Backspace);
    EXPECT_TRUE(v.toPlainText().startsWith(QStringLiteral("line 1")));

    // Paste at the end of the text, then every step taken back.
    QTest::keyClick(&v, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&v, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(v.toPlainText().endsWith(QStringLiteral("line 2 dG: -1.00 dG: -1.0")));
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(v.toPlainText(), original);
}

TEST(ResultsView, MouseSelectsAndFormatsApplyToTheSelection)
{
    ViewRig rig;
    TResultsView& v = rig.view;
    v.SetText(Lines(3));
    const int h = v.LineHeight();
    // A double click selects the word under the pointer, a drag the text between.
    QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, QPoint(12, h + h / 2));
    EXPECT_EQ(v.SelectedText(), QStringLiteral("line"));
    v.ToggleStyle(TStyleFlag::Bold);
    ASSERT_EQ(v.Text().paragraphs()[1].runs.size(), 2u);
    EXPECT_TRUE(v.Text().paragraphs()[1].runs[0].style.bold);
    QTest::mousePress(v.viewport(), Qt::LeftButton, {}, QPoint(2, h / 2));
    QTest::mouseMove(v.viewport(), QPoint(390, 2 * h + h / 2));
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, QPoint(390, 2 * h + h / 2));
    EXPECT_EQ(v.SelectionStart(), (TTextPos{0, 0}));
    EXPECT_EQ(v.SelectionEnd().Para, 2u);
}

TEST(ResultsView, LongReportScrollsByLines)
{
    ViewRig rig;
    TResultsView& v = rig.view;
    v.SetText(Lines(1'000'000));
    EXPECT_EQ(v.verticalScrollBar()->maximum(), 1'000'000 - v.VisibleLineCount());
    QTest::keyClick(&v, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(v.CaretPosition().Para, 999'999u);
    EXPECT_GE(v.FirstVisibleLine() + static_cast<size_t>(v.VisibleLineCount()), 1'000'000u);
    QTest::keyClick(&v, Qt::Key_PageUp);
    EXPECT_LT(v.CaretPosition().Para, 999'999u);
    v.SetSelection(TTextPos{500'000, 0}, TTextPos{500'000, 4});
    EXPECT_LE(v.FirstVisibleLine(), 500'000u);
    EXPECT_GT(v.FirstVisibleLine() + static_cast<size_t>(v.VisibleLineCount()), 500'000u);
    EXPECT_EQ(v.SelectedText(), QStringLiteral("line"));
}
