// Project and results files of the main window, and the hand-over messages.
#include "analysis/Main.h"

#include "controls/FlEdit.h"
#include "platform/IniFile.h"
#include "platform/Rtf.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/StyledTextDocument.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include <cmath>

namespace zv::analysis {

namespace {

int Whole(long double v) { return static_cast<int>(std::trunc(v)); }

// The memo's lines as a multi-line edit counts them: none for an empty
// memo, and a final line break opens no further line.
QStringList MemoLines(const QPlainTextEdit* memo)
{
    QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

const QString kResultsFilter =
    QStringLiteral("Rich Text Format (*.rtf);;Text files (*.txt);;All files (*)");
const QString kProjectSaveFilter = QStringLiteral("Brellicor Project files (*.qrw);;All files (*)");
const QString kProjectOpenFilter = QStringLiteral("Brellicor Project file (*.qrw);;All files (*)");

} // namespace

// --- results -------------------------------------------------------------------

bool TMainQuorinForm::FileResultsSaveExecute()
{
    Hold hold(this);
    if (resultsFile_.isEmpty())
        return FileResultsSaveAsExecute();
    try {
        const StyledText text = StyledTextFromDocument(richEdit2_->document());
        if (resultsFile_.endsWith(QStringLiteral(".txt"), Qt::CaseSensitive))
            SavePlainTextFile(resultsFile_.toStdString(), text);
        else
            SaveRtfFile(resultsFile_.toStdString(), text);
    } catch (const std::exception& e) {
        zv::showMessage(QString::fromStdString(e.what()), PromptIcon::Error, this);
        return false;
    }
    richEdit2_->setFocus();
    writer_.ResultsPresent = false;
    ActionUpdateUpdate();
    return true;
}

bool TMainQuorinForm::FileResultsSaveAsExecute()
{
    Hold hold(this);
    const QString name = FileDialogs.saveFile(this, QStringLiteral("Save results as..."), kResultsFilter,
                                              QStringLiteral("txt"), QStringLiteral("Untitled"));
    if (name.isEmpty())
        return false;
    resultsFile_ = name;
    return FileResultsSaveExecute();
}

// --- project -------------------------------------------------------------------

bool TMainQuorinForm::FileProjectSaveExecute()
{
    Hold hold(this);
    if (projectFile_.isEmpty())
        return FileProjectSaveAsExecute();
    try {
        WriteProjectFile(projectFile_);
    } catch (const std::exception& e) {
        zv::showMessage(QString::fromStdString(e.what()), PromptIcon::Error, this);
        return false;
    }
    projectModified_ = false;
    ActionUpdateUpdate();
    return true;
}

bool TMainQuorinForm::FileProjectSaveAsExecute()
{
    Hold hold(this);
    const QString name = FileDialogs.saveFile(this, QStringLiteral("Save project file..."), kProjectSaveFilter,
                                              QStringLiteral("qrw"), QStringLiteral("Untitled"));
    if (name.isEmpty())
        return false;
    projectFile_ = name;
    return FileProjectSaveExecute();
}

void TMainQuorinForm::WriteProjectFile(const QString& fileName)
{
    IniFile ini(fileName.toStdString());
    ini.Load();  // sections other than ours stay as they are

    ini.EraseSection("Params");
    ini.WriteInteger("Params", "TailLength", Whole(spinTaildGLength_->Value()));
    ini.WriteInteger("Params", "SaltConc", Whole(spinSalt_->Value()));
    ini.WriteInteger("Params", "DNAConc", Whole(spinDNAConc_->Value()));

    // Only panels with a sequence are kept, each under the slot it has.
    auto writePanels = [&ini](const char* section, const char* seqKey, const char* nameKey, const auto& panels) {
        ini.EraseSection(section);
        for (int i = 0; i < panels.size(); ++i) {
            const QString seq = TPrimerPanel::TrimText(panels[i]->Sequence());
            if (seq.isEmpty())
                continue;
            ini.WriteString(section, seqKey + std::to_string(i), seq.toStdString());
            ini.WriteString(section, nameKey + std::to_string(i),
                            TPrimerPanel::TrimText(panels[i]->PrimerName()).toStdString());
        }
    };
    writePanels("Multiplex", "Primer", "PrimerName", primerPanels_);
    writePanels("Beacons", "Beacon", "BeaconName", beaconPanels_);

    ini.EraseSection("Notes");
    const QStringList lines = MemoLines(memoNotes_);
    for (int i = 0; i < lines.size(); ++i)
        ini.WriteString("Notes", "Line" + std::to_string(i), lines[i].toStdString());

    ini.Save();
}

void TMainQuorinForm::FileOpenProjectExecute()
{
    Hold hold(this);
    const QString name = FileDialogs.openFile(this, QStringLiteral("Open project file..."), kProjectOpenFilter);
    if (!name.isEmpty())
        FileOpenProjectAccept(name);
}

void TMainQuorinForm::FileOpenProjectAccept(const QString& fileName)
{
    if (OpenProject(fileName))
        ShowPage(0);
}

bool TMainQuorinForm::OpenProject(const QString& fileName)
{
    Hold hold(this);
    const QFileInfo info(fileName);
    if (!fileName.endsWith(QStringLiteral(".qrw"), Qt::CaseSensitive)) {
        zv::showMessage(info.fileName() + QStringLiteral("is not valid Brellicor project file!"), PromptIcon::Error,
                        this);
        return false;
    }
    // The file is checked before anything of the current project goes.
    IniFile ini(fileName.toStdString());
    if (!info.isFile()) {
        zv::showMessage(QStringLiteral("Project file '%1' not found!").arg(info.fileName()), PromptIcon::Error, this);
        return false;
    }
    if (!ini.Load()) {
        zv::showMessage(QStringLiteral("Unable to read %1").arg(fileName), PromptIcon::Error, this);
        return false;
    }

    FileNewExecute();
    ClearPrimerPanels();
    ClearBeaconPanels();
    projectFile_ = fileName;

    if (ini.SectionExists("Params")) {
        spinTaildGLength_->SetValue(ini.ReadInteger("Params", "TailLength", 7));
        spinSalt_->SetValue(ini.ReadInteger("Params", "SaltConc", 50));
        spinDNAConc_->SetValue(ini.ReadInteger("Params", "DNAConc", 200));
    }
    const auto primers = ini.ReadSectionValues("Multiplex");
    const auto beacons = ini.ReadSectionValues("Beacons");
    // One memo line per row, empty rows included (appending to an empty
    // memo would swallow a leading empty line).
    QStringList notes;
    for (const auto& [key, value] : ini.ReadSectionValues("Notes"))
        notes.append(QString::fromStdString(value));
    if (!notes.isEmpty())
        memoNotes_->setPlainText(notes.join(QLatin1Char('\n')));

    auto value = [](const std::pair<std::string, std::string>& row) {
        return TPrimerPanel::TrimText(QString::fromStdString(row.second));
    };
    if (primers.size() < 2) {
        AddPrimerPanel(QString(), QString());
    } else {
        for (size_t k = 0; k + 1 < primers.size(); k += 2)
            AddPrimerPanel(value(primers[k]), value(primers[k + 1]));
    }
    if (beacons.size() < 2) {
        AddBeaconPanel(QString(), QString());
    } else {
        for (size_t k = 0; k + 1 < beacons.size(); k += 2)
            AddBeaconPanel(value(beacons[k]), value(beacons[k + 1]));
    }
    ActionUpdateUpdate();
    return true;
}

// --- hand-over -----------------------------------------------------------------

void TMainQuorinForm::HandleHandOver(const HandOverMessage& message)
{
    Hold hold(this);
    switch (message.kind) {
    case HandOverKind::OpenFile: {
        const QString question =
            QStringLiteral("Do you really want to load '%1' project file? You will lose current project!")
                .arg(QFileInfo(message.text).fileName());
        if (zv::ask(question, PromptIcon::Confirmation, PromptButton::Ok | PromptButton::Cancel, this) ==
            PromptButton::Ok)
            OpenProject(message.text);
        break;
    }
    case HandOverKind::Primer: {
        // The channel bounds the text and strips control characters; doing
        // it here again keeps any other caller from reaching a panel name or
        // the project file with them.
        const QString text = stripControlCharacters(message.text.left(static_cast<qsizetype>(kMaxHandOverBytes)));
        const auto primer = splitPrimerHandOver(text);
        if (!primer)
            return;  // the design program always sends " + "
        if (primerPanels_.size() == 1 && primerPanels_.front()->Sequence().isEmpty() &&
            primerPanels_.front()->PrimerName() == QStringLiteral("Primer 1"))
            RemovePrimerPanel(0);
        AddPrimerPanel(primer->sequence, primer->name);
        break;
    }
    }
}

} // namespace zv::analysis
