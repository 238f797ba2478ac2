/*
 * Builds the primer pair page and keeps its widgets consistent: option boxes enable their rows,
 * the two region buttons enable one of two region panels, and region edits are passed on as
 * RegionChanged. The sequence window calls SetSequenceLength first, then KeepEndsOnLastBase,
 * ResetRegion or SetSearchRegion, and reads the search stretch back with SearchSpan. The two
 * product-length spins are shadowed by keptLengths_, which holds the uncut length while the spin
 * shows it cut to the sequence. SetSequenceLength, RowLoaded and SavedValue all go through that
 * record, so a short sequence never lowers the length a file stores.
 */
#include "search/ui/PrimerPairParams.h"

#include "controls/FlEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace zv::searchui;

TFramePrimerPairParams::TFramePrimerPairParams(QWidget* parent) : TParamsFrame(zv::search::TParamPage::Pair, parent)
{
    setObjectName(QStringLiteral("FramePrimerPairParams"));
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // Stretch factors 3 and 2 give the left column three fifths of the spare width.
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);

    // Primer pair options (left column, top).
    GBPairOptions = MakeGroup(this, QStringLiteral("  Primer pair options   "));
    left->addWidget(GBPairOptions);
    QVBoxLayout* g = GroupLayout(GBPairOptions);
    auto* p = new TRowPanel(GBPairOptions, QStringLiteral("PanelTmDifference"));
    MakeLabel(p, QStringLiteral("Allowed Tm difference"));
    SpinTmDifference = MakeSpin(p, "SpinTmDifference");
    MakeLabel(p, QStringLiteral("\u00B0C"));
    g->addWidget(p);
    p = new TRowPanel(GBPairOptions, QStringLiteral("PanelLengthDifference"));
    MakeLabel(p, QStringLiteral("Allowed length difference"));
    SpinLengthDifference = MakeSpin(p, "SpinLengthDifference");
    g->addWidget(p);
    p = new TRowPanel(GBPairOptions, QStringLiteral("PanelGCDifference"));
    CBGCDifference = MakeCheck(p, "CBGCDifference", QStringLiteral("Allowed GC% difference"));
    SpinGCDifference = MakeSpin(p, "SpinGCDifference");
    MakeLabel(p, QStringLiteral("%"));
    g->addWidget(p);

    // Primer search range (left column, bottom).
    GBSearchRange = MakeGroup(this, QStringLiteral("  Primer search range   "));
    left->addWidget(GBSearchRange);
    left->addStretch(1);
    g = GroupLayout(GBSearchRange);
    RBBothPrimers = new QRadioButton(QStringLiteral("Search primers within the same region"), GBSearchRange);
    RBBothPrimers->setObjectName(QStringLiteral("RBBothPrimers"));
    // Checked before any handler is connected, so no RegionChanged is emitted while the page is
    // built.
    RBBothPrimers->setChecked(true);
    g->addWidget(RBBothPrimers);
    auto* both = new TRowPanel(GBSearchRange, QStringLiteral("PanelBothPrimersRange"));
    PanelBothPrimersRange = both;
    MakeLabel(both, QStringLiteral("Primers search region"));
    SpinStart = MakeSpin(both, "SpinStart");
    MakeLabel(both, QStringLiteral("-"));
    SpinStop = MakeSpin(both, "SpinStop");
    MakeLabel(both, QStringLiteral("bp"));
    g->addWidget(both);
    RBUpLoPrimers = new QRadioButton(QStringLiteral("Search primers within different regions"), GBSearchRange);
    RBUpLoPrimers->setObjectName(QStringLiteral("RBUpLoPrimers"));
    g->addWidget(RBUpLoPrimers);
    auto* two = new TRowPanel(GBSearchRange, QStringLiteral("PanelPrimersRange"));
    PanelPrimersRange = two;
    MakeLabel(two, QStringLiteral("Upper primer region"))->setEnabled(false);
    SpinUpperLowestLimit = MakeSpin(two, "SpinUpperLowestLimit");
    MakeLabel(two, QStringLiteral("-"))->setEnabled(false);
    SpinUpperHighestLimit = MakeSpin(two, "SpinUpperHighestLimit");
    MakeLabel(two, QStringLiteral("bp"))->setEnabled(false);
    two->NewLine();
    MakeLabel(two, QStringLiteral("Lower primer region"))->setEnabled(false);
    SpinLowerLowestLimit = MakeSpin(two, "SpinLowerLowestLimit");
    MakeLabel(two, QStringLiteral("-"))->setEnabled(false);
    SpinLowerHighestLimit = MakeSpin(two, "SpinLowerHighestLimit");
    MakeLabel(two, QStringLiteral("bp"))->setEnabled(false);
    g->addWidget(two);
    // A QButtonGroup is exclusive by default, so turning one button on turns the other off.
    regionChoice_ = new QButtonGroup(this);
    regionChoice_->addButton(RBBothPrimers);
    regionChoice_->addButton(RBUpLoPrimers);

    p = new TRowPanel(GBSearchRange, QStringLiteral("PanelMinPCRLength"));
    CBMinPCRLength = MakeCheck(p, "CBMinPCRLength", QStringLiteral("Minimum PCR product length"));
    SpinPCRLowestLength = MakeSpin(p, "SpinPCRLowestLength");
    MakeLabel(p, QStringLiteral("bp"));
    g->addWidget(p);
    p = new TRowPanel(GBSearchRange, QStringLiteral("PanelMaxPCRLength"));
    CBMaxPCRLength = MakeCheck(p, "CBMaxPCRLength", QStringLiteral("Maximum PCR product length"));
    SpinPCRHighestLength = MakeSpin(p, "SpinPCRHighestLength");
    MakeLabel(p, QStringLiteral("bp"));
    g->addWidget(p);

    // Primer pair count limits (right column).
    GBCountLimits = MakeGroup(this, QStringLiteral("  Primer pair count limits   "));
    right->addWidget(GBCountLimits);
    right->addStretch(1);
    g = GroupLayout(GBCountLimits);
    p = new TRowPanel(GBCountLimits, QStringLiteral("PanelPairCountLimit"));
    MakeLabel(p, QStringLiteral("Maximum primer pair count"));
    SpinPrimerPairCountLimit = MakeSpin(p, "SpinPrimerPairCountLimit");
    g->addWidget(p);

    // Must run after both product-length spins exist; the initial user-set length is whatever
    // value MakeSpin gave the spin.
    keptLengths_ = {{{SpinPCRLowestLength, SpinPCRLowestLength->Value()},
                     {SpinPCRHighestLength, SpinPCRHighestLength->Value()}}};

    // The lambda captures the box, so the shared handler knows which box's row to enable.
    for (QCheckBox* box : {CBGCDifference, CBMinPCRLength, CBMaxPCRLength})
        connect(box, &QCheckBox::toggled, this, [this, box] { CBMeltingTempClick(box); });
    // In an exclusive group a switch toggles both buttons, so this handler runs for the button
    // turned off and for the one turned on.
    for (QRadioButton* rb : {RBBothPrimers, RBUpLoPrimers})
        connect(rb, &QRadioButton::toggled, this, [this] {
            RBBothPrimersClick();
            emit RegionChanged();
        });
    // Only the six region spins count as a region change; the product-length and count spins are
    // not connected here.
    for (TSpinFloatEdit* spin : {SpinStart, SpinStop, SpinUpperLowestLimit, SpinUpperHighestLimit,
                                 SpinLowerLowestLimit, SpinLowerHighestLimit})
        connect(spin, &TCustomFloatEdit::OnChange, this, &TFramePrimerPairParams::RegionChanged);
    // Brings every row and panel in line with the initial box and button states before the page is
    // shown.
    ApplyRules();
}

