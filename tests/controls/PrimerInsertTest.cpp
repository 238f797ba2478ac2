/*
 * Checks TPrimerPanel, a framed panel with a title bar. Text written with SetTitleCaption is
 * trimmed and shown after two blanks, and TitleCaption and the bar's Caption read back the same
 * value. The bar is a child of the panel, as wide as the panel inside its frame, drawn in a fixed
 * font and colour, and the panel's layout keeps its own children below it. A derived panel can
 * override ApplyTitleCaption to format the title another way.
 */
#include "controls/PrimerInsert.h"
#include "TestSupport.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(PrimerPanel, TitleCaptionIsTwoBlanksAndTheTrimmedText)
{
    // Each pair is the written text and the caption shown. The last pair writes back a stored
    // caption: "  Upper primer" is trimmed to "Upper primer" first, so the blanks do not pile up.
    const std::pair<const char*, const char*> cases[] = {
        {"Upper primer", "  Upper primer"},
        {"   Upper primer  ", "  Upper primer"},
        {"\tPCR product\r\n", "  PCR product"},
        {"", "  "},
        {"  Upper primer", "  Upper primer"},  // the stored value written back
    };
    TPrimerPanel panel;
    for (const auto& [written, shown] : cases) {
        panel.SetTitleCaption(written);
        EXPECT_EQ(panel.TitleCaption(), shown) << written;
        EXPECT_EQ(panel.TitleBar()->Caption(), shown) << written;
    }
}

TEST(PrimerPanel, TitleBarLooksAsMadeAndChildrenLieBelowIt)
{
    QWidget window;
    auto* panel = new TPrimerPanel(&window);
    auto* layout = new QVBoxLayout(panel);
    auto* label = new QLabel("Length", panel);
    layout->addWidget(label);
    panel->setGeometry(0, 0, 200, 120);
    window.resize(220, 140);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const zv::controls::TPrimerPanelTitle* bar = panel->TitleBar();
    EXPECT_EQ(bar->parentWidget(), panel);
    EXPECT_EQ(bar->height(), TPrimerPanel::TitleHeight);
    // The bar starts one frame width down and spans the width less both frames; with a frame of 1,
    // a 200-pixel panel gives a 198-pixel bar.
    EXPECT_EQ(bar->y(), panel->frameWidth());
    EXPECT_EQ(bar->width(), panel->width() - 2 * panel->frameWidth());
    EXPECT_EQ(bar->font().family(), "Arial");
    EXPECT_EQ(bar->font().pointSize(), 8);
    EXPECT_TRUE(bar->font().bold());
    EXPECT_EQ(bar->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(bar->frameShadow(), QFrame::Raised);
    EXPECT_FALSE(panel->findChildren<QLabel*>().contains(nullptr));
    // Only the Length label is found, so the title bar adds no QLabel child to the panel.
    EXPECT_EQ(panel->findChildren<QLabel*>().size(), 1) << "the bar is no label of the panel";

    // QRect::bottom() is top + height - 1, so bottom() + 1 is the first row below the bar.
    EXPECT_GE(label->y(), bar->geometry().bottom() + 1) << "a form's child lies below the bar";
    panel->resize(300, 120);
    EXPECT_EQ(bar->width(), 300 - 2 * panel->frameWidth()) << "the bar follows the panel's width";
}

// A derived panel shows its title its own way, as the analyser's do.
struct WideTitlePanel : TPrimerPanel {
    // Eight blanks instead of two, still put before the trimmed text.
    void ApplyTitleCaption(const QString& text) override { ShowTitle(QStringLiteral("        ") + TrimText(text)); }
};

TEST(PrimerPanel, DerivedPanelsReplaceTheWriter)
{
    // " P1 " is trimmed to "P1" and then shown after the eight blanks of the override.
    WideTitlePanel panel;
    panel.SetTitleCaption(" P1 ");
    EXPECT_EQ(panel.TitleCaption(), "        P1");
    EXPECT_EQ(panel.TitleBar()->Caption(), "        P1");
}

} // namespace
