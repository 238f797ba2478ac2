/*
 * A modal dialog that lets the user type a primer, mark it as the upper or the lower primer, and
 * write it into the document when OK is pressed. The constructor builds the widgets, wires their
 * signals and fills the edit from `mol_`. Each text change trims and upper-cases the edit and
 * refreshes the length label. The event filter swallows, with a beep, printable keys that are not
 * in `zv::kFixedPrimerKeys`. `mol_` is written only by `ApplyFixedPrimer`, which runs from OK
 * after `zv::CheckFixedPrimer` has accepted the input, so Cancel leaves the document as it was.
 */
#include "seqwindow/Advanced.h"

#include "platform/qt/Prompts.h"
#include "seqwindow/core/AdvancedFixedPrimer.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TChildFormAdvanced::TChildFormAdvanced(TPrimerMolInfo& mol, QWidget* parent) : QDialog(parent), mol_(mol)
{
    setWindowTitle(QStringLiteral("Define custom fixed primer"));
    // CustomizeWindowHint with only the title hint turns off the title bar's buttons, so the
    // dialog has no close button and is left through OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setObjectName(QStringLiteral("ChildFormAdvanced"));

    CBEnableFixedPrimer = new QCheckBox(QStringLiteral("Enable fixed primer"), this);
    // The box starts checked whatever the document holds; the constructor uses the document's
    // fixed state only to pick the radio button.
    CBEnableFixedPrimer->setChecked(true);
    PanelFixedPrimer = new QWidget(this);
    Label1 = new QLabel(QStringLiteral("Fixed primer (5' --> 3')"), PanelFixedPrimer);
    LabelFixedPrimerLength = new QLabel(PanelFixedPrimer);
    LabelFixedPrimerLength->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditFixedPrimer = new QLineEdit(PanelFixedPrimer);
    EditFixedPrimer->setMinimumWidth(400);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    EditFixedPrimer->setFont(mono);
    RBUpper = new QRadioButton(QStringLiteral("Upper primer"), PanelFixedPrimer);
    RBLower = new QRadioButton(QStringLiteral("Lower primer"), PanelFixedPrimer);
    RBUpper->setChecked(true);
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("&Cancel"), this);

    auto* panel = new QGridLayout(PanelFixedPrimer);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(Label1, 0, 0);
    panel->addWidget(LabelFixedPrimerLength, 0, 1);
    panel->addWidget(EditFixedPrimer, 1, 0, 1, 2);
    auto* radios = new QHBoxLayout;
    radios->addWidget(RBUpper);
    radios->addWidget(RBLower);
    radios->addStretch(1);
    panel->addLayout(radios, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CBEnableFixedPrimer);
    layout->addWidget(PanelFixedPrimer);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CBEnableFixedPrimer, &QCheckBox::clicked, this, &TChildFormAdvanced::CBEnableFixedPrimerClick);
    connect(EditFixedPrimer, &QLineEdit::textChanged, this, &TChildFormAdvanced::EditFixedPrimerChange);
    connect(RBUpper, &QRadioButton::clicked, this, &TChildFormAdvanced::RBUpperClick);
    // Both radio buttons go to the same slot, which sets the lower button to the opposite of the
    // upper one.
    connect(RBLower, &QRadioButton::clicked, this, &TChildFormAdvanced::RBUpperClick);
    connect(BtnOK, &QPushButton::clicked, this, &TChildFormAdvanced::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TChildFormAdvanced::BtnCancelClick);
    // Key presses on the edit pass through eventFilter before the edit handles them.
    EditFixedPrimer->installEventFilter(this);

    // Creation: the length label first, then the document's fixed primer.
    EditFixedPrimerChange();
    // The signals are connected by now, so each setText below runs EditFixedPrimerChange and the
    // length label matches the primer shown. A fixed lower primer is shown as its LowerPrimerRev
    // text.
    if (mol_.LowerFixed) {
        RBLower->setChecked(true);
        EditFixedPrimer->setText(QString::fromStdString(mol_.LowerPrimerRev).toUpper());
    } else {
        // Neither primer fixed: the upper primer is shown and offered.
        RBUpper->setChecked(true);
        EditFixedPrimer->setText(QString::fromStdString(mol_.UpperPrimer).toUpper());
    }
    EditFixedPrimer->setFocus();
}