void TFramePrimerPairParams::CBMeltingTempClick(QCheckBox* sender)
{
    ApplyOptionBox(sender);
}

void TFramePrimerPairParams::CBShouldEndATClick(QCheckBox* sender)
{
    ApplyExclusiveBox(sender);
}

void TFramePrimerPairParams::RBBothPrimersClick()
{
    // Runs from a toggled signal of either button, from ApplyRules and from ResetRanges, so it
    // reads the state instead of relying on the sender.
    const bool same = RBBothPrimers->isChecked();
    {
        // Only the complement is written here; the button group keeps one
        // button on, so no handler needs to run for it.
        const QSignalBlocker b1(RBBothPrimers), b2(RBUpLoPrimers);
        // The blockers keep this write from re-entering the toggled handlers, which would call
        // this method again and emit RegionChanged.
        if (same)
            RBUpLoPrimers->setChecked(false);
        else
            RBUpLoPrimers->setChecked(true);
    }
    EnablePanel(PanelBothPrimersRange, same);
    EnablePanel(PanelPrimersRange, !same);
}

void TFramePrimerPairParams::ApplyRules()
{
    for (QCheckBox* box : {CBGCDifference, CBMinPCRLength, CBMaxPCRLength})
        ApplyOptionBox(box);
    RBBothPrimersClick();
}

