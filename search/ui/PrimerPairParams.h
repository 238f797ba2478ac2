// The "Primer pair search" page of the search-options dialog: the limits on a
// primer pair, the search regions and the pair count limit. The sequence
// window fits the region spins to its document.
#pragma once

#include "platform/IniFile.h"
#include "search/ui/FrameSupport.h"

#include <array>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class TSpinFloatEdit;

class TFramePrimerPairParams : public zv::searchui::TParamsFrame {
    Q_OBJECT

public:
    explicit TFramePrimerPairParams(QWidget* parent = nullptr);

    // The range maximum of the product-length and region spins becomes n
    // (1000 when n is 0 or less); larger values come down to it. A product
    // length is cut for this sequence only: the value the user set comes
    // back, up to n, when the sequence grows again, and it is the value the
    // parameter files get.
    void SetSequenceLength(int n);
    // Product 1/3 .. 2/3 of the range maximum, common region the whole
    // range, upper region its first half, lower region its second half.
    void ResetRanges();
    // Every region, the common one and the upper and lower ones, becomes the
    // whole range (after SetSequenceLength the whole sequence). The product
    // lengths and the choice between one region and two stay as they are.
    // Emits RegionChanged.
    void ResetRegion();
    // After the sequence changed from `oldLength` bases (and SetSequenceLength
    // gave the new length): every region that ended on the old last base ends
    // on the new last base, so the whole sequence stays the whole sequence and
    // a region running to the end grows with it. Other ends stay as they are.
    void KeepEndsOnLastBase(int oldLength);
    // Writes the six region spins from a region of s bases starting at b.
    void SetSearchRegion(int b, int s);
    // The first and the last base of the stretch the search takes primers
    // from: the common region, or with separate regions from the first base
    // of either region to the last base of either (last < first: none).
    std::pair<int, int> SearchSpan() const;

    // Region choice: the common-region panel is enabled exactly when
    // RBBothPrimers is on, the two-region panel exactly when it is off.
    void RBBothPrimersClick();
    // Option boxes: the box's row is enabled exactly when the box is on.
    void CBMeltingTempClick(QCheckBox* sender);
    // The 3'-end box rule of the primer frame (no box of this frame uses it).
    void CBShouldEndATClick(QCheckBox* sender);

    // Group "  Primer pair count limits   "
    QGroupBox* GBCountLimits;
    TSpinFloatEdit* SpinPrimerPairCountLimit;

    // Group "  Primer pair options   "
    QGroupBox* GBPairOptions;
    TSpinFloatEdit* SpinTmDifference;
    TSpinFloatEdit* SpinLengthDifference;
    QCheckBox* CBGCDifference;
    TSpinFloatEdit* SpinGCDifference;

    // Group "  Primer search range   "
    QGroupBox* GBSearchRange;
    QRadioButton* RBBothPrimers;
    QRadioButton* RBUpLoPrimers;
    QWidget* PanelBothPrimersRange;
    TSpinFloatEdit* SpinStart;
    TSpinFloatEdit* SpinStop;
    QWidget* PanelPrimersRange;
    TSpinFloatEdit* SpinUpperLowestLimit;
    TSpinFloatEdit* SpinUpperHighestLimit;
    TSpinFloatEdit* SpinLowerLowestLimit;
    TSpinFloatEdit* SpinLowerHighestLimit;
    QCheckBox* CBMinPCRLength;
    TSpinFloatEdit* SpinPCRLowestLength;
    QCheckBox* CBMaxPCRLength;
    TSpinFloatEdit* SpinPCRHighestLength;

signals:
    // The region the search takes changed on this page: a region spin typed
    // or stepped, the choice of one region or two, or ResetRegion. Fitting
    // the regions to a sequence and writing them from the strip stay silent;
    // their callers know.
    void RegionChanged();

protected:
    // The region buttons: the second key is read later and wins, so one
    // common region only when it is chosen and the separate regions are not.
    void LoadPartnerKeys(const zv::IniFile& ini) override;
    void ApplyRules() override;
    // A product length takes the file's value as the value the user set.
    void RowLoaded(const zv::search::TSearchParamDef& def, long double fileValue) override;
    // A product length writes the value the user set, not its cut.
    long double SavedValue(const zv::search::TSearchParamDef& def) const override;

private:
    // A product length as the user set it; its spin holds it cut to the
    // sequence.
    struct TKeptLength {
        TSpinFloatEdit* spin;
        long double set;
        // The value set, unless the spin shows another value than that one
        // cut to its range: then the user changed it, and the spin's value
        // is the one set.
        long double Wanted() const;
    };
    const TKeptLength* KeptLength(const zv::search::TSearchParamDef& def) const;
    TKeptLength* KeptLength(const zv::search::TSearchParamDef& def);

    QButtonGroup* regionChoice_;
    std::array<TKeptLength, 2> keptLengths_{};
};
