// Project and results files of the main window, and the hand-over messages.
#include "analysis/Main.h"

#include "analysis/core/AnalysisProject.h"
#include "controls/FlEdit.h"
#include "platform/IniFile.h"
#include "platform/Rtf.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/SaveOver.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <cmath>

namespace zv::analysis {

namespace {

// Truncates toward zero, so a spin value of 37.9 becomes 37 and -2.9 becomes -2.
int Whole(long double v) { return static_cast<int>(std::trunc(v)); }

// The memo's lines as a multi-line edit counts them: none for an empty
// memo, and a final line break opens no further line.
QStringList MemoLines(const QPlainTextEdit* memo)
{
    QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    // For example, "a\nb\n" is chopped to "a\nb" and splits into two lines. A memo holding only
    // "\n" chops to "" and yields one empty line. Only the empty memo yields none.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// The results dialog offers RTF first, but the default suffix passed at save-as is "txt".
const QString kResultsFilter =
    QStringLiteral("Rich Text Format (*.rtf);;Text files (*.txt);;All files (*)");
const QString kProjectSaveFilter = QStringLiteral("Brellicor Project files (*.qrw);;All files (*)");
const QString kProjectOpenFilter = QStringLiteral("Brellicor Project file (*.qrw);;All files (*)");

} // namespace

// --- results -------------------------------------------------------------------

bool TMainQuorinForm::FileResultsSaveExecute()
{
    Hold hold(this);
    // A results pane that was never saved goes through the save-as dialog, which in turn ends in
    // SaveResultsTo.
    if (resultsFile_.isEmpty())
        return FileResultsSaveAsExecute();
    return SaveResultsTo(resultsFile_);
}

bool TMainQuorinForm::SaveResultsTo(const QString& fileName)
{
    try {
        const StyledText& text = richEdit2_->Text();
        // The suffix test is case-sensitive, so "out.TXT" or any other name is written as RTF.
        // Only a name ending exactly in ".txt" is written as plain text.
        if (fileName.endsWith(QStringLiteral(".txt"), Qt::CaseSensitive))
            SavePlainTextFile(fileName.toStdString(), text);
        else
            SaveRtfFile(fileName.toStdString(), text);
    } catch (const std::exception& e) {
        zv::showMessage(QString::fromStdString(e.what()), PromptIcon::Error, this);
        return false;
    }
    // The file name is kept only after a successful write. A failed write shows the exception text
    // and leaves the previous name and the results flag as they were.
    resultsFile_ = fileName;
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
    // A cancelled dialog gives an empty name, which returns false without writing anything.
    return !name.isEmpty() && SaveResultsTo(name);
}

// --- project -------------------------------------------------------------------

bool TMainQuorinForm::FileProjectSaveExecute()
{
    Hold hold(this);
    if (projectFile_.isEmpty())
        return FileProjectSaveAsExecute();
    return SaveProjectTo(projectFile_);
}

bool TMainQuorinForm::SaveProjectTo(const QString& fileName)
{
    // If confirmSaveOver declines, the method returns false before the file is touched, and
    // projectFile_ and the modified flag stay unchanged.
    if (!confirmSaveOver(projectDisk_, fileName, this))
        return false;
    try {
        WriteProjectFile(fileName);
    } catch (const std::exception& e) {
        zv::showMessage(QString::fromStdString(e.what()), PromptIcon::Error, this);
        return false;
    }
    projectFile_ = fileName;
    // Records the file just written in projectDisk_, the same call OpenProject makes after a load.
    projectDisk_.Take(fileName.toStdString());
    projectModified_ = false;
    ActionUpdateUpdate();
    return true;
}

bool TMainQuorinForm::FileProjectSaveAsExecute()
{
    Hold hold(this);
    const QString name = FileDialogs.saveFile(this, QStringLiteral("Save project file..."), kProjectSaveFilter,
                                              QStringLiteral("qrw"), QStringLiteral("Untitled"));
    return !name.isEmpty() && SaveProjectTo(name);
}

void TMainQuorinForm::WriteProjectFile(const QString& fileName)
{
    IniFile ini(fileName.toStdString());
    ini.Load();  // sections other than ours stay as they are
    TAnalysisProject project;
    // The spin values are truncated to whole numbers, since the project holds them as integers.
    project.TailLength = Whole(spinTaildGLength_->Value());
    project.SaltConc = Whole(spinSalt_->Value());
    project.DNAConc = Whole(spinDNAConc_->Value());
    for (const auto* p : primerPanels_)
        project.Primers.push_back({p->Sequence().toStdString(), p->PrimerName().toStdString()});
    for (const auto* b : beaconPanels_)
        project.Beacons.push_back({b->Sequence().toStdString(), b->PrimerName().toStdString()});
    // MemoLines drops the final line break, so a memo ending in a newline adds no empty note row
    // to the file.
    for (const QString& line : MemoLines(memoNotes_))
        project.Notes.push_back(line.toStdString());
    WriteAnalysisProject(ini, project);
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
    OpenProject(fileName, true);
}

bool TMainQuorinForm::OpenProject(const QString& fileName, bool askToSave)
{
    Hold hold(this);
    const QFileInfo info(fileName);
    // One message serves both a wrong suffix and a file whose content ReadAnalysisProject rejects.
    const QString notValid = info.fileName() + QString::fromLatin1(kNotValidProjectMessage);
    // The suffix test is case-sensitive, so "run.QRW" is refused before the disk is touched.
    if (!fileName.endsWith(QStringLiteral(".qrw"), Qt::CaseSensitive)) {
        zv::showMessage(notValid, PromptIcon::Error, this);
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
    const TProjectReadResult read = ReadAnalysisProject(ini);
    if (!read.Valid) {
        zv::showMessage(notValid, PromptIcon::Error, this);
        return false;
    }
    // The replace question comes only after the file has passed every check, so the user is never
    // asked about a file that cannot be opened. The hand-over path calls this method with a single
    // argument after asking its own question.
    if (askToSave && !ConfirmReplaceProject())
        return false;

    const TAnalysisProject& project = read.Project;
    {
        BulkPanels bulk(this);
        // The window is reset first and the panels cleared afterwards, so the panels added below
        // are the only ones left.
        FileNewExecute();
        ClearPrimerPanels();
        ClearBeaconPanels();
        projectFile_ = fileName;
        projectDisk_.Take(fileName.toStdString());

        // Without parameters in the file, the spin values are not set here and keep whatever
        // FileNewExecute left.
        if (project.HasParams) {
            spinTaildGLength_->SetValue(project.TailLength);
            spinSalt_->SetValue(project.SaltConc);
            spinDNAConc_->SetValue(project.DNAConc);
        }
        // One memo line per row, empty rows included (appending to an empty
        // memo would swallow a leading empty line).
        if (!project.Notes.empty()) {
            QStringList notes;
            for (const std::string& line : project.Notes)
                notes.append(QString::fromStdString(line));
            memoNotes_->setPlainText(notes.join(QLatin1Char('\n')));
        }
        // An empty primer list still gets one blank panel, so the page always has at least one
        // primer panel; the same holds for beacons below.
        if (project.Primers.empty())
            AddPrimerPanel(QString(), QString());
        for (const TProjectOligo& o : project.Primers)
            AddPrimerPanel(QString::fromStdString(o.Sequence), QString::fromStdString(o.Name));
        if (project.Beacons.empty())
            AddBeaconPanel(QString(), QString());
        for (const TProjectOligo& o : project.Beacons)
            AddBeaconPanel(QString::fromStdString(o.Sequence), QString::fromStdString(o.Name));
    }
    // Adding panels and notes marks the project changed, as any change does.
    projectModified_ = true;
    ShowPage(0);
    ActionUpdateUpdate();
    // Rows that could not be read do not stop the load. The project stays open and returns true,
    // and each problem is listed on its own line under one warning.
    if (!read.Problems.empty()) {
        QString text = QStringLiteral("Some rows of %1 could not be read and were left out:").arg(info.fileName());
        for (const std::string& problem : read.Problems)
            text += QLatin1Char('\n') + QString::fromStdString(problem);
        zv::showMessage(text, PromptIcon::Warning, this);
    }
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
        // The project is loaded only if the user answers Ok; Cancel leaves the current project
        // untouched.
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
        // A lone untouched panel, with an empty sequence and the name "Primer 1", is removed so
        // the handed-over primer takes its place. Any other set of panels keeps all of them, and
        // the new primer is appended.
        if (primerPanels_.size() == 1 && primerPanels_.front()->Sequence().isEmpty() &&
            primerPanels_.front()->PrimerName() == QStringLiteral("Primer 1"))
            RemovePrimerPanel(0);
        AddPrimerPanel(primer->sequence, primer->name);
        break;
    }
    }
}

} // namespace zv::analysis
