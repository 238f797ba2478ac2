#include "search/ui/PrimerParams.h"

#include "controls/FlEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace zv::searchui;

namespace {

const QString kDegC = QStringLiteral("\u00B0C");

} // namespace

TFramePrimerParams::TFramePrimerParams(QWidget* parent) : TParamsFrame(parent)
{
    setObjectName(QStringLiteral("FramePrimerParams"));
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // Individual primer options (left column).
    GBIndividual = MakeGroup(this, QStringLiteral("  Individual primer options   "));
    left->addWidget(GBIndividual);
    left->addStretch(1);
    QVBoxLayout* g = GroupLayout(GBIndividual);

    auto* p = new TRowPanel(GBIndividual, QStringLiteral("PanelTm"));
    MakeLabel(p, QStringLiteral("Tm"));
    SpinPrimerLowestTm = MakeSpin(p, "SpinPrimerLowestTm", 1, 100, 55, 3);
    MakeLabel(p, QStringLiteral("-"));
    SpinPrimerHighestTm = MakeSpin(p, "SpinPrimerHighestTm", 1, 100, 55, 3);
    MakeLabel(p, kDegC);
    g->addWidget(p);

    p = new TRowPanel(GBIndividual, QStringLiteral("PanelLength"));
    MakeLabel(p, QStringLiteral("Primer length"));
    SpinPrimerLowestLength = MakeSpin(p, "SpinPrimerLowestLength", 10, 100, 55, 3);
    MakeLabel(p, QStringLiteral("-"));
    SpinPrimerHighestLength = MakeSpin(p, "SpinPrimerHighestLength", 10, 100, 55, 3);
    g->addWidget(p);

    p = new TRowPanel(GBIndividual, QStringLiteral("PanelGC"));
    MakeLabel(p, QStringLiteral("GC%"));
    SpinPrimerLowestGC = MakeSpin(p, "SpinPrimerLowestGC", 1, 100, 55, 3);
    MakeLabel(p, QStringLiteral("-"));
    SpinPrimerHighestGC = MakeSpin(p, "SpinPrimerHighestGC", 1, 100, 55, 3);
    MakeLabel(p, QStringLiteral("%"));
    g->addWidget(p);

    p = new TRowPanel(GBIndividual, QStringLiteral("PanelTailGC"));
    CB3tailGC = MakeCheck(p, "CB3tailGC", QStringLiteral("3'-tail GC%"), true);
    SpinPrimerLowestTailGC = MakeSpin(p, "SpinPrimerLowestTailGC", 1, 100, 55, 3);
    MakeLabel(p, QStringLiteral("-"));
    SpinPrimerHigestTailGC = MakeSpin(p, "SpinPrimerHigestTailGC", 1, 100, 55, 3);
    MakeLabel(p, QStringLiteral("%"));
    p->NewLine();
    MakeLabel(p, QStringLiteral("3' -tail length"));
    SpinTailLength = MakeSpin(p, "SpinTailLength", 1, 100, 55, 2);
    g->addWidget(p);

    p = new TRowPanel(GBIndividual, QStringLiteral("PanelEnd"));
    CBShouldEndGC = MakeCheck(p, "CBShouldEndGC", QStringLiteral("The last base in the 3' -end should be G or C"), false);
    p->NewLine();
    CBShouldEndAT = MakeCheck(p, "CBShouldEndAT", QStringLiteral("The last base in the 3' -end should be A or T"), false);
    g->addWidget(p);

    p = new TRowPanel(GBIndividual, QStringLiteral("PanelRepeat"));
    MakeLabel(p, QStringLiteral("Avoid repeats longer than"));
    SpinPrimerHighestRepeat = MakeSpin(p, "SpinPrimerHighestRepeat", 1, 100, 55, 3);
    g->addWidget(p);

    // Primer dimer options (right column, top).
    GBDimer = MakeGroup(this, QStringLiteral("  Primer dimer options   "));
    right->addWidget(GBDimer);
    g = GroupLayout(GBDimer);
    p = new TRowPanel(GBDimer, QStringLiteral("PanelDG"));
    CBLowestaccepteddG = MakeCheck(p, "CBLowestaccepteddG", QStringLiteral("Lowest accepted dG for primer"), true);
    SpinLowestAnnealingdG = MakeSpin(p, "SpinLowestAnnealingdG", -100, 100, 55, 2, 0.1L, 1);
    MakeLabel(p, QStringLiteral("kcal/mol"));
    g->addWidget(p);
    p = new TRowPanel(GBDimer, QStringLiteral("PanelTailDG"));
    CBLowestacceptedTaildG =
        MakeCheck(p, "CBLowestacceptedTaildG", QStringLiteral("Lowest accepted dG for 3'-tail"), true);
    SpinLowestAnnealingTaildG = MakeSpin(p, "SpinLowestAnnealingTaildG", -100, 100, 55, 2, 0.1L, 1);
    MakeLabel(p, QStringLiteral("kcal/mol"));
    p->NewLine();
    MakeLabel(p, QStringLiteral("3' -tail length"));
    SpinTaildGLength = MakeSpin(p, "SpinTaildGLength", 1, 100, 55, 2);
    g->addWidget(p);

    // Uniqueness (right column, middle).
    GBUniqueness = MakeGroup(this, QStringLiteral("  Uniqueness   "));
    right->addWidget(GBUniqueness);
    g = GroupLayout(GBUniqueness);
    p = new TRowPanel(GBUniqueness, QStringLiteral("PanelUniqPrimer"));
    CBUniqPrimer = MakeCheck(p, "CBUniqPrimer", QStringLiteral("Check primer uniqueness"), false);
    g->addWidget(p);
    p = new TRowPanel(GBUniqueness, QStringLiteral("PanelUniqTail"));
    CBUniqTail = MakeCheck(p, "CBUniqTail", QStringLiteral("Check primer 3'-tail uniqueness"), true);
    p->NewLine();
    MakeLabel(p, QStringLiteral("3' -tail length"));
    SpinUniqTailLength = MakeSpin(p, "SpinUniqTailLength", 5, 100, 10, 0);
    g->addWidget(p);

    // Primer count limits (right column, bottom).
    GBCountLimits = MakeGroup(this, QStringLiteral("  Primer count limits   "));
    right->addWidget(GBCountLimits);
    right->addStretch(1);
    g = GroupLayout(GBCountLimits);
    p = new TRowPanel(GBCountLimits, QStringLiteral("PanelCountLimit"));
    MakeLabel(p, QStringLiteral("Maximum primer count"));
    SpinPrimerCountLimit = MakeSpin(p, "SpinPrimerCountLimit", 100, 10000, 100, 0);
    g->addWidget(p);

    for (QCheckBox* box : {CB3tailGC, CBLowestaccepteddG, CBLowestacceptedTaildG})
        connect(box, &QCheckBox::toggled, this, [this, box] { CBMeltingTempClick(box); });
    for (QCheckBox* box : {CBShouldEndGC, CBShouldEndAT})
        connect(box, &QCheckBox::toggled, this, [this, box] { CBShouldEndATClick(box); });
    ApplyRules();
}