long double TFramePrimerPairParams::TKeptLength::Wanted() const
{
    const long double shown = spin->Value();
    // Compares with the set value cut only to the spin's maximum. Example: set 1500, maximum 1000,
    // spin 1000, so the result is 1500; if the user types 800, it is 800. A value typed equal to
    // the cut (1000 here) cannot be told apart and keeps 1500.
    return shown == std::min(set, spin->Max()) ? set : shown;
}

const TFramePrimerPairParams::TKeptLength* TFramePrimerPairParams::KeptLength(
    const zv::search::TSearchParamDef& def) const
{
    // Matches the parameter's control name against the spin's object name; a definition without a
    // control name never matches, and every other row gives nullptr.
    for (const TKeptLength& kept : keptLengths_)
        if (def.Control && kept.spin->objectName() == QLatin1String(def.Control))
            return &kept;
    return nullptr;
}

TFramePrimerPairParams::TKeptLength* TFramePrimerPairParams::KeptLength(const zv::search::TSearchParamDef& def)
{
    // Reuses the const lookup, so both overloads always find the same record.
    return const_cast<TKeptLength*>(std::as_const(*this).KeptLength(def));
}

void TFramePrimerPairParams::SetSequenceLength(int n)
{
    // Zero or a negative length falls back to a range of 1000.
    const long double m = n > 0 ? n : 1000;
    // Must run before ChangeMax: once the maximum moves, a spin holding the old cut no longer
    // equals set cut to the new maximum. Example: set 1500, old maximum 1000, new length 2000, so
    // Wanted gives 1500 here and the spin shows 1500 afterwards.
    for (TKeptLength& kept : keptLengths_)
        kept.set = kept.Wanted();
    // The guard covers both the maximum changes and the value writes below.
    TSilentSync silent(this);
    for (TSpinFloatEdit* spin : {SpinPCRHighestLength, SpinPCRLowestLength, SpinStart, SpinStop,
                                 SpinUpperHighestLimit, SpinUpperLowestLimit, SpinLowerHighestLimit,
                                 SpinLowerLowestLimit})
        spin->ChangeMax(m);
    // The product lengths as set, as far as this sequence allows.
    for (TKeptLength& kept : keptLengths_)
        kept.spin->SetValue(std::min(kept.set, m));
}

void TFramePrimerPairParams::RowLoaded(const zv::search::TSearchParamDef& def, long double fileValue)
{
    if (TKeptLength* kept = KeptLength(def))
        kept->set = std::clamp(fileValue, def.Min, def.Max);
}

long double TFramePrimerPairParams::SavedValue(const zv::search::TSearchParamDef& def) const
{
    if (const TKeptLength* kept = KeptLength(def))
        return kept->Wanted();
    // Every row that is not a product length is saved as the base frame saves it.
    return TParamsFrame::SavedValue(def);
}

