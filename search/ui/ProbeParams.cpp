#include "search/ui/ProbeParams.h"

#include "controls/FlEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace zv::searchui;

namespace {

struct ProbeRows {
    TSpinFloatEdit *lowLen, *highLen, *lowTm, *highTm, *lowGC, *highGC, *repeat, *gap;
};

// The rows shared by the TaqMan and the beacon group; `x` is "T" or "B".
ProbeRows MakeProbeRows(QGroupBox* group, const QString& x, const QString& lengthCaption)
{
    auto name = [&](const char* rest) { return (QStringLiteral("Spin") + x + QLatin1String(rest)).toLatin1(); };
    QVBoxLayout* g = GroupLayout(group);
    ProbeRows r{};

    auto* p = new TRowPanel(group);
    MakeLabel(p, lengthCaption);
    r.lowLen = MakeSpin(p, name("ProbeLowestLength").constData(), 10, 100, 55, 3);
    MakeLabel(p, QStringLiteral("-"));
    r.highLen = MakeSpin(p, name("ProbeHighestLength").constData(), 10, 100, 55, 3);
    g->addWidget(p);

    p = new TRowPanel(group);
    MakeLabel(p, QStringLiteral("Tm higher than primer's Tm"));
    r.lowTm = MakeSpin(p, name("ProbeLowestTm").constData(), 1, 100, 55, 3);
    MakeLabel(p, QStringLiteral("-"));
    r.highTm = MakeSpin(p, name("ProbeHighestTm").constData(), 1, 100, 55, 3);
    MakeLabel(p, QStringLiteral("\u00B0C"));
    g->addWidget(p);

    p = new TRowPanel(group);
    MakeLabel(p, QStringLiteral("GC%"));
    r.lowGC = MakeSpin(p, name("ProbeLowestGC").constData(), 1, 100, 55, 3);
    MakeLabel(p, QStringLiteral("-"));
    r.highGC = MakeSpin(p, name("ProbeHighestGC").constData(), 1, 100, 55, 3);
    MakeLabel(p, QStringLiteral("%"));
    g->addWidget(p);

    p = new TRowPanel(group);
    MakeLabel(p, QStringLiteral("Avoid repeats longer than"));
    r.repeat = MakeSpin(p, name("ProbeHighestRepeat").constData(), 1, 100, 55, 3);
    g->addWidget(p);

    p = new TRowPanel(group);
    MakeLabel(p, QStringLiteral("Max primer-probe gap length"));
    r.gap = MakeSpin(p, name("ProbeMaxPrimerProbeGap").constData(), 1, 100, 55, 3);
    g->addWidget(p);
    return r;
}

} // namespace

