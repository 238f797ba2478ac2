// The sequence window: one sequence document with its graph page (strip,
// overview and profile), its result list, its dimers panel below a splitter,
// its own search-options dialog and search, and the commands of its menus.
// The main window puts it into an MDI sub-window.
#pragma once

#include "documents/MolInfo.h"
#include "platform/DiskVersion.h"
#include "search/PPList.h"
#include "search/ui/PrimerWizard.h"
#include "search/ui/SearchOptions.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTextEdit>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
namespace zv::seqwin {
class TChildHost;
}
class TFrameDimers;
class TFramePrimerList;
namespace zv::seqview {
class TSeqGraphPanel;
}
class TSpinFloatEdit;

namespace zv::controls {
class TFindDialog;
}

class TChildFormSeq : public QWidget {
    Q_OBJECT

public:
    // Runs FormCreate.
    explicit TChildFormSeq(zv::seqwin::TChildHost* host, QWidget* parent = nullptr);
    ~TChildFormSeq() override;

    TPrimerMolInfo& Mol() { return mol_; }
    const TPrimerMolInfo& Mol() const { return mol_; }
    zv::seqwin::TChildHost* Host() const { return host_; }

    // ---- settings and document events ----------------------------------------
    void LoadSettings();
    QColor UpperColor() const { return FUpperColor; }
    QColor LowerColor() const { return FLowerColor; }
    QColor PCRColor() const { return FPCRColor; }
    QColor TaqManColor() const { return FTaqManColor; }
    QColor BeaconColor() const { return FBeaconColor; }
    void MolChange();
    void MolSeqChange();
    void MolPrimerChange();
    // The window became the active one: drawing, spins and panels show the
    // document's present state.
    void FormActivate();

    // ---- closing -----------------------------------------------------------
    // The save prompt; false keeps the window open.
    bool CloseQuery();
    // The window closes from now on without asking (the main window has
    // asked already when the program ends).
    void DropCloseQuery() { closeQueryDropped_ = true; }

    // ---- search ------------------------------------------------------------
    void PSSearchExecute();
    void SearchDone();
    // The progress window's cancel request for this window's search.
    void WMSearchCancel();
    bool SearchRunning() const;
    TSearchOptionsDlg* SearchOptions() const { return FSearchOptions; }
    TPrimerPairList& PairList() { return *FPairList; }
    QString LogFileName() const { return FLogFileName; }
    // The hidden log editor of the running search, or null.
    QTextEdit* LogEdit() const { return FLogEdit; }
    // The running search, or null.
    TPrimerWizard* SearchThread() const { return FSearchThread; }
    // Test seam: called with each new search thread before it starts.
    std::function<void(TPrimerWizard*)> BeforeSearchStart;

    // ---- find and navigation ------------------------------------------------
    void SearchFindSeqExecute();
    void FindDialogClose();
    // One press of the find dialog's Find button with this text.
    void FindDialogFind(const QString& text);
    zv::controls::TFindDialog* FindDialog() const { return findDialog_; }
    void ToTheBeginningExecute();
    void JumpBackwardExecute();
    void StepBackwardExecute();
    void ToTheMiddleExecute();
    void StepForwardExecute();
    void JumpForwardExecute();
    void ToTheEndExecute();
    void MoveToUpperPrimerExecute();
    void MoveToLowerPrimerExecute();
    void MoveToTaqManExecute();
    void MoveToBeaconExecute();
    int SelStart() const { return FSelStart; }
    int SelLength() const { return FSelLength; }

    // ---- fixing, erasing, properties, action states -------------------------
    void FixCurrentUpperPrimerExecute();
    void FixCurrentLowerPrimerExecute();
    void FixCustomPrimerExecute();
    void EraseUpperPrimerExecute();
    void EraseLowerPrimerExecute();
    void EraseTaqManExecute();
    void EraseBeaconExecute();
    void PrimerPropertiesExecute();
    void SequencePropertiesExecute();
    void ActionStateUpdateUpdate();
    // Runs ActionStateUpdateUpdate once from the event loop after a burst of
    // changes.
    void ScheduleActionStateUpdate();

    // ---- clipboard, editing, files -----------------------------------------
    void EditCopyUpperPrimerToClipBoardExecute();
    void EditCopyLowerPrimerToClipBoardExecute();
    void EditCopySequenceToClipBoardExecute();
    void EditCopyPCRProductToClipBoardExecute();
    void EditSequenceExecute();
    void FileCloseExecute();
    // The opener sets Mol().FileName first.
    void FileOpenExecute();
    void FileSaveSequenceAsExecute();
    void FileSaveSequenceExecute();
    void FilePrintPreviewExecute();
    void FilePrintExecute();
    void PSSearchLogExecute();

    // ---- lengths and keys ---------------------------------------------------
    void ChangeUpperPrimerLengthExecute();
    void ChangeLowerPrimerLengthExecute();
    void ChangeTaqManLengthExecute();
    void UpperStepForwardExecute();
    void UpperStepBackwardExecute();
    void UpperLengthShorterExecute();
    void UpperLengthLongerExecute();
    void LowerStepForwardExecute();
    void LowerStepBackwardExecute();
    void LowerLengthLongerExecute();
    void LowerLengthShorterExecute();

