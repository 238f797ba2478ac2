/*
 * Builds the controls of the search-parameter frames and moves their values between an IniFile,
 * the controls and a TSearchParams snapshot. Make* helpers create controls named after the
 * parameter table's control names and preset from its rows, and TRowPanel packs them into
 * left-aligned lines. TParamsFrame walks the table rows of its page and finds each control by
 * object name, so a control named differently from its row is not found and throws. Loading runs
 * while TSilentSync blocks signals; ApplyRules then runs once, after the blockers are gone, to
 * bring dependent controls in line.
 */
#include "search/ui/FrameSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>
#include <string>

using namespace zv::search;

namespace zv::searchui {

// The layout takes this frame as its parent, and the first line is started at once so that Add
// works right after construction.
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
    // Each line ends in a stretch, which Add keeps last.
    row_->addStretch(1);
    lines_->addLayout(row_);
}

void TRowPanel::Add(QWidget* control)
{
    // The control goes in just before the trailing stretch: after adding a and b, the line holds
    // [a, b, stretch].
    row_->insertWidget(row_->count() - 1, control);
}

QGroupBox* MakeGroup(QWidget* parent, const QString& title)
{
    auto* group = new QGroupBox(title, parent);
    // Created with the group as its parent, so GroupLayout can cast it back to QVBoxLayout for
    // groups made here.
    auto* layout = new QVBoxLayout(group);
    layout->setSpacing(2);
    return group;
}

QVBoxLayout* GroupLayout(QGroupBox* group)
{
    return static_cast<QVBoxLayout*>(group->layout());
}

namespace {

const zv::search::TSearchParamDef& Row(const char* name)
{
    const zv::search::TSearchParamDef* def = zv::search::FindParamByControl(name);
    // A control name the table lacks is a coding error, so it throws instead of making an unbound
    // control.
    if (!def)
        throw std::logic_error(std::string("No search parameter for control ") + name);
    return *def;
}

} // namespace

