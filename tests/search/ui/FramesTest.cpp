// The three parameter frames: loading and saving against parameter files,
// the enabling rules, the region ranges and silent syncing from code.

#include "SearchUiTestSupport.h"

#include "platform/IniFile.h"
#include "search/ui/PrimerPairParams.h"
#include "search/ui/PrimerParams.h"
#include "search/ui/ProbeParams.h"
#include "search/ui/SearchOptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// Section name passed to every frame's LoadFromIni and SaveToIni; the tests expect keys under any
// other section, including "[Uniqueness]", to be ignored by those frame calls.
const QString kSection = QStringLiteral("PCRWizard");

// Builds an in-memory parameter file from literal text; the content comes only from LoadFromText,
// and no result of this helper is saved in this file.
zv::IniFile IniFromText(const std::string& text)
{
    zv::IniFile ini("unused.ini");
    ini.LoadFromText(text);
    return ini;
}

// Every spin of a frame with its name, for whole-frame comparisons.
std::vector<std::pair<QString, double>> SpinValues(const QWidget* frame)
{
    // Pairs are in findChildren order, so comparing two of these vectors only works for frames
    // built the same way.
    std::vector<std::pair<QString, double>> out;
    for (const TSpinFloatEdit* s : frame->findChildren<TSpinFloatEdit*>())
        out.emplace_back(s->objectName(), Shown(s));
    return out;
}

std::vector<std::pair<QString, bool>> BoxStates(const QWidget* frame)
{
    // Push buttons and other buttons are left out, so only option states are compared.
    std::vector<std::pair<QString, bool>> out;
    for (const QAbstractButton* b : frame->findChildren<QAbstractButton*>()) {
        if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b))
            out.emplace_back(b->objectName(), b->isChecked());
    }
    return out;
}

// The widgets standing on the panel of `w` other than check boxes.
std::vector<QWidget*> RowMates(QWidget* w)
{
    std::vector<QWidget*> out;
    // Only direct children of the same parent count, so widgets nested in inner panels are not
    // included; `w` must have a parent widget. Check boxes are skipped so the box itself and any
    // other box on the panel are not counted.
    for (QWidget* c : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c != w && !qobject_cast<QCheckBox*>(c))
            out.push_back(c);
    }
    return out;
}

using ShownTable = std::vector<std::pair<const TSpinFloatEdit*, double>>;

// Every spin of the table shows its value.
void ExpectShown(const ShownTable& spins)
{
    // The object name is streamed so a failure names the spin that differs.
    for (const auto& [spin, value] : spins)
        EXPECT_EQ(Shown(spin), value) << spin->objectName().toStdString();
}

// True only if every widget matches `enabled`; an empty list gives false so a row lookup that
// found nothing fails instead of passing trivially.
bool AllEnabled(const std::vector<QWidget*>& ws, bool enabled)
{
    for (QWidget* w : ws) {
        if (w->isEnabled() != enabled)
            return false;
    }
    return !ws.empty();
}

TEST(PrimerFrame, FileWithoutSectionChangesNothing)
{
    // Only "Uniqueness": nothing at all is read.
    TFramePrimerParams primer;
    TFramePrimerPairParams pair;
    TFrameProbeParams probe;
    // Snapshot of every spin value and option state of all three frames, taken before loading so
    // the whole-frame comparison shows nothing moved.
    const auto before = std::make_tuple(SpinValues(&primer), SpinValues(&pair), SpinValues(&probe),
                                        BoxStates(&primer), BoxStates(&pair), BoxStates(&probe));
    // PrimerLowestTm sits under "[Other]", not kSection, so it must not be taken either.
    const zv::IniFile ini = IniFromText("[Uniqueness]\nUniqTailLength=20\nCBUniqPrimer=1\n[Other]\nPrimerLowestTm=40\n");
    primer.LoadFromIni(ini, kSection);
    pair.LoadFromIni(ini, kSection);
    probe.LoadFromIni(ini, kSection);
    EXPECT_EQ(before, std::make_tuple(SpinValues(&primer), SpinValues(&pair), SpinValues(&probe), BoxStates(&primer),
                                      BoxStates(&pair), BoxStates(&probe)));
    // 55, 10 and 100 are the form values; an empty "[PCRWizard]" section gives 50, 10 and 2500
    // instead. So an absent section leaves the form alone, while an empty one applies key
    // defaults.
    EXPECT_EQ(Shown(primer.SpinPrimerLowestTm), 55);
    EXPECT_EQ(Shown(primer.SpinUniqTailLength), 10);
    EXPECT_EQ(Shown(primer.SpinPrimerCountLimit), 100);

    // A missing file counts as empty.
    TempFolder tmp;
    // The path overload of LoadFromIni: a file that does not exist leaves lowest Tm at its form
    // value 55.
    primer.LoadFromIni(tmp.File(QStringLiteral("none.ini")), kSection);
    EXPECT_EQ(Shown(primer.SpinPrimerLowestTm), 55);
}

