/*
 * A dialog for writing one sequence: the user types, pastes, opens or edits bases in SeqEdit's
 * pane, can save them to a file, and on Accept the pane's text is copied into the buffer Mol for
 * the caller. The constructor builds every action, menu, tool bar and status panel and wires each
 * action to an Execute method or straight to the pane. New and Open go through ReplaceSequence,
 * which puts the pane's edits and a TUndoAction restoring Mol's file name, molecule name,
 * protection flag, Mode and SequenceReplaced into one undo step. Mol's sequence-change event
 * pushes the buffer's text into the pane, and the pane's change and selection signals refresh the
 * status bar and enable the actions. Find and replace share findText_ and a lazily made find
 * dialog that is rebuilt when its mode changes.
 */
#include "seqwindow/InsertSeq.h"

#include "controls/FindDialog.h"
#include "seqwindow/OpenNotices.h"
#include "seqwindow/core/InsertSeqFind.h"

#include "controls/SeqEdit.h"
#include "platform/TextCodec.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/SaveOver.h"
#include "thermo/molpri32.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QPixmap>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// The size is passed explicitly, so the whole std::string is converted, not just up to its first
// NUL.
QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A "text|pattern|..." filter as the file dialog's name filters; the
// patterns of one entry are separated by blanks, and "*.*" is every file.
QStringList NameFilters(const char* filter)
{
    QStringList filters;
    for (const auto& [text, patterns] : zv::SplitDialogFilter(filter)) {
        QString name = FromUtf8(text);
        // Qt's dialog shows the patterns itself, so a "(...)" at the end of the caption is
        // dropped; open > 0 keeps a caption that starts with "(" whole. "Text (*.txt)" with
        // patterns "*.txt;*.seq" becomes "Text (*.txt *.seq)".
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        if (open > 0)
            name = name.left(open).trimmed();
        QStringList list;
        for (const QString& p : FromUtf8(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            list << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
        filters << name + QStringLiteral(" (") + list.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

// Small tool bar pictures for the commands the style has none for.
enum class TPicture { Cut, Copy, Paste, Lower, Upper };

// Drawn on a transparent 16 by 16 pixmap, the icon size the tool bar is set to below.
QIcon Picture(TPicture kind)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    switch (kind) {
    case TPicture::Cut:
        p.drawEllipse(QRectF(2, 10, 4, 4));
        p.drawEllipse(QRectF(10, 10, 4, 4));
        p.drawLine(QPointF(5, 10), QPointF(11, 2));
        p.drawLine(QPointF(11, 10), QPointF(5, 2));
        break;
    case TPicture::Copy:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 2, 8, 9));
        p.drawRect(QRectF(6, 5, 8, 9));
        break;
    case TPicture::Paste:
        p.setBrush(QColor(210, 170, 110));
        p.drawRect(QRectF(2, 3, 10, 12));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 7, 7, 8));
        p.drawRect(QRectF(5, 1.5, 4, 3));
        break;
    case TPicture::Lower:
    case TPicture::Upper: {
        QFont f = p.font();
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, kind == TPicture::Lower ? QStringLiteral("a") : QStringLiteral("A"));
        break;
    }
    }
    return QIcon(pixmap);
}

// An entry of the pane's undo history that is no text: it runs `apply` with
// true when undone and with false when redone.
class TUndoAction : public QAbstractUndoItem {
public:
    explicit TUndoAction(std::function<void(bool undo)> apply) : apply_(std::move(apply)) {}
    void undo() override { apply_(true); }
    void redo() override { apply_(false); }

private:
    std::function<void(bool)> apply_;
};

} // namespace

// When set, ChooseFile returns what this function gives and shows no dialog.
TInsertSeqForm::TFileChooser TInsertSeqForm::FileChooser;

