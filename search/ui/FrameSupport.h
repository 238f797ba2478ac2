// Building blocks of the three search-parameter frames: row panels, the
// spin edits and buttons made from the parameter table, the option-box
// enabling rule, and the frame base that loads, saves and reads its controls
// through that table.
#pragma once

#include "controls/FlEdit.h"
#include "platform/IniFile.h"
#include "search/SearchParams.h"

#include <QFrame>
#include <QSignalBlocker>
#include <QString>
#include <QWidget>

#include <vector>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace zv::searchui {

// A panel that groups the controls of one option row. The enabling rules
// act on the controls standing directly on a panel and pass over panels.
class TRowPanel : public QFrame {
    Q_OBJECT

public:
    explicit TRowPanel(QWidget* parent, const QString& name = {});
    // The line that Make* helpers add to; NewLine starts another one below.
    QHBoxLayout* Row() const { return row_; }
    void NewLine();
    // Adds the control to the current line, after the controls already on
    // it; every line keeps its controls packed to the left.
    void Add(QWidget* control);

private:
    QVBoxLayout* lines_;
    QHBoxLayout* row_ = nullptr;
};

// A group box with a vertical layout; `title` is shown as given.
QGroupBox* MakeGroup(QWidget* parent, const QString& title);
QVBoxLayout* GroupLayout(QGroupBox* group);

// The spin edit of the parameter table's control `name`, with the row's
// range, form value, typed length, increment and decimals, added to the
// panel's row. Throws std::logic_error for a name the table lacks.
TSpinFloatEdit* MakeSpin(TRowPanel* panel, const char* name);
QLabel* MakeLabel(TRowPanel* panel, const QString& text, const char* name = nullptr);
// The check box of the table's control `name`, showing the row's form value.
QCheckBox* MakeCheck(TRowPanel* panel, const char* name, const QString& caption);

// Enabling rule of the option boxes: every control on the box's panel that
// is neither a check box nor a panel is enabled exactly when the box is on.
void ApplyOptionBox(QCheckBox* box);
// Rule of the 3'-end boxes: turning `box` on turns every other check box of
// its panel off.
void ApplyExclusiveBox(QCheckBox* box);
// Enables or disables every control standing on `panel`.
void EnablePanel(QWidget* panel, bool enabled);

// Blocks the signals of every spin edit and button under `root` while it
// lives, so that bringing the controls in line from code fires none of their
// handlers.
class TSilentSync {
public:
    explicit TSilentSync(QWidget* root);

private:
    std::vector<QSignalBlocker> blockers_;
};

// A parameter frame of the search-options dialog: one page of the parameter
// table. Loading, saving and the snapshot go row by row through the table,
// each row to the control of its name on this frame. The file-name forms
// read the file (a missing file counts as empty) and, for saving, write it
// once, throwing zv::IniWriteError when it cannot.
class TParamsFrame : public QWidget {
    Q_OBJECT

public:
    explicit TParamsFrame(zv::search::TParamPage page, QWidget* parent = nullptr);

    zv::search::TParamPage Page() const { return page_; }

    // Loads the controls when the file has the section `section` (the dialog
    // passes "PCRWizard"); otherwise every control keeps its value. Values go
    // through the controls, so a spin clamps what lies outside its range.
    void LoadFromIni(const QString& fileName, const QString& section);
    void LoadFromIni(const IniFile& ini, const QString& section);
    // Writes every row of the page in table order; the section argument is
    // not used (each row names its own).
    void SaveToIni(const QString& fileName, const QString& section);
    void SaveToIni(IniFile& ini, const QString& section) const;
    // Sets the snapshot members of the page's rows from the controls.
    // Throws std::range_error when a spin value does not fit in 32 bits.
    void ReadParams(zv::search::TSearchParams& params) const;

    // The control of a row of this page (null when the frame lacks it) and
    // its value: a spin's value, 1 or 0 for a button.
    QWidget* Control(const zv::search::TSearchParamDef& def) const;
    long double ControlValue(const zv::search::TSearchParamDef& def) const;

protected:
    // Loads the rows read together with their partner (for example two boxes
    // that exclude each other); called after the other rows, signals blocked.
    virtual void LoadPartnerKeys(const IniFile& ini);
    // Brings the controls in line with their boxes after code has set them.
    virtual void ApplyRules();
    // A row was loaded: its control took `fileValue` as far as its range
    // allows; called for every row of the page, signals blocked.
    virtual void RowLoaded(const zv::search::TSearchParamDef& def, long double fileValue);
    // The value a row writes to a file: its control's value. A frame that
    // fits a control to the sequence writes the value the user set instead.
    virtual long double SavedValue(const zv::search::TSearchParamDef& def) const;

private:
    void SetControlValue(const zv::search::TSearchParamDef& def, long double value);

    zv::search::TParamPage page_;
};

inline constexpr const char* kPCRWizardSection = zv::search::kPCRWizardSection;
inline constexpr const char* kUniquenessSection = zv::search::kUniquenessSection;

} // namespace zv::searchui