TFrameProbeParams::TFrameProbeParams(QWidget* parent) : TParamsFrame(parent)
{
    setObjectName(QStringLiteral("FrameProbeParams"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new TRowPanel(this, QStringLiteral("PanelSearchProbes"));
    CBSearchTaqMans = MakeCheck(top, "CBSearchTaqMans", QStringLiteral("Search TagMan probes"), false);
    CBSearchBeacons = MakeCheck(top, "CBSearchBeacons", QStringLiteral("Search Molecular Beacons"), false);
    outer->addWidget(top);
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
    auto* p = new TRowPanel(GBTaqMan);
    CBTProbeShouldNotBeginG =
        MakeCheck(p, "CBTProbeShouldNotBeginG", QStringLiteral("The first base in the 5' -end should not be G"), false);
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

    GBBeaconStem = MakeGroup(this, QStringLiteral("  Beacon stem options   "));
    right->addWidget(GBBeaconStem);
    right->addStretch(1);
    QVBoxLayout* g = GroupLayout(GBBeaconStem);
    p = new TRowPanel(GBBeaconStem);
    MakeLabel(p, QStringLiteral("Stem length"));
    SpinBStemLowestLength = MakeSpin(p, "SpinBStemLowestLength", 10, 100, 55, 3);
    MakeLabel(p, QStringLiteral("-"));
    SpinBStemHighestLength = MakeSpin(p, "SpinBStemHighestLength", 10, 100, 55, 3);
    g->addWidget(p);
    p = new TRowPanel(GBBeaconStem);
    MakeLabel(p, QStringLiteral("Tm higher than primer's Tm"));
    SpinBStemLowestTm = MakeSpin(p, "SpinBStemLowestTm", 1, 100, 55, 3);
    MakeLabel(p, QStringLiteral("-"));
    SpinBStemHighestTm = MakeSpin(p, "SpinBStemHighestTm", 1, 100, 55, 3);
    MakeLabel(p, QStringLiteral("\u00B0C"));
    g->addWidget(p);
    p = new TRowPanel(GBBeaconStem);
    CBBStemShouldNotBeginG =
        MakeCheck(p, "CBBStemShouldNotBeginG", QStringLiteral("The first base in the 5' -end should not be G"), false);
    g->addWidget(p);
}

void TFrameProbeParams::LoadFromIni(const zv::IniFile& ini, const QString& section)
{
    if (!ini.SectionExists(section.toStdString()))
        return;
    TSilentSync silent(this);
    const char* s = kPCRWizardSection;
    ReadBoolKey(ini, s, "CBSearchBeacons", false, CBSearchBeacons);
    ReadBoolKey(ini, s, "CBSearchTaqMans", false, CBSearchTaqMans);
    ReadFloatKey(ini, s, "TProbeLowestTm", 50.0L, SpinTProbeLowestTm);
    ReadFloatKey(ini, s, "TProbeHighestTm", 65.0L, SpinTProbeHighestTm);
    ReadIntKey(ini, s, "TProbeLowestLength", 18, SpinTProbeLowestLength);
    ReadIntKey(ini, s, "TProbeHighestLength", 22, SpinTProbeHighestLength);
    ReadFloatKey(ini, s, "TProbeLowestGC", 40.0L, SpinTProbeLowestGC);
    ReadFloatKey(ini, s, "TProbeHighestGC", 70.0L, SpinTProbeHighestGC);
    ReadBoolKey(ini, s, "TProbeShouldNotBeginG", true, CBTProbeShouldNotBeginG);
    ReadFloatKey(ini, s, "BProbeLowestTm", 50.0L, SpinBProbeLowestTm);
    ReadFloatKey(ini, s, "BProbeHighestTm", 65.0L, SpinBProbeHighestTm);
    ReadIntKey(ini, s, "BProbeLowestLength", 18, SpinBProbeLowestLength);
    ReadIntKey(ini, s, "BProbeHighestLength", 22, SpinBProbeHighestLength);
    ReadFloatKey(ini, s, "BProbeLowestGC", 40.0L, SpinBProbeLowestGC);
    ReadFloatKey(ini, s, "BProbeHighestGC", 70.0L, SpinBProbeHighestGC);
    ReadIntKey(ini, s, "TProbeHighestRepeat", 4, SpinTProbeHighestRepeat);
    ReadIntKey(ini, s, "BProbeHighestRepeat", 4, SpinBProbeHighestRepeat);
    ReadIntKey(ini, s, "TProbeMaxPrimerProbeGap", 100, SpinTProbeMaxPrimerProbeGap);
    ReadIntKey(ini, s, "BProbeMaxPrimerProbeGap", 100, SpinBProbeMaxPrimerProbeGap);
    ReadBoolKey(ini, s, "BStemShouldNotBeginG", true, CBBStemShouldNotBeginG);
}

void TFrameProbeParams::SaveToIni(zv::IniFile& ini, const QString&) const
{
    const char* s = kPCRWizardSection;
    WriteBoolKey(ini, s, "CBSearchBeacons", CBSearchBeacons->isChecked());
    WriteBoolKey(ini, s, "CBSearchTaqMans", CBSearchTaqMans->isChecked());
    WriteFloatKey(ini, s, "TProbeLowestTm", SpinTProbeLowestTm);
    WriteFloatKey(ini, s, "TProbeHighestTm", SpinTProbeHighestTm);
    WriteIntKey(ini, s, "TProbeLowestLength", SpinTProbeLowestLength);
    WriteIntKey(ini, s, "TProbeHighestLength", SpinTProbeHighestLength);
    WriteFloatKey(ini, s, "TProbeHighestGC", SpinTProbeHighestGC);
    WriteFloatKey(ini, s, "TProbeLowestGC", SpinTProbeLowestGC);
    WriteBoolKey(ini, s, "TProbeShouldNotBeginG", CBTProbeShouldNotBeginG->isChecked());
    WriteFloatKey(ini, s, "BProbeLowestTm", SpinBProbeLowestTm);
    WriteFloatKey(ini, s, "BProbeHighestTm", SpinBProbeHighestTm);
    WriteIntKey(ini, s, "BProbeLowestLength", SpinBProbeLowestLength);
    WriteIntKey(ini, s, "BProbeHighestLength", SpinBProbeHighestLength);
    WriteFloatKey(ini, s, "BProbeHighestGC", SpinBProbeHighestGC);
    WriteFloatKey(ini, s, "BProbeLowestGC", SpinBProbeLowestGC);
    WriteIntKey(ini, s, "BStemLowestLength", SpinBStemLowestLength);
    WriteIntKey(ini, s, "BStemHighestLength", SpinBStemHighestLength);
    WriteFloatKey(ini, s, "BStemLowestTm", SpinBStemLowestTm);
    WriteFloatKey(ini, s, "BStemHighestTm", SpinBStemHighestTm);
    WriteIntKey(ini, s, "TProbeHighestRepeat", SpinTProbeHighestRepeat);
    WriteIntKey(ini, s, "BProbeHighestRepeat", SpinBProbeHighestRepeat);
    WriteIntKey(ini, s, "TProbeMaxPrimerProbeGap", SpinTProbeMaxPrimerProbeGap);
    WriteIntKey(ini, s, "BProbeMaxPrimerProbeGap", SpinBProbeMaxPrimerProbeGap);
    WriteBoolKey(ini, s, "BStemShouldNotBeginG", CBBStemShouldNotBeginG->isChecked());
}
