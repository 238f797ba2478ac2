// The "Primer search" page of the search-options dialog: the limits every
// single primer candidate must meet, the self-annealing limits, the
// uniqueness tests and the primer count limit. The search set-up reads the
// controls by name.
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

    // Loads the controls when the file has the section `section` (the
    // dialog passes "PCRWizard"); otherwise every control keeps its value.
    // A missing file counts as empty.
    using TParamsFrame::LoadFromIni;
    void LoadFromIni(const zv::IniFile& ini, const QString& section) override;
    // Writes every control to "PCRWizard" and "Uniqueness" (the section
    // argument is not used). The file form writes the file once and throws
    // zv::IniWriteError when it cannot.
    using TParamsFrame::SaveToIni;
    void SaveToIni(zv::IniFile& ini, const QString& section) const override;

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

private:
    // Brings the rows in line with their boxes after code has set them.
    void ApplyRules();
};
