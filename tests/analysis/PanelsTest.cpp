// Entry panels and the panel lists of the main window: names, tags, partner
// boxes, removal through the queued message, and the project-changed mark.
#include "AnalysisWindowSupport.h"

#include "analysis/PrimerInsert.h"
#include "controls/FlEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QAction>
#include <QToolButton>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractButton>
#include <QGridLayout>
#include "controls/FindDialog.h"

#include <algorithm>
#include <memory>

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace zv::analysis;
using zv::analysis::test::WindowRig;

namespace {

QStringList Names(const TMainQuorinForm& w)
{
    QStringList out;
    for (const auto* p : w.PrimerPanels())
        out << p->PrimerName();
    return out;
}

QList<int> Tags(const TMainQuorinForm& w)
{
    QList<int> out;
    for (const auto* p : w.PrimerPanels())
        out << p->Tag;
    return out;
}

QStringList BoxItems(const TMPPrimerInsert3* p)
{
    QStringList out;
    for (int i = 0; i < p->PartnerBox()->count(); ++i)
        out << p->PartnerBox()->itemText(i);
    return out;
}

} // namespace

TEST(EntryPanels, SequenceNameReverseAndStem)
{
    TMPPrimerInsert3 primer;
    primer.resize(320, 125);
    primer.show();
    primer.SequenceEdit()->setFocus();
    QTest::keyClicks(primer.SequenceEdit(), QStringLiteral(" acg t "));
    EXPECT_EQ(primer.SequenceEdit()->text(), QStringLiteral(" ACG T "));
    EXPECT_EQ(primer.Sequence(), QStringLiteral(" ACG T "));
    EXPECT_EQ(primer.LengthLabel()->text(), QStringLiteral("5 bp"));
    EXPECT_EQ(primer.SequenceEdit()->cursorPosition(), 7);
    // The caret stays where it was when a letter goes in the middle.
    primer.SequenceEdit()->setCursorPosition(2);
    QTest::keyClicks(primer.SequenceEdit(), QStringLiteral("g"));
    EXPECT_EQ(primer.SequenceEdit()->text(), QStringLiteral(" AGCG T "));
    EXPECT_EQ(primer.SequenceEdit()->cursorPosition(), 3);
    EXPECT_TRUE(primer.PropertiesButton()->isEnabled());

    primer.SetSequence(QStringLiteral(" ACGT "));
    primer.ReverseButton()->click();
    EXPECT_EQ(primer.Sequence(), QStringLiteral("TGCA"));

    primer.NameEdit()->setText(QStringLiteral("  P1  "));
    EXPECT_EQ(primer.PrimerName(), QStringLiteral("P1"));
    EXPECT_EQ(primer.TitleCaption(), QStringLiteral("        P1"));

    primer.SetSequence(QString());
    EXPECT_FALSE(primer.PropertiesButton()->isEnabled());
    EXPECT_EQ(primer.LengthLabel()->text(), QStringLiteral("0 bp"));

    TBeaconInsert beacon;
    EXPECT_EQ(beacon.StemLength(), 6);
    EXPECT_TRUE(beacon.PropertiesButton()->isEnabled());  // until the first sequence change
    beacon.StemEdit()->SetValue(3);                        // below the range
    EXPECT_EQ(beacon.StemLength(), 4);
    beacon.StemEdit()->SetValue(12);
    EXPECT_EQ(beacon.StemLength(), 12);
    beacon.SetSequence(QStringLiteral(""));
    EXPECT_FALSE(beacon.PropertiesButton()->isEnabled());
}