TEST(PrimerFrame, FileFormsWriteOnceAndReadBack)
{
    TempFolder tmp;
    const QString file = tmp.File(QStringLiteral("frame.ini"));
    TFramePrimerParams saved;
    // Values are set away from their defaults so the read-back shows they were actually written.
    saved.SpinPrimerLowestTm->SetValue(48);
    saved.SpinLowestAnnealingdG->SetValue(-6.5L);
    saved.CBUniqPrimer->setChecked(true);
    saved.CB3tailGC->setChecked(false);
    saved.SaveToIni(file, kSection);
    TFramePrimerParams loaded;
    loaded.LoadFromIni(file, kSection);
    EXPECT_EQ(SpinValues(&loaded), SpinValues(&saved));
    EXPECT_EQ(BoxStates(&loaded), BoxStates(&saved));
    // The folder "missing" does not exist, so saving is expected to throw IniWriteError rather
    // than fail silently.
    EXPECT_THROW(saved.SaveToIni(tmp.File(QStringLiteral("missing/frame.ini")), kSection), zv::IniWriteError);
}

TEST(PrimerFrame, EmptySectionGivesKeyDefaults)
{
    TSearchOptionsDlg dlg(nullptr, TempFolder().Path());
    // The length is 5000, yet the region spins below show 1: with an empty section they take their
    // key defaults, not the sequence length.
    dlg.FramePrimerPairParams->SetSequenceLength(5000);
    // Every key is absent here, so each loaded control takes its key default.
    dlg.LoadParams(IniFromText("[PCRWizard]\n"));
    const auto& f = *dlg.FramePrimerParams;
    ExpectShown({
        {f.SpinPrimerLowestTm, 50},       {f.SpinPrimerHighestTm, 65},       {f.SpinPrimerLowestLength, 18},
        {f.SpinPrimerHighestLength, 22},  {f.SpinPrimerLowestGC, 40},        {f.SpinPrimerHighestGC, 70},
        {f.SpinPrimerLowestTailGC, 55},   {f.SpinPrimerHigestTailGC, 75},    {f.SpinTailLength, 7},
        {f.SpinPrimerHighestRepeat, 4},   {f.SpinLowestAnnealingdG, -4.5},   {f.SpinLowestAnnealingTaildG, -1.5},
        {f.SpinTaildGLength, 7},          {f.SpinUniqTailLength, 10},        {f.SpinPrimerCountLimit, 2500},
    });
    EXPECT_TRUE(f.CBShouldEndGC->isChecked());
    EXPECT_FALSE(f.CBShouldEndAT->isChecked());
    EXPECT_TRUE(f.CB3tailGC->isChecked());
    EXPECT_TRUE(f.CBLowestaccepteddG->isChecked());
    EXPECT_TRUE(f.CBLowestacceptedTaildG->isChecked());
    EXPECT_FALSE(f.CBUniqPrimer->isChecked());
    EXPECT_TRUE(f.CBUniqTail->isChecked());

    const auto& g = *dlg.FramePrimerPairParams;
    ExpectShown({
        {g.SpinPCRLowestLength, 300}, {g.SpinPCRHighestLength, 1000}, {g.SpinTmDifference, 4},
        {g.SpinGCDifference, 10},     {g.SpinLengthDifference, 3},    {g.SpinStart, 1},
        {g.SpinStop, 1},              {g.SpinUpperLowestLimit, 1},    {g.SpinUpperHighestLimit, 1},
        {g.SpinLowerLowestLimit, 1},  {g.SpinLowerHighestLimit, 1},   {g.SpinPrimerPairCountLimit, 1000},
    });
    // With no region keys, the common region is chosen.
    EXPECT_TRUE(g.RBBothPrimers->isChecked());
    EXPECT_FALSE(g.RBUpLoPrimers->isChecked());
    EXPECT_TRUE(g.CBGCDifference->isChecked() && g.CBMinPCRLength->isChecked() && g.CBMaxPCRLength->isChecked());

    const auto& h = *dlg.FrameProbeParams;
    ExpectShown({
        // The probe Tm bounds are degrees above the primers' Tm bounds.
        {h.SpinTProbeLowestLength, 18},  {h.SpinTProbeHighestLength, 22},     {h.SpinTProbeLowestTm, 5},
        {h.SpinTProbeHighestTm, 10},     {h.SpinTProbeLowestGC, 40},          {h.SpinTProbeHighestGC, 70},
        {h.SpinTProbeHighestRepeat, 4},  {h.SpinTProbeMaxPrimerProbeGap, 100}, {h.SpinBProbeLowestLength, 18},
        {h.SpinBProbeHighestLength, 22}, {h.SpinBProbeLowestTm, 5},           {h.SpinBProbeHighestTm, 10},
        {h.SpinBProbeLowestGC, 40},      {h.SpinBProbeHighestGC, 70},         {h.SpinBProbeHighestRepeat, 4},
        {h.SpinBProbeMaxPrimerProbeGap, 100},
        // Never loaded: the stem spins keep their form values.
        {h.SpinBStemLowestLength, 55},   {h.SpinBStemHighestLength, 55},      {h.SpinBStemLowestTm, 55},
        {h.SpinBStemHighestTm, 55},
    });
    EXPECT_FALSE(h.CBSearchTaqMans->isChecked());
    EXPECT_FALSE(h.CBSearchBeacons->isChecked());
    EXPECT_TRUE(h.CBTProbeShouldNotBeginG->isChecked());
    EXPECT_TRUE(h.CBBStemShouldNotBeginG->isChecked());
}

