// What a sequence window needs of the main window that holds it.
#pragma once

#include <QString>

class QAction;
class QPrinter;
class QWidget;
class TChildFormSeq;

namespace zv::seqwin {

class TChildHost {
public:
    virtual ~TChildHost() = default;
    // Owner of the windows' search-options dialogs and parent of dialogs.
    virtual QWidget* HostWidget() = 0;
    // The main window refreshes its status panels and tool buttons from the
    // active sequence window.
    virtual void UpdateStatusBar() = 0;
    // The main window's own actions the window's menus show: "FileNew",
    // "FileOpenLocation", "FileOpen", "FilePrintSetup", "FileExit",
    // "OptionsAction"; the sequence entry window shows "HelpAction" and
    // "AboutAction". May return null.
    virtual QAction* MainAction(const QString& name) = 0;
    // The two export commands of the "&Oligos" menu.
    virtual void ExportPrimer(TChildFormSeq* child, bool upper) = 0;
    // The printer set up by "Printer Set&up..." and used by every print,
    // print preview and property report; null: each preview prints on a
    // printer of its own, a report on the system's default printer.
    virtual QPrinter* Printer() { return nullptr; }

    // The folder the file dialogs start in; changed in memory only.
    virtual QString WorkingDir() const { return workingDir_; }
    virtual void SetWorkingDir(const QString& dir) { workingDir_ = dir; }
    // The main window's save dialog ("Save file as..."), opened on
    // `proposed`; the chosen file, or empty when cancelled. The default
    // implementation shows a file dialog with the project and sequence
    // filters.
    virtual QString ExecSaveSeqDialog(QWidget* parent, const QString& proposed);

private:
    QString workingDir_;
};

} // namespace zv::seqwin