int TChildFormAdvanced::CountInvalidBases(const QString& text)
{
    // Converts the text to a std::string and counts through zv::CountInvalidBases.
    return zv::CountInvalidBases(text.toStdString());
}

void TChildFormAdvanced::EditFixedPrimerChange()
{
    // The caret is saved first because setText moves it to the end of the text.
    const int caret = EditFixedPrimer->cursorPosition();
    const QString text = EditFixedPrimer->text().trimmed().toUpper();
    // The text is rewritten only when trimming or upper-casing changed it. The blocker keeps that
    // setText from emitting textChanged again, so the slot does not call itself.
    if (text != EditFixedPrimer->text()) {
        const QSignalBlocker block(EditFixedPrimer);
        EditFixedPrimer->setText(text);
    }
    // The label counts the normalized text: "  acgt " becomes "ACGT" and shows "4 bps".
    LabelFixedPrimerLength->setText(QString::number(text.size()) + QStringLiteral(" bps"));
    // The old caret is clamped to the new length: a caret at 7 in "  acgt " ends at 4.
    EditFixedPrimer->setCursorPosition(std::min<int>(caret, static_cast<int>(text.size())));
    EditFixedPrimer->setFocus();
}

bool TChildFormAdvanced::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditFixedPrimer && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only printable input counts as typed: the first character is at or above 0x20 and is not
        // DEL, and neither Ctrl nor Meta is held. Backspace, the arrow keys and Ctrl shortcuts
        // therefore pass through unchecked.
        const bool typed = !text.isEmpty() && text.front().unicode() >= 0x20 && text.front().unicode() != 0x7f &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        // Only the first character of the key's text is checked. Returning true consumes the
        // press, so the edit never receives the rejected character.
        if (typed && !QString::fromLatin1(zv::kFixedPrimerKeys.data(), zv::kFixedPrimerKeys.size()).contains(text.front())) {
            zv::beep();
            EditFixedPrimer->setFocus();
            return true;
        }
        EditFixedPrimer->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void TChildFormAdvanced::CBEnableFixedPrimerClick()
{
    const bool on = CBEnableFixedPrimer->isChecked();
    // findChildren searches recursively, so the label, the edit and both radio buttons are all
    // switched. The panel itself stays enabled.
    for (QWidget* w : PanelFixedPrimer->findChildren<QWidget*>())
        w->setEnabled(on);
    EditFixedPrimer->setFocus();
}

void TChildFormAdvanced::RBUpperClick()
{
    // Keeps exactly one of the two buttons checked, whichever of them was clicked.
    RBLower->setChecked(!RBUpper->isChecked());
    EditFixedPrimer->setFocus();
}

void TChildFormAdvanced::BtnOKClick()
{
    // An empty message means the input is accepted. Any other message is shown and the dialog
    // stays open for correction.
    const std::string message =
        zv::CheckFixedPrimer(CBEnableFixedPrimer->isChecked(), EditFixedPrimer->text().toStdString());
    if (!message.empty()) {
        zv::showMessage(QString::fromStdString(message), zv::PromptIcon::Information, nullptr,
                        QStringLiteral("Information"));
        EditFixedPrimer->setFocus();
        return;
    }
    // The document is updated before accept(), so the caller finds it changed as soon as exec()
    // returns Accepted.
    ApplyFixedPrimer();
    accept();
}

void TChildFormAdvanced::ApplyFixedPrimer()
{
    // Passes the enable state, whether the primer is the upper one, and the edit's text.
    zv::ApplyFixedPrimer(mol_, CBEnableFixedPrimer->isChecked(), RBUpper->isChecked(),
                         EditFixedPrimer->text().toStdString());
}

void TChildFormAdvanced::BtnCancelClick() { reject(); }
