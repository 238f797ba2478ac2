#include "search/ui/FrameSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace zv::searchui {

TRowPanel::TRowPanel(QWidget* parent, const QString& name) : QFrame(parent), lines_(new QVBoxLayout(this))
{
    if (!name.isEmpty())
        setObjectName(name);
    lines_->setContentsMargins(0, 0, 0, 0);
    lines_->setSpacing(2);
    NewLine();
}

void TRowPanel::NewLine()
{
    row_ = new QHBoxLayout;
    row_->setSpacing(4);
    row_->addStretch(1);
    lines_->addLayout(row_);
}

void TRowPanel::Add(QWidget* control)
{
    row_->insertWidget(row_->count() - 1, control);
}

QGroupBox* MakeGroup(QWidget* parent, const QString& title)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    layout->setSpacing(2);
    return group;
}

QVBoxLayout* GroupLayout(QGroupBox* group)
{
    return static_cast<QVBoxLayout*>(group->layout());
}

TSpinFloatEdit* MakeSpin(TRowPanel* panel, const char* name, long double min, long double max,
                         long double formValue, int typed, long double increment, int digits)
{
    auto* spin = new TSpinFloatEdit(panel);
    spin->setObjectName(QString::fromLatin1(name));
    // Limits, decimals and the form value take effect together, as when a
    // form is loaded from its description.
    spin->BeginLoading();
    spin->ChangeDigits(digits);
    spin->ChangeMax(max);
    spin->ChangeMin(min);
    spin->SetIncrement(increment);
    spin->SetValue(formValue);
    spin->Loaded();
    if (typed > 0) {
        // The typed-length limit holds for typing only, as the edit
        // control's text limit does; values written by code are shown whole.
        spin->OnKeyPress = [typed](TCustomFloatEdit* sender, QChar& key) {
            if (key.isNull() || key.unicode() < 0x20 || key.unicode() == 0x7f)
                return;
            if (sender->text().size() - sender->selectedText().size() >= typed)
                key = QChar();
        };
    }
    spin->setMinimumWidth(60);
    spin->setMaximumWidth(90);
    panel->Add(spin);
    return spin;
}

QLabel* MakeLabel(TRowPanel* panel, const QString& text, const char* name)
{
    auto* label = new QLabel(text, panel);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    panel->Add(label);
    return label;
}

QCheckBox* MakeCheck(TRowPanel* panel, const char* name, const QString& caption, bool formValue)
{
    auto* box = new QCheckBox(caption, panel);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(formValue);
    panel->Add(box);
    return box;
}

void ApplyOptionBox(QCheckBox* box)
{
    QWidget* panel = box->parentWidget();
    if (!panel)
        return;
    const bool on = box->isChecked();
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<TRowPanel*>(w))
            continue;
        w->setEnabled(on);
    }
}

void ApplyExclusiveBox(QCheckBox* box)
{
    if (!box->isChecked())
        return;
    for (QCheckBox* other : box->parentWidget()->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
        if (other != box)
            other->setChecked(false);
    }
}

void EnablePanel(QWidget* panel, bool enabled)
{
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->setEnabled(enabled);
}

void ReadFloatKey(const IniFile& ini, const char* section, const char* key, long double def, TSpinFloatEdit* spin)
{
    spin->SetValue(ini.ReadFloat(section, key, def));
}

void ReadIntKey(const IniFile& ini, const char* section, const char* key, int32_t def, TSpinFloatEdit* spin)
{
    spin->SetValue(ini.ReadInteger(section, key, def));
}

void ReadBoolKey(const IniFile& ini, const char* section, const char* key, bool def, QCheckBox* box)
{
    box->setChecked(ini.ReadBool(section, key, def));
}

int32_t TruncatedValue(const TSpinFloatEdit* spin)
{
    const long double t = std::trunc(spin->Value());
    if (t > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (t < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

void WriteFloatKey(IniFile& ini, const char* section, const char* key, const TSpinFloatEdit* spin)
{
    ini.WriteFloat(section, key, spin->Value());
}

void WriteIntKey(IniFile& ini, const char* section, const char* key, const TSpinFloatEdit* spin)
{
    ini.WriteInteger(section, key, TruncatedValue(spin));
}

void WriteBoolKey(IniFile& ini, const char* section, const char* key, bool value)
{
    ini.WriteBool(section, key, value);
}

TSilentSync::TSilentSync(QWidget* root)
{
    // Only the controls themselves: their inner parts keep talking to them.
    // Each blocker puts its control back as it found it.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (qobject_cast<TCustomFloatEdit*>(w) || qobject_cast<QAbstractButton*>(w))
            blockers_.emplace_back(w);
    }
}

void TParamsFrame::LoadFromIni(const QString& fileName, const QString& section)
{
    IniFile ini(fileName.toStdString());
    ini.Load();
    LoadFromIni(ini, section);
}

void TParamsFrame::SaveToIni(const QString& fileName, const QString& section)
{
    IniFile ini(fileName.toStdString());
    ini.Load();
    SaveToIni(ini, section);
    ini.Save();
}

} // namespace zv::searchui
