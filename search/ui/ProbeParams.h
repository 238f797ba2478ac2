// The "TagMan/Beacons search" page of the search-options dialog: whether
// TaqMan probes or molecular beacons are searched, and their limits. No rule
// disables anything on this page.
#pragma once

#include "platform/IniFile.h"
#include "search/ui/FrameSupport.h"

class QCheckBox;
class QGroupBox;
class TSpinFloatEdit;

class TFrameProbeParams : public zv::searchui::TParamsFrame {
    Q_OBJECT

public:
    explicit TFrameProbeParams(QWidget* parent = nullptr);

    // The four stem spins are written to the parameter files but never
    // loaded from them.

    QCheckBox* CBSearchTaqMans;
    QCheckBox* CBSearchBeacons;

    // Group "  TagMan probe options   "
    QGroupBox* GBTaqMan;
    TSpinFloatEdit* SpinTProbeLowestLength;
    TSpinFloatEdit* SpinTProbeHighestLength;
    TSpinFloatEdit* SpinTProbeLowestTm;
    TSpinFloatEdit* SpinTProbeHighestTm;
    TSpinFloatEdit* SpinTProbeLowestGC;
    TSpinFloatEdit* SpinTProbeHighestGC;
    TSpinFloatEdit* SpinTProbeHighestRepeat;
    TSpinFloatEdit* SpinTProbeMaxPrimerProbeGap;
    QCheckBox* CBTProbeShouldNotBeginG;

    // Group "  Beacon probe options   "
    QGroupBox* GBBeacon;
    TSpinFloatEdit* SpinBProbeLowestLength;
    TSpinFloatEdit* SpinBProbeHighestLength;
    TSpinFloatEdit* SpinBProbeLowestTm;
    TSpinFloatEdit* SpinBProbeHighestTm;
    TSpinFloatEdit* SpinBProbeLowestGC;
    TSpinFloatEdit* SpinBProbeHighestGC;
    TSpinFloatEdit* SpinBProbeHighestRepeat;
    TSpinFloatEdit* SpinBProbeMaxPrimerProbeGap;

    // Group "  Beacon stem options   "
    QGroupBox* GBBeaconStem;
    TSpinFloatEdit* SpinBStemLowestLength;
    TSpinFloatEdit* SpinBStemHighestLength;
    TSpinFloatEdit* SpinBStemLowestTm;
    TSpinFloatEdit* SpinBStemHighestTm;
    QCheckBox* CBBStemShouldNotBeginG;
};