void TFramePrimerParams::CBMeltingTempClick(QCheckBox* sender)
{
    ApplyOptionBox(sender);
}

void TFramePrimerParams::CBShouldEndATClick(QCheckBox* sender)
{
    ApplyExclusiveBox(sender);
}

void TFramePrimerParams::ApplyRules()
{
    for (QCheckBox* box : {CB3tailGC, CBLowestaccepteddG, CBLowestacceptedTaildG})
        ApplyOptionBox(box);
}

void TFramePrimerParams::LoadFromIni(const zv::IniFile& ini, const QString& section)
{
    if (!ini.SectionExists(section.toStdString()))
        return;
    {
        TSilentSync silent(this);
        const char* s = kPCRWizardSection;
        ReadFloatKey(ini, s, "PrimerLowestTm", 50.0L, SpinPrimerLowestTm);
        ReadFloatKey(ini, s, "PrimerHighestTm", 65.0L, SpinPrimerHighestTm);
        ReadIntKey(ini, s, "PrimerLowestLength", 18, SpinPrimerLowestLength);
        ReadIntKey(ini, s, "PrimerHighestLength", 22, SpinPrimerHighestLength);
        ReadFloatKey(ini, s, "PrimerLowestGC", 40.0L, SpinPrimerLowestGC);
        ReadFloatKey(ini, s, "PrimerHighestGC", 70.0L, SpinPrimerHighestGC);
        ReadFloatKey(ini, s, "PrimerHigestTailGC", 75.0L, SpinPrimerHigestTailGC);
        ReadFloatKey(ini, s, "PrimerLowestTailGC", 55.0L, SpinPrimerLowestTailGC);
        ReadIntKey(ini, s, "PrimerTailLength", 7, SpinTailLength);
        ReadIntKey(ini, s, "PrimerTaildGLength", 7, SpinTaildGLength);
        ReadFloatKey(ini, s, "PrimerLowestAnnealingdG", -4.5L, SpinLowestAnnealingdG);
        ReadFloatKey(ini, s, "PrimerLowestAnnealingTaildG", -1.5L, SpinLowestAnnealingTaildG);
        ReadIntKey(ini, s, "PrimerHighestRepeat", 4, SpinPrimerHighestRepeat);
        // The 3'-end boxes exclude each other; of two set keys the one read
        // last (G or C) wins, as the boxes' own rule would have it.
        const bool endAT = ini.ReadBool(s, "PrimerShouldEndAT", false);
        const bool endGC = ini.ReadBool(s, "PrimerShouldEndGC", true);
        CBShouldEndAT->setChecked(endAT && !endGC);
        CBShouldEndGC->setChecked(endGC);
        ReadBoolKey(ini, s, "CB3tailGCChecked", true, CB3tailGC);
        ReadBoolKey(ini, s, "CBLowestAccepteddGChecked", true, CBLowestaccepteddG);
        ReadBoolKey(ini, s, "CBLowestAcceptedTaildGChecked", true, CBLowestacceptedTaildG);
        ReadIntKey(ini, kUniquenessSection, "UniqTailLength", 10, SpinUniqTailLength);
        ReadBoolKey(ini, kUniquenessSection, "CBUniqPrimer", false, CBUniqPrimer);
        ReadBoolKey(ini, kUniquenessSection, "CBUniqTail", true, CBUniqTail);
        ReadIntKey(ini, s, "PrimerCountLimit", 2500, SpinPrimerCountLimit);
    }
    ApplyRules();
}