// workingDir_ may be null; then file dialogs start with no folder and no chosen folder is stored.
TInsertSeqForm::TInsertSeqForm(QWidget* parent, QString* workingDir) : QDialog(parent), workingDir_(workingDir)
{
    setObjectName(QStringLiteral("InsertSeqForm"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(561, 556);
    setMinimumSize(360, 424);

    Mol.MolName = "Untitled";
    Mol.ExtendedBases = false;
    Mol.UpperCaseSeq = true;
    // The handler captures this, so the destructor unsubscribes with this token.
    seqChangeToken_ = Mol.OnSeqChange.subscribe([this](TMolInfo&) { MolSeqChange(); });

    // Actions.
    FileNew = MakeAction("FileNew", QStringLiteral("&New"));
    FileOpen = MakeAction("FileOpen", QStringLiteral("&Open"));
    FileOpen1 = MakeAction("FileOpen1", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    FileSave = MakeAction("FileSave", QStringLiteral("&Save"));
    FileSaveAs = MakeAction("FileSaveAs", QStringLiteral("Save &As..."));
    AcceptAction = MakeAction("AcceptAction", QStringLiteral("&Accept"));
    CancelAction = MakeAction("CancelAction", QStringLiteral("&Cancel"));
    ViewUppercase = MakeAction("ViewUppercase", QStringLiteral("&Upper case"));
    ViewLowerCase = MakeAction("ViewLowerCase", QStringLiteral("&Lower case"));
    ReverseSequence = MakeAction("ReverseSequence", QStringLiteral("Reverse"));
    ComplementSequence = MakeAction("ComplementSequence", QStringLiteral("Complement"));
    EditUndo = MakeAction("EditUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditCut = MakeAction("EditCut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy = MakeAction("EditCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste = MakeAction("EditPaste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    EditDelete = MakeAction("EditDelete", QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete));
    EditSelectAll = MakeAction("EditSelectAll", QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A));
    SearchFind = MakeAction("SearchFind", QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    SearchFindNext = MakeAction("SearchFindNext", QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3));
    SearchReplace = MakeAction("SearchReplace", QStringLiteral("&Replace"), QKeySequence(Qt::CTRL | Qt::Key_H));
    // The tool button shows Ctrl+O too; the File menu's item takes the key.
    FileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // With the widget context, FileOpen's key only fires while its own widget has focus, so it
    // never competes with FileOpen1's window-wide Ctrl+O.
    FileOpen->setShortcutContext(Qt::WidgetShortcut);

    // Exclusive, so checking one case unchecks the other; the group's triggered signal drives
    // ViewCaseExecute.
    caseGroup_ = new QActionGroup(this);
    caseGroup_->setExclusive(true);
    for (QAction* a : {ViewLowerCase, ViewUppercase}) {
        a->setCheckable(true);
        caseGroup_->addAction(a);
    }
    ViewUppercase->setChecked(true);

    QStyle* st = style();
    FileNew->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    FileOpen->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    FileOpen1->setIcon(FileOpen->icon());
    FileSave->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    AcceptAction->setIcon(st->standardIcon(QStyle::SP_DialogOkButton));
    CancelAction->setIcon(st->standardIcon(QStyle::SP_DialogCancelButton));
    ReverseSequence->setIcon(st->standardIcon(QStyle::SP_BrowserReload));
    ComplementSequence->setIcon(st->standardIcon(QStyle::SP_ArrowRight));
    EditUndo->setIcon(st->standardIcon(QStyle::SP_ArrowBack));
    EditCut->setIcon(Picture(TPicture::Cut));
    EditCopy->setIcon(Picture(TPicture::Copy));
    EditPaste->setIcon(Picture(TPicture::Paste));
    ViewLowerCase->setIcon(Picture(TPicture::Lower));
    ViewUppercase->setIcon(Picture(TPicture::Upper));
    // The tip is the caption without its mnemonic and ellipsis: "&New" gives "New".
    for (QAction* a : {FileNew, FileOpen, FileSave, EditUndo, EditCut, EditCopy, EditPaste, ViewLowerCase,
                       ViewUppercase, ReverseSequence, ComplementSequence, CancelAction, AcceptAction})
        a->setToolTip(a->text().remove(QLatin1Char('&')).remove(QStringLiteral("...")));

    // Editor.
    SeqEdit = new TBaseSeqEdit(this);
    SeqEdit->setObjectName(QStringLiteral("SeqEdit"));
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(16);
    SeqEdit->setFont(font);
    SeqEdit->ChangeWidthNum(55);
    SeqEdit->SetBlockSize(10);
    SeqEdit->SetExtendedBases(false);
    SeqEdit->ChangeUpperCaseSeq(true);
    {
        // Gutter: right indent 5; pane: right indent 10.
        QTextBlockFormat gutter;
        gutter.setRightMargin(5);
        // The cursor sits at the document's start, so the margin is merged into the block it is
        // in.
        QTextCursor(SeqEdit->MemoN()->document()).mergeBlockFormat(gutter);
        // The gutter can be neither edited nor selected.
        SeqEdit->MemoN()->setTextInteractionFlags(Qt::NoTextInteraction);
        QTextBlockFormat pane;
        pane.setRightMargin(10);
        QTextCursor(SeqEdit->MemoS()->document()).mergeBlockFormat(pane);
    }
    auto* paneMenu = new QMenu(this);
    for (QAction* a : {EditUndo, EditCut, EditCopy, EditPaste, EditDelete, EditSelectAll})
        paneMenu->addAction(a);
    // A custom menu replaces QTextEdit's own, so the pane's menu shares the Edit menu's actions
    // and their enabled state.
    SeqEdit->MemoS()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SeqEdit->MemoS(), &QWidget::customContextMenuRequested, this, [this, paneMenu](const QPoint& pos) {
        paneMenu->popup(SeqEdit->MemoS()->viewport()->mapToGlobal(pos));
    });
    connect(SeqEdit, &TBaseSeqEdit::OnChange, this, &TInsertSeqForm::SeqEditChange);
    connect(SeqEdit, &TBaseSeqEdit::OnSelChange, this, &TInsertSeqForm::SeqEditSelChange);

    // Menus.
    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
    file->addAction(FileNew);
    file->addAction(FileOpen1);
    file->addAction(FileSave);
    file->addAction(FileSaveAs);
    file->addSeparator();
    file->addAction(AcceptAction);
    file->addAction(CancelAction);
    QMenu* edit = menuBar_->addMenu(QStringLiteral("&Edit"));
    edit->addAction(EditUndo);
    edit->addSeparator();
    for (QAction* a : {EditCut, EditCopy, EditPaste, EditDelete})
        edit->addAction(a);
    edit->addSeparator();
    edit->addAction(EditSelectAll);
    QMenu* view = menuBar_->addMenu(QStringLiteral("&View"));
    view->addAction(ViewLowerCase);
    view->addAction(ViewUppercase);
    QMenu* sequence = menuBar_->addMenu(QStringLiteral("&Sequence"));
    sequence->addAction(ReverseSequence);
    sequence->addAction(ComplementSequence);
    // The search commands work by their keys; their menu is not shown.
    searchMenu_ = menuBar_->addMenu(QStringLiteral("&Search"));
    searchMenu_->addAction(SearchFind);
    searchMenu_->addAction(SearchFindNext);
    searchMenu_->addAction(SearchReplace);
    // The actions still work by key because MakeAction also adds each one to the dialog with a
    // window-wide shortcut.
    searchMenu_->menuAction()->setVisible(false);
    helpMenu_ = menuBar_->addMenu(QStringLiteral("&Help"));
    // Kept hidden until AddHelpActions puts at least one command into it.
    helpMenu_->menuAction()->setVisible(false);

    // Tool bar.
    toolBar_ = new QToolBar(this);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->addAction(FileNew);
    toolBar_->addAction(FileOpen);
    toolBar_->addAction(FileSave);
    toolBar_->addSeparator();
    toolBar_->addAction(EditUndo);
    toolBar_->addSeparator();
    toolBar_->addAction(EditCut);
    toolBar_->addAction(EditCopy);
    toolBar_->addAction(EditPaste);
    toolBar_->addSeparator();
    toolBar_->addAction(ViewLowerCase);
    toolBar_->addAction(ViewUppercase);
    toolBar_->addSeparator();
    toolBar_->addAction(ReverseSequence);
    toolBar_->addAction(ComplementSequence);
    toolBar_->addSeparator();
    toolBar_->addAction(CancelAction);
    toolBar_->addAction(AcceptAction);
    // Shown only once AddHelpActions puts a help button after it.
    helpSeparator_ = toolBar_->addSeparator();
    helpSeparator_->setVisible(false);

    // Status bar.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(true);
    lengthPanel_ = new QLabel(this);
    lengthPanel_->setMinimumWidth(200);
    selectionPanel_ = new QLabel(this);
    selectionPanel_->setMinimumWidth(50);
    StatusBar1->addWidget(lengthPanel_);
    StatusBar1->addWidget(selectionPanel_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // setMenuBar places the bar above everything the layout holds.
    layout->setMenuBar(menuBar_);
    layout->addWidget(toolBar_);
    layout->addWidget(SeqEdit, 1);
    layout->addWidget(StatusBar1);

    connect(FileNew, &QAction::triggered, this, &TInsertSeqForm::FileNewExecute);
    connect(FileOpen, &QAction::triggered, this, &TInsertSeqForm::MMOpenClick);
    connect(FileOpen1, &QAction::triggered, this, &TInsertSeqForm::MMOpenClick);
    connect(FileSave, &QAction::triggered, this, &TInsertSeqForm::FileSaveExecute);
    connect(FileSaveAs, &QAction::triggered, this, &TInsertSeqForm::FileSaveAsExecute);
    connect(AcceptAction, &QAction::triggered, this, &TInsertSeqForm::AcceptActionExecute);
    connect(CancelAction, &QAction::triggered, this, &TInsertSeqForm::CancelActionExecute);
    connect(caseGroup_, &QActionGroup::triggered, this, &TInsertSeqForm::ViewCaseExecute);
    connect(ReverseSequence, &QAction::triggered, this, &TInsertSeqForm::ReverseSequenceExecute);
    connect(ComplementSequence, &QAction::triggered, this, &TInsertSeqForm::ComplementSequenceExecute);
    connect(SearchFind, &QAction::triggered, this, &TInsertSeqForm::SearchFindExecute);
    connect(SearchFindNext, &QAction::triggered, this, &TInsertSeqForm::SearchFindNextExecute);
    connect(SearchReplace, &QAction::triggered, this, &TInsertSeqForm::SearchReplaceExecute);
    TSeqMemo* pane = SeqEdit->MemoS();
    connect(EditUndo, &QAction::triggered, pane, &QTextEdit::undo);
    connect(EditCut, &QAction::triggered, pane, &QTextEdit::cut);
    connect(EditCopy, &QAction::triggered, pane, &QTextEdit::copy);
    connect(EditPaste, &QAction::triggered, pane, &QTextEdit::paste);
    connect(EditSelectAll, &QAction::triggered, pane, &QTextEdit::selectAll);
    // removeSelectedText does nothing without a selection, so Delete only ever removes selected
    // text.
    connect(EditDelete, &QAction::triggered, pane, [pane] { pane->textCursor().removeSelectedText(); });
    // The edit commands are enabled as the pane allows them. Setting up the
    // pane's paragraph is nothing to undo.
    pane->document()->clearUndoRedoStacks();
    // The pane starts empty and unselected; the two signals below keep these states in step from
    // now on.
    EditUndo->setEnabled(false);
    for (QAction* a : {EditCut, EditCopy, EditDelete})
        a->setEnabled(false);
    connect(pane->document(), &QTextDocument::undoAvailable, EditUndo, &QAction::setEnabled);
    // copyAvailable reports whether the pane has a selection; Cut, Copy and Delete follow it.
    connect(pane, &QTextEdit::copyAvailable, this, [this](bool any) {
        for (QAction* a : {EditCut, EditCopy, EditDelete})
            a->setEnabled(any);
    });

    // FormCreate.
    Mode = zv::kInsertModeNew;
    // Sets the status texts and the enabled actions for the empty pane before the first show.
    SeqEdit->ChangeUpperCaseSeq(ViewUppercase->isChecked());
    SeqEditChange();
    SeqEditSelChange();
    pane->setFocus();
}

TInsertSeqForm::~TInsertSeqForm()
{
    Mol.OnSeqChange.unsubscribe(seqChangeToken_);
}

// An empty key leaves the action without a shortcut. Adding it to the dialog is what makes window
// shortcuts work for actions only in the hidden Search menu, and actions_ is the list Action
// searches.
QAction* TInsertSeqForm::MakeAction(const char* name, const QString& caption, const QKeySequence& key)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    addAction(a);
    actions_.append(a);
    return a;
}

// Linear search by object name; the first match wins, nullptr if none.
QAction* TInsertSeqForm::Action(const QString& name) const
{
    for (QAction* a : actions_) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

// Each non-null command goes into the Help menu, but only the first one gets a tool bar button.
// For {nullptr, a, b} the menu holds a and b, the tool bar a.
void TInsertSeqForm::AddHelpActions(const QList<QAction*>& actions)
{
    // Commands the host does not have (null) are left out.
    QAction* first = nullptr;
    for (QAction* a : actions) {
        if (!a)
            continue;
        helpMenu_->addAction(a);
        if (!first)
            first = a;
    }
    // The menu is shown just when it holds something.
    helpMenu_->menuAction()->setVisible(!helpMenu_->isEmpty());
    if (first) {
        toolBar_->addAction(first);
        helpSeparator_->setVisible(true);
    }
}

bool TInsertSeqForm::PaneEmpty() const { return SeqEdit->MemoS()->document()->isEmpty(); }

// Each show centres the dialog on the owner's top-level frame: a frame at (100, 50) sized 800 by
// 600 and a 561 by 556 dialog give (100 + 400 - 280, 50 + 300 - 278) = (220, 72).
void TInsertSeqForm::showEvent(QShowEvent* event)
{
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->window()->frameGeometry();
        move(o.left() + o.width() / 2 - width() / 2, o.top() + o.height() / 2 - height() / 2);
    }
    UpdateCaption();
    // The sequence the caller put into the pane is where editing starts:
    // there is nothing before it to undo.
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        SeqEdit->MemoS()->document()->clearUndoRedoStacks();
        // The file the window was opened with; FileSaveAsExecute refuses to write over it when it
        // is a project.
        windowFile_ = Mol.FileName;
    }
    QDialog::showEvent(event);
}

void TInsertSeqForm::UpdateCaption()
{
    setWindowTitle(FromUtf8(zv::InsertCaption(QGuiApplication::applicationDisplayName().toStdString(), Mode,
                                              Mol.FileName)));
}

// True only when the user answers Ok; the prompt's text depends on Mode and on the files saved so
// far.
bool TInsertSeqForm::ConfirmAbandon()
{
    return zv::ask(FromUtf8(zv::InsertAbandonText(Mode, savedFiles_)), zv::PromptIcon::Information,
                   zv::PromptButton::Ok | zv::PromptButton::Cancel, this) == zv::PromptButton::Ok;
}

// Returns an empty string when the user cancels or picks nothing.
QString TInsertSeqForm::ChooseFile(TFileDialogKind kind)
{
    const QString folder = workingDir_ ? *workingDir_ : QString();
    if (FileChooser)
        return FileChooser(this, kind, folder);
    QFileDialog dialog(this);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (kind == TFileDialogKind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(NameFilters(zv::kInsertOpenFilter));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const QStringList filters = NameFilters(zv::kInsertSaveFilter);
        dialog.setNameFilters(filters);
        // The index is one-based; value() yields an empty string rather than failing when it is
        // out of range.
        dialog.selectNameFilter(filters.value(zv::kInsertSaveFilterIndex - 1));
        zv::followChosenFileType(dialog, QStringLiteral("txt"));
        // The name the save dialog proposes.
        dialog.selectFile(QStringLiteral("Untitled"));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

// Stores the chosen file's folder: "/data/x.seq" stores "/data".
void TInsertSeqForm::SetWorkingDirFrom(const QString& path)
{
    if (workingDir_)
        *workingDir_ = QFileInfo(path).absolutePath();
}

// A DocumentError may carry several messages, each shown as its own warning; any other exception
// is shown once, as an error with its what() text.
void TInsertSeqForm::ShowDocumentError(const std::exception& e)
{
    if (const auto* doc = dynamic_cast<const zv::DocumentError*>(&e)) {
        for (const std::string& m : doc->Messages())
            zv::showMessage(FromUtf8(m), zv::PromptIcon::Warning, this);
        return;
    }
    zv::showMessage(FromUtf8(e.what()), zv::PromptIcon::Error, this);
}

// The fields the undo step restores; ReplaceSequence takes one before and one after its change.
TInsertSeqForm::TSource TInsertSeqForm::Source() const
{
    return {Mol.FileName, Mol.MolName, Mol.Protected, Mode, SequenceReplaced};
}

void TInsertSeqForm::SetSource(const TSource& source)
{
    // The fields are set directly: the buffer's change events would put its
    // sequence into the pane, which Undo and Redo set themselves.
    Mol.FileName = source.fileName;
    Mol.MolName = source.molName;
    Mol.Protected = source.fileProtected;
    Mode = source.mode;
    SequenceReplaced = source.replaced;
    UpdateCaption();
}

// The pane edits made by replace and the TUndoAction carrying the before and after sources form
// one edit block, so a single Undo or Redo reverts both the text and the file name, molecule name,
// mode and flags.
void TInsertSeqForm::ReplaceSequence(const std::function<void()>& replace)
{
    QTextDocument* doc = SeqEdit->MemoS()->document();
    const TSource before = Source();
    QTextCursor step(doc);
    step.beginEditBlock();
    {
        // The step is closed whatever happens inside it.
        struct TClose {
            // Holds a reference, so endEditBlock runs on the same cursor even when replace throws;
            // the exception then still leaves this method before UpdateCaption.
            QTextCursor& step;
            ~TClose() { step.endEditBlock(); }
        } close{step};
        replace();
        const TSource after = Source();
        doc->appendUndoItem(new TUndoAction([this, before, after](bool undo) { SetSource(undo ? before : after); }));
    }
    UpdateCaption();
}

void TInsertSeqForm::FileNewExecute()
{
    // An empty pane has nothing to clear, so New then changes nothing, not even Mode or the file
    // name; a refused prompt changes nothing either.
    if (PaneEmpty() || !ConfirmAbandon())
        return;
    ReplaceSequence([this] {
        SeqEdit->Clear();
        Mode = zv::kInsertModeNew;
        SequenceReplaced = true;
        // A new sequence has no file yet: Save asks for a name instead of
        // writing over the file the window was opened with.
        Mol.ChangeFileName("Untitled");
        Mol.ChangeMolName("Untitled");
    });
}

// A non-empty pane must be confirmed before it is replaced.
void TInsertSeqForm::MMOpenClick()
{
    if (!PaneEmpty()) {
        const zv::PromptButton answer =
            zv::ask(QString::fromLatin1(zv::kReplaceSequenceText), zv::PromptIcon::Information,
                    zv::PromptButton::Ok | zv::PromptButton::Cancel, this);
        if (answer != zv::PromptButton::Ok)
            return;
    }
    const QString path = ChooseFile(TFileDialogKind::Open);
    if (path.isEmpty())
        return;
    SetWorkingDirFrom(path);
    const std::string fileName = path.toStdString();
    // A load error is kept rather than thrown, so the edit block and its undo item are completed
    // first.
    std::exception_ptr failure;
    ReplaceSequence([&] {
        try {
            Mol.OpenFromFile(fileName);
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        // The buffer takes the file's name only when the load succeeds, so a different name means
        // the file was not read.
        if (Mol.FileName != fileName) {
            // Even a file that cannot be read empties the pane; what the user
            // types or pastes then is a new sequence without a file.
            if (!failure) {
                // With no exception, an existing file counts as an unrecognised format and a
                // missing one as not loaded.
                failure = QFileInfo::exists(path) ? std::make_exception_ptr(zv::NotRecognizedError())
                                                  : std::make_exception_ptr(zv::FileNotLoadedError());
            }
            Mol.SetSequence("");
            Mol.ChangeFileName("Untitled");
            Mol.ChangeMolName("Untitled");
        }
        SequenceReplaced = true;
        // The pane shows what the buffer holds.
        MolSeqChange();
    });
    // Told once the pane's undo step is complete.
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            ShowDocumentError(e);
        }
    }
    // Runs after every open that got a path, including a failed one.
    zv::seqwin::ShowOpenMessages(Mol, this);
}

// When WindowDisk is set, the user is first asked whether to write over the file; a refusal writes
// nothing.
void TInsertSeqForm::SaveTo(const std::string& fileName)
{
    if (WindowDisk && !zv::confirmSaveOver(*WindowDisk, FromUtf8(fileName), this))
        return;
    try {
        // The pane's text is copied into the buffer first, since the buffer is what gets written.
        Mol.SetSequence(SeqEdit->Text().toStdString());
        // The buffer takes the file's name once it is written.
        Mol.SaveToFile(fileName);
        if (WindowDisk)
            WindowDisk->Wrote(fileName);
        // Each saved file is listed once; the list goes into the abandon prompt's text.
        if (std::find(savedFiles_.begin(), savedFiles_.end(), fileName) == savedFiles_.end())
            savedFiles_.push_back(fileName);
    } catch (const std::exception& e) {
        ShowDocumentError(e);
    }
    // Runs after a success or a failure alike.
    UpdateCaption();
}

// For example "a.seq", not protected, is written in place, while "proj.zvx", "Untitled" or an
// empty name goes through Save As.
void TInsertSeqForm::FileSaveExecute()
{
    // A project keeps primers and search settings the buffer does not hold,
    // and a file that would lose what it holds when written back is kept:
    // the sequence goes to a file the user names, as with Save As.
    if (!Mol.FileName.empty() && Mol.FileName != "Untitled" && zv::FileExtension(Mol.FileName) != ".zvx" &&
        !Mol.Protected) {
        SaveTo(Mol.FileName);
        return;
    }
    FileSaveAsExecute();
}

void TInsertSeqForm::FileSaveAsExecute()
{
    const QString path = ChooseFile(TFileDialogKind::Save);
    if (path.isEmpty())
        return;
    SetWorkingDirFrom(path);
    // The sequence window's project is written by that window only.
    if (zv::FileExtension(windowFile_) == ".zvx" && QFileInfo::exists(path) &&
        QFileInfo(path).canonicalFilePath() == QFileInfo(FromUtf8(windowFile_)).canonicalFilePath()) {
        zv::showMessage(FromUtf8(zv::InsertProjectKeptText(windowFile_)), zv::PromptIcon::Warning, this);
        return;
    }
    SaveTo(path.toStdString());
}

// Copies the pane into the buffer and closes without any prompt.
void TInsertSeqForm::AcceptActionExecute()
{
    Mol.SetSequence(SeqEdit->Text().toStdString());
    done(QDialog::Accepted);
}

// Only a non-empty pane asks before closing.
void TInsertSeqForm::CancelActionExecute()
{
    if (PaneEmpty() || ConfirmAbandon())
        done(QDialog::Rejected);
}

// QDialog calls reject for Escape and for the window's close button, so both ask the same question
// as Cancel.
void TInsertSeqForm::reject() { CancelActionExecute(); }

void TInsertSeqForm::ViewCaseExecute()
{
    SeqEdit->ChangeUpperCaseSeq(ViewUppercase->isChecked());
}

// Reverses the characters of the whole text: "ACGT" becomes "TGCA".
void TInsertSeqForm::ReverseSequenceExecute()
{
    QString text = SeqEdit->Text();
    std::reverse(text.begin(), text.end());
    SeqEdit->SetText(text);
}

void TInsertSeqForm::ComplementSequenceExecute()
{
    // ComplementSeq fills complement from the pane's text, which then replaces the whole pane.
    std::string complement;
    ComplementSeq(SeqEdit->Text().toStdString(), complement);
    SeqEdit->SetText(FromUtf8(complement));
}

// Writes only when the texts differ, so an equal buffer causes no change signal and no pane edit.
void TInsertSeqForm::MolSeqChange()
{
    const QString text = FromUtf8(Mol.Sequence);
    if (text != SeqEdit->Text())
        SeqEdit->SetText(text);
}

QString TInsertSeqForm::LengthStatus() const { return lengthPanel_->text(); }
QString TInsertSeqForm::SelectionStatus() const { return selectionPanel_->text(); }

// The status shows the text's length without leading and trailing blanks and without the breaks
// between blocks.
void TInsertSeqForm::SeqEditChange()
{
    // The trimmed length, read at the document's ends: no copy of the text.
    const QTextDocument* doc = SeqEdit->MemoS()->document();
    int first = 0;
    // characterCount counts the document's closing paragraph separator, so the last real character
    // is at count - 1. For " ACG\nTT ", the count is 9 and last starts at 8; trimming moves first
    // to 1 and last to 7, and 7 - 1 - 1 break gives 5.
    int last = doc->characterCount() - 1;
    auto blank = [](QChar c) { return c.unicode() <= 0x20 || c == QChar::ParagraphSeparator || c == QChar::LineSeparator; };
    while (first < last && blank(doc->characterAt(first)))
        ++first;
    while (last > first && blank(doc->characterAt(last - 1)))
        --last;
    // Breaks between the pieces of a long text are no characters.
    const int breaks = doc->blockCount() - 1;
    // The break count also covers breaks inside the trimmed blanks, so the difference can go below
    // zero: "\n\n" gives 2 - 2 - 2 = -2, shown as 0.
    lengthPanel_->setText(FromUtf8(zv::InsertLengthText(std::max(last - first - breaks, 0))));
    ActionUpdateUpdate();
}

void TInsertSeqForm::SeqEditSelChange()
{
    int start = 0;
    int length = 0;
    SeqEdit->SelectedBases(start, length);
    selectionPanel_->setText(FromUtf8(zv::InsertSelectionText(start, length)));
}

// With an empty pane there is nothing to save, accept, reverse, complement or search.
void TInsertSeqForm::ActionUpdateUpdate()
{
    const bool any = !PaneEmpty();
    for (QAction* a : {FileSave, FileSaveAs, AcceptAction, ReverseSequence, ComplementSequence})
        a->setEnabled(any);
    for (QAction* a : {SearchFind, SearchFindNext, SearchReplace})
        a->setEnabled(any);
}

void TInsertSeqForm::SearchFindExecute() { ShowFindDialog(false); }

void TInsertSeqForm::SearchReplaceExecute() { ShowFindDialog(true); }

void TInsertSeqForm::SearchFindNextExecute()
{
    // The text of the find dialog as it stands; without one, Find Next asks
    // for it.
    const QString text = findDialog_ ? findDialog_->FindText() : findText_;
    if (text.isEmpty()) {
        ShowFindDialog(false);
        return;
    }
    FindInPane(text);
}

void TInsertSeqForm::ShowFindDialog(bool replace)
{
    using zv::controls::TFindDialog;
    const TFindDialog::Mode mode = replace ? TFindDialog::Mode::Replace : TFindDialog::Mode::Find;
    // An open dialog of the same mode is reused; otherwise a new one takes over the last search
    // text and the old one is deleted.
    if (!findDialog_ || findDialog_->DialogMode() != mode) {
        const QString last = findDialog_ ? findDialog_->FindText() : findText_;
        delete findDialog_;
        findDialog_ = new TFindDialog(mode, this);
        findDialog_->SetFindText(last);
        connect(findDialog_, &TFindDialog::Find, this, [this] { FindInPane(findDialog_->FindText()); });
        if (replace) {
            // Replace works on one occurrence at a time, Replace All on every one.
            disconnect(findDialog_->ReplaceAllButton(), nullptr, findDialog_, nullptr);
            connect(findDialog_, &TFindDialog::Replace, this,
                    [this] { ReplaceInPane(findDialog_->FindText(), findDialog_->ReplaceText()); });
            connect(findDialog_->ReplaceAllButton(), &QPushButton::clicked, this,
                    [this] { ReplaceAllInPane(findDialog_->FindText(), findDialog_->ReplaceText()); });
        }
    }
    // Brought to the front and given focus even when already shown.
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

void TInsertSeqForm::NotFound(const QString& text)
{
    zv::showMessage(FromUtf8(zv::InsertSeqNotFoundText(text.toStdString())), zv::PromptIcon::Information, this);
}

// Searching starts at the end of the current selection, so repeated Find Next calls move past each
// hit in turn.
bool TInsertSeqForm::FindInPane(const QString& text)
{
    findText_ = text;
    int start = 0;
    int length = 0;
    SeqEdit->SelectedBases(start, length);
    const std::string bases = SeqEdit->Text().toStdString();
    const auto hit = zv::FindBases(bases, text.toStdString(), static_cast<std::size_t>(start + length));
    if (!hit) {
        NotFound(text);
        return false;
    }
    // The hit is selected with the length of the search text.
    SeqEdit->SelectBases(static_cast<int>(*hit), static_cast<int>(text.size()));
    return true;
}

bool TInsertSeqForm::ReplaceInPane(const QString& text, const QString& replacement)
{
    findText_ = text;
    int start = 0;
    int length = 0;
    SeqEdit->SelectedBases(start, length);
    const QString selected = SeqEdit->Text().mid(start, length);
    // Only a selection that matches the search text is replaced; either way the next occurrence is
    // then searched and selected.
    if (length > 0 && zv::SameBases(selected.toStdString(), text.toStdString())) {
        const std::string with = zv::ReplacementBases(replacement.toStdString(), SeqEdit->UpperCaseSeq());
        SeqEdit->SelectBases(start, length);
        QTextCursor c = SeqEdit->MemoS()->textCursor();
        // Inserting through the pane's cursor makes the replacement an ordinary undoable pane
        // edit.
        c.insertText(FromUtf8(with));
        SeqEdit->MemoS()->setTextCursor(c);
    }
    return FindInPane(text);
}

int TInsertSeqForm::ReplaceAllInPane(const QString& text, const QString& replacement)
{
    findText_ = text;
    std::size_t count = 0;
    const std::string with = zv::ReplacementBases(replacement.toStdString(), SeqEdit->UpperCaseSeq());
    const std::string replaced = zv::ReplaceAllBases(SeqEdit->Text().toStdString(), text.toStdString(), with, count);
    // With no occurrence the user is told and the pane is left untouched; otherwise the whole text
    // is set once and the count returned.
    if (count == 0) {
        NotFound(text);
        return 0;
    }
    SeqEdit->SetText(FromUtf8(replaced));
    return static_cast<int>(count);
}
