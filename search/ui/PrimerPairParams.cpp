#include "search/ui/PrimerPairParams.h"

#include "controls/FlEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace zv::searchui;

namespace {

constexpr long double kRegionMax = 99999999;

} // namespace

TFramePrimerPairParams::TFramePrimerPairParams(QWidget* parent) : TParamsFrame(parent)
{
    setObjectName(QStringLiteral("FramePrimerPairParams"));
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);

    // Primer pair options (left column, top).
    GBPairOptions = MakeGroup(this, QStringLiteral("  Primer pair options   "));
    left->addWidget(GBPairOptions);
    QVBoxLayout* g = GroupLayout(GBPairOptions);
    auto* p = new TRowPanel(GBPairOptions, QStringLiteral("PanelTmDifference"));
    MakeLabel(p, QStringLiteral("Allowed Tm difference"));
    SpinTmDifference = MakeSpin(p, "SpinTmDifference", 0, 100, 55, 2, 0.1L, 1);
    MakeLabel(p, QStringLiteral("\u00B0C"));
    g->addWidget(p);
    p = new TRowPanel(GBPairOptions, QStringLiteral("PanelLengthDifference"));
    MakeLabel(p, QStringLiteral("Allowed length difference"));
    SpinLengthDifference = MakeSpin(p, "SpinLengthDifference", 0, 100, 55, 3);
    g->addWidget(p);
    p = new TRowPanel(GBPairOptions, QStringLiteral("PanelGCDifference"));
    CBGCDifference = MakeCheck(p, "CBGCDifference", QStringLiteral("Allowed GC% difference"), true);
    SpinGCDifference = MakeSpin(p, "SpinGCDifference", 1, 100, 55, 3);
    MakeLabel(p, QStringLiteral("%"));
    g->addWidget(p);

    // Primer search range (left column, bottom).
    GBSearchRange = MakeGroup(this, QStringLiteral("  Primer search range   "));
    left->addWidget(GBSearchRange);
    left->addStretch(1);
    g = GroupLayout(GBSearchRange);
    RBBothPrimers = new QRadioButton(QStringLiteral("Search primers within the same region"), GBSearchRange);
    RBBothPrimers->setObjectName(QStringLiteral("RBBothPrimers"));
    RBBothPrimers->setChecked(true);
    g->addWidget(RBBothPrimers);
    auto* both = new TRowPanel(GBSearchRange, QStringLiteral("PanelBothPrimersRange"));
    PanelBothPrimersRange = both;
    MakeLabel(both, QStringLiteral("Primers search region"));
    SpinStart = MakeSpin(both, "SpinStart", 1, kRegionMax, 55, 0);
    MakeLabel(both, QStringLiteral("-"));
    SpinStop = MakeSpin(both, "SpinStop", 1, kRegionMax, 55, 0);
    MakeLabel(both, QStringLiteral("bp"));
    g->addWidget(both);
    RBUpLoPrimers = new QRadioButton(QStringLiteral("Search primers within different regions"), GBSearchRange);
    RBUpLoPrimers->setObjectName(QStringLiteral("RBUpLoPrimers"));
    g->addWidget(RBUpLoPrimers);
    auto* two = new TRowPanel(GBSearchRange, QStringLiteral("PanelPrimersRange"));
    PanelPrimersRange = two;
    MakeLabel(two, QStringLiteral("Upper primer region"))->setEnabled(false);
    SpinUpperLowestLimit = MakeSpin(two, "SpinUpperLowestLimit", 1, kRegionMax, 55, 0);
    MakeLabel(two, QStringLiteral("-"))->setEnabled(false);
    SpinUpperHighestLimit = MakeSpin(two, "SpinUpperHighestLimit", 1, kRegionMax, 55, 0);
    MakeLabel(two, QStringLiteral("bp"))->setEnabled(false);
    two->NewLine();
    MakeLabel(two, QStringLiteral("Lower primer region"))->setEnabled(false);
    SpinLowerLowestLimit = MakeSpin(two, "SpinLowerLowestLimit", 1, kRegionMax, 55, 0);
    MakeLabel(two, QStringLiteral("-"))->setEnabled(false);
    SpinLowerHighestLimit = MakeSpin(two, "SpinLowerHighestLimit", 1, kRegionMax, 55, 0);
    MakeLabel(two, QStringLiteral("bp"))->setEnabled(false);
    g->addWidget(two);
    regionChoice_ = new QButtonGroup(this);
    regionChoice_->addButton(RBBothPrimers);
    regionChoice_->addButton(RBUpLoPrimers);

    p = new TRowPanel(GBSearchRange, QStringLiteral("PanelMinPCRLength"));
    CBMinPCRLength = MakeCheck(p, "CBMinPCRLength", QStringLiteral("Minimum PCR product length"), true);
    SpinPCRLowestLength = MakeSpin(p, "SpinPCRLowestLength", 1, kRegionMax, 55, 0);
    MakeLabel(p, QStringLiteral("bp"));
    g->addWidget(p);
    p = new TRowPanel(GBSearchRange, QStringLiteral("PanelMaxPCRLength"));
    CBMaxPCRLength = MakeCheck(p, "CBMaxPCRLength", QStringLiteral("Maximum PCR product length"), true);
    SpinPCRHighestLength = MakeSpin(p, "SpinPCRHighestLength", 1, kRegionMax, 55, 0);
    MakeLabel(p, QStringLiteral("bp"));
    g->addWidget(p);

    // Primer pair count limits (right column).
    GBCountLimits = MakeGroup(this, QStringLiteral("  Primer pair count limits   "));
    right->addWidget(GBCountLimits);
    right->addStretch(1);
    g = GroupLayout(GBCountLimits);
    p = new TRowPanel(GBCountLimits, QStringLiteral("PanelPairCountLimit"));
    MakeLabel(p, QStringLiteral("Maximum primer pair count"));
    SpinPrimerPairCountLimit = MakeSpin(p, "SpinPrimerPairCountLimit", 100, 10000, 100, 0);
    g->addWidget(p);

    for (QCheckBox* box : {CBGCDifference, CBMinPCRLength, CBMaxPCRLength})
        connect(box, &QCheckBox::toggled, this, [this, box] { CBMeltingTempClick(box); });
    for (QRadioButton* rb : {RBBothPrimers, RBUpLoPrimers})
        connect(rb, &QRadioButton::toggled, this, [this] { RBBothPrimersClick(); });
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
    const bool same = RBBothPrimers->isChecked();
    {
        // Only the complement is written here; the button group keeps one
        // button on, so no handler needs to run for it.
        const QSignalBlocker b1(RBBothPrimers), b2(RBUpLoPrimers);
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

void TFramePrimerPairParams::SetSequenceLength(int n)
{
    const long double m = n > 0 ? n : 1000;
    TSilentSync silent(this);
    for (TSpinFloatEdit* spin : {SpinPCRHighestLength, SpinPCRLowestLength, SpinStart, SpinStop,
                                 SpinUpperHighestLimit, SpinUpperLowestLimit, SpinLowerHighestLimit,
                                 SpinLowerLowestLimit})
        spin->ChangeMax(m);
}

void TFramePrimerPairParams::ResetRanges()
{
    {
        TSilentSync silent(this);
        SpinPCRHighestLength->SetValue(SpinPCRHighestLength->Max() * 2 / 3);
        SpinPCRLowestLength->SetValue(SpinPCRLowestLength->Max() / 3);
        SpinStart->SetValue(1);
        SpinStop->SetValue(SpinStop->Max());
        SpinUpperHighestLimit->SetValue(SpinUpperHighestLimit->Max() / 2);
        SpinUpperLowestLimit->SetValue(1);
        SpinLowerHighestLimit->SetValue(SpinLowerHighestLimit->Max());
        SpinLowerLowestLimit->SetValue(SpinLowerLowestLimit->Max() / 2);
    }
    RBBothPrimersClick();
}

void TFramePrimerPairParams::SetSearchRegion(int b, int s)
{
    TSilentSync silent(this);
    const long double start = b;
    SpinStart->SetValue(start);
    SpinStop->SetValue(start + s);
    SpinUpperLowestLimit->SetValue(start);
    SpinUpperHighestLimit->SetValue(start + s / 2);
    SpinLowerLowestLimit->SetValue(start + s / 2);
    SpinLowerHighestLimit->SetValue(start + s);
}

void TFramePrimerPairParams::LoadFromIni(const zv::IniFile& ini, const QString& section)
{
    if (!ini.SectionExists(section.toStdString()))
        return;
    {
        TSilentSync silent(this);
        const char* s = kPCRWizardSection;
        ReadIntKey(ini, s, "PCRLowestLength", 300, SpinPCRLowestLength);
        ReadIntKey(ini, s, "PCRHighestLength", 1000, SpinPCRHighestLength);
        ReadFloatKey(ini, s, "PCRPrimersTmDifference", 4.0L, SpinTmDifference);
        ReadFloatKey(ini, s, "PCRPrimersGCDifference", 10.0L, SpinGCDifference);
        ReadIntKey(ini, s, "PCRPrimersLengthDifference", 3, SpinLengthDifference);
        ReadIntKey(ini, s, "PCRStart", 1, SpinStart);
        ReadIntKey(ini, s, "PCRStop", 1, SpinStop);
        ReadIntKey(ini, s, "PCRUpperStart", 1, SpinUpperLowestLimit);
        ReadIntKey(ini, s, "PCRUpperStop", 1, SpinUpperHighestLimit);
        ReadIntKey(ini, s, "PCRLowerStart", 1, SpinLowerLowestLimit);
        ReadIntKey(ini, s, "PCRLowerStop", 1, SpinLowerHighestLimit);
        ReadBoolKey(ini, s, "CBGCDifferenceChecked", true, CBGCDifference);
        ReadBoolKey(ini, s, "CBMinPCRLengthChecked", true, CBMinPCRLength);
        ReadBoolKey(ini, s, "CBMaxPCRLengthChecked", true, CBMaxPCRLength);
        // The second key is read later and wins: one common region only when
        // it is chosen and the separate regions are not.
        const bool both = ini.ReadBool(s, "RBBothPrimersChecked", true);
        const bool upLo = ini.ReadBool(s, "RBUpLoPrimersChecked", false);
        if (both && !upLo)
            RBBothPrimers->setChecked(true);
        else
            RBUpLoPrimers->setChecked(true);
        ReadIntKey(ini, s, "PrimerPairCountLimit", 1000, SpinPrimerPairCountLimit);
    }
    ApplyRules();
}

void TFramePrimerPairParams::SaveToIni(zv::IniFile& ini, const QString&) const
{
    const char* s = kPCRWizardSection;
    WriteFloatKey(ini, s, "PCRPrimersTmDifference", SpinTmDifference);
    WriteFloatKey(ini, s, "PCRPrimersGCDifference", SpinGCDifference);
    WriteIntKey(ini, s, "PCRPrimersLengthDifference", SpinLengthDifference);
    WriteIntKey(ini, s, "PCRLowestLength", SpinPCRLowestLength);
    WriteIntKey(ini, s, "PCRHighestLength", SpinPCRHighestLength);
    WriteBoolKey(ini, s, "CBGCDifferenceChecked", CBGCDifference->isChecked());
    WriteBoolKey(ini, s, "CBMinPCRLengthChecked", CBMinPCRLength->isChecked());
    WriteBoolKey(ini, s, "CBMaxPCRLengthChecked", CBMaxPCRLength->isChecked());
    WriteIntKey(ini, s, "PCRStart", SpinStart);
    WriteIntKey(ini, s, "PCRStop", SpinStop);
    WriteIntKey(ini, s, "PCRUpperStart", SpinUpperLowestLimit);
    WriteIntKey(ini, s, "PCRUpperStop", SpinUpperHighestLimit);
    WriteIntKey(ini, s, "PCRLowerStart", SpinLowerLowestLimit);
    WriteIntKey(ini, s, "PCRLowerStop", SpinLowerHighestLimit);
    WriteBoolKey(ini, s, "RBBothPrimersChecked", RBBothPrimers->isChecked());
    WriteBoolKey(ini, s, "RBUpLoPrimersChecked", RBUpLoPrimers->isChecked());
    WriteIntKey(ini, s, "PrimerPairCountLimit", SpinPrimerPairCountLimit);
}