TEST(PrimerFrame, OutOfRangeAndUnreadableValuesAreClampedOrDefaulted)
{
    TSearchOptionsDlg dlg(nullptr, TempFolder().Path());
    dlg.FramePrimerPairParams->SetSequenceLength(500);
    // Expected results: 50 is raised to the minimum of 100, 5 to 10, and 250.5 lowered to 100. The
    // comma form -7,25 is read as -7.25 and shown as -7.3. "abc" falls back to 7, 900 is cut to
    // 500, 0 is raised to 1, 20000 is lowered to 10000, and 3 is raised to 10. BStemLowestLength
    // is never loaded, and the "[Uniqueness]" 2 becomes 5 through the dialog's own load.
    dlg.LoadParams(IniFromText("[PCRWizard]\n"
                               "PrimerCountLimit=50\n"
                               "PrimerLowestLength=5\n"
                               "PrimerHighestTm=250.5\n"
                               "PrimerLowestAnnealingdG=-7,25\n"
                               "PrimerTailLength=abc\n"
                               "PCRStop=900\n"
                               "PCRStart=0\n"
                               "PrimerPairCountLimit=20000\n"
                               "TProbeLowestLength=3\n"
                               "BStemLowestLength=30\n"
                               "[Uniqueness]\n"
                               "UniqTailLength=2\n"));
    const auto& f = *dlg.FramePrimerParams;
    EXPECT_EQ(Shown(f.SpinPrimerCountLimit), 100);
    EXPECT_EQ(Shown(f.SpinPrimerLowestLength), 10);
    EXPECT_EQ(Shown(f.SpinPrimerHighestTm), 100);
    EXPECT_EQ(f.SpinLowestAnnealingdG->text(), QStringLiteral("-7.3"));  // one decimal, halves away from zero
    EXPECT_EQ(Shown(f.SpinTailLength), 7);            // unreadable: key default
    EXPECT_EQ(Shown(f.SpinUniqTailLength), 5);
    const auto& g = *dlg.FramePrimerPairParams;
    EXPECT_EQ(Shown(g.SpinStop), 500);  // region keys beyond the sequence come out as its length
    EXPECT_EQ(Shown(g.SpinStart), 1);
    EXPECT_EQ(Shown(g.SpinPrimerPairCountLimit), 10000);
    EXPECT_EQ(Shown(dlg.FrameProbeParams->SpinTProbeLowestLength), 10);
    EXPECT_EQ(Shown(dlg.FrameProbeParams->SpinBStemLowestLength), 55);
}

