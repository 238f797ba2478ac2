// What the user sees of the search-options dialog and the progress window:
// every page laid out whole, no control covering or cutting another, every
// caption shown in full.

#include "SearchUiTestSupport.h"

#include "search/ui/ProgressForm.h"
#include "search/ui/SearchOptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <string>

namespace {

std::string Describe(const QWidget* w)
{
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    return (QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName() +
            QStringLiteral(" \"") + text + QLatin1Char('"'))
        .toStdString();
}

// The controls that a page or window lays out itself: the visible children
// of the containers below `root`, down to but not into the controls.
QList<QWidget*> Containers(QWidget* root)
{
    QList<QWidget*> out{root};
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->isVisible() && w->layout() && !qobject_cast<TCustomFloatEdit*>(w) &&
            !qobject_cast<QTabWidget*>(w->parentWidget()) && !w->inherits("QStackedWidget") &&
            !w->inherits("QAbstractScrollArea") && !w->inherits("zv::controls::TSpinButton"))
            out.append(w);
    }
    return out;
}

// Every control stands inside its container (so nothing is cut off), no two
// controls of one container overlap, and every caption fits its control.
void ExpectLaidOutWhole(QWidget* root, const std::string& where)
{
    for (QWidget* box : Containers(root)) {
        QList<QWidget*> kids;
        for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisible() && !w->isWindow())
                kids.append(w);
        }
        for (int i = 0; i < kids.size(); ++i) {
            QWidget* w = kids[i];
            EXPECT_TRUE(box->rect().contains(w->geometry()))
                << where << ": " << Describe(w) << " is cut by " << Describe(box);
            for (int j = i + 1; j < kids.size(); ++j) {
                EXPECT_FALSE(w->geometry().intersects(kids[j]->geometry()))
                    << where << ": " << Describe(w) << " overlaps " << Describe(kids[j]);
            }
            if (auto* label = qobject_cast<QLabel*>(w)) {
                EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
                    << where << ": " << Describe(w);
            } else if (qobject_cast<QAbstractButton*>(w)) {
                EXPECT_GE(w->width(), w->sizeHint().width()) << where << ": " << Describe(w);
                EXPECT_GE(w->height(), w->minimumSizeHint().height()) << where << ": " << Describe(w);
            }
            if (auto* spin = qobject_cast<TSpinFloatEdit*>(w)) {
                // The arrows sit inside the edit and span its height, on the
                // pages laid out while hidden too.
                const QRect b = spin->Button()->geometry();
                EXPECT_TRUE(spin->rect().contains(b)) << where << ": " << Describe(w);
                EXPECT_GE(b.height(), spin->height() - 6) << where << ": " << Describe(w);
                EXPECT_GE(spin->height(), spin->MinimumHeight()) << where << ": " << Describe(w);
            }
        }
    }
}

TEST(SearchOptionsLayout, EveryPageShowsItsControlsWhole)
{
    TempFolder tmp;
    TSearchOptionsDlg dlg(nullptr, tmp.Path());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    for (int page = 0; page < dlg.PageControlOptions->count(); ++page) {
        dlg.PageControlOptions->setCurrentIndex(page);
        QApplication::processEvents();
        const std::string where = dlg.PageControlOptions->tabText(page).toStdString();
        ExpectLaidOutWhole(dlg.PageControlOptions->currentWidget(), where);
        // Every group of the page holds its rows whole as well.
        for (QGroupBox* g : dlg.PageControlOptions->currentWidget()->findChildren<QGroupBox*>())
            EXPECT_TRUE(g->rect().contains(g->childrenRect())) << where << ": " << Describe(g);
    }
    ExpectLaidOutWhole(&dlg, "dialog");
    for (QPushButton* b : {dlg.OKBtn, dlg.BtnSearch, dlg.BtnDefaults}) {
        EXPECT_TRUE(b->isVisible()) << Describe(b);
        EXPECT_TRUE(dlg.rect().contains(b->geometry())) << Describe(b);
    }
}

TEST(SearchOptionsLayout, TabsShareOneWidthAndShowTheirCaptions)
{
    TempFolder tmp;
    TSearchOptionsDlg dlg(nullptr, tmp.Path());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTabBar* tabs = dlg.PageControlOptions->tabBar();
    const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
    ASSERT_EQ(tabs->count(), 3);
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_GE(tabs->tabRect(i).width(), 150);
        EXPECT_EQ(tabs->tabRect(i).width(), tabs->tabRect(0).width());
        EXPECT_GE(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) + space)
            << tabs->tabText(i).toStdString();
    }
}

TEST(SearchProgressLayout, BarsButtonAndMemoShowWhole)
{
    QWidget owner;
    owner.resize(600, 400);
    TSearchProgressForm form(&owner);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.AddLine(QStringLiteral("Searching upper primers...\r\nUpper primers found: 12"));
    QApplication::processEvents();
    ExpectLaidOutWhole(&form, "progress window");
    EXPECT_TRUE(form.BtnCancel->isVisible());
    EXPECT_TRUE(form.MemoProgress->isVisible());
    EXPECT_GT(form.MemoProgress->width(), form.MemoLeft->width());
}

} // namespace