    // ---- results, views, BLAST, choose ---------------------------------------
    void FramePrimerListListViewSelectItem(int row, bool selected);
    void ViewGraphExecute();
    void ViewPrimerPairsExecute();
    void ViewUpperPrimerDimersExecute();
    void ViewLowerPrimerDimersExecute();
    void ViewTaqManProbeDimersExecute();
    void ViewBeaconDimersExecute();
    void PSParametersExecute();
    void BlastSequence(const QString& sequence);
    void ChoosePrimersExecute();
    void ChooseTaqMansExecute();
    void ChooseBeaconsExecute();

    // ---- parts ---------------------------------------------------------------
    // Every action by its name ("PSSearch", "FileSaveSequence", ...).
    QAction* Action(const QString& name) const;
    QList<QAction*> Actions() const { return actionList_; }
    // The menus in order; each holds its merge group in the property
    // "mergeGroup".
    QList<QMenu*> Menus() const { return menus_; }
    QMenu* PopupPPResults() const { return popupResults_; }
    int CursorPosition() const;
    zv::seqview::TSeqGraphPanel* GraphPanel() const { return graphPanel_; }
    TFramePrimerList* PrimerList() const { return FramePrimerList; }
    TFrameDimers* Dimers() const { return FrameDimers; }
    QTabWidget* PageControl() const { return PageControl3; }
    QSplitter* Splitter() const { return splitter_; }
    // Page of the dimers panel in front (0 upper, 1 lower, 2 TaqMan, 3 beacon).
    int DimersPage() const;
    // The window's serial number in this run (names its log file).
    int Serial() const { return serial_; }

signals:
    // The window's caption changed (the MDI frame shows it).
    void CaptionChanged(const QString& caption);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void CreateActions();
    void CreateMenus();
    QAction* AddAction(const QString& name, const QString& caption, const QString& hint,
                       void (TChildFormSeq::*handler)());
    void AttachDocumentEvents();
    void DetachPrimerEvents();
    void AttachPrimerEvents();
    void FormClose();
    // Cancels this window's search and waits for its worker to leave the
    // pair list; the window is idle afterwards.
    void CancelSearch();
    void PageControl3Change(int index);
    void Navigate(int command);
    void ScrollTo(int position);
    void ScrollBarChange();
    void RepaintStrip();
    void RepaintGraph();
    void ShowPage(int page);
    void ShowDimersPage(int page);
    void SetClipboard(const std::string& text);
    void SyncSpin(TSpinFloatEdit* spin, int value);
    // A region dragged out on the strip shows the stretch the search takes
    // now (SearchRegionShade).
    void ShowSearchRegion();
    void RefreshResults();
    // Save and Save as: writes the document to `fileName`, first asking when
    // the file was changed on disk after this window read or wrote it. A
    // refused or failed save leaves the document's name and state as they
    // were.
    void SaveDocumentTo(const std::string& fileName);

    zv::seqwin::TChildHost* host_;
    TPrimerMolInfo mol_;
    // The version of the document's file this window last read or wrote.
    zv::DiskVersion diskFile_;
    QColor FUpperColor = QColor(255, 0, 0);
    QColor FLowerColor = QColor(0, 0, 255);
    QColor FPCRColor = QColor(128, 0, 128);
    QColor FTaqManColor = QColor(0, 0, 0);
    QColor FBeaconColor = QColor(0, 128, 0);
    int FSelStart = 0;
    int FSelLength = 0;
    QPointer<TPrimerWizard> FSearchThread;
    std::unique_ptr<TPrimerPairList> FPairList;
    QPointer<TSearchOptionsDlg> FSearchOptions;
    QPointer<QTextEdit> FLogEdit;
    QString FLogFileName;
    QString FResultsFileName;
    int serial_ = 0;
    // The length of the sequence the search regions were fitted to (0: none
    // yet, or another sequence is coming, which is searched whole).
    int regionLength_ = 0;
    // The shading on the strip is the search's region, dragged out with the
    // pointer (not a find hit).
    bool regionShaded_ = false;

    QTabWidget* PageControl3 = nullptr;
    QWidget* TSTmGraph = nullptr;
    QWidget* TSResults = nullptr;
    // The graph page's strip, overview and profile.
    zv::seqview::TSeqGraphPanel* graphPanel_ = nullptr;
    TFramePrimerList* FramePrimerList = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* Panel1 = nullptr;
    TFrameDimers* FrameDimers = nullptr;
    zv::controls::TFindDialog* findDialog_ = nullptr;
    QMenu* popupResults_ = nullptr;

    QHash<QString, QAction*> actions_;
    QList<QAction*> actionList_;
    QList<QMenu*> menus_;
    QActionGroup* chooseGroup_ = nullptr;
    QTimer* actionTimer_ = nullptr;

    zv::Event<TMolInfo&>::Token changeToken_ = 0;
    zv::Event<TMolInfo&>::Token seqChangeToken_ = 0;
    zv::Event<TMolInfo&>::Token primerChangeToken_ = 0;
    bool closing_ = false;
    bool closeQueryDropped_ = false;
    bool shownOnce_ = false;
};