TSpinFloatEdit* MakeSpin(TRowPanel* panel, const char* name)
{
    const zv::search::TSearchParamDef& def = Row(name);
    auto* spin = new TSpinFloatEdit(panel);
    spin->setObjectName(QString::fromLatin1(name));
    // Limits, decimals and the form value take effect together, so that no
    // limit clamps the value on the way.
    spin->BeginLoading();
    spin->ChangeDigits(def.Digits);
    spin->ChangeMax(def.Max);
    spin->ChangeMin(def.Min);
    spin->SetIncrement(def.Increment);
    spin->SetValue(def.FormValue);
    spin->Loaded();
    // A typed of zero or less means no typing limit.
    if (const int typed = def.Typed; typed > 0) {
        // The typed-length limit holds for typing only, as the edit
        // control's text limit does; values written by code are shown whole.
        spin->OnKeyPress = [typed](TCustomFloatEdit* sender, QChar& key) {
            // Null and control keys, such as backspace, always pass, so text can still be edited
            // once the limit is reached.
            if (key.isNull() || key.unicode() < 0x20 || key.unicode() == 0x7f)
                return;
            // Typed text replaces the selection, so only the characters left around the selection
            // count. With typed 3 and text "12345" with "45" selected, 3 remain and the key is
            // cleared.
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

QCheckBox* MakeCheck(TRowPanel* panel, const char* name, const QString& caption)
{
    const zv::search::TSearchParamDef& def = Row(name);
    auto* box = new QCheckBox(caption, panel);
    box->setObjectName(QString::fromLatin1(name));
    // Any nonzero form value checks the box.
    box->setChecked(def.FormValue != 0);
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
        // The box itself, its sibling boxes and nested row panels are skipped. Only plain controls
        // follow the box, and nested panels keep their own rules.
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<TRowPanel*>(w))
            continue;
        w->setEnabled(on);
    }
}

void ApplyExclusiveBox(QCheckBox* box)
{
    // Turning a box off leaves the others alone, so every box of the panel can be off at once.
    if (!box->isChecked())
        return;
    for (QCheckBox* other : box->parentWidget()->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
        if (other != box)
            other->setChecked(false);
    }
}

void EnablePanel(QWidget* panel, bool enabled)
{
    // Unlike ApplyOptionBox, this also reaches check boxes and nested panels. In Qt, a disabled
    // panel disables everything inside it.
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->setEnabled(enabled);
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

TParamsFrame::TParamsFrame(zv::search::TParamPage page, QWidget* parent) : QWidget(parent), page_(page) {}

void TParamsFrame::LoadFromIni(const QString& fileName, const QString& section)
{
    IniFile ini(fileName.toStdString());
    ini.Load();
    LoadFromIni(ini, section);
}

void TParamsFrame::SaveToIni(const QString& fileName, const QString& section)
{
    IniFile ini(fileName.toStdString());
    // The file is loaded before the rows are written, so its other sections and keys are kept when
    // it is saved.
    ini.Load();
    SaveToIni(ini, section);
    ini.Save();
}

void TParamsFrame::LoadFromIni(const IniFile& ini, const QString& section)
{
    using zv::search::TParamLoad;
    // A missing section returns before ApplyRules as well, so the controls stay exactly as they
    // were.
    if (!ini.SectionExists(section.toStdString()))
        return;
    {
        TSilentSync silent(this);
        for (const zv::search::TSearchParamDef& def : zv::search::SearchParamTable()) {
            // Rows not marked Read are skipped here; partner rows come through LoadPartnerKeys
            // after all the other rows.
            if (def.Page == page_ && def.Load == TParamLoad::Read) {
                const long double value = zv::search::ReadParamValue(ini, def);
                SetControlValue(def, value);
                RowLoaded(def, value);
            }
        }
        LoadPartnerKeys(ini);
    }
    // The blockers were released at the closing brace, so ApplyRules runs with signals live.
    ApplyRules();
}

void TParamsFrame::SaveToIni(IniFile& ini, const QString&) const
{
    for (const zv::search::TSearchParamDef& def : zv::search::SearchParamTable()) {
        // Every row of the page is written, whatever its Load kind.
        if (def.Page == page_)
            zv::search::WriteParamValue(ini, def, SavedValue(def));
    }
}

void TParamsFrame::ReadParams(TSearchParams& params) const
{
    for (const zv::search::TSearchParamDef& def : zv::search::SearchParamTable()) {
        if (def.Page == page_)
            zv::search::SetParamMember(params, def, ControlValue(def));
    }
}

QWidget* TParamsFrame::Control(const zv::search::TSearchParamDef& def) const
{
    // The search is recursive through all descendants and returns null when no child has the row's
    // name.
    return findChild<QWidget*>(QString::fromLatin1(def.Control));
}

long double TParamsFrame::ControlValue(const zv::search::TSearchParamDef& def) const
{
    QWidget* w = Control(def);
    if (auto* spin = qobject_cast<TCustomFloatEdit*>(w))
        return spin->Value();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->isChecked() ? 1 : 0;
    // A null or unsupported control reaches this throw, because qobject_cast of null yields null.
    throw std::logic_error(std::string("No control ") + def.Control + " on its page");
}

void TParamsFrame::SetControlValue(const zv::search::TSearchParamDef& def, long double value)
{
    QWidget* w = Control(def);
    if (auto* spin = qobject_cast<TCustomFloatEdit*>(w))
        spin->SetValue(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setChecked(value != 0);
    else
        throw std::logic_error(std::string("No control ") + def.Control + " on its page");
}

void TParamsFrame::LoadPartnerKeys(const IniFile&) {}

void TParamsFrame::ApplyRules() {}

void TParamsFrame::RowLoaded(const zv::search::TSearchParamDef&, long double) {}

long double TParamsFrame::SavedValue(const zv::search::TSearchParamDef& def) const
{
    // By default the saved value is simply the control's current value.
    return ControlValue(def);
}

} // namespace zv::searchui