TEST(PrimerFrame, EndBoxesExcludeEachOther)
{
    TFramePrimerParams f;
    // Loading: of two set keys, the one read last (G or C) wins.
    struct Case {
        const char* at;
        const char* gc;
        bool wantAT, wantGC;
    };
    // Both keys set: G or C wins. One set: that one. Neither: both boxes off.
    for (const Case& c : {Case{"1", "1", false, true}, Case{"1", "0", true, false}, Case{"0", "0", false, false},
                          Case{"0", "1", false, true}}) {
        f.LoadFromIni(IniFromText(std::string("[PCRWizard]\nPrimerShouldEndAT=") + c.at + "\nPrimerShouldEndGC=" +
                                  c.gc + "\n"),
                      kSection);
        EXPECT_EQ(f.CBShouldEndAT->isChecked(), c.wantAT) << c.at << c.gc;
        EXPECT_EQ(f.CBShouldEndGC->isChecked(), c.wantGC) << c.at << c.gc;
    }
    // Clicking.
    f.CBShouldEndGC->setChecked(true);
    // GC was checked from code; clicking AT checks AT and clears GC.
    QTest::mouseClick(f.CBShouldEndAT, Qt::LeftButton);
    EXPECT_TRUE(f.CBShouldEndAT->isChecked());
    EXPECT_FALSE(f.CBShouldEndGC->isChecked());
    QTest::mouseClick(f.CBShouldEndGC, Qt::LeftButton);
    EXPECT_TRUE(f.CBShouldEndGC->isChecked());
    EXPECT_FALSE(f.CBShouldEndAT->isChecked());
    // A second click on GC clears it and leaves both boxes off: the two exclude each other but may
    // both be off, unlike radio buttons.
    QTest::mouseClick(f.CBShouldEndGC, Qt::LeftButton);
    EXPECT_FALSE(f.CBShouldEndGC->isChecked());
    EXPECT_FALSE(f.CBShouldEndAT->isChecked());
}

