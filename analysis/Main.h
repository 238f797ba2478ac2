// The main window of the analysis program (Brellicor): the results pane, the
// pages of primer and beacon entry panels, the project notes and the
// analysis options; menus, tool bar, status bar and actions; settings in
// Config.ini and Defaults.ini (section "Analyze"); project and results files;
// printing; find and replace; and the hand-over of projects and primers from
// other processes.
#pragma once

#include "analysis/PrimerInsert.h"
#include "analysis/ResultsView.h"
#include "analysis/core/AnalysisCommands.h"
#include "analysis/core/ReportWriter.h"
#include "platform/DiskVersion.h"
#include "platform/StyledText.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrintDialog;
class QPrinter;
class QProgressBar;
class QPushButton;
class QThread;
class QScrollArea;
class QTabWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TSpinFloatEdit;

namespace zv {
class InstanceServer;
struct HandOverMessage;
}

namespace zv::controls {
class TFindDialog;
}

namespace zv::analysis {

using zv::controls::TFindDialog;

inline constexpr char kApplicationTitle[] = "Brellicor";
inline constexpr char kHelpFileName[] = "QRHelp.chm";
inline constexpr char kSettingsSection[] = "Analyze";
inline constexpr char kNothingToPrintMessage[] = "Nothing to print: the chosen range holds no lines.";
inline constexpr char kProjectChangedQuestion[] = "Project has been changed! Do you want to save changes?";

// The file dialogs the window opens; tests replace them. Each returns the
// chosen path, or an empty text when cancelled.
struct TFileDialogs {
    std::function<QString(QWidget* parent, const QString& title, const QString& filter)> openFile;
    std::function<QString(QWidget* parent, const QString& title, const QString& filter,
                          const QString& defaultSuffix, const QString& initialName)>
        saveFile;
};
// The dialogs of the desktop.
TFileDialogs DesktopFileDialogs();

class TMainQuorinForm : public QMainWindow {
    Q_OBJECT

public:
    // Reads the settings from the program folder; check ConfigMissing()
    // before showing the window. `arguments` are the start-up arguments
    // without the program's own path (the first names a project to open).
    explicit TMainQuorinForm(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TMainQuorinForm() override;

    // Creation found no Config.ini in the program folder: the message was
    // shown and the program ends without showing the window.
    bool ConfigMissing() const { return configMissing_; }

    // The hand-over server whose messages are held while a command or a
    // question of this window runs (set by the program block).
    void AttachInstanceServer(InstanceServer* server);
    // Handles one hand-over message (kind 0 open a project, kind 1 a primer).
    void HandleHandOver(const HandOverMessage& message);

    // --- settings -----------------------------------------------------------
    void ActionReadSettingsExecute();
    void AnalyzeReadDefaultsExecute();
    void ActionSaveSettingsExecute();
    const TAnalysisSettings& Settings() const { return writer_.Settings; }
    QString AppVersion() const { return QString::fromStdString(writer_.AppVersion); }

    // --- panel lists --------------------------------------------------------
    void FileNewExecute();
    void ActionAddPrimerExecute();
    void ActionAddBeaconExecute();
    TMPPrimerInsert3* AddPrimerPanel(const QString& sequence, const QString& name);
    TBeaconInsert* AddBeaconPanel(const QString& sequence, const QString& name);
    void ClearPrimerPanels();
    void ClearBeaconPanels();
    void RemovePrimerPanel(int index);
    void RemoveBeaconPanel(int index);
    bool PrimerNameExists(const QString& name) const;
    bool BeaconNameExists(const QString& name) const;
    void RefreshPairLists(QObject* sender);
    // The close button's request: queues the removal of that very panel.
    void PanelCloseRequest(TPrimerInsert* sender);

    const QList<TMPPrimerInsert3*>& PrimerPanels() const { return primerPanels_; }
    const QList<TBeaconInsert*>& BeaconPanels() const { return beaconPanels_; }
    const QStringList& PrimerNames() const { return primerNames_; }

    // --- analysis commands (sender: the panel whose button was pressed) ------
    void AnalyzePrimerPairExecute(QObject* sender);
    void AnalyzeMultiplexExecute(QObject* sender);
    void AnalyzeAllMultiplexPrimersExecute();
    void AnalyzeMPPrimerPropertiesExecute(QObject* sender);
    void AnalyzeBeaconPropertiesExecute(QObject* sender);

    // --- files --------------------------------------------------------------
    // Each returns true when the file was written.
    bool FileResultsSaveExecute();
    bool FileResultsSaveAsExecute();
    bool FileProjectSaveExecute();
    bool FileProjectSaveAsExecute();
    void FileOpenProjectExecute();
    void FileOpenProjectAccept(const QString& fileName);
    // Opens a project; false when the file was refused (wrong extension,
    // missing, unreadable or no project) or the user kept the current
    // project, which is then left as it was. With `askToSave` a changed
    // project is offered for saving first (the open command; the hand-over
    // asks its own question).
    bool OpenProject(const QString& fileName, bool askToSave = false);
    // Before the project is replaced: when it has changes, asks the close
    // prompt's question. Yes saves (false when the save did not happen), No
    // discards, Cancel keeps (false).
    bool ConfirmReplaceProject();
    // The New command: a changed project is offered for saving first.
    void FileNewCommand();

    QString ResultsFile() const { return resultsFile_; }
    QString ProjectFile() const { return projectFile_; }
    bool ResultsPresent() const { return writer_.ResultsPresent; }
    bool ProjectModified() const { return projectModified_; }

    // --- printing -----------------------------------------------------------
    void FilePrintDlgExecute();
    // The printer set-up on the printer the print dialog opens with.
    void FilePrintSetupExecute();
    // Prints the results pane on a printer for the given range kind; false,
    // with a message, when nothing was printed.
    bool PrintResults(QPrinter& printer);

    // --- find and replace ---------------------------------------------------
    void SearchFindExecute();
    void SearchReplaceExecute();
    // One press of the find button: true when found (and selected).
    bool FindInResults(const QString& text);
    // One press of the replace button: true when one occurrence was replaced.
    bool ReplaceInResults(const QString& text, const QString& replacement);
    TFindDialog* FindDialog() const { return findDialog_; }

    // --- help ---------------------------------------------------------------
    void HelpHelpExecute();
    void HelpAboutExecute();

    // --- state --------------------------------------------------------------
    void ActionUpdateUpdate();
    // Runs ActionUpdateUpdate once from the event loop after a burst of changes.
    void ScheduleActionUpdate();

    // Controls, for the program's own pieces and tests.
    TResultsView* ResultsPane() const { return richEdit2_; }
    // A long report is being written away from the window.
    bool ReportRunning() const { return job_.thread != nullptr; }
    // Stops the report being written; the pane keeps what it showed.
    void CancelReport();
    QProgressBar* ReportProgress() const { return progress_; }
    QPushButton* ReportCancelButton() const { return cancelButton_; }
    QPlainTextEdit* MemoNotes() const { return memoNotes_; }
    QTabWidget* PageControl() const { return pageControl_; }
    TSpinFloatEdit* SpinTaildGLength() const { return spinTaildGLength_; }
    TSpinFloatEdit* SpinSalt() const { return spinSalt_; }
    TSpinFloatEdit* SpinDNAConc() const { return spinDNAConc_; }
    TSpinFloatEdit* SpinMaxPrimerLength() const { return spinMaxPrimerLength_; }
    QLabel* StatusPanel(int i) const { return statusPanels_[i]; }
    QAction* Action(const QString& objectName) const;

    // Test seams: the file dialogs and the print dialog.
    TFileDialogs FileDialogs;
    // Shows the print dialog; true on OK. Default: the dialog's exec().
    std::function<bool(QPrintDialog& dialog)> ExecPrintDialog;

    // Close query: true when the window may close (asks to save a changed
    // project, then writes the window bounds).
    bool FormCloseQuery();

    static int PrimerCount;
    static int BeaconCount;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Holds the hand-over messages for its lifetime.
    class Hold {
    public:
        explicit Hold(TMainQuorinForm* w) : w_(w) { w_->HoldHandOver(); }
        ~Hold() { w_->ReleaseHandOver(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        TMainQuorinForm* w_;
    };
    class Prompter;
    // Adds many panels at once: the partner boxes and action states are
    // brought up to date once, when the last holder goes.
    class BulkPanels {
    public:
        explicit BulkPanels(TMainQuorinForm* w) : w_(w) { ++w_->bulk_; }
        ~BulkPanels()
        {
            if (--w_->bulk_ == 0)
                w_->EndBulkPanels();
        }
        BulkPanels(const BulkPanels&) = delete;
        BulkPanels& operator=(const BulkPanels&) = delete;

    private:
        TMainQuorinForm* w_;
    };
    void EndBulkPanels();
    // Widens the pages so that the primer panels show the partner names in
    // full, as far as the smallest window allows.
    void FitPagesToPartnerNames();
    // Gives the pages the width FitPagesToPartnerNames found wanting where
    // the window has room beside the results pane.
    void GrowPagesToPartnerNames();

    void CreateActions();
    void CreateMenusAndToolBar();
    QWidget* CreatePrimersPage();
    QWidget* CreateBeaconsPage();
    QWidget* CreateNotesPage();
    QWidget* CreateOptionsPage();
    void ReadSettingsFrom(const QString& iniPath);
    void FormActivateOnce();

    void WirePrimerPanel(TMPPrimerInsert3* panel);
    void WireBeaconPanel(TBeaconInsert* panel);
    void MarkProjectModified();
    // The queued removal: removes that very panel when it is still listed.
    void WMRemovePanel(QPointer<TPrimerInsert> panel);
    void ShowPage(int index);

    // Brings the command data in line with the panels.
    void SyncCommandPanels();
    // Runs an analysis command; renders the pane when the command wrote to it.
    void RunCommand(const std::function<void()>& command);
    // Runs a panel's command with the slot of the sending panel; a sender
    // that is no such panel runs nothing.
    template <typename Panel>
    void RunPanelCommand(QObject* sender, void (TAnalysisCommands::*command)(int));
    void RenderPaneIfWritten();
    // Writes a report on a thread of its own with a copy of the commands'
    // panels and settings; the pane shows it when it is complete. `total`
    // is the number of dimers the report counts in its progress.
    void StartReport(std::function<void(TAnalysisCommands&)> work, long long total);
    void FinishReport(int serial, std::shared_ptr<StyledText> text, bool caretAtStart);
    void UpdateReportProgress();
    void EndReport();

    // Shows the find dialog, or the replace dialog, made anew when the
    // other one was open.
    void ShowFindDialog(bool replace);
    void WriteProjectFile(const QString& fileName);
    // Write the results or the project to `fileName`, which becomes the
    // file the next Save goes to only when it was written; false when not.
    // The project is first checked against the version this window last
    // read or wrote (it asks before replacing a newer one).
    bool SaveResultsTo(const QString& fileName);
    bool SaveProjectTo(const QString& fileName);
    void HoldHandOver();
    void ReleaseHandOver();

    void EditUndo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditDelete();
    void EditSelectAll();
    void FormatToggle(int which);

    // Settings fields and report state live in the writer.
    StyledText pane_;
    TReportWriter writer_;
    std::unique_ptr<Prompter> commandPrompter_;
    TAnalysisCommands commands_;
    bool renderPending_ = false;  // the writer wrote since the last render

    QString appDir_;
    QStringList arguments_;
    bool configMissing_ = false;
    bool shownOnce_ = false;
    bool activated_ = false;

    QString resultsFile_;
    QString projectFile_;
    // The version of the project file this window last read or wrote.
    DiskVersion projectDisk_;
    bool projectModified_ = false;
    QStringList primerNames_;
    QList<TMPPrimerInsert3*> primerPanels_;
    QList<TBeaconInsert*> beaconPanels_;

    TResultsView* richEdit2_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    struct ReportJob {
        QThread* thread = nullptr;
        std::shared_ptr<std::atomic<bool>> cancel;
        std::shared_ptr<std::atomic<long long>> done;
        long long total = 0;
        int serial = 0;
    } job_;
    QTabWidget* pageControl_ = nullptr;
    QScrollArea* sbPrimers_ = nullptr;
    QScrollArea* sbBeacons_ = nullptr;
    QVBoxLayout* primersLayout_ = nullptr;
    QVBoxLayout* beaconsLayout_ = nullptr;
    QPlainTextEdit* memoNotes_ = nullptr;
    TSpinFloatEdit* spinTaildGLength_ = nullptr;
    TSpinFloatEdit* spinSalt_ = nullptr;
    TSpinFloatEdit* spinDNAConc_ = nullptr;
    TSpinFloatEdit* spinMaxPrimerLength_ = nullptr;
    QLabel* statusPanels_[3] = {nullptr, nullptr, nullptr};
    QTimer* updateTimer_ = nullptr;

    QPointer<InstanceServer> server_;
    int holds_ = 0;
    int bulk_ = 0;
    int pagesWanted_ = 0;  // the pages' width for the partner names
    std::unique_ptr<QPrinter> printer_;
    TFindDialog* findDialog_ = nullptr;
};

} // namespace zv::analysis
