// The "Primer search" page of the search-options dialog: the limits every
// single primer candidate must meet, the self-annealing limits, the
// uniqueness tests and the primer count limit. Loading, saving and the
// snapshot go through the parameter table (its keys go to "PCRWizard" and
// "Uniqueness").
#pragma once

#include "platform/IniFile.h"
#include "search/ui/FrameSupport.h"

class QCheckBox;
class QGroupBox;
class TSpinFloatEdit;

class TFramePrimerParams : public zv::searchui::TParamsFrame {
    Q_OBJECT

public:
    explicit TFramePrimerParams(QWidget* parent = nullptr);

    // Option boxes: the box's row is enabled exactly when the box is on.
    void CBMeltingTempClick(QCheckBox* sender);
    // 3'-end boxes: turning one on turns every other box of its panel off.
    void CBShouldEndATClick(QCheckBox* sender);

    // Group "  Individual primer options   "
    QGroupBox* GBIndividual;
    TSpinFloatEdit* SpinPrimerLowestTm;
    TSpinFloatEdit* SpinPrimerHighestTm;
    TSpinFloatEdit* SpinPrimerLowestLength;
    TSpinFloatEdit* SpinPrimerHighestLength;
    TSpinFloatEdit* SpinPrimerLowestGC;
    TSpinFloatEdit* SpinPrimerHighestGC;
    QCheckBox* CB3tailGC;
    TSpinFloatEdit* SpinPrimerLowestTailGC;
    TSpinFloatEdit* SpinPrimerHigestTailGC;
    TSpinFloatEdit* SpinTailLength;
    QCheckBox* CBShouldEndGC;
    QCheckBox* CBShouldEndAT;
    TSpinFloatEdit* SpinPrimerHighestRepeat;

    // Group "  Uniqueness   "
    QGroupBox* GBUniqueness;
    QCheckBox* CBUniqPrimer;
    QCheckBox* CBUniqTail;
    TSpinFloatEdit* SpinUniqTailLength;

    // Group "  Primer count limits   "
    QGroupBox* GBCountLimits;
    TSpinFloatEdit* SpinPrimerCountLimit;

    // Group "  Primer dimer options   "
    QGroupBox* GBDimer;
    QCheckBox* CBLowestaccepteddG;
    TSpinFloatEdit* SpinLowestAnnealingdG;
    QCheckBox* CBLowestacceptedTaildG;
    TSpinFloatEdit* SpinTaildGLength;
    TSpinFloatEdit* SpinLowestAnnealingTaildG;

protected:
    // The 3'-end boxes exclude each other; of two set keys the one read last
    // (G or C) wins, as the boxes' own rule would have it.
    void LoadPartnerKeys(const zv::IniFile& ini) override;
    void ApplyRules() override;

};