// Text pasted with line breaks: a sequence field drops them, a name field
// turns each into a blank, at once and with the caret behind the pasted
// text, in both kinds of panel.
TEST(EntryPanels, PastedLineBreaks)
{
    const struct {
        bool beacon;
        bool name;
        const char* before;
        int caret;
        const char* pasted;
        const char* after;
        int caretAfter;
    } cases[] = {
        {false, false, "ACGT", 2, "tt\r\ngg\n", "ACTTGGGT", 6},
        {true, false, "", 0, "acgt\racgt\n\nac", "ACGTACGTAC", 10},
        {false, false, "AC", 2, "\r\n", "AC", 2},
        {false, true, "P1", 2, "\r\nfwd", "P1 fwd", 6},
        {true, true, "B", 0, "x\ny\r\n", "x y B", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        std::unique_ptr<TPrimerInsert> panel;
        if (c.beacon)
            panel = std::make_unique<TBeaconInsert>();
        else
            panel = std::make_unique<TMPPrimerInsert3>();
        panel->resize(320, panel->height());
        panel->show();
        QLineEdit* field = c.name ? panel->NameEdit() : panel->SequenceEdit();
        field->setText(QString::fromLatin1(c.before));
        field->setCursorPosition(c.caret);
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(field->cursorPosition(), c.caretAfter);
        if (c.name) {
            EXPECT_EQ(panel->PrimerName(), QString::fromLatin1(c.after));
        } else {
            EXPECT_EQ(panel->Sequence(), QString::fromLatin1(c.after));
            EXPECT_EQ(panel->LengthLabel()->text(), QString::number(qstrlen(c.after)) + QStringLiteral(" bp"));
        }
    }
}

TEST(EntryPanels, CaptionsAndControlsDoNotOverlap)
{
    // Whatever the desktop font, no caption runs under a field or button.
    TMPPrimerInsert3 primer;
    TBeaconInsert beacon;
    for (TPrimerInsert* panel : {static_cast<TPrimerInsert*>(&primer), static_cast<TPrimerInsert*>(&beacon)}) {
        panel->resize(330, panel->height());
        panel->show();
        QList<QWidget*> parts;
        for (QObject* o : panel->children()) {
            auto* wdg = qobject_cast<QWidget*>(o);
            // The title bar carries the close button and the include box.
            if (wdg && !wdg->isHidden() && wdg != panel->TitleBar())
                parts << wdg;
        }
        for (int i = 0; i < parts.size(); ++i)
            for (int j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                    << parts[i]->metaObject()->className() << " " << parts[j]->metaObject()->className();
        const auto labels = panel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        const auto name = std::find_if(labels.begin(), labels.end(),
                                       [](const QLabel* l) { return l->text() == QStringLiteral("Name:"); });
        ASSERT_NE(name, labels.end());
        EXPECT_LT((*name)->geometry().right(), panel->NameEdit()->geometry().left());
    }
}

TEST(PanelLists, AddRemoveAndAddAgainKeepsNamesTagsAndPartnerLists)
{
    WindowRig rig;
    auto& w = rig.w();
    ASSERT_EQ(Names(w), QStringList{QStringLiteral("Primer 1")});
    ASSERT_EQ(w.BeaconPanels().size(), 1);
    EXPECT_EQ(w.BeaconPanels()[0]->PrimerName(), QStringLiteral("Beacon 1"));

    w.ActionAddPrimerExecute();
    w.ActionAddPrimerExecute();
    // The close button only asks; the panel goes after its click finished.
    w.PrimerPanels()[1]->CloseButton()->click();
    EXPECT_EQ(w.PrimerPanels().size(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(w.PrimerPanels().size(), 2, 5000);
    w.ActionAddPrimerExecute();

    const QStringList expected = {QStringLiteral("Primer 1"), QStringLiteral("Primer 3"), QStringLiteral("Primer 4")};
    EXPECT_EQ(Names(w), expected);
    EXPECT_EQ(Tags(w), (QList<int>{0, 1, 2}));
    EXPECT_EQ(w.PrimerNames(), expected);
    for (const auto* p : w.PrimerPanels())
        EXPECT_EQ(BoxItems(p), expected);
    EXPECT_TRUE(w.ProjectModified());
}

TEST(PanelLists, QueuedRemovalsCarryTheirPanels)
{
    WindowRig rig;
    auto& w = rig.w();
    for (int i = 0; i < 3; ++i)
        w.ActionAddPrimerExecute();  // Primer 1 .. Primer 4
    // Two close requests before either is handled: each removes its own
    // panel, whatever became of the other's index.
    w.PrimerPanels()[1]->CloseButton()->click();
    w.PrimerPanels()[2]->CloseButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(w.PrimerPanels().size(), 2, 5000);
    EXPECT_EQ(Names(w), (QStringList{QStringLiteral("Primer 1"), QStringLiteral("Primer 4")}));
    EXPECT_EQ(Tags(w), (QList<int>{0, 1}));

    // Beacons: removing the first of two leaves the second analysable.
    w.ActionAddBeaconExecute();
    w.BeaconPanels()[1]->SetSequence(QStringLiteral("GCGAGCAAAAAAAAAAAAAAAAAAGCTCGC"));
    w.BeaconPanels()[0]->CloseButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(w.BeaconPanels().size(), 1, 5000);
    EXPECT_EQ(w.BeaconPanels()[0]->Tag, 0);
    w.BeaconPanels()[0]->PropertiesButton()->click();
    EXPECT_TRUE(w.ResultsPane()->toPlainText().contains(QStringLiteral("Beacon 2 - All loops:")));
    EXPECT_EQ(rig.prompter.beeps, 0);
}

TEST(PanelLists, RenameKeepsEveryBoxPositionAndRemovalFollowsThePartner)
{
    WindowRig rig;
    auto& w = rig.w();
    w.ActionAddPrimerExecute();
    w.ActionAddPrimerExecute();
    auto panels = w.PrimerPanels();
    panels[0]->PartnerBox()->setCurrentIndex(2);
    panels[1]->PartnerBox()->setCurrentIndex(0);
    panels[2]->PartnerBox()->setCurrentIndex(1);
    panels[1]->NameEdit()->setText(QStringLiteral("Fwd"));
    for (const auto* p : panels)
        EXPECT_EQ(p->PartnerBox()->itemText(1), QStringLiteral("Fwd"));
    EXPECT_EQ(panels[0]->PartnerBox()->currentIndex(), 2);
    EXPECT_EQ(panels[1]->PartnerBox()->currentIndex(), 0);
    EXPECT_EQ(panels[2]->PartnerBox()->currentIndex(), 1);

    // Removing "Fwd": the box that chose it shows no choice, the one that
    // chose the primer behind it still names that primer.
    w.RemovePrimerPanel(1);
    panels = w.PrimerPanels();
    EXPECT_EQ(panels[0]->PartnerBox()->currentText(), QStringLiteral("Primer 3"));
    EXPECT_EQ(panels[1]->PartnerBox()->currentIndex(), -1);
}

TEST(PanelLists, EditsOfEveryKindMarkTheProjectChanged)
{
    struct Case {
        const char* what;
        std::function<void(TMainQuorinForm&)> edit;
    };
    const Case cases[] = {
        {"primer sequence", [](TMainQuorinForm& w) { QTest::keyClicks(w.PrimerPanels()[0]->SequenceEdit(), "a"); }},
        {"include box", [](TMainQuorinForm& w) { w.PrimerPanels()[0]->IncludeBox()->click(); }},
        {"reverse", [](TMainQuorinForm& w) { w.PrimerPanels()[0]->ReverseButton()->click(); }},
        {"primer name", [](TMainQuorinForm& w) { QTest::keyClicks(w.PrimerPanels()[0]->NameEdit(), "x"); }},
        {"beacon sequence", [](TMainQuorinForm& w) { QTest::keyClicks(w.BeaconPanels()[0]->SequenceEdit(), "c"); }},
        {"beacon name", [](TMainQuorinForm& w) { QTest::keyClicks(w.BeaconPanels()[0]->NameEdit(), "y"); }},
        {"stem length", [](TMainQuorinForm& w) { w.BeaconPanels()[0]->StemEdit()->SetValue(8); }},
        {"notes", [](TMainQuorinForm& w) { w.MemoNotes()->setPlainText("note"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRig rig;
        auto& w = rig.w();
        w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGT"));
        w.BeaconPanels()[0]->SetSequence(QStringLiteral("ACGT"));
        const QString file = zv::analysis::test::TestHome() + QStringLiteral("marks.qrw");
        rig.nextFile = file;
        ASSERT_TRUE(w.FileProjectSaveExecute());
        ASSERT_FALSE(w.ProjectModified());
        c.edit(w);
        EXPECT_TRUE(w.ProjectModified());
        // The action update follows from the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(w.Action(QStringLiteral("FileProjectSave"))->isEnabled(), 5000);
    }
}

TEST(PanelLists, ActionStatesFollowThePanels)
{
    WindowRig rig;
    auto& w = rig.w();
    w.ActionAddPrimerExecute();
    auto* all = w.Action(QStringLiteral("AnalyzeAllMultiplexPrimers"));
    EXPECT_FALSE(all->isEnabled());
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGTACGTAC"));
    w.PrimerPanels()[1]->SetSequence(QStringLiteral("GGGCCCAAAT"));
    QTRY_VERIFY_WITH_TIMEOUT(all->isEnabled(), 5000);
    EXPECT_TRUE(w.PrimerPanels()[0]->MultiplexButton()->isEnabled());
    EXPECT_FALSE(w.PrimerPanels()[0]->PairButton()->isEnabled());  // no partner chosen
    w.PrimerPanels()[0]->PartnerBox()->setCurrentIndex(1);
    QTRY_VERIFY_WITH_TIMEOUT(w.PrimerPanels()[0]->PairButton()->isEnabled(), 5000);
    w.PrimerPanels()[1]->IncludeBox()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!all->isEnabled(), 5000);
    EXPECT_FALSE(w.PrimerPanels()[0]->MultiplexButton()->isEnabled());
    EXPECT_EQ(w.StatusPanel(1)->text(), QStringLiteral("Results not saved!"));
    EXPECT_EQ(w.StatusPanel(2)->text(), QStringLiteral(" Project: Not saved!"));
    // Six pixels a character at least, and never narrower than its text.
    EXPECT_GE(w.StatusPanel(1)->width(), 6 * 18);
    EXPECT_GE(w.StatusPanel(1)->width(),
              w.StatusPanel(1)->fontMetrics().horizontalAdvance(w.StatusPanel(1)->text()));
}

TEST(PanelLists, SaveDropDownReachesTheProjectWithoutResults)
{
    WindowRig rig;
    auto& w = rig.w();
    auto* saveResults = w.Action(QStringLiteral("FileResultsSave"));
    auto* saveProject = w.Action(QStringLiteral("FileProjectSave"));
    w.ActionUpdateUpdate();
    ASSERT_FALSE(saveProject->isEnabled());  // a fresh project holds nothing to save
    w.PrimerPanels()[0]->SetSequence(QStringLiteral("ACGT"));
    w.ActionUpdateUpdate();
    ASSERT_FALSE(saveResults->isEnabled());  // a new project has no results
    ASSERT_TRUE(saveProject->isEnabled());
    auto* button = w.findChild<QToolButton*>(QStringLiteral("TBSave"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Save results"));
    ASSERT_NE(button->menu(), nullptr);
    EXPECT_EQ(button->menu()->actions(), (QList<QAction*>{saveResults, saveProject}));
}

// Labels and accelerators as the user reads and types them.
TEST(WindowLabels, UnitsBuddiesAndDistinctFileMenuLetters)
{
    WindowRig rig;
    auto& w = rig.w();
    // The DNA concentration is used as nM by every formula.
    auto* spin = w.SpinDNAConc();
    auto* grid = qobject_cast<QGridLayout*>(spin->parentWidget()->layout());
    ASSERT_NE(grid, nullptr);
    int row = -1, col = -1, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(spin), &row, &col, &rs, &cs);
    auto* unit = qobject_cast<QLabel*>(grid->itemAtPosition(row, col + 1)->widget());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), QStringLiteral("nM"));

    // The find dialog's label names its edit, so "Fi&nd what:" shows as an
    // accelerator and not as a literal ampersand.
    w.SearchFindExecute();
    ASSERT_NE(w.FindDialog(), nullptr);
    bool found = false;
    for (auto* label : w.FindDialog()->findChildren<QLabel*>()) {
        if (label->text().contains(QLatin1Char('&'))) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
            found = true;
        }
    }
    EXPECT_TRUE(found);
    w.FindDialog()->close();

    // Each item of the File menu has its own letter.
    QMenu* file = nullptr;
    for (QAction* a : w.menuBar()->actions())
        if (a->text() == QStringLiteral("&File"))
            file = a->menu();
    ASSERT_NE(file, nullptr);
    QStringList letters;
    for (QAction* a : file->actions()) {
        if (a->isSeparator())
            continue;
        const QString text = a->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << text.toStdString();
        const QString letter = text.mid(amp + 1, 1).toLower();
        EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
        letters << letter;
    }
}

// Every control of every page stays inside the window at its smallest size
// and at a large one; the panel buttons do not overlap and leave room
// around their captions.
TEST(WindowLabels, EveryPageFitsFromTheSmallestWindowOn)
{
    WindowRig rig;
    auto& w = rig.w();
    w.ActionAddPrimerExecute();
    for (const QSize size : {QSize(500, 500), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        w.resize(size);
        QTest::qWait(0);
        QCoreApplication::processEvents();
        const QRect inside = w.rect();
        auto within = [&](QWidget* c) {
            const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
            return inside.contains(r);
        };
        for (int page = 0; page < w.PageControl()->count(); ++page) {
            w.PageControl()->setCurrentIndex(page);
            QCoreApplication::processEvents();
            QWidget* current = w.PageControl()->currentWidget();
            EXPECT_TRUE(within(current)) << page;
            for (QAbstractButton* b : current->findChildren<QAbstractButton*>()) {
                if (b->isVisibleTo(current) && !b->parentWidget()->inherits("TPrimerInsert") &&
                    !b->parentWidget()->inherits("TPrimerPanel")) {
                    EXPECT_TRUE(within(b)) << b->objectName().toStdString() << " " << b->text().toStdString();
                }
            }
        }
        w.PageControl()->setCurrentIndex(0);
        QCoreApplication::processEvents();
        for (auto* p : w.PrimerPanels()) {
            QWidget* viewport = p->parentWidget();
            const QRect close(p->CloseButton()->mapTo(viewport, QPoint(0, 0)), p->CloseButton()->size());
            EXPECT_TRUE(viewport->rect().contains(close));
            const QRect props = p->PropertiesButton()->geometry();
            const QRect multi = p->MultiplexButton()->geometry();
            const QRect pair = p->PairButton()->geometry();
            EXPECT_LT(props.right(), multi.left());
            EXPECT_LT(multi.right(), pair.left());
            EXPECT_LT(pair.right(), p->PartnerBox()->geometry().left());
            for (QPushButton* b : {p->PropertiesButton(), p->MultiplexButton(), p->PairButton()}) {
                QString caption = b->text();
                caption.remove(QLatin1Char('&'));
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(caption) + 12) << caption.toStdString();
            }
        }
    }
}
// The partner box shows the chosen partner's name in full: at the program's
// default size, at the size of the shipped settings and in the smallest
// window, with a list short enough to fit and with one long enough for a
// scroll bar, up to three-digit names; where the window has room, also a
// long name as the design program hands it over. A box of its own holding
// only that name says how wide the name needs the box to be.
TEST(WindowLabels, PartnerBoxShowsTheChosenNameInFull)
{
    WindowRig rig;
    auto& w = rig.w();
    QScrollArea* list = w.findChild<QScrollArea*>(QStringLiteral("SBPrimers"));
    ASSERT_NE(list, nullptr);
    const QSize defaultSize(750, 650), shipped(1000, 750), smallest(500, 500);
    const struct {
        int count;
        const char* lastName;  // nullptr: the automatic name
        std::vector<QSize> sizes;
    } cases[] = {
        {2, nullptr, {defaultSize, shipped, smallest}},
        {5, nullptr, {defaultSize, shipped, smallest}},
        {100, nullptr, {defaultSize, shipped, smallest}},
        {101, "NM_000546.gb -  Upper primer", {defaultSize, shipped}},
    };
    for (const auto& c : cases) {
        while (w.PrimerPanels().size() < c.count)
            w.ActionAddPrimerExecute();
        if (c.lastName)
            w.PrimerPanels().back()->NameEdit()->setText(QString::fromLatin1(c.lastName));
        for (const QSize& size : c.sizes) {
            SCOPED_TRACE(QStringLiteral("%1 primers, %2x%3").arg(c.count).arg(size.width()).arg(size.height()).toStdString());
            w.resize(size);
            QTest::qWait(0);
            QCoreApplication::processEvents();
            ASSERT_EQ(w.size(), size);
            EXPECT_EQ(list->verticalScrollBar()->isVisible(), c.count >= 5);
            for (auto* p : {w.PrimerPanels().front(), w.PrimerPanels().back()}) {
                QComboBox* box = p->PartnerBox();
                box->setCurrentIndex(box->count() - 1);  // the widest name
                QComboBox probe;
                probe.setFont(box->font());
                probe.addItem(box->currentText());
                EXPECT_GE(box->width(), probe.sizeHint().width()) << box->currentText().toStdString();
                const QRect shown(box->mapTo(list->viewport(), QPoint(0, 0)), box->size());
                EXPECT_LE(shown.right(), list->viewport()->rect().right());
                EXPECT_GT(box->geometry().left(), p->PairButton()->geometry().right());
            }
            // The list stays inside its page, and the page inside the window.
            const QRect page(w.PageControl()->mapTo(&w, QPoint(0, 0)), w.PageControl()->size());
            EXPECT_TRUE(w.rect().contains(page));
            EXPECT_LE(list->geometry().right(), list->parentWidget()->rect().right());
            EXPECT_GE(w.ResultsPane()->width(), 100);
        }
    }
}