void TFramePrimerPairParams::ResetRanges()
{
    {
        TSilentSync silent(this);
        // With a maximum of 1000 this gives about 667 and 333 before any rounding by the spin.
        SpinPCRHighestLength->SetValue(SpinPCRHighestLength->Max() * 2 / 3);
        SpinPCRLowestLength->SetValue(SpinPCRLowestLength->Max() / 3);
        SpinStart->SetValue(1);
        SpinStop->SetValue(SpinStop->Max());
        SpinUpperHighestLimit->SetValue(SpinUpperHighestLimit->Max() / 2);
        SpinUpperLowestLimit->SetValue(1);
        SpinLowerHighestLimit->SetValue(SpinLowerHighestLimit->Max());
        SpinLowerLowestLimit->SetValue(SpinLowerLowestLimit->Max() / 2);
    }
    // A reset counts as the user's own choice, so the reset values become the kept lengths.
    for (TKeptLength& kept : keptLengths_)
        kept.set = kept.spin->Value();
    // Re-applies the panel enables for the current button choice; the choice itself is left
    // unchanged.
    RBBothPrimersClick();
}

void TFramePrimerPairParams::ResetRegion()
{
    {
        TSilentSync silent(this);
        // Region starts are 1-based: the first base is 1, not 0.
        for (TSpinFloatEdit* first : {SpinStart, SpinUpperLowestLimit, SpinLowerLowestLimit})
            first->SetValue(1);
        for (TSpinFloatEdit* last : {SpinStop, SpinUpperHighestLimit, SpinLowerHighestLimit})
            last->SetValue(last->Max());
    }
    // Emitted after the guard has closed, so listeners see one signal with all six spins already
    // written.
    emit RegionChanged();
}

void TFramePrimerPairParams::KeepEndsOnLastBase(int oldLength)
{
    TSilentSync silent(this);
    for (TSpinFloatEdit* last : {SpinStop, SpinUpperHighestLimit, SpinLowerHighestLimit})
        if (last->Value() == oldLength)
            last->SetValue(last->Max());
}

void TFramePrimerPairParams::SetSearchRegion(int b, int s)
{
    TSilentSync silent(this);
    const long double start = b;
    SpinStart->SetValue(start);
    SpinStop->SetValue(start + s);
    SpinUpperLowestLimit->SetValue(start);
    // s / 2 is integer division; b = 100, s = 101 gives common 100..201, upper 100..150, lower
    // 150..201, the middle base shared by both halves.
    SpinUpperHighestLimit->SetValue(start + s / 2);
    SpinLowerLowestLimit->SetValue(start + s / 2);
    SpinLowerHighestLimit->SetValue(start + s);
}

std::pair<int, int> TFramePrimerPairParams::SearchSpan() const
{
    // Spin values are truncated to whole bases.
    auto base = [](const TSpinFloatEdit* spin) { return static_cast<int>(spin->Value()); };
    if (RBBothPrimers->isChecked())
        return {base(SpinStart), base(SpinStop)};
    // With separate regions the stretch also covers any gap between them: upper 100..150 and lower
    // 300..400 give 100..400.
    return {std::min(base(SpinUpperLowestLimit), base(SpinLowerLowestLimit)),
            std::max(base(SpinUpperHighestLimit), base(SpinLowerHighestLimit))};
}

void TFramePrimerPairParams::LoadPartnerKeys(const zv::IniFile& ini)
{
    using zv::search::FindParamByKey;
    using zv::search::ReadParamValue;
    // Both keys are read before either button changes, and each setChecked below goes through the
    // toggled handlers, which update the panels and emit RegionChanged.
    const bool both = ReadParamValue(ini, *FindParamByKey("RBBothPrimersChecked")) != 0;
    const bool upLo = ReadParamValue(ini, *FindParamByKey("RBUpLoPrimersChecked")) != 0;
    // When neither key is set, the separate regions are chosen.
    if (both && !upLo)
        RBBothPrimers->setChecked(true);
    else
        RBUpLoPrimers->setChecked(true);
}
