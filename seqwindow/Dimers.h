// The dimers panel: four pages (upper primer, lower primer, TaqMan probe,
// beacon), each with a titled information panel of the oligo's figures, a
// length spin, and read-only boxes showing the document's annealing and
// loop texts.
#pragma once

#include "documents/MolInfo.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <string>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QPlainTextEdit;
class TPrimerPanel;
class TSpinFloatEdit;

namespace zv {
struct TDimersInfo;
}

class TFrameDimers : public QWidget {
    Q_OBJECT

public:
    explicit TFrameDimers(QWidget* parent = nullptr);

    // Shows the figures and texts of the document. A label or text box is
    // written only when its text changes.
    void ShowMolInfo(const TPrimerMolInfo& mol);
    void ShowUpperPrimer(const TPrimerMolInfo& mol);
    void ShowLowerPrimer(const TPrimerMolInfo& mol);
    void ShowPCRProduct(const TPrimerMolInfo& mol);
    void ShowTaqMan(const TPrimerMolInfo& mol);
    void ShowBeacon(const TPrimerMolInfo& mol);

    // Font colour of the value and caption labels: upper primer panel,
    // lower primer and probe panels, PCR panels.
    void SetInfoColors(QColor upper, QColor lower, QColor pcr);

    QTabWidget* PageControl;
    QWidget* TSUpperPrimer;
    QWidget* TSLowerPrimer;
    QWidget* TSTaqMan;
    QWidget* TSBeacon;

    TPrimerPanel* PanelUpperInfo;
    TPrimerPanel* PanelLowerInfo;
    TPrimerPanel* PanelPCRInfo1;
    TPrimerPanel* PanelPCRInfo2;
    TPrimerPanel* PanelTaqManInfo;
    TPrimerPanel* PanelBeaconInfo;

    TSpinFloatEdit* SpinUpperLength;
    TSpinFloatEdit* SpinLowerLength;
    TSpinFloatEdit* SpinTaqManLength;
    TSpinFloatEdit* SpinBeaconProbeLength;

    QLabel *LabelUpperPos, *LabelUpperLength, *LabelUpperGC, *LabelUpperTm, *LabelUpperdG, *LabelUpperTailGC;
    QLabel *LabelLowerPos, *LabelLowerLength, *LabelLowerGC, *LabelLowerTm, *LabelLowerdG, *LabelLowerTailGC;
    QLabel *ImageUpperFixed, *ImageUpperCustomFixed, *ImageLowerFixed, *ImageLowerCustomFixed;
    QLabel *LabelPCRPos1, *LabelPCRLength1, *LabelPCRGCDif1, *LabelPCRTmDif1;
    QLabel *LabelPCRPos2, *LabelPCRLength2, *LabelPCRGCDif2, *LabelPCRTmDif2;
    QLabel *LabelTaqManPos, *LabelTaqManLength, *LabelTaqManGC, *LabelTaqManTm, *LabelTaqMandG;
    QLabel *LabelBeaconPos, *LabelBeaconLength, *LabelBeaconGC, *LabelBeaconTm, *LabelBeacondG;

    QPlainTextEdit *MemoUpLo, *MemoUp, *MemoUpL;
    QPlainTextEdit *MemoLoUp, *MemoLo, *MemoLoL;
    QPlainTextEdit *MemoTa, *MemoTaL, *MemoTaUp, *MemoTaLo;
    QPlainTextEdit *MemoBe, *MemoBeL, *MemoBeUp, *MemoBeLo;

    QMenu* PUMAnnealingResults;
    QAction* EditCopy;
    QAction* EditSelectAll;

    // Text boxes and labels written since the counter was last cleared.
    int Writes() const { return writes_; }
    void ClearWrites() { writes_ = 0; }

private:
    QWidget* MakePage(const QString& caption, const QList<TPrimerPanel*>& panels, TSpinFloatEdit*& spin,
                      const QString& spinHint, const QList<QPair<QString, QPlainTextEdit**>>& boxes);
    TPrimerPanel* MakePanel(const QString& title, const QList<QPair<QString, QLabel**>>& rows,
                            QLabel** fixedMark = nullptr, QLabel** customMark = nullptr);
    QPlainTextEdit* MakeBox();
    void SetLabel(QLabel* label, const std::string& text);
    void SetBox(QPlainTextEdit* box, const std::string& text);
    void SetMark(QLabel* mark, bool shown);
    void ActiveBoxCopy();
    void ActiveBoxSelectAll();
    QPlainTextEdit* ActiveBox() const;

    QList<QPlainTextEdit*> boxes_;
    int writes_ = 0;
};