void TFramePrimerParams::SaveToIni(zv::IniFile& ini, const QString&) const
{
    const char* s = kPCRWizardSection;
    WriteFloatKey(ini, s, "PrimerLowestTm", SpinPrimerLowestTm);
    WriteFloatKey(ini, s, "PrimerHighestTm", SpinPrimerHighestTm);
    WriteIntKey(ini, s, "PrimerLowestLength", SpinPrimerLowestLength);
    WriteIntKey(ini, s, "PrimerHighestLength", SpinPrimerHighestLength);
    WriteFloatKey(ini, s, "PrimerHighestGC", SpinPrimerHighestGC);
    WriteFloatKey(ini, s, "PrimerLowestGC", SpinPrimerLowestGC);
    WriteFloatKey(ini, s, "PrimerHigestTailGC", SpinPrimerHigestTailGC);
    WriteFloatKey(ini, s, "PrimerLowestTailGC", SpinPrimerLowestTailGC);
    WriteIntKey(ini, s, "PrimerTailLength", SpinTailLength);
    WriteIntKey(ini, s, "PrimerHighestRepeat", SpinPrimerHighestRepeat);
    WriteFloatKey(ini, s, "PrimerLowestAnnealingdG", SpinLowestAnnealingdG);
    WriteFloatKey(ini, s, "PrimerLowestAnnealingTaildG", SpinLowestAnnealingTaildG);
    WriteIntKey(ini, s, "PrimerTaildGLength", SpinTaildGLength);
    WriteBoolKey(ini, s, "PrimerShouldEndAT", CBShouldEndAT->isChecked());
    WriteBoolKey(ini, s, "PrimerShouldEndGC", CBShouldEndGC->isChecked());
    WriteBoolKey(ini, s, "CB3tailGCChecked", CB3tailGC->isChecked());
    WriteBoolKey(ini, s, "CBLowestAccepteddGChecked", CBLowestaccepteddG->isChecked());
    WriteBoolKey(ini, s, "CBLowestAcceptedTaildGChecked", CBLowestacceptedTaildG->isChecked());
    WriteIntKey(ini, kUniquenessSection, "UniqTailLength", SpinUniqTailLength);
    WriteBoolKey(ini, kUniquenessSection, "CBUniqPrimer", CBUniqPrimer->isChecked());
    WriteBoolKey(ini, kUniquenessSection, "CBUniqTail", CBUniqTail->isChecked());
    WriteIntKey(ini, s, "PrimerCountLimit", SpinPrimerCountLimit);
}