TEST(PrimerFrame, OptionBoxEnablesItsRow)
{
    TFramePrimerParams f;
    // The tail GC row: every non-box widget sharing CB3tailGC's parent panel.
    const std::vector<QWidget*> tail = RowMates(f.CB3tailGC);
    // Two GC spins, the tail length spin and their labels.
    EXPECT_EQ(std::count_if(tail.begin(), tail.end(), [](QWidget* w) { return qobject_cast<TSpinFloatEdit*>(w); }), 3);
    EXPECT_GE(std::count_if(tail.begin(), tail.end(), [](QWidget* w) { return qobject_cast<QLabel*>(w); }), 2);
    EXPECT_TRUE(AllEnabled(tail, true));
    QTest::mouseClick(f.CB3tailGC, Qt::LeftButton);
    EXPECT_TRUE(AllEnabled(tail, false));
    // The box itself stays enabled so the row can be switched back on.
    EXPECT_TRUE(f.CB3tailGC->isEnabled());
    QTest::mouseClick(f.CB3tailGC, Qt::LeftButton);
    EXPECT_TRUE(AllEnabled(tail, true));

    // Loading a box off disables its row; loading it on again enables it.
    f.LoadFromIni(IniFromText("[PCRWizard]\nCBLowestAcceptedTaildGChecked=0\nCB3tailGCChecked=0\n"), kSection);
    EXPECT_TRUE(AllEnabled(RowMates(f.CBLowestacceptedTaildG), false));
    EXPECT_TRUE(AllEnabled(tail, false));
    EXPECT_TRUE(AllEnabled(RowMates(f.CBLowestaccepteddG), true));
    // An empty section gives both boxes their default of checked, so loading alone re-enables the
    // rows.
    f.LoadFromIni(IniFromText("[PCRWizard]\n"), kSection);
    EXPECT_TRUE(AllEnabled(RowMates(f.CBLowestacceptedTaildG), true));
    EXPECT_TRUE(AllEnabled(tail, true));

    // The uniqueness box has no rule: its tail length spin stays enabled.
    QTest::mouseClick(f.CBUniqTail, Qt::LeftButton);
    EXPECT_FALSE(f.CBUniqTail->isChecked());
    EXPECT_TRUE(f.SpinUniqTailLength->isEnabled());

    TFramePrimerPairParams g;
    // Each pair-frame box governs only its own spin: turning off the minimum product length leaves
    // the maximum editable.
    QTest::mouseClick(g.CBMinPCRLength, Qt::LeftButton);
    EXPECT_FALSE(g.SpinPCRLowestLength->isEnabled());
    EXPECT_TRUE(g.SpinPCRHighestLength->isEnabled());
    QTest::mouseClick(g.CBGCDifference, Qt::LeftButton);
    EXPECT_FALSE(g.SpinGCDifference->isEnabled());
}

TEST(PairFrame, RegionChoiceEnablesOnePanel)
{
    TFramePrimerPairParams g;
    // True only when the panel has direct children and all of them share the wanted enabled state.
    auto panelEnabled = [](QWidget* panel, bool enabled) {
        const auto ws = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        return !ws.isEmpty() && std::all_of(ws.begin(), ws.end(), [&](QWidget* w) { return w->isEnabled() == enabled; });
    };
    EXPECT_TRUE(panelEnabled(g.PanelBothPrimersRange, true));
    EXPECT_TRUE(panelEnabled(g.PanelPrimersRange, false));
    QTest::mouseClick(g.RBUpLoPrimers, Qt::LeftButton);
    EXPECT_FALSE(g.RBBothPrimers->isChecked());
    EXPECT_TRUE(panelEnabled(g.PanelBothPrimersRange, false));
    EXPECT_TRUE(panelEnabled(g.PanelPrimersRange, true));
    QTest::mouseClick(g.RBBothPrimers, Qt::LeftButton);
    EXPECT_FALSE(g.RBUpLoPrimers->isChecked());
    EXPECT_TRUE(panelEnabled(g.PanelBothPrimersRange, true));
    EXPECT_TRUE(panelEnabled(g.PanelPrimersRange, false));

    // Loading the two keys: separate regions unless only the common one is set.
    struct Case {
        const char* both;
        const char* upLo;
        bool wantSame;
    };
    // Only common-region set with separate-regions unset gives the common region; both set, or
    // neither set, give separate regions.
    for (const Case& c : {Case{"0", "1", false}, Case{"1", "1", false}, Case{"1", "0", true}, Case{"0", "0", false}}) {
        g.LoadFromIni(IniFromText(std::string("[PCRWizard]\nRBBothPrimersChecked=") + c.both +
                                  "\nRBUpLoPrimersChecked=" + c.upLo + "\n"),
                      kSection);
        EXPECT_EQ(g.RBBothPrimers->isChecked(), c.wantSame) << c.both << c.upLo;
        EXPECT_EQ(g.RBUpLoPrimers->isChecked(), !c.wantSame) << c.both << c.upLo;
        EXPECT_TRUE(panelEnabled(g.PanelPrimersRange, !c.wantSame));
        EXPECT_TRUE(panelEnabled(g.PanelBothPrimersRange, c.wantSame));
    }
}

