// Zentrovia's main window: the multiple-document frame that holds the
// sequence windows, the menus (the active sequence window's menus merged),
// the tool bar whose tagged buttons act on the active sequence window, the
// status bar, and the program-wide commands: open (dialog, command line,
// hand-over, retrieval), new, options, help, about, exit.
#pragma once

#include "documents/MolInfo.h"
#include "platform/qt/InstanceChannel.h"
#include "seqwindow/ChildHost.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QTimer;
class QToolBar;
class TALStatusBar;
class TChildFormSeq;

namespace zv {
struct HandOverMessage;
}

namespace zv::frame {

class TPrimerExporter;

inline constexpr char kApplicationTitle[] = "Zentrovia";
inline constexpr char kHelpFileName[] = "ZVHelp.chm";
inline constexpr char kHelpNotFound[] = "Help file not found!";

// The text after the first "|" of a hint, or the whole hint.
QString LongHint(const QString& hint);

class TMainVantorForm : public QMainWindow, public seqwin::TChildHost {
    Q_OBJECT

public:
    // `arguments`: the start-up arguments without the program's own path
    // (the first names a file opened 500 ms after start). `programDir`: the
    // folder of "Config.ini" (empty: this process's program folder).
    explicit TMainVantorForm(const QStringList& arguments = {}, const QString& programDir = {},
                             QWidget* parent = nullptr);
    ~TMainVantorForm() override;

    // No "Config.ini": the message was shown; the program ends without
    // showing the window.
    bool ConfigMissing() const { return configMissing_; }

    // ---- what the sequence windows use --------------------------------------
    QWidget* HostWidget() override { return this; }
    void UpdateStatusBar() override;
    QAction* MainAction(const QString& name) override;
    void ExportPrimer(TChildFormSeq* child, bool upper) override;
    // The program's printer (made on first use).
    QPrinter* Printer() override;
    QString ExecSaveSeqDialog(QWidget* parent, const QString& proposed) override;

    // ---- opening -------------------------------------------------------------
    // Opens one file in a new sequence window; the window, or null when the
    // name is empty or the file held no sequence (that window closes itself).
    TChildFormSeq* OpenFileInNewChild(const QString& fileName);
    // A message of the instance channel: kind 0 opens the file.
    void HandleHandOver(const zv::HandOverMessage& message);
    // The server whose messages wait while a dialog or the exit prompts of
    // this window run (set by the program block).
    void AttachInstanceServer(zv::InstanceServer* server) { server_ = server; }
    void TimerOpenFileTimer();
    // The folder the open dialog starts in.
    QString FileOpenBeforeExecute() const;
    void FileOpenAccept(const QString& fileName);
    void FileOpenExecute();
    void FileOpenLocationExecute();
    void FileNewExecute();

    // ---- commands ------------------------------------------------------------
    void ToolBarSeqClick(int tag);
    void EnableTaggedToolButtons();
    void UpdateActionExecute();
    void MMWindowClick();
    // Window > Arrange: the windows tiled over the area; the main window
    // keeps its size.
    void WindowArrangeExecute();
    void OptionsActionExecute();
    void AboutActionExecute();
    void HelpActionExecute();
    // File > Printer Set&up...: the printer set-up on the program's printer
    // (printer or file, paper, orientation), whose choice every later print,
    // print preview and property report uses.
    void FilePrintSetupExecute();
    void FileCloseChildExecute();
    // Every sequence window's save prompt, then the windows close; false
    // when one prompt was cancelled (nothing closed).
    bool FormCloseQuery();
    // The window bounds to "Config.ini" (a failure reported once), then the
    // temporary files of this run removed.
    void FormClose();

    // ---- parts and state -----------------------------------------------------
    TChildFormSeq* ActiveChild() const;
    QList<TChildFormSeq*> Children() const;
    QMdiArea* MdiArea() const { return mdiArea_; }
    QToolBar* ToolBarSeq() const { return toolBarSeq_; }
    QAction* ToolButton(int tag) const { return toolButtons_.value(tag, nullptr); }
    QList<int> ToolButtonTags() const { return toolButtons_.keys(); }
    TALStatusBar* StatusBar() const { return statusBar_; }
    QMenu* WindowMenu() const { return mmWindow_; }
    QString AppVersion() const { return appVersion_; }
    QString AnalysisProgramPath() const { return analysisProgramPath_; }
    QString ProgramDir() const { return programDir_; }
    TPrimerExporter* Exporter() const { return exporter_; }
    QString CurrentHint() const { return hint_; }

    // The window's own document: the last sequence entered through New.
    TPrimerMolInfo Mol;

    // Test seams: how the modal dialogs run (default: exec()), the open
    // dialog (the chosen file or empty) and the save dialog.
    std::function<int(QDialog& dialog)> ExecDialog;
    std::function<QString(QWidget* parent, const QString& initialDir)> OpenDialog;
    std::function<QString(QWidget* parent, const QString& proposed)> SaveDialog;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void RebuildMenuBar();
    void MirrorToolButtons();
    void ScheduleMirror();
    void SubWindowActivated(QMdiSubWindow* window);
    QMdiSubWindow* AddChildWindow(TChildFormSeq* child);
    QAction* AddAction(const QString& name, const QString& caption, const QString& hint);

    QString programDir_;
    QStringList arguments_;
    bool configMissing_ = false;
    bool closed_ = false;
    QString appVersion_;
    QString analysisProgramPath_;
    QString hint_;

    QMdiArea* mdiArea_ = nullptr;
    QToolBar* toolBarSeq_ = nullptr;
    TALStatusBar* statusBar_ = nullptr;
    QTimer* timerOpenFile_ = nullptr;
    QTimer* mirrorTimer_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<int, QAction*> toolButtons_;
    QList<QMenu*> mainMenus_;
    QMenu* mmWindow_ = nullptr;
    QList<QAction*> windowCommands_;
    TPrimerExporter* exporter_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    QPointer<TChildFormSeq> mirroredChild_;
    QPointer<zv::InstanceServer> server_;

    // Holds the hand-over messages for its lifetime.
    class Hold {
    public:
        explicit Hold(zv::InstanceServer* server);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        QPointer<zv::InstanceServer> server_;
    };
};

} // namespace zv::frame
