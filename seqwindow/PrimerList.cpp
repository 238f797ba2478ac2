/*
 * Backs the result list. TPrimerListModel presents a TPrimerPairList as a read-only table whose
 * row count is a snapshot, count_, taken at Reset, and it builds each cell's text, colour and
 * alignment only when the view asks. TFramePrimerList owns the model, a QTableView and a context
 * menu. Its actions sort the shared list through the column-click path, copy sequences of the
 * selected record to the clipboard, or delete the selected row. After sorting, RefreshList takes a
 * new count snapshot and recomputes the probe column's caption, and selection changes go out as
 * SelectItem signals.
 */
#include "seqwindow/PrimerList.h"

#include "seqwindow/core/PrimerListCells.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Converts using the string's explicit size, so the text needs no terminating zero and embedded
// zero bytes are kept.
QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Always centres vertically; any value other than Right or Center, Left included, aligns left.
Qt::Alignment AlignmentOf(zv::TListAlign a)
{
    switch (a) {
    case zv::TListAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case zv::TListAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// TPrimerListModel

namespace zv::seqview {

TPrimerListModel::TPrimerListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TPrimerListModel::SetPairList(TPrimerPairList* list)
{
    // A full reset rather than row removals, because the whole list behind the model changes; the
    // count drops to 0, so the new list shows no rows until Reset.
    beginResetModel();
    list_ = list;
    count_ = 0;
    endResetModel();
}

void TPrimerListModel::Reset(bool empty)
{
    beginResetModel();
    // With a list of 25 pairs, Reset() shows 25 rows and Reset(true) shows none; with no list,
    // both give 0.
    count_ = (empty || !list_) ? 0 : list_->Count();
    endResetModel();
}

void TPrimerListModel::DeleteRow(int row)
{
    // The row must lie within both the shown rows and the list's pairs, because count_ can lag
    // behind the list.
    if (!list_ || row < 0 || row >= count_ || row >= list_->Count())
        return;
    // Bracketing the delete keeps count_ and the list dropping by one together; rows below it move
    // up by one.
    beginRemoveRows(QModelIndex(), row, row);
    list_->DeletePair(row);
    --count_;
    endRemoveRows();
}

void TPrimerListModel::SetProbeCaption(const QString& caption)
{
    // An unchanged caption causes no header update, so refreshes with the same probe caption cost
    // nothing.
    if (caption == probeCaption_)
        return;
    probeCaption_ = caption;
    // Only header section 10 shows this caption, so only that section is announced as changed.
    emit headerDataChanged(Qt::Horizontal, 10, 10);
}

// Child indexes get no rows or columns: the table is flat.
int TPrimerListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

int TPrimerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : zv::kPrimerListColumns;
}

const TPrimerPairsRecord* TPrimerListModel::Record(int row) const
{
    // Checked against the list's own count rather than count_, so a row past the list's end yields
    // null and its cell stays blank.
    if (!list_ || row < 0 || row >= list_->Count())
        return nullptr;
    return list_->Items(row);
}

QVariant TPrimerListModel::data(const QModelIndex& index, int role) const
{
    // Rows at or past the snapshot count answer nothing for any role.
    if (!index.isValid() || index.row() >= count_)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const TPrimerPairsRecord* r = Record(index.row());
        if (!r)
            return {};
        // Only display text is counted; background and alignment queries build no cell.
        ++cellsBuilt_;
        return FromUtf8(zv::PrimerListCellText(*r, index.column()));
    }
    case Qt::BackgroundRole: {
        // The colour depends on the row index alone, so a row's colour stays with its position
        // after a sort or delete.
        const uint32_t rgb = zv::PrimerListRowColor(index.row());
        return QColor::fromRgb(static_cast<QRgb>(rgb));
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignmentOf(zv::PrimerListColumn(index.column()).Align));
    default: return {};
    }
}