TEST(PairFrame, ResetRangesFitsTheSequence)
{
    struct Case {
        int length;
        double pcrLow, pcrHigh, start, stop, upLow, upHigh, loLow, loHigh;
    };
    // Expected values for length 1000: product lengths of a third and two thirds (333, 667), the
    // whole sequence, and halves meeting at 500. Lengths of zero or below fall back to the
    // 1000-base values. Length 1 collapses every range to 1.
    const Case cases[] = {
        {1000, 333, 667, 1, 1000, 1, 500, 500, 1000},
        {7, 2, 5, 1, 7, 1, 4, 4, 7},  // 2.33, 4.67, 3.5 shown rounded
        {0, 333, 667, 1, 1000, 1, 500, 500, 1000},
        {-5, 333, 667, 1, 1000, 1, 500, 500, 1000},
        {1, 1, 1, 1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        TFramePrimerPairParams g;
        // Separate regions are chosen first; the final checks expect ResetRanges to keep that
        // choice.
        QTest::mouseClick(g.RBUpLoPrimers, Qt::LeftButton);
        g.SetSequenceLength(c.length);
        g.ResetRanges();
        EXPECT_EQ(Shown(g.SpinPCRLowestLength), c.pcrLow) << c.length;
        EXPECT_EQ(Shown(g.SpinPCRHighestLength), c.pcrHigh) << c.length;
        EXPECT_EQ(Shown(g.SpinStart), c.start) << c.length;
        EXPECT_EQ(Shown(g.SpinStop), c.stop) << c.length;
        EXPECT_EQ(Shown(g.SpinUpperLowestLimit), c.upLow) << c.length;
        EXPECT_EQ(Shown(g.SpinUpperHighestLimit), c.upHigh) << c.length;
        EXPECT_EQ(Shown(g.SpinLowerLowestLimit), c.loLow) << c.length;
        EXPECT_EQ(Shown(g.SpinLowerHighestLimit), c.loHigh) << c.length;
        // The text is what later readers get back.
        EXPECT_EQ(g.SpinPCRHighestLength->text(), QString::number(c.pcrHigh)) << c.length;
        // The region panels follow the radio buttons (separate regions here).
        EXPECT_TRUE(g.SpinUpperLowestLimit->isEnabled());
        EXPECT_FALSE(g.SpinStart->isEnabled());
    }
}

TEST(PairFrame, SetSequenceLengthLowersValuesAndLimits)
{
    TFramePrimerPairParams g;
    // 5000 bases first, so the loaded values below fit and are not cut on load.
    g.SetSequenceLength(5000);
    g.LoadFromIni(IniFromText("[PCRWizard]\nPCRStart=100\nPCRStop=4000\nPCRLowestLength=300\nPCRHighestLength=3000\n"
                              "PCRUpperStart=10\nPCRUpperStop=2500\nPCRLowerStart=2500\nPCRLowerStop=4900\n"),
                  kSection);
    // Shrinking to 1200 sets every length and region maximum to 1200. Values above it are lowered
    // (stop 4000, highest length 3000, upper stop 2500, lower stop 4900 → 1200). Values below it
    // (start 100, lowest length 300) stay.
    g.SetSequenceLength(1200);
    for (TSpinFloatEdit* s : {g.SpinPCRHighestLength, g.SpinPCRLowestLength, g.SpinStart, g.SpinStop,
                              g.SpinUpperHighestLimit, g.SpinUpperLowestLimit, g.SpinLowerHighestLimit,
                              g.SpinLowerLowestLimit})
        EXPECT_EQ(static_cast<double>(s->Max()), 1200) << s->objectName().toStdString();
    EXPECT_EQ(Shown(g.SpinStart), 100);
    EXPECT_EQ(Shown(g.SpinStop), 1200);
    EXPECT_EQ(Shown(g.SpinPCRHighestLength), 1200);
    EXPECT_EQ(Shown(g.SpinPCRLowestLength), 300);
    EXPECT_EQ(Shown(g.SpinUpperHighestLimit), 1200);
    EXPECT_EQ(Shown(g.SpinLowerHighestLimit), 1200);
    // The other limits are not the sequence's.
    EXPECT_EQ(static_cast<double>(g.SpinTmDifference->Max()), 100);

    // Gives start 101 and stop 152 (101 + 51); the upper and lower regions meet at 126.
    g.SetSearchRegion(101, 51);
    EXPECT_EQ(Shown(g.SpinStart), 101);
    EXPECT_EQ(Shown(g.SpinStop), 152);
    EXPECT_EQ(Shown(g.SpinUpperLowestLimit), 101);
    EXPECT_EQ(Shown(g.SpinUpperHighestLimit), 126);
    EXPECT_EQ(Shown(g.SpinLowerLowestLimit), 126);
    EXPECT_EQ(Shown(g.SpinLowerHighestLimit), 152);
}

// A product length cut to a short sequence is cut for that sequence only:
// what the user set (typed, loaded or reset) comes back, up to the length,
// when the sequence grows, and it is what a parameter file gets.
TEST(PairFrame, AProductLengthIsCutForTheSequenceOnly)
{
    TFramePrimerPairParams g;
    // The sequence gets `length` bases, then a parameter file is loaded.
    auto fitThenLoad = [&g](int length, const char* file) {
        return [&g, length, file] {
            g.SetSequenceLength(length);
            g.LoadFromIni(IniFromText(file), kSection);
        };
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        double low, high;            // shown, and taken by the search
        int savedLow, savedHigh;     // written to a file
    };
    // Worked trace: at 200 bases both lengths show 200 while the file keeps 300/1000. At 800 the
    // low length returns to 300. Typing 650 makes 650 the kept value. A file's 900 shows as 400 at
    // 400 bases but is saved as 900. Reset at 3000 gives 1000/2000, a third and two thirds. At
    // 1500 the 2000 shows as 1500.
    const Step steps[] = {
        {"loaded for 5000 bases", fitThenLoad(5000, "[PCRWizard]\nPCRLowestLength=300\nPCRHighestLength=1000\n"),
         300, 1000, 300, 1000},
        {"600 bases", [&] { g.SetSequenceLength(600); }, 300, 600, 300, 1000},
        {"200 bases", [&] { g.SetSequenceLength(200); }, 200, 200, 300, 1000},
        {"grown to 800 bases", [&] { g.SetSequenceLength(800); }, 300, 800, 300, 1000},
        {"grown to 8000 bases", [&] { g.SetSequenceLength(8000); }, 300, 1000, 300, 1000},
        {"700 bases, then 650 typed", [&] { g.SetSequenceLength(700); Type(g.SpinPCRHighestLength, 650); }, 300,
         650, 300, 650},
        {"grown to 2000 bases", [&] { g.SetSequenceLength(2000); }, 300, 650, 300, 650},
        {"400 bases, then a file with 900 loaded",
         fitThenLoad(400, "[PCRWizard]\nPCRLowestLength=350\nPCRHighestLength=900\n"), 350, 400, 350, 900},
        {"grown to 3000 bases", [&] { g.SetSequenceLength(3000); }, 350, 900, 350, 900},
        {"ranges reset", [&] { g.ResetRanges(); }, 1000, 2000, 1000, 2000},
        {"1500 bases", [&] { g.SetSequenceLength(1500); }, 1000, 1500, 1000, 2000},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Shown(g.SpinPCRLowestLength), step.low) << step.name;
        EXPECT_EQ(Shown(g.SpinPCRHighestLength), step.high) << step.name;
        zv::search::TSearchParams p;
        // The search side takes the cut, shown values.
        g.ReadParams(p);
        EXPECT_EQ(p.PCRLowestLength, static_cast<int>(step.low)) << step.name;
        EXPECT_EQ(p.PCRHighestLength, static_cast<int>(step.high)) << step.name;
        // In-memory target; a key SaveToIni did not write reads back as 0 and fails the check.
        zv::IniFile saved("unused.ini");
        // A file gets the value the user set, not the cut one.
        g.SaveToIni(saved, kSection);
        EXPECT_EQ(saved.ReadInteger("PCRWizard", "PCRLowestLength", 0), step.savedLow) << step.name;
        EXPECT_EQ(saved.ReadInteger("PCRWizard", "PCRHighestLength", 0), step.savedHigh) << step.name;
    }
}

