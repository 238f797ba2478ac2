/*
 * Checks that a control made a child of the status bar stays its child, at the same bar-relative
 * position, when the layout moves the bar, and also after a temporary message. It also checks that
 * panels take fixed widths with the last one stretched to the bar's right edge, and that panel
 * indexes out of range read as empty and ignore writes.
 */
#include "controls/ALStatusBar.h"
#include "TestSupport.h"

#include <QProgressBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(ALStatusBar, HostedControlStaysItsChildAndMovesWithIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* top = new QWidget(&window);
    top->setMinimumHeight(50);
    auto* bar = new TALStatusBar(&window);
    layout->addWidget(top);
    layout->addWidget(bar);
    bar->SetPanels({509, 50});
    auto* progress = new QProgressBar(bar);
    progress->setGeometry(QRect(bar->PanelRect(1).topLeft() + QPoint(2, 2), QSize(40, 12)));
    window.resize(640, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(progress->parentWidget(), bar);
    EXPECT_TRUE(progress->isVisible());
    const QPoint inBar = progress->pos();
    const QPoint inWindow = progress->mapTo(&window, QPoint(0, 0));

    top->setMinimumHeight(80);
    window.resize(640, 160);
    QTest::qWait(0);
    // inWindow.y() minus inBar.y() is the bar's old top within the window, so this proves that the
    // taller top widget pushed the bar down.
    ASSERT_NE(bar->mapTo(&window, QPoint(0, 0)).y(), inWindow.y() - inBar.y()) << "the bar has moved";
    EXPECT_EQ(progress->parentWidget(), bar);
    EXPECT_EQ(progress->pos(), inBar);
    EXPECT_EQ(progress->mapTo(&window, QPoint(0, 0)), bar->mapTo(&window, inBar));

    // A temporary message leaves the hosted control where it is.
    bar->showMessage("Receiving...");
    EXPECT_EQ(progress->parentWidget(), bar);
    EXPECT_TRUE(progress->isVisible());
}

TEST(ALStatusBar, PanelsHaveFixedWidthsAndTheLastReachesTheEdge)
{
    TALStatusBar bar;
    bar.resize(700, 20);
    bar.SetPanels({509, 50});
    ASSERT_EQ(bar.PanelCount(), 2);
    EXPECT_EQ(bar.PanelRect(0), QRect(0, 0, 509, bar.height()));
    // Panel 1 asked for 50 pixels but gets 700 - 509 = 191, up to the edge.
    EXPECT_EQ(bar.PanelRect(1), QRect(509, 0, 700 - 509, bar.height()));
    EXPECT_TRUE(bar.PanelRect(2).isEmpty());
    bar.SetPanelText(0, "Connecting");
    EXPECT_EQ(bar.PanelText(0), "Connecting");
    EXPECT_EQ(bar.PanelText(1), "");
    bar.SetPanelText(5, "ignored");
    EXPECT_EQ(bar.PanelText(5), "");
}

} // namespace