QVariant TPrimerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header and sections outside the columns fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= zv::kPrimerListColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return section == 10 ? probeCaption_ : QString::fromUtf8(zv::PrimerListColumn(section).Caption);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(AlignmentOf(zv::PrimerListColumn(section).Align));
    return {};
}

} // namespace zv::seqview

// ---------------------------------------------------------------------------
// TFramePrimerList

TFramePrimerList::TFramePrimerList(QWidget* parent)
    : QWidget(parent), model_(new zv::seqview::TPrimerListModel(this)), view_(new QTableView(this)), popup_(new QMenu(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    view_->setObjectName(QStringLiteral("ListView"));
    view_->setModel(model_);
    // Rows are read-only and are selected whole, one at a time; sorting is done by the list
    // itself, not by the view.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSortingEnabled(false);
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    view_->setCornerButtonEnabled(false);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    view_->setFont(font);
    // Fixed row heights and column widths: the view never measures cells,
    // so it asks only for the ones it shows.
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's height plus 4 pixels; for example, a font 15 pixels high gives rows
    // 19 pixels high.
    view_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(10);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    for (int c = 0; c < zv::kPrimerListColumns; ++c) {
        const int width = zv::PrimerListColumn(c).Width;
        // A column whose table width is zero or less starts 50 pixels wide.
        header->resizeSection(c, width > 0 ? width : 50);  // the list's default column width
    }
    // A header click sorts by that column through the same path as the menu sorts.
    connect(header, &QHeaderView::sectionClicked, this, &TFramePrimerList::ListViewColumnClick);
    connect(header, &QHeaderView::sectionResized, this, [header](int index, int, int size) {
        // Column 13 is held to at most 150 pixels. resizeSection re-emits sectionResized with size
        // 150, which fails the test, so this runs only once more.
        if (index == 13 && size > 150)
            header->resizeSection(13, 150);
    });
    // A row selection holds one index per column, so each changed row is reported once, through
    // its column-0 index.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                const int count = model_->rowCount();
                auto report = [&](const QItemSelection& s, bool on) {
                    for (const QModelIndex& i : s.indexes()) {
                        // Rows past the shown count or the list's count are dropped, so SelectItem
                        // never names a row the list lacks.
                        if (i.column() == 0 && i.row() < count && PairList() && i.row() < PairList()->Count())
                            emit SelectItem(i.row(), on);
                    }
                };
                // Deselections are reported first, so a listener tracking the highlighted pair
                // sees the old one cleared before the new one is set.
                report(deselected, false);
                report(selected, true);
            });

    // MakeAction records each action in actions_, so Action finds it by the name given here.
    PPUpperPrimerPos = MakeAction("PPUpperPrimerPos", "PrimerPairs", "Sort by Upper primer position", {});
    PPLowerPrimerPos = MakeAction("PPLowerPrimerPos", "PrimerPairs", "Sort by Lower primer position", {});
    PPTmDifference = MakeAction("PPTmDifference", "PrimerPairs", "Sort by Tm difference", {});
    PPGCDifference = MakeAction("PPGCDifference", "PrimerPairs", "Sort by GC difference", {});
    PPProductLength = MakeAction("PPProductLength", "PrimerPairs", "Sort by PCR product Length", {});
    EditCopyUpperPrimerToClipBoard = MakeAction("EditCopyUpperPrimerToClipBoard", "Edit", "Copy upper primer",
                                                "Copy upper primer to clipboard");
    EditCopyLowerPrimerToClipBoard = MakeAction("EditCopyLowerPrimerToClipBoard", "Edit", "Copy lower primer",
                                                "Copy lower primer to clipboard");
    PPDeletePrimerPair = MakeAction("PPDeletePrimerPair", "PrimerPairs", "Delete selected primer pair",
                                    "Delete selected primer pair");
    PPProbePos = MakeAction("PPProbePos", "PrimerPairs", "Sort by probe position", {});
    PPProbeLength = MakeAction("PPProbeLength", "PrimerPairs", "Sort by probe Length", {});
    PPProbeStrand = MakeAction("PPProbeStrand", "PrimerPairs", "Sort by probe strand", {});
    EditCopyProbeToClipBoard =
        MakeAction("EditCopyProbeToClipBoard", "Edit", "Copy probe", "Copy probe to clipboard");

    connect(PPUpperPrimerPos, &QAction::triggered, this, &TFramePrimerList::PPUpperPrimerPosExecute);
    connect(PPLowerPrimerPos, &QAction::triggered, this, &TFramePrimerList::PPLowerPrimerPosExecute);
    connect(PPTmDifference, &QAction::triggered, this, &TFramePrimerList::PPTmDifferenceExecute);
    connect(PPGCDifference, &QAction::triggered, this, &TFramePrimerList::PPGCDifferenceExecute);
    connect(PPProductLength, &QAction::triggered, this, &TFramePrimerList::PPProductLengthExecute);
    connect(PPProbePos, &QAction::triggered, this, &TFramePrimerList::PPProbePosExecute);
    connect(PPProbeLength, &QAction::triggered, this, &TFramePrimerList::PPProbeLengthExecute);
    connect(PPProbeStrand, &QAction::triggered, this, &TFramePrimerList::PPProbeStrandExecute);
    connect(EditCopyUpperPrimerToClipBoard, &QAction::triggered, this,
            &TFramePrimerList::EditCopyUpperPrimerToClipBoardExecute);
    connect(EditCopyLowerPrimerToClipBoard, &QAction::triggered, this,
            &TFramePrimerList::EditCopyLowerPrimerToClipBoardExecute);
    connect(EditCopyProbeToClipBoard, &QAction::triggered, this, &TFramePrimerList::EditCopyProbeToClipBoardExecute);
    connect(PPDeletePrimerPair, &QAction::triggered, this, &TFramePrimerList::PPDeletePrimerPairExecute);

    // The popup reuses the same action objects, so the popup's commands carry the same captions
    // and hints.
    popup_->setObjectName(QStringLiteral("PopupPPResults"));
    QMenu* copy = popup_->addMenu(QStringLiteral("Copy"));
    copy->addAction(EditCopyUpperPrimerToClipBoard);
    copy->addAction(EditCopyLowerPrimerToClipBoard);
    copy->addAction(EditCopyProbeToClipBoard);
    popup_->addAction(PPDeletePrimerPair);
    popup_->addSeparator();
    QMenu* sort = popup_->addMenu(QStringLiteral("Sort"));
    for (QAction* a : {PPUpperPrimerPos, PPLowerPrimerPos, PPProductLength, PPTmDifference, PPGCDifference,
                       PPProbePos, PPProbeLength, PPProbeStrand})
        sort->addAction(a);
    // With a custom policy, the view shows no menu of its own; the lambda maps the click point
    // from the viewport to screen coordinates and pops the result menu there.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popup_->popup(view_->viewport()->mapToGlobal(pos)); });
}