TEST(Frames, TypedLengthLimitsTypingOnly)
{
    TFramePrimerParams f;
    // Written by code: shown whole, even beyond the typed length.
    f.LoadFromIni(IniFromText("[PCRWizard]\nPrimerLowestAnnealingdG=-12.5\n"), kSection);
    EXPECT_EQ(f.SpinLowestAnnealingdG->text(), QStringLiteral("-12.5"));
    struct Case {
        TSpinFloatEdit* spin;
        const char* typed;
        const char* shown;
    };
    // Typing is cut at 2 characters for the tail length and 3 for lowest Tm; the count limit takes
    // all 5.
    for (const Case& c : {Case{f.SpinTailLength, "123", "12"}, Case{f.SpinPrimerLowestTm, "1234", "123"},
                          Case{f.SpinPrimerCountLimit, "12345", "12345"}}) {
        // Focus and select-all make the typed keys replace the whole text.
        c.spin->setFocus();
        c.spin->selectAll();
        QTest::keyClicks(c.spin, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.spin->text(), QString::fromLatin1(c.shown)) << c.spin->objectName().toStdString();
    }
}

// Bringing controls in line from code (loading, fitting the ranges, writing
// a selected region) must not fire the handlers other windows bind to the
// controls' change events.
TEST(Frames, SyncingFromCodeFiresNoChangeHandlers)
{
    TSearchOptionsDlg dlg(nullptr, TempFolder().Path());
    int changes = 0;
    for (QWidget* frame : {static_cast<QWidget*>(dlg.FramePrimerParams), static_cast<QWidget*>(dlg.FramePrimerPairParams),
                           static_cast<QWidget*>(dlg.FrameProbeParams)}) {
        // Counts every value change a spin reports, from any source.
        for (TSpinFloatEdit* s : frame->findChildren<TSpinFloatEdit*>())
            QObject::connect(s, &TCustomFloatEdit::OnChange, [&] { ++changes; });
        // Only check boxes and radio buttons are watched, matching BoxStates.
        for (QAbstractButton* b : frame->findChildren<QAbstractButton*>()) {
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
                QObject::connect(b, &QAbstractButton::toggled, [&] { ++changes; });
        }
    }
    // Length fit, reset, region write and a load that flips boxes, radio buttons and the end-box
    // pair: all done from code.
    dlg.FramePrimerPairParams->SetSequenceLength(300);
    dlg.FramePrimerPairParams->ResetRanges();
    dlg.FramePrimerPairParams->SetSearchRegion(20, 100);
    dlg.LoadParams(IniFromText("[PCRWizard]\nPrimerLowestTm=52\nCB3tailGCChecked=0\nRBBothPrimersChecked=0\n"
                               "RBUpLoPrimersChecked=1\nPCRStop=250\nCBSearchTaqMans=1\nPrimerShouldEndAT=1\n"
                               "PrimerShouldEndGC=0\n[Uniqueness]\nCBUniqPrimer=1\n"));
    // None of those code-driven changes may reach a connected handler.
    EXPECT_EQ(changes, 0);
    // ... while the rules still hold.
    EXPECT_EQ(Shown(dlg.FramePrimerParams->SpinPrimerLowestTm), 52);
    // The enabling rules were applied during the load without any toggled signal: the tail row is
    // off and the separate-region panel is active.
    EXPECT_FALSE(dlg.FramePrimerParams->SpinTailLength->isEnabled());
    EXPECT_TRUE(dlg.FramePrimerPairParams->SpinUpperLowestLimit->isEnabled());
    EXPECT_FALSE(dlg.FramePrimerPairParams->SpinStart->isEnabled());
    // A user's edit still reaches them.
    QTest::mouseClick(dlg.FramePrimerParams->CB3tailGC, Qt::LeftButton);
    // A mouse click goes through the normal signals, so the counter moves.
    EXPECT_GT(changes, 0);
}

} // namespace
