// The sequence entry window: a modal window in which the user types,
// pastes, loads, edits, reverses or complements a DNA sequence. It keeps its
// own document Mol as the buffer of the result; the caller reads Mol after
// the window closed with OK.
#pragma once

#include "documents/MolInfo.h"
#include "platform/DiskVersion.h"
#include "seqwindow/core/InsertSeqTexts.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class TBaseSeqEdit;

namespace zv::controls {
class TFindDialog;
}

class TInsertSeqForm : public QDialog {
    Q_OBJECT

public:
    // `workingDir`: the program's working folder, the initial folder of the
    // file dialogs, set to the folder of every chosen file (not owned; may
    // be null).
    explicit TInsertSeqForm(QWidget* parent = nullptr, QString* workingDir = nullptr);
    ~TInsertSeqForm() override;

    TPrimerMolInfo Mol;
    TBaseSeqEdit* SeqEdit;
    QStatusBar* StatusBar1;
    int Mode = zv::kInsertModeNew;
    // The pane's sequence was put in place of the one the window opened with
    // (loaded from a file or started anew), rather than edited. Undo past
    // the Open or New that set it brings back the value before.
    bool SequenceReplaced = false;
    // What the sequence window noted of its file (null: no window). A save
    // from here over that file is the window's own save: it asks as the
    // window's Save does when another has written the file since, and the
    // window notes what it wrote.
    zv::DiskVersion* WindowDisk = nullptr;

    enum class TFileDialogKind { Open, Save };
    // The one file chooser of the window: returns the chosen path, or empty
    // when the dialog was cancelled. Shows a file dialog unless a chooser is
    // installed (tests install one).
    using TFileChooser = std::function<QString(QWidget* parent, TFileDialogKind kind, const QString& folder)>;
    static TFileChooser FileChooser;
    QString ChooseFile(TFileDialogKind kind);

    // Adds the program's help and about commands to the Help menu (the
    // first also to the tool bar).
    void AddHelpActions(const QList<QAction*>& actions);

    bool ConfirmAbandon();
    void MMOpenClick();
    void UpdateCaption();
    void ActionUpdateUpdate();
    void MolSeqChange();
    void SeqEditChange();
    void SeqEditSelChange();

    // The status panels' texts.
    QString LengthStatus() const;
    QString SelectionStatus() const;

    QAction* Action(const QString& name) const;
    QMenuBar* MenuBar() const { return menuBar_; }
    QToolBar* ToolBar() const { return toolBar_; }

    QAction* FileNew;
    QAction* FileOpen;
    QAction* FileOpen1;
    QAction* FileSave;
    QAction* FileSaveAs;
    QAction* AcceptAction;
    QAction* CancelAction;
    QAction* ViewUppercase;
    QAction* ViewLowerCase;
    QAction* ReverseSequence;
    QAction* ComplementSequence;
    QAction* EditUndo;
    QAction* EditCut;
    QAction* EditCopy;
    QAction* EditPaste;
    QAction* EditDelete;
    QAction* EditSelectAll;
    QAction* SearchFind;
    QAction* SearchFindNext;
    QAction* SearchReplace;

    // The find dialog of the search commands (null until first shown).
    zv::controls::TFindDialog* FindDialog() const { return findDialog_; }
    // Selects the next occurrence of `text` after the selection (ignoring
    // case); tells the user when there is none.
    bool FindInPane(const QString& text);
    // Replaces the selection when it is `text`, then selects the next
    // occurrence.
    bool ReplaceInPane(const QString& text, const QString& replacement);
    // Replaces every occurrence (one undo step); returns how many.
    int ReplaceAllInPane(const QString& text, const QString& replacement);

public slots:
    void FileNewExecute();
    void FileSaveExecute();
    void FileSaveAsExecute();
    void AcceptActionExecute();
    void CancelActionExecute();
    void ViewCaseExecute();
    void ReverseSequenceExecute();
    void ComplementSequenceExecute();
    void SearchFindExecute();
    void SearchFindNextExecute();
    void SearchReplaceExecute();
    // Closing from the title bar or with Escape asks as Cancel does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Where the pane's sequence comes from: the buffer's file and name,
    // whether that file may be written back, the mode and whether it
    // replaced the sequence the window opened with.
    struct TSource {
        std::string fileName;
        std::string molName;
        bool fileProtected;
        int mode;
        bool replaced;
    };
    TSource Source() const;
    void SetSource(const TSource& source);
    // Runs `replace`, which puts another sequence into the pane and changes
    // the source, as one undo step: Undo brings back the pane's sequence and
    // its source together, Redo both of the replacement.
    void ReplaceSequence(const std::function<void()>& replace);

    QAction* MakeAction(const char* name, const QString& caption, const QKeySequence& key = {});
    bool PaneEmpty() const;
    void SetWorkingDirFrom(const QString& path);
    void SaveTo(const std::string& fileName);
    void ShowDocumentError(const std::exception& e);
    void ShowFindDialog(bool replace);
    void NotFound(const QString& text);

    QString* workingDir_;
    QMenuBar* menuBar_;
    QToolBar* toolBar_;
    QMenu* helpMenu_;
    QMenu* searchMenu_;
    zv::controls::TFindDialog* findDialog_ = nullptr;
    QString findText_;  // the last text searched for
    bool shown_ = false;
    // The file of the sequence window the entry window edits for, as the
    // caller named the buffer before showing it.
    std::string windowFile_;
    // Every file the window has written, in order, each once.
    std::vector<std::string> savedFiles_;
    QAction* helpSeparator_ = nullptr;
    QActionGroup* caseGroup_;
    QLabel* lengthPanel_;
    QLabel* selectionPanel_;
    QList<QAction*> actions_;
    zv::Event<TMolInfo&>::Token seqChangeToken_ = 0;
};