QAction* TFramePrimerList::MakeAction(const char* name, const char* category, const QString& caption,
                                      const QString& hint)
{
    // Parented to the frame, which owns and later deletes the action.
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    // The category is kept as a dynamic property; nothing here reads it back.
    a->setProperty("category", QString::fromLatin1(category));
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
    actions_.append(a);
    return a;
}

QAction* TFramePrimerList::Action(const QString& name) const
{
    // Linear search that returns the first action with that object name, or null when none
    // matches.
    for (QAction* a : actions_) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

void TFramePrimerList::SetPairList(TPrimerPairList* list)
{
    model_->SetPairList(list);
}

void TFramePrimerList::RefreshList()
{
    // The reset comes first, so the caption is computed against the list as it now stands; the
    // current caption is passed in along with the list.
    model_->Reset();
    if (PairList()) {
        const std::string current = model_->ProbeCaption().toStdString();
        model_->SetProbeCaption(FromUtf8(zv::PrimerListProbeCaption(*PairList(), current)));
    }
    view_->viewport()->update();
}

void TFramePrimerList::BeginSearch()
{
    // Reset(true) hides every row but keeps the list, so no cell is built while a search refills
    // it; RefreshList shows the result.
    model_->Reset(true);
}

int TFramePrimerList::RowCount() const { return model_->rowCount(); }

int TFramePrimerList::SelectedRow() const
{
    // Under single selection there is at most one selected row; a row at or past the shown count
    // counts as no selection.
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const int row = rows.front().row();
    return row < model_->rowCount() ? row : -1;
}

void TFramePrimerList::SelectRow(int row)
{
    // Out-of-range rows, -1 included, clear the selection instead of selecting anything.
    if (row < 0 || row >= model_->rowCount()) {
        view_->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    // ClearAndSelect with Rows selects the whole row and makes it current, which fires
    // selectionChanged and so SelectItem.
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

void TFramePrimerList::ListViewColumnClick(int column)
{
    // RefreshList runs even when no sort happened, because SortBy reorders the shared list under
    // rows already on screen.
    const int key = zv::PrimerListSortKey(column);
    if (key >= 0 && PairList())
        PairList()->SortBy(key);
    RefreshList();
}

const TPrimerPairsRecord* TFramePrimerList::SelectedRecord() const
{
    const int row = SelectedRow();
    // SelectedRow checks only the shown count; this also checks the list's own count before
    // indexing it.
    if (row < 0 || !PairList() || row >= PairList()->Count())
        return nullptr;
    return PairList()->Items(row);
}

void TFramePrimerList::SortFromAction(int column)
{
    // A menu sort does nothing while no rows are shown, whereas a header click always refreshes.
    if (model_->rowCount() < 1)
        return;
    ListViewColumnClick(column);
}

// Each menu sort passes the column it sorts by, so menu commands and header clicks share one path.
void TFramePrimerList::PPUpperPrimerPosExecute() { SortFromAction(2); }
void TFramePrimerList::PPLowerPrimerPosExecute() { SortFromAction(5); }
void TFramePrimerList::PPTmDifferenceExecute() { SortFromAction(7); }
void TFramePrimerList::PPGCDifferenceExecute() { SortFromAction(8); }
void TFramePrimerList::PPProductLengthExecute() { SortFromAction(9); }
void TFramePrimerList::PPProbePosExecute() { SortFromAction(11); }
void TFramePrimerList::PPProbeLengthExecute() { SortFromAction(12); }
void TFramePrimerList::PPProbeStrandExecute() { SortFromAction(13); }

void TFramePrimerList::EditCopyUpperPrimerToClipBoardExecute()
{
    // Copies nothing and leaves the clipboard as it was when no row is selected.
    if (const TPrimerPairsRecord* r = SelectedRecord())
        QApplication::clipboard()->setText(FromUtf8(r->UpperSeq.str()));
}

void TFramePrimerList::EditCopyLowerPrimerToClipBoardExecute()
{
    if (const TPrimerPairsRecord* r = SelectedRecord())
        QApplication::clipboard()->setText(FromUtf8(r->LowerRev.str()));
}

void TFramePrimerList::EditCopyProbeToClipBoardExecute()
{
    if (const TPrimerPairsRecord* r = SelectedRecord()) {
        // When PrimerListProbeClipboardText gives no text, the clipboard is left unchanged.
        if (const auto text = zv::PrimerListProbeClipboardText(*r))
            QApplication::clipboard()->setText(FromUtf8(*text));
    }
}

void TFramePrimerList::PPDeletePrimerPairExecute()
{
    const int row = SelectedRow();
    // DeleteRow checks the row against both counts again, so a stale selection deletes nothing.
    if (row < 0 || !PairList())
        return;
    model_->DeleteRow(row);
}
