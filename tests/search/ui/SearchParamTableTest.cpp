// The one table of search parameters against the dialog: every key travels
// file -> dialog -> snapshot -> file with a value no other key has, so a key,
// control or member mixed up with another one shows. The expected control
// and member of each key are written out here, independently of the table.

#include "SearchUiTestSupport.h"

#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "search/SearchParams.h"
#include "search/ui/PrimerPairParams.h"
#include "search/ui/PrimerParams.h"
#include "search/ui/ProbeParams.h"
#include "search/ui/SearchOptions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace zv::search;

namespace {

using zv::search::TParamKind;
using zv::search::TParamLoad;
using zv::search::TSearchParamDef;

// One row of expected wiring: the file key, how to reach its control in a dialog, and how to read
// its snapshot member widened to long double so that every kind compares alike.
struct KeyCase {
    const char* Key;
    std::function<QWidget*(const TSearchOptionsDlg&)> Control;
    std::function<long double(const TSearchParams&)> Member;  // empty: not in the snapshot
};

// The member of a key is the snapshot field of the same name.
#define WITH(key, frame, control)                                                                        \
    KeyCase{#key, [](const TSearchOptionsDlg& d) -> QWidget* { return d.frame->control; },               \
            [](const TSearchParams& p) { return static_cast<long double>(p.key); }}
// Only RBUpLoPrimersChecked, BStemLowestLength and BStemHighestLength use this form, so their
// snapshot check is skipped.
#define NO_MEMBER(key, frame, control)                                                                   \
    KeyCase{#key, [](const TSearchOptionsDlg& d) -> QWidget* { return d.frame->control; }, nullptr}

// The table is built once in a function-local static. DistinctSpinValues numbers the spin keys in
// this order, so reordering changes their values but keeps them distinct.
const std::vector<KeyCase>& Cases()
{
    static const std::vector<KeyCase> cases = {
        WITH(PrimerLowestTm, FramePrimerParams, SpinPrimerLowestTm),
        WITH(PrimerHighestTm, FramePrimerParams, SpinPrimerHighestTm),
        WITH(PrimerLowestLength, FramePrimerParams, SpinPrimerLowestLength),
        WITH(PrimerHighestLength, FramePrimerParams, SpinPrimerHighestLength),
        WITH(PrimerHighestGC, FramePrimerParams, SpinPrimerHighestGC),
        WITH(PrimerLowestGC, FramePrimerParams, SpinPrimerLowestGC),
        WITH(PrimerHigestTailGC, FramePrimerParams, SpinPrimerHigestTailGC),
        WITH(PrimerLowestTailGC, FramePrimerParams, SpinPrimerLowestTailGC),
        WITH(PrimerTailLength, FramePrimerParams, SpinTailLength),
        WITH(PrimerHighestRepeat, FramePrimerParams, SpinPrimerHighestRepeat),
        WITH(PrimerLowestAnnealingdG, FramePrimerParams, SpinLowestAnnealingdG),
        WITH(PrimerLowestAnnealingTaildG, FramePrimerParams, SpinLowestAnnealingTaildG),
        WITH(PrimerTaildGLength, FramePrimerParams, SpinTaildGLength),
        WITH(PrimerShouldEndAT, FramePrimerParams, CBShouldEndAT),
        WITH(PrimerShouldEndGC, FramePrimerParams, CBShouldEndGC),
        WITH(CB3tailGCChecked, FramePrimerParams, CB3tailGC),
        WITH(CBLowestAccepteddGChecked, FramePrimerParams, CBLowestaccepteddG),
        WITH(CBLowestAcceptedTaildGChecked, FramePrimerParams, CBLowestacceptedTaildG),
        WITH(UniqTailLength, FramePrimerParams, SpinUniqTailLength),
        WITH(CBUniqPrimer, FramePrimerParams, CBUniqPrimer),
        WITH(CBUniqTail, FramePrimerParams, CBUniqTail),
        WITH(PrimerCountLimit, FramePrimerParams, SpinPrimerCountLimit),
        WITH(PCRPrimersTmDifference, FramePrimerPairParams, SpinTmDifference),
        WITH(PCRPrimersGCDifference, FramePrimerPairParams, SpinGCDifference),
        WITH(PCRPrimersLengthDifference, FramePrimerPairParams, SpinLengthDifference),
        WITH(PCRLowestLength, FramePrimerPairParams, SpinPCRLowestLength),
        WITH(PCRHighestLength, FramePrimerPairParams, SpinPCRHighestLength),
        WITH(CBGCDifferenceChecked, FramePrimerPairParams, CBGCDifference),
        WITH(CBMinPCRLengthChecked, FramePrimerPairParams, CBMinPCRLength),
        WITH(CBMaxPCRLengthChecked, FramePrimerPairParams, CBMaxPCRLength),
        WITH(PCRStart, FramePrimerPairParams, SpinStart),
        WITH(PCRStop, FramePrimerPairParams, SpinStop),
        WITH(PCRUpperStart, FramePrimerPairParams, SpinUpperLowestLimit),
        WITH(PCRUpperStop, FramePrimerPairParams, SpinUpperHighestLimit),
        WITH(PCRLowerStart, FramePrimerPairParams, SpinLowerLowestLimit),
        WITH(PCRLowerStop, FramePrimerPairParams, SpinLowerHighestLimit),
        WITH(RBBothPrimersChecked, FramePrimerPairParams, RBBothPrimers),
        NO_MEMBER(RBUpLoPrimersChecked, FramePrimerPairParams, RBUpLoPrimers),
        WITH(PrimerPairCountLimit, FramePrimerPairParams, SpinPrimerPairCountLimit),
        WITH(CBSearchBeacons, FrameProbeParams, CBSearchBeacons),
        WITH(CBSearchTaqMans, FrameProbeParams, CBSearchTaqMans),
        WITH(TProbeLowestTm, FrameProbeParams, SpinTProbeLowestTm),
        WITH(TProbeHighestTm, FrameProbeParams, SpinTProbeHighestTm),
        WITH(TProbeLowestLength, FrameProbeParams, SpinTProbeLowestLength),
        WITH(TProbeHighestLength, FrameProbeParams, SpinTProbeHighestLength),
        WITH(TProbeHighestGC, FrameProbeParams, SpinTProbeHighestGC),
        WITH(TProbeLowestGC, FrameProbeParams, SpinTProbeLowestGC),
        WITH(TProbeShouldNotBeginG, FrameProbeParams, CBTProbeShouldNotBeginG),
        WITH(BProbeLowestTm, FrameProbeParams, SpinBProbeLowestTm),
        WITH(BProbeHighestTm, FrameProbeParams, SpinBProbeHighestTm),
        WITH(BProbeLowestLength, FrameProbeParams, SpinBProbeLowestLength),
        WITH(BProbeHighestLength, FrameProbeParams, SpinBProbeHighestLength),
        WITH(BProbeHighestGC, FrameProbeParams, SpinBProbeHighestGC),
        WITH(BProbeLowestGC, FrameProbeParams, SpinBProbeLowestGC),
        NO_MEMBER(BStemLowestLength, FrameProbeParams, SpinBStemLowestLength),
        NO_MEMBER(BStemHighestLength, FrameProbeParams, SpinBStemHighestLength),
        WITH(BStemLowestTm, FrameProbeParams, SpinBStemLowestTm),
        WITH(BStemHighestTm, FrameProbeParams, SpinBStemHighestTm),
        WITH(TProbeHighestRepeat, FrameProbeParams, SpinTProbeHighestRepeat),
        WITH(BProbeHighestRepeat, FrameProbeParams, SpinBProbeHighestRepeat),
        WITH(TProbeMaxPrimerProbeGap, FrameProbeParams, SpinTProbeMaxPrimerProbeGap),
        WITH(BProbeMaxPrimerProbeGap, FrameProbeParams, SpinBProbeMaxPrimerProbeGap),
        WITH(BStemShouldNotBeginG, FrameProbeParams, CBBStemShouldNotBeginG),
    };
    return cases;
}

#undef WITH
#undef NO_MEMBER

// A key missing from the parameter table is reported as a failure naming it.
const TSearchParamDef& Def(const char* key)
{
    const TSearchParamDef* def = zv::search::FindParamByKey(key);
    EXPECT_NE(def, nullptr) << key;
    return *def;
}

// A spin gives its value and a button gives 1 or 0. Any other widget fails the test and yields -1,
// which no expected value equals.
long double ValueOf(const QWidget* w)
{
    if (auto* spin = qobject_cast<const TSpinFloatEdit*>(w))
        return spin->Value();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->isChecked() ? 1 : 0;
    ADD_FAILURE() << "not a parameter control";
    return -1;
}

// This is the inverse of ValueOf: any nonzero value checks a button, and other widgets are left
// untouched.
void SetValue(QWidget* w, long double v)
{
    if (auto* spin = qobject_cast<TSpinFloatEdit*>(w))
        spin->SetValue(v);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setChecked(v != 0);
}

// An unwritten key is reported by name rather than being compared as ReadFloat's fallback of -1.
long double SavedValue(const zv::IniFile& ini, const TSearchParamDef& def)
{
    if (!ini.ValueExists(def.Section, def.Key)) {
        ADD_FAILURE() << def.Key << " not written";
        return -1;
    }
    return ini.ReadFloat(def.Section, def.Key, -1);
}

// The spin values of one pass: every spin key a whole number no other key
// has (a half for the spins with one decimal), inside its range.
std::map<std::string, long double> DistinctSpinValues()
{
    std::map<std::string, long double> values;
    int i = 0;
    for (const KeyCase& c : Cases()) {
        const TSearchParamDef& def = Def(c.Key);
        if (def.Kind == TParamKind::Boolean)
            continue;
        // i grows only for spin keys, so each gets its own number. For example, the first spin key
        // with Min below 100 gets 20 and the next 21. A key with Min of 100 or more starts from
        // 1000, and a one-decimal spin gets the half, e.g. 22.5.
        long double v = (def.Min >= 100 ? 1000 : 20) + i++;
        if (def.Digits == 1)
            v += 0.5L;
        // A value outside the range would be clamped by the spin and no longer be distinct.
        EXPECT_TRUE(v >= def.Min && v <= def.Max) << c.Key;
        values[c.Key] = v;
    }
    return values;
}

// Writes the values of a pass, loads them into a dialog, and checks the
// controls, the snapshot and the file the dialog saves against `expected`
// (the key's value after the dialog's rules).
void RoundTrip(const std::map<std::string, long double>& fileValues,
               const std::map<std::string, long double>& expected)
{
    TempFolder tmp;
    TSearchOptionsDlg dlg(nullptr, tmp.Path());
    zv::IniFile in("unused.ini");
    for (const auto& [key, v] : fileValues) {
        const TSearchParamDef& def = Def(key.c_str());
        // Values are written in the file's number format, as the dialog itself would read them.
        in.WriteString(def.Section, def.Key, zv::FormatFloatForFile(v));
    }
    dlg.LoadParams(in);

    // Keys that are only written keep what the control shows: give those
    // controls their values directly.
    for (const KeyCase& c : Cases()) {
        // WriteOnly keys are not taken from the file, so their controls get the expected value
        // directly and the save path is still checked.
        if (Def(c.Key).Load == TParamLoad::WriteOnly)
            SetValue(c.Control(dlg), expected.at(c.Key));
    }

    // The snapshot and the saved file both come from the same loaded state, so the three checks
    // below see one set of values.
    const TSearchParams snapshot = dlg.SearchParams();
    zv::IniFile out("unused.ini");
    dlg.SaveParams(out);
    for (const KeyCase& c : Cases()) {
        const long double v = expected.at(c.Key);
        EXPECT_EQ(ValueOf(c.Control(dlg)), v) << "control of " << c.Key;
        if (c.Member) {
            EXPECT_EQ(c.Member(snapshot), v) << "snapshot member " << c.Key;
        }
        EXPECT_EQ(SavedValue(out, Def(c.Key)), v) << "saved " << c.Key;
    }
}

// insert() returns false on a second insertion, so a duplicate table key fails by name. The set
// comparison then catches keys present in only one list.
TEST(SearchParamTable, HoldsEveryKeyOnce)
{
    std::set<std::string> tableKeys, caseKeys;
    for (const TSearchParamDef& def : zv::search::SearchParamTable())
        EXPECT_TRUE(tableKeys.insert(def.Key).second) << def.Key;
    for (const KeyCase& c : Cases())
        caseKeys.insert(c.Key);
    EXPECT_EQ(tableKeys, caseKeys);
}

TEST(SearchParamTable, SpinKeysTravelFileDialogSnapshotFile)
{
    // Boolean keys are left out of the file and so are expected at their table defaults, while
    // WriteOnly keys are dropped because RoundTrip sets their controls.
    std::map<std::string, long double> file = DistinctSpinValues();
    std::map<std::string, long double> expected = file;
    for (const KeyCase& c : Cases()) {
        const TSearchParamDef& def = Def(c.Key);
        if (def.Kind == TParamKind::Boolean)
            expected[c.Key] = def.Default;  // absent from the file
        if (def.Load == TParamLoad::WriteOnly)
            file.erase(c.Key);
    }
    // The region buttons from their defaults: one common region.
    expected["RBUpLoPrimersChecked"] = 0;
    // Under the rule applied in the Boolean passes, PrimerShouldEndAT survives only when
    // PrimerShouldEndGC is clear. The defaults write PrimerShouldEndGC=1, so AT ends up 0.
    expected["PrimerShouldEndAT"] = 0;
    RoundTrip(file, expected);
}

TEST(SearchParamTable, EachBooleanKeyTravelsAloneFileDialogSnapshotFile)
{
    // One pass per Boolean key: that key set, every other one cleared, so a
    // box read for another key shows. The partner rules decide the region
    // buttons and the 3'-end boxes.
    const std::map<std::string, long double> spins = DistinctSpinValues();
    for (const KeyCase& hot : Cases()) {
        if (Def(hot.Key).Kind != TParamKind::Boolean)
            continue;
        SCOPED_TRACE(hot.Key);
        std::map<std::string, long double> file, expected;
        for (const KeyCase& c : Cases()) {
            const TSearchParamDef& def = Def(c.Key);
            if (def.Kind == TParamKind::Boolean)
                file[c.Key] = std::string(c.Key) == hot.Key ? 1 : 0;
            else if (def.Load != TParamLoad::WriteOnly)
                file[c.Key] = spins.at(c.Key);
            expected[c.Key] = def.Kind == TParamKind::Boolean || def.Load == TParamLoad::WriteOnly ? file[c.Key]
                                                                                                    : spins.at(c.Key);
            // A WriteOnly key is expected at the spin value that RoundTrip gives its control,
            // whatever the file holds.
            if (def.Load == TParamLoad::WriteOnly)
                expected[c.Key] = spins.at(c.Key);
        }
        // The both-primers button stays only when its key is set and the upper/lower key is clear.
        // Otherwise the upper/lower button is checked. So only the RBBothPrimersChecked pass
        // expects Both=1, and every other pass, RBUpLoPrimersChecked's included, expects UpLo=1.
        const bool both = file["RBBothPrimersChecked"] != 0 && file["RBUpLoPrimersChecked"] == 0;
        expected["RBBothPrimersChecked"] = both ? 1 : 0;
        expected["RBUpLoPrimersChecked"] = both ? 0 : 1;
        // PrimerShouldEndAT is expected as 1 only in its own pass, where PrimerShouldEndGC is
        // written as 0.
        expected["PrimerShouldEndAT"] = file["PrimerShouldEndAT"] != 0 && file["PrimerShouldEndGC"] == 0 ? 1 : 0;
        RoundTrip(file, expected);
    }
}

// With both probe kinds checked, the snapshot keeps only TaqMan. Beacons count only when TaqMan is
// off.
TEST(SearchParamTable, BothProbeKindsMeanTaqManOnly)
{
    TempFolder tmp;
    TSearchOptionsDlg dlg(nullptr, tmp.Path());
    dlg.FrameProbeParams->CBSearchTaqMans->setChecked(true);
    dlg.FrameProbeParams->CBSearchBeacons->setChecked(true);
    const TSearchParams p = dlg.SearchParams();
    EXPECT_TRUE(p.CBSearchTaqMans);
    EXPECT_FALSE(p.CBSearchBeacons);
    // The engine applies the same rule to a snapshot made elsewhere.
    TSearchParams raw;
    raw.CBSearchTaqMans = raw.CBSearchBeacons = true;
    EXPECT_FALSE(EffectiveSearchParams(raw).CBSearchBeacons);
    raw.CBSearchTaqMans = false;
    EXPECT_TRUE(EffectiveSearchParams(raw).CBSearchBeacons);
}

TEST(SearchParamTable, ControlsTakeTheirRowsRangeAndFormValue)
{
    TempFolder tmp;
    TSearchOptionsDlg dlg(nullptr, tmp.Path());
    for (const KeyCase& c : Cases()) {
        const TSearchParamDef& def = Def(c.Key);
        QWidget* w = c.Control(dlg);
        ASSERT_NE(w, nullptr) << c.Key;
        // Each control's object name must match the table's Control column, so the table and the
        // form agree on which widget holds a key.
        EXPECT_EQ(w->objectName().toStdString(), def.Control) << c.Key;
        if (auto* spin = qobject_cast<TSpinFloatEdit*>(w)) {
            EXPECT_EQ(spin->Min(), def.Min) << c.Key;
            EXPECT_EQ(spin->Max(), def.Max) << c.Key;
            // A fresh dialog shows the table's form value, not its key default; for example,
            // PrimerLowestTm shows 55 while its key default is 50.
            EXPECT_EQ(spin->Value(), def.FormValue) << c.Key;
        } else {
            EXPECT_EQ(ValueOf(w), def.FormValue) << c.Key;
        }
    }
}

} // namespace
