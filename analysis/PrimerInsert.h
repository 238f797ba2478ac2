// The entry panels of the analysis program: titled panels stacked on the
// Primers and Beacons pages, each with a sequence field, a name field, a
// length label and a close button. The primer panel adds the include box,
// the properties, multiplex and pair buttons, the partner box and the
// reverse button; the beacon panel adds a properties button and the stem
// length. The panels hold no analysis logic: they fire signals that the main
// window handles.
//
// Chain: TPrimerPanel - TPrimerInsert - TMPPrimerInsert - TMPPrimerInsert2 -
// TMPPrimerInsert3 (every primer panel); TPrimerInsert - TBeaconInsert.
#pragma once

#include "controls/PrimerInsert.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TSpinFloatEdit;

namespace zv::analysis {

// Sets a control's hint: its tool tip and its status-bar text.
void SetHint(QWidget* w, const QString& hint);

class TPrimerInsert : public TPrimerPanel {
    Q_OBJECT

public:
    explicit TPrimerInsert(QWidget* parent = nullptr);

    // The slot of the panel in its list (the main window keeps it).
    int Tag = 0;

    QString PrimerName() const { return primerName_; }
    void SetPrimerName(const QString& name);
    // The sequence field's text after upper-casing (blanks kept; a line
    // break that reaches the field is dropped at once).
    QString Sequence() const { return sequence_; }
    void SetSequence(const QString& text);

    bool VisibleBntClose() const;
    void SetVisibleBntClose(bool visible);

    QLineEdit* SequenceEdit() const { return seqEdit_; }
    QLineEdit* NameEdit() const { return nameEdit_; }
    QLabel* LengthLabel() const { return lengthLabel_; }
    QToolButton* CloseButton() const { return closeBtn_; }

signals:
    void OnNameChange(TPrimerInsert* sender);
    void OnSequenceChange(TPrimerInsert* sender);
    void OnClose(TPrimerInsert* sender);

protected:
    virtual void SequenceChanged();
    virtual void NameChanged();
    void DoClose();
    // Places the controls for the panel's current width.
    virtual void LayoutControls();
    void resizeEvent(QResizeEvent* event) override;

    QLineEdit* seqEdit_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLabel* lengthLabel_ = nullptr;
    QLabel* seqLabel_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QToolButton* closeBtn_ = nullptr;

private:
    QString primerName_;
    QString sequence_;
    bool inSequenceChange_ = false;
};

class TMPPrimerInsert : public TPrimerInsert {
    Q_OBJECT

public:
    explicit TMPPrimerInsert(QWidget* parent = nullptr);

    bool GetIncluded() const;
    void SetIncluded(bool on);
    void SetMultiplexEnabled(bool on);
    void SetPropertiesEnabled(bool on);
    bool MultiplexEnabled() const { return multiplexEnabled_; }
    bool PropertiesEnabled() const { return propertiesEnabled_; }

    QCheckBox* IncludeBox() const { return includeBox_; }
    QPushButton* MultiplexButton() const { return multiplexBtn_; }
    QPushButton* PropertiesButton() const { return propertiesBtn_; }

signals:
    void OnMultiplex(TPrimerInsert* sender);
    void OnProperties(TPrimerInsert* sender);
    void OnIncludeChange(TPrimerInsert* sender);

protected:
    void ApplyTitleCaption(const QString& text) override;
    void SequenceChanged() override;
    void DoMultiplex();
    void DoProperties();

    QCheckBox* includeBox_ = nullptr;
    QPushButton* multiplexBtn_ = nullptr;
    QPushButton* propertiesBtn_ = nullptr;

private:
    bool multiplexEnabled_ = true;
    bool propertiesEnabled_ = false;
};

class TMPPrimerInsert2 : public TMPPrimerInsert {
    Q_OBJECT

public:
    explicit TMPPrimerInsert2(QWidget* parent = nullptr);

    void SetPairList(const QStringList& names);
    QStringList PairList() const { return pairList_; }
    void SetPairWithEnabled(bool on);
    bool PairWithEnabled() const { return pairWithEnabled_; }

    QPushButton* PairButton() const { return pairBtn_; }
    QComboBox* PartnerBox() const { return partnerBox_; }

    // The width the partner box needs to show the widest name of its list
    // in full.
    int PartnerBoxWidthNeeded() const;
    // The narrowest panel that holds the three buttons and, beside them, a
    // partner box that shows every name of its list in full.
    int WidthForReadablePartner() const;

signals:
    void OnPairWith(TPrimerInsert* sender);
    void OnPairListChanged(TPrimerInsert* sender);

protected:
    void LayoutControls() override;
    void DoPairWith();
    void DoPairListChanged();

    QPushButton* pairBtn_ = nullptr;
    QComboBox* partnerBox_ = nullptr;

private:
    QStringList pairList_;
    bool pairWithEnabled_ = true;
};

class TMPPrimerInsert3 : public TMPPrimerInsert2 {
    Q_OBJECT

public:
    explicit TMPPrimerInsert3(QWidget* parent = nullptr);

    void SetReverseEnabled(bool on);
    bool ReverseEnabled() const { return reverseEnabled_; }
    QPushButton* ReverseButton() const { return reverseBtn_; }

signals:
    void OnReverse(TPrimerInsert* sender);

protected:
    void LayoutControls() override;
    void DoReverse();

    QPushButton* reverseBtn_ = nullptr;

private:
    bool reverseEnabled_ = true;
};

class TBeaconInsert : public TPrimerInsert {
    Q_OBJECT

public:
    explicit TBeaconInsert(QWidget* parent = nullptr);

    int StemLength() const { return stemLength_; }
    void SetPropertiesEnabled(bool on);
    bool PropertiesEnabled() const { return propertiesEnabled_; }

    QPushButton* PropertiesButton() const { return propertiesBtn_; }
    TSpinFloatEdit* StemEdit() const { return stemEdit_; }

signals:
    void OnProperties(TPrimerInsert* sender);
    void OnStemLengthChange(TPrimerInsert* sender);

protected:
    void ApplyTitleCaption(const QString& text) override;
    void SequenceChanged() override;
    void LayoutControls() override;
    void DoProperties();
    void StemLengthChanged();

    QPushButton* propertiesBtn_ = nullptr;
    TSpinFloatEdit* stemEdit_ = nullptr;
    QLabel* stemLabel_ = nullptr;

private:
    int stemLength_ = 0;
    bool propertiesEnabled_ = true;
};

} // namespace zv::analysis
