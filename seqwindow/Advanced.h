// The fixed-primer dialog: the user types a primer (5' to 3') and fixes it
// as the upper or the lower primer of the document, so that the search
// pairs every candidate with it, or releases both fixed primers.
#pragma once

#include "documents/MolInfo.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class TChildFormAdvanced : public QDialog {
    Q_OBJECT

public:
    // Reads the document's fixed primers; `parent` is the sequence window.
    TChildFormAdvanced(TPrimerMolInfo& mol, QWidget* parent = nullptr);

    // Characters other than A, C, G, T in either case.
    static int CountInvalidBases(const QString& text);
    // Fixes the typed primer, or releases both primers when the box is off.
    void ApplyFixedPrimer();

    QCheckBox* CBEnableFixedPrimer;
    QWidget* PanelFixedPrimer;
    QLabel* Label1;
    QLabel* LabelFixedPrimerLength;
    QLineEdit* EditFixedPrimer;
    QRadioButton* RBUpper;
    QRadioButton* RBLower;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;

public slots:
    void CBEnableFixedPrimerClick();
    void EditFixedPrimerChange();
    void RBUpperClick();
    void BtnOKClick();
    void BtnCancelClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPrimerMolInfo& mol_;
};
