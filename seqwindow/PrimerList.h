// The result list: the primer pairs (and probes) a search found, shown as a
// virtual table over the sequence window's TPrimerPairList. The rows are
// not stored: each visible cell is built from its record when drawn.
#pragma once

#include "search/PPList.h"

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QTableView;

namespace zv::seqview {

// The table model over the pair list. Its row count is the one the list
// had at the last refresh (or lowered by a delete); a row at or past the
// list's end shows nothing.
class TPrimerListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TPrimerListModel(QObject* parent = nullptr);

    void SetPairList(TPrimerPairList* list);
    TPrimerPairList* PairList() const { return list_; }

    // Sets the row count to the list's count (0 while `empty` is set).
    void Reset(bool empty = false);
    // Deletes the pair of a row from the list and the row from the view in
    // one step. The view moves its selection off the row while the list
    // still holds every pair, so the row it then highlights and the pair
    // reported for that row are the same pair.
    void DeleteRow(int row);
    void SetProbeCaption(const QString& caption);
    QString ProbeCaption() const { return probeCaption_; }
    // Cells built since the counter was last cleared (the view asks only
    // for what it shows).
    long long CellsBuilt() const { return cellsBuilt_; }
    void ClearCellsBuilt() { cellsBuilt_ = 0; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TPrimerPairsRecord* Record(int row) const;

    TPrimerPairList* list_ = nullptr;
    int count_ = 0;
    QString probeCaption_ = QStringLiteral("Probe");
    mutable long long cellsBuilt_ = 0;
};

} // namespace zv::seqview

class TFramePrimerList : public QWidget {
    Q_OBJECT

public:
    explicit TFramePrimerList(QWidget* parent = nullptr);

    // The window's pair list (not owned).
    void SetPairList(TPrimerPairList* list);
    TPrimerPairList* PairList() const { return model_->PairList(); }

    // Takes the row count from the pair list again and sets the probe
    // column's caption from the first pair.
    void RefreshList();
    // Empties the view while a search fills the list.
    void BeginSearch();

    int RowCount() const;
    // The selected row, -1 when none.
    int SelectedRow() const;
    // Selects a row (and scrolls to it); -1 or a row past the end clears.
    void SelectRow(int row);

    // Sorts by the key of a column and refreshes; columns past the last
    // only refresh.
    void ListViewColumnClick(int column);

    QTableView* ListView() const { return view_; }
    zv::seqview::TPrimerListModel* Model() const { return model_; }
    QMenu* PopupPPResults() const { return popup_; }
    // Every action by its name ("PPDeletePrimerPair", ...).
    QAction* Action(const QString& name) const;

    QAction* PPUpperPrimerPos;
    QAction* PPLowerPrimerPos;
    QAction* PPTmDifference;
    QAction* PPGCDifference;
    QAction* PPProductLength;
    QAction* EditCopyUpperPrimerToClipBoard;
    QAction* EditCopyLowerPrimerToClipBoard;
    QAction* PPDeletePrimerPair;
    QAction* PPProbePos;
    QAction* PPProbeLength;
    QAction* PPProbeStrand;
    QAction* EditCopyProbeToClipBoard;

public slots:
    void PPUpperPrimerPosExecute();
    void PPLowerPrimerPosExecute();
    void PPTmDifferenceExecute();
    void PPGCDifferenceExecute();
    void PPProductLengthExecute();
    void PPProbePosExecute();
    void PPProbeLengthExecute();
    void PPProbeStrandExecute();
    void EditCopyUpperPrimerToClipBoardExecute();
    void EditCopyLowerPrimerToClipBoardExecute();
    void EditCopyProbeToClipBoardExecute();
    void PPDeletePrimerPairExecute();

signals:
    // A row was selected or unselected; only rows of the list are reported.
    void SelectItem(int row, bool selected);

private:
    QAction* MakeAction(const char* name, const char* category, const QString& caption, const QString& hint);
    void SortFromAction(int column);
    const TPrimerPairsRecord* SelectedRecord() const;

    zv::seqview::TPrimerListModel* model_;
    QTableView* view_;
    QMenu* popup_;
    QList<QAction*> actions_;
};
