/*
 * Builds a modeless find or replace dialog whose buttons only emit signals: Find Next emits Find,
 * and both Replace and Replace All emit Replace, so the owner does every search and replacement
 * when those arrive. In Find mode the replace edit and its two buttons are never created, and
 * their pointers stay null. ReplaceText and SetReplaceText guard against that null, returning an
 * empty string or doing nothing. Cancel rejects the dialog.
 */
#include "controls/FindDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::controls {

TFindDialog::TFindDialog(Mode mode, QWidget* parent) : QDialog(parent), mode_(mode)
{
    setWindowTitle(mode == Mode::Find ? QStringLiteral("Find") : QStringLiteral("Replace"));
    setModal(false);
    auto* grid = new QGridLayout(this);
    findEdit_ = new QLineEdit(this);
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    // The buddy lets the label's Alt mnemonic move the focus into the find edit.
    findLabel->setBuddy(findEdit_);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(findEdit_, 0, 1);
    auto* buttons = new QVBoxLayout;
    findBtn_ = new QPushButton(QStringLiteral("&Find Next"), this);
    // As the default button, Find Next is pressed by Enter in either edit.
    findBtn_->setDefault(true);
    buttons->addWidget(findBtn_);
    connect(findBtn_, &QPushButton::clicked, this, &TFindDialog::Find);
    // Only here are replaceEdit_, replaceBtn_ and replaceAllBtn_ set, so in Find mode
    // ReplaceButton and ReplaceAllButton return null.
    if (mode == Mode::Replace) {
        replaceEdit_ = new QLineEdit(this);
        auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
        replaceLabel->setBuddy(replaceEdit_);
        grid->addWidget(replaceLabel, 1, 0);
        grid->addWidget(replaceEdit_, 1, 1);
        replaceBtn_ = new QPushButton(QStringLiteral("&Replace"), this);
        replaceAllBtn_ = new QPushButton(QStringLiteral("Replace &All"), this);
        buttons->addWidget(replaceBtn_);
        buttons->addWidget(replaceAllBtn_);
        // Replace all replaces one occurrence per press, as replace does.
        connect(replaceBtn_, &QPushButton::clicked, this, &TFindDialog::Replace);
        connect(replaceAllBtn_, &QPushButton::clicked, this, &TFindDialog::Replace);
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    // The button column sits in column 2 and spans three rows, to the right of both edits.
    grid->addLayout(buttons, 0, 2, 3, 1);
    // Tab runs through the two texts before the buttons.
    if (replaceEdit_)
        setTabOrder(findEdit_, replaceEdit_);
}

QString TFindDialog::FindText() const { return findEdit_->text(); }

void TFindDialog::SetFindText(const QString& text) { findEdit_->setText(text); }

QString TFindDialog::ReplaceText() const { return replaceEdit_ ? replaceEdit_->text() : QString(); }

void TFindDialog::SetReplaceText(const QString& text)
{
    if (replaceEdit_)
        replaceEdit_->setText(text);
}

} // namespace zv::controls
