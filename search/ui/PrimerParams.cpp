/*
 * Builds the primer search page: a left column of single-primer limits and a right column of
 * self-annealing, uniqueness and count groups, in two equal columns. Three option boxes (3'-tail
 * GC%, dG and 3'-tail dG) enable their rows through ApplyOptionBox. The two 3'-end boxes share one
 * panel and exclude each other through ApplyExclusiveBox. ApplyRules re-applies only the
 * option-box rule, and LoadPartnerKeys keeps the 3'-end boxes exclusive when a file is read.
 */
#include "search/ui/PrimerParams.h"

#include "controls/FlEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace zv::searchui;

namespace {

// The degree label text of the Tm row.
const QString kDegC = QStringLiteral("\u00B0C");

} // namespace

TFramePrimerParams::TFramePrimerParams(QWidget* parent) : TParamsFrame(zv::search::TParamPage::Primer, parent)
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
    SpinPrimerLowestTm = MakeSpin(p, "SpinPrimerLowestTm");
    MakeLabel(p, QStringLiteral("-"));
    SpinPrimerHighestTm = MakeSpin(p, "SpinPrimerHighestTm");
    MakeLabel(p, kDegC);
    g->addWidget(p);

    p = new TRowPanel(GBIndividual, QStringLiteral("PanelLength"));
    MakeLabel(p, QStringLiteral("Primer length"));
    SpinPrimerLowestLength = MakeSpin(p, "SpinPrimerLowestLength");
    MakeLabel(p, QStringLiteral("-"));
    SpinPrimerHighestLength = MakeSpin(p, "SpinPrimerHighestLength");
    g->addWidget(p);

    p = new TRowPanel(GBIndividual, QStringLiteral("PanelGC"));
    MakeLabel(p, QStringLiteral("GC%"));
    SpinPrimerLowestGC = MakeSpin(p, "SpinPrimerLowestGC");
    MakeLabel(p, QStringLiteral("-"));
    SpinPrimerHighestGC = MakeSpin(p, "SpinPrimerHighestGC");
    MakeLabel(p, QStringLiteral("%"));
    g->addWidget(p);

    p = new TRowPanel(GBIndividual, QStringLiteral("PanelTailGC"));
    CB3tailGC = MakeCheck(p, "CB3tailGC", QStringLiteral("3'-tail GC%"));
    SpinPrimerLowestTailGC = MakeSpin(p, "SpinPrimerLowestTailGC");
    MakeLabel(p, QStringLiteral("-"));
    SpinPrimerHigestTailGC = MakeSpin(p, "SpinPrimerHigestTailGC");
    MakeLabel(p, QStringLiteral("%"));
    // NewLine puts the tail length on a second line of the same panel, so it is enabled and
    // disabled with the 3'-tail GC% range by the box's rule.
    p->NewLine();
    MakeLabel(p, QStringLiteral("3' -tail length"));
    SpinTailLength = MakeSpin(p, "SpinTailLength");
    g->addWidget(p);

    // Both 3'-end boxes sit in this one panel; the exclusive rule works per panel, so putting them
    // together is what makes them exclude each other.
    p = new TRowPanel(GBIndividual, QStringLiteral("PanelEnd"));
    CBShouldEndGC = MakeCheck(p, "CBShouldEndGC", QStringLiteral("The last base in the 3' -end should be G or C"));
    p->NewLine();
    CBShouldEndAT = MakeCheck(p, "CBShouldEndAT", QStringLiteral("The last base in the 3' -end should be A or T"));
    g->addWidget(p);

    p = new TRowPanel(GBIndividual, QStringLiteral("PanelRepeat"));
    MakeLabel(p, QStringLiteral("Avoid repeats longer than"));
    SpinPrimerHighestRepeat = MakeSpin(p, "SpinPrimerHighestRepeat");
    g->addWidget(p);

    // Primer dimer options (right column, top).
    GBDimer = MakeGroup(this, QStringLiteral("  Primer dimer options   "));
    right->addWidget(GBDimer);
    g = GroupLayout(GBDimer);
    p = new TRowPanel(GBDimer, QStringLiteral("PanelDG"));
    CBLowestaccepteddG = MakeCheck(p, "CBLowestaccepteddG", QStringLiteral("Lowest accepted dG for primer"));
    SpinLowestAnnealingdG = MakeSpin(p, "SpinLowestAnnealingdG");
    MakeLabel(p, QStringLiteral("kcal/mol"));
    g->addWidget(p);
    p = new TRowPanel(GBDimer, QStringLiteral("PanelTailDG"));
    CBLowestacceptedTaildG =
        MakeCheck(p, "CBLowestacceptedTaildG", QStringLiteral("Lowest accepted dG for 3'-tail"));
    SpinLowestAnnealingTaildG = MakeSpin(p, "SpinLowestAnnealingTaildG");
    MakeLabel(p, QStringLiteral("kcal/mol"));
    // The tail length sits in the tail-dG panel, so it follows that box together with the kcal/mol
    // value.
    p->NewLine();
    MakeLabel(p, QStringLiteral("3' -tail length"));
    SpinTaildGLength = MakeSpin(p, "SpinTaildGLength");
    g->addWidget(p);

    // Uniqueness (right column, middle).
    GBUniqueness = MakeGroup(this, QStringLiteral("  Uniqueness   "));
    right->addWidget(GBUniqueness);
    g = GroupLayout(GBUniqueness);
    p = new TRowPanel(GBUniqueness, QStringLiteral("PanelUniqPrimer"));
    CBUniqPrimer = MakeCheck(p, "CBUniqPrimer", QStringLiteral("Check primer uniqueness"));
    g->addWidget(p);
    p = new TRowPanel(GBUniqueness, QStringLiteral("PanelUniqTail"));
    CBUniqTail = MakeCheck(p, "CBUniqTail", QStringLiteral("Check primer 3'-tail uniqueness"));
    // The uniqueness tail length sits in the CBUniqTail panel, but that box has no handler here,
    // so the row does not follow its state.
    p->NewLine();
    MakeLabel(p, QStringLiteral("3' -tail length"));
    SpinUniqTailLength = MakeSpin(p, "SpinUniqTailLength");
    g->addWidget(p);

    // Primer count limits (right column, bottom).
    GBCountLimits = MakeGroup(this, QStringLiteral("  Primer count limits   "));
    right->addWidget(GBCountLimits);
    right->addStretch(1);
    g = GroupLayout(GBCountLimits);
    p = new TRowPanel(GBCountLimits, QStringLiteral("PanelCountLimit"));
    MakeLabel(p, QStringLiteral("Maximum primer count"));
    SpinPrimerCountLimit = MakeSpin(p, "SpinPrimerCountLimit");
    g->addWidget(p);

    // Each lambda captures its box, so the shared handler knows which row to enable.
    for (QCheckBox* box : {CB3tailGC, CBLowestaccepteddG, CBLowestacceptedTaildG})
        connect(box, &QCheckBox::toggled, this, [this, box] { CBMeltingTempClick(box); });
    // Runs on every toggle, off as well as on.
    for (QCheckBox* box : {CBShouldEndGC, CBShouldEndAT})
        connect(box, &QCheckBox::toggled, this, [this, box] { CBShouldEndATClick(box); });
    // Sets the option rows' enabled state to the boxes' initial state.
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
    // The 3'-end boxes are not listed: the option rule enables rows, while those boxes are kept
    // consistent by their toggle handler and by LoadPartnerKeys.
    for (QCheckBox* box : {CB3tailGC, CBLowestaccepteddG, CBLowestacceptedTaildG})
        ApplyOptionBox(box);
}

void TFramePrimerParams::LoadPartnerKeys(const zv::IniFile& ini)
{
    using zv::search::FindParamByKey;
    using zv::search::ReadParamValue;
    // Both keys are read before either box changes, because each setChecked below can run the
    // exclusive handler.
    const bool endAT = ReadParamValue(ini, *FindParamByKey("PrimerShouldEndAT")) != 0;
    const bool endGC = ReadParamValue(ini, *FindParamByKey("PrimerShouldEndGC")) != 0;
    // AT is written first and only on when GC is off, so GC wins when both keys are set; neither
    // key leaves both boxes off.
    CBShouldEndAT->setChecked(endAT && !endGC);
    CBShouldEndGC->setChecked(endGC);
}
