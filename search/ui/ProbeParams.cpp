/*
 * Builds the probe page: a top row of two checks, then two columns, with the TaqMan group on the
 * left and the beacon and beacon-stem groups stacked on the right. MakeProbeRows lays out the same
 * five rows in either probe group and returns their spins in a ProbeRows. The constructor then
 * copies them into the frame's T- or B-prefixed members, and each spin's object name is built to
 * equal the member it lands in.
 */
#include "search/ui/ProbeParams.h"

#include "controls/FlEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace zv::searchui;

namespace {

// Bundle of the eight spins one MakeProbeRows call creates, so the constructor can hand them to
// the members of the right group.
struct ProbeRows {
    TSpinFloatEdit *lowLen, *highLen, *lowTm, *highTm, *lowGC, *highGC, *repeat, *gap;
};

// The rows shared by the TaqMan and the beacon group; `x` is "T" or "B".
ProbeRows MakeProbeRows(QGroupBox* group, const QString& x, const QString& lengthCaption)
{
    // Builds names such as "Spin" + "T" + "ProbeLowestLength" = "SpinTProbeLowestLength", the
    // member the spin is stored in; the QByteArray is a temporary, so its constData() pointer is
    // valid only until the end of the full expression that calls MakeSpin.
    auto name = [&](const char* rest) { return (QStringLiteral("Spin") + x + QLatin1String(rest)).toLatin1(); };
    QVBoxLayout* g = GroupLayout(group);
    // Value-initialised, so every pointer is null until its row is built.
    ProbeRows r{};

    // Five rows follow, each a TRowPanel added to the group's layout in turn: length, Tm, GC%,
    // repeat limit and primer-probe gap; the first three hold a low and a high spin split by a "-"
    // label.
    auto* p = new TRowPanel(group);
    MakeLabel(p, lengthCaption);
    r.lowLen = MakeSpin(p, name("ProbeLowestLength").constData());
    MakeLabel(p, QStringLiteral("-"));
    r.highLen = MakeSpin(p, name("ProbeHighestLength").constData());
    g->addWidget(p);

    p = new TRowPanel(group);
    MakeLabel(p, QStringLiteral("Tm higher than primer's Tm"));
    r.lowTm = MakeSpin(p, name("ProbeLowestTm").constData());
    MakeLabel(p, QStringLiteral("-"));
    r.highTm = MakeSpin(p, name("ProbeHighestTm").constData());
    MakeLabel(p, QStringLiteral("\u00B0C"));
    g->addWidget(p);

    p = new TRowPanel(group);
    MakeLabel(p, QStringLiteral("GC%"));
    r.lowGC = MakeSpin(p, name("ProbeLowestGC").constData());
    MakeLabel(p, QStringLiteral("-"));
    r.highGC = MakeSpin(p, name("ProbeHighestGC").constData());
    MakeLabel(p, QStringLiteral("%"));
    g->addWidget(p);

    p = new TRowPanel(group);
    MakeLabel(p, QStringLiteral("Avoid repeats longer than"));
    r.repeat = MakeSpin(p, name("ProbeHighestRepeat").constData());
    g->addWidget(p);

    p = new TRowPanel(group);
    MakeLabel(p, QStringLiteral("Max primer-probe gap length"));
    r.gap = MakeSpin(p, name("ProbeMaxPrimerProbeGap").constData());
    g->addWidget(p);
    return r;
}

} // namespace

TFrameProbeParams::TFrameProbeParams(QWidget* parent) : TParamsFrame(zv::search::TParamPage::Probe, parent)
{
    setObjectName(QStringLiteral("FrameProbeParams"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new TRowPanel(this, QStringLiteral("PanelSearchProbes"));
    CBSearchTaqMans = MakeCheck(top, "CBSearchTaqMans", QStringLiteral("Search TagMan probes"));
    CBSearchBeacons = MakeCheck(top, "CBSearchBeacons", QStringLiteral("Search Molecular Beacons"));
    outer->addWidget(top);
    // The two columns have equal stretch and share the width, the column row takes the extra
    // height, and the stretch at the end of each column keeps its groups at the top.
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    GBTaqMan = MakeGroup(this, QStringLiteral("  TagMan probe options   "));
    left->addWidget(GBTaqMan);
    left->addStretch(1);
    ProbeRows t = MakeProbeRows(GBTaqMan, QStringLiteral("T"), QStringLiteral("TaqMan length"));
    SpinTProbeLowestLength = t.lowLen;
    SpinTProbeHighestLength = t.highLen;
    SpinTProbeLowestTm = t.lowTm;
    SpinTProbeHighestTm = t.highTm;
    SpinTProbeLowestGC = t.lowGC;
    SpinTProbeHighestGC = t.highGC;
    SpinTProbeHighestRepeat = t.repeat;
    SpinTProbeMaxPrimerProbeGap = t.gap;
    // The 5'-G check exists only in the TaqMan group; it is added to the group's layout after
    // MakeProbeRows has filled it, so it follows the five shared rows.
    auto* p = new TRowPanel(GBTaqMan);
    CBTProbeShouldNotBeginG =
        MakeCheck(p, "CBTProbeShouldNotBeginG", QStringLiteral("The first base in the 5' -end should not be G"));
    GroupLayout(GBTaqMan)->addWidget(p);

    GBBeacon = MakeGroup(this, QStringLiteral("  Beacon probe options   "));
    right->addWidget(GBBeacon);
    ProbeRows b = MakeProbeRows(GBBeacon, QStringLiteral("B"), QStringLiteral("Probe length"));
    SpinBProbeLowestLength = b.lowLen;
    SpinBProbeHighestLength = b.highLen;
    SpinBProbeLowestTm = b.lowTm;
    SpinBProbeHighestTm = b.highTm;
    SpinBProbeLowestGC = b.lowGC;
    SpinBProbeHighestGC = b.highGC;
    SpinBProbeHighestRepeat = b.repeat;
    SpinBProbeMaxPrimerProbeGap = b.gap;

    // Built by hand with literal names: the stem has only a length and a Tm range plus its own
    // 5'-G check, which does not fit MakeProbeRows.
    GBBeaconStem = MakeGroup(this, QStringLiteral("  Beacon stem options   "));
    right->addWidget(GBBeaconStem);
    right->addStretch(1);
    QVBoxLayout* g = GroupLayout(GBBeaconStem);
    p = new TRowPanel(GBBeaconStem);
    MakeLabel(p, QStringLiteral("Stem length"));
    SpinBStemLowestLength = MakeSpin(p, "SpinBStemLowestLength");
    MakeLabel(p, QStringLiteral("-"));
    SpinBStemHighestLength = MakeSpin(p, "SpinBStemHighestLength");
    g->addWidget(p);
    p = new TRowPanel(GBBeaconStem);
    MakeLabel(p, QStringLiteral("Tm higher than primer's Tm"));
    SpinBStemLowestTm = MakeSpin(p, "SpinBStemLowestTm");
    MakeLabel(p, QStringLiteral("-"));
    SpinBStemHighestTm = MakeSpin(p, "SpinBStemHighestTm");
    MakeLabel(p, QStringLiteral("\u00B0C"));
    g->addWidget(p);
    p = new TRowPanel(GBBeaconStem);
    CBBStemShouldNotBeginG =
        MakeCheck(p, "CBBStemShouldNotBeginG", QStringLiteral("The first base in the 5' -end should not be G"));
    g->addWidget(p);
}
