// Building blocks of the three search-parameter frames: row panels, the
// spin edits with their ranges and form values, the option-box enabling rule
// and the typed reads and writes of the parameter files.
#pragma once

#include "controls/FlEdit.h"
#include "platform/IniFile.h"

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

// A spin edit named `name` on `parent` with its range, form value, typed
// length (0 = no limit), increment and decimals, added to the panel's row.
TSpinFloatEdit* MakeSpin(TRowPanel* panel, const char* name, long double min, long double max,
                         long double formValue, int typed, long double increment = 1, int digits = 0);
QLabel* MakeLabel(TRowPanel* panel, const QString& text, const char* name = nullptr);
QCheckBox* MakeCheck(TRowPanel* panel, const char* name, const QString& caption, bool formValue);

// Enabling rule of the option boxes: every control on the box's panel that
// is neither a check box nor a panel is enabled exactly when the box is on.
void ApplyOptionBox(QCheckBox* box);
// Rule of the 3'-end boxes: turning `box` on turns every other check box of
// its panel off.
void ApplyExclusiveBox(QCheckBox* box);
// Enables or disables every control standing on `panel`.
void EnablePanel(QWidget* panel, bool enabled);

// Typed access to the parameter files. Reads fall back to the key default
// when the key is missing or unreadable. Integers are written as the spin's
// value truncated toward zero, floats as plain float text, Booleans "1"/"0".
void ReadFloatKey(const IniFile& ini, const char* section, const char* key, long double def, TSpinFloatEdit* spin);
void ReadIntKey(const IniFile& ini, const char* section, const char* key, int32_t def, TSpinFloatEdit* spin);
void ReadBoolKey(const IniFile& ini, const char* section, const char* key, bool def, QCheckBox* box);
void WriteFloatKey(IniFile& ini, const char* section, const char* key, const TSpinFloatEdit* spin);
void WriteIntKey(IniFile& ini, const char* section, const char* key, const TSpinFloatEdit* spin);
void WriteBoolKey(IniFile& ini, const char* section, const char* key, bool value);

// The spin's value truncated toward zero (the spins' ranges keep it within
// 32 bits).
int32_t TruncatedValue(const TSpinFloatEdit* spin);

// Blocks the signals of every spin edit and button under `root` while it
// lives, so that bringing the controls in line from code fires none of their
// handlers.
class TSilentSync {
public:
    explicit TSilentSync(QWidget* root);

private:
    std::vector<QSignalBlocker> blockers_;
};

// A parameter frame of the search-options dialog. The frames load and save
// their controls through a parameter file object; the file-name forms here
// read the file (a missing file counts as empty) and, for saving, write it
// once, throwing zv::IniWriteError when it cannot.
class TParamsFrame : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    void LoadFromIni(const QString& fileName, const QString& section);
    void SaveToIni(const QString& fileName, const QString& section);
    virtual void LoadFromIni(const IniFile& ini, const QString& section) = 0;
    virtual void SaveToIni(IniFile& ini, const QString& section) const = 0;
};

inline constexpr char kPCRWizardSection[] = "PCRWizard";
inline constexpr char kUniquenessSection[] = "Uniqueness";

} // namespace zv::searchui
