/*
 * Builds the print preview window and carries out its commands. The private constructor lays out
 * the tool bar, editor, status bar, context menu and print timer. The public constructors fill the
 * editor with either a results report or a loaded rich-text file, then call FormCreate, which sets
 * the default font size, indents the paragraphs, puts the caret at the start and clears the undo
 * history. Printing takes the printer from Printer(), checks that the font fits the page before
 * and after the print dialog, then prints the editor's lines. Saving and the line panel both read
 * the editor's current document.
 */
#include "seqwindow/PrintPreview.h"

#include "documents/MolInfo.h"
#include "platform/Rtf.h"
#include "platform/qt/LinePrinter.h"
#include "platform/qt/PrintSetup.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/StyledTextDocument.h"
#include "seqwindow/ReportHeader.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace zv;

namespace {

const QString kSaveFilter =
    QStringLiteral("Rich Text Format (*.rtf);;Text files (*.txt);;All files (*.*)");

// Default of the public member ChooseSaveFile, installed by the private constructor; a caller may
// replace the member after construction.
QString DesktopChooseSaveFile(QWidget* parent, const QString& initialName)
{
    return chooseSaveFile(parent, QStringLiteral("Save file as..."), initialName, kSaveFilter, QStringLiteral("rtf"));
}

// The typewriter style hint keeps a substitute font fixed-width when Courier New is missing; the
// size is in pixels, so it does not scale with the screen's DPI.
QFont EditorFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    return font;
}

// Indents every paragraph of the editor by 10 points (left and right); the
// first line starts at the left indent.
void IndentParagraphs(QTextEdit* edit)
{
    // The indent is a report constant in twips converted to pixels. mergeBlockFormat over a
    // whole-document selection changes only these margins and the text indent, and leaves each
    // paragraph's other block formatting as it was.
    const double indent = ReportIndentTwips * PixelsPerTwip();
    QTextCursor all(edit->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLeftMargin(indent);
    format.setRightMargin(indent);
    format.setTextIndent(0);
    all.mergeBlockFormat(format);
}

} // namespace

// Every public constructor delegates here. It builds widgets only, so the editor is still empty;
// the caller loads the text and then runs FormCreate.
TFormPrintPreview::TFormPrintPreview(QWidget* owner, QString* resultsFileName, bool printNow)
    : QDialog(owner), resultsFileName_(resultsFileName)
{
    setObjectName(QStringLiteral("FormPrintPreview"));
    setWindowTitle(QString::fromLatin1(PrintPreviewCaption.data(), static_cast<int>(PrintPreviewCaption.size())));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont formFont(QStringLiteral("Courier New"));
    formFont.setStyleHint(QFont::TypeWriter);
    setFont(formFont);
    // Defaults set per window; callers may replace these public members before a print or save
    // runs.
    ExecPrintDialog = [](QPrintDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    ChooseSaveFile = DesktopChooseSaveFile;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    edit_ = new QTextEdit(this);
    edit_->setObjectName(QStringLiteral("REPrintPreview"));
    edit_->setLineWrapMode(QTextEdit::NoWrap);
    // Without wrapping, each paragraph stays on one screen line, so the paragraph number shown in
    // the status panel matches the line the user sees.
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setFont(EditorFont());
    edit_->setAcceptRichText(true);

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The tool bar keeps the desktop's font so that every command fits the
    // window's width.
    toolBar_->setFont(QApplication::font("QToolBar"));
    toolBar_->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; } QToolButton { padding: 1px 2px; }"));
    toolBar_->setIconSize(QSize(16, 16));
    printAction_ = toolBar_->addAction(QStringLiteral("Print"));
    printAction_->setObjectName(QStringLiteral("PrintDialogExecute"));
    printAction_->setToolTip(QStringLiteral("Print"));
    saveAsAction_ = toolBar_->addAction(QStringLiteral("Save as..."));
    saveAsAction_->setObjectName(QStringLiteral("TBSaveAs"));
    saveAsAction_->setIconText(QStringLiteral("Save as..."));
    toolBar_->addAction(QStringLiteral("Undo"), edit_, &QTextEdit::undo);
    toolBar_->addAction(QStringLiteral("Cut"), edit_, &QTextEdit::cut);
    toolBar_->addAction(QStringLiteral("Copy"), edit_, &QTextEdit::copy);
    toolBar_->addAction(QStringLiteral("Paste"), edit_, &QTextEdit::paste);
    auto* fontSizeCaption = new QLabel(QStringLiteral("  Font size"), toolBar_);
    fontSizeCaption->setContentsMargins(0, 0, 4, 0);  // clear of the drop-down
    toolBar_->addWidget(fontSizeCaption);
    fontSize_ = new QComboBox(toolBar_);
    fontSize_->setObjectName(QStringLiteral("CBFontSize"));
    for (int size : PreviewFontSizes)
        fontSize_->addItem(QString::number(size), size);
    fontSize_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    toolBar_->addWidget(fontSize_);
    // Close gets a standard icon, and its button is switched to icon-only below, while the other
    // commands keep the tool bar's text-only style.
    closeAction_ = toolBar_->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"));
    closeAction_->setObjectName(QStringLiteral("TBClose"));
    // widgetForAction gives the button Qt made for the action; if it is some other kind of widget,
    // the cast yields null and the style is left as it is.
    if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(closeAction_)))
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(toolBar_);
    layout->addWidget(edit_, 1);

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setSizeGripEnabled(false);
    linePanel_ = new QLabel(QStringLiteral("  Line:"), statusBar_);
    linePanel_->setMinimumWidth(100);
    statusBar_->addWidget(linePanel_);
    layout->addWidget(statusBar_);

    // The editor's context menu with its shortcuts.
    auto* menuUndo = new QAction(QStringLiteral("&Undo"), this);
    menuUndo->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    // With this context the shortcut fires while focus is anywhere inside the dialog, including
    // the editor, once the action is added to the dialog below.
    menuUndo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(menuUndo, &QAction::triggered, edit_, &QTextEdit::undo);
    auto* menuCut = new QAction(QStringLiteral("Cu&t"), this);
    menuCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(menuCut, &QAction::triggered, edit_, &QTextEdit::cut);
    auto* menuCopy = new QAction(QStringLiteral("&Copy"), this);
    menuCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(menuCopy, &QAction::triggered, edit_, &QTextEdit::copy);
    auto* menuPaste = new QAction(QStringLiteral("&Paste"), this);
    menuPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(menuPaste, &QAction::triggered, edit_, &QTextEdit::paste);
    auto* menuDelete = new QAction(QStringLiteral("&Delete"), this);
    menuDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    connect(menuDelete, &QAction::triggered, this, [this] { edit_->textCursor().removeSelectedText(); });
    auto* menuSelectAll = new QAction(QStringLiteral("Select &All"), this);
    menuSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(menuSelectAll, &QAction::triggered, edit_, &QTextEdit::selectAll);
    addAction(menuUndo);  // Alt+Backspace is not one of the editor's own keys
    edit_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit_, &QTextEdit::customContextMenuRequested, this, [=, this](const QPoint& pos) {
        // The enabled states are refreshed from the selection, the undo stack and the clipboard
        // each time the menu opens. The menu is a local built per request; the actions outlive it
        // because the dialog owns them.
        const bool selected = edit_->textCursor().hasSelection();
        menuUndo->setEnabled(edit_->document()->isUndoAvailable());
        menuCut->setEnabled(selected);
        menuCopy->setEnabled(selected);
        menuDelete->setEnabled(selected);
        menuPaste->setEnabled(edit_->canPaste());
        QMenu menu(this);
        menu.addAction(menuUndo);
        menu.addSeparator();
        menu.addAction(menuCut);
        menu.addAction(menuCopy);
        menu.addAction(menuPaste);
        menu.addAction(menuDelete);
        menu.addSeparator();
        menu.addAction(menuSelectAll);
        menu.exec(edit_->viewport()->mapToGlobal(pos));
    });

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("TimerPrintDialog"));
    // The one-shot timer fires only while an event loop runs, so with printNow the print dialog
    // opens 2000 ms later, over a window that exec has already shown.
    timer_->setSingleShot(true);
    timer_->setInterval(2000);
    connect(timer_, &QTimer::timeout, this, &TFormPrintPreview::TimerPrintDialogTimer);
    if (printNow)
        timer_->start();

    // The lambdas drop the bool results of the slots, which triggered has no use for.
    connect(printAction_, &QAction::triggered, this, [this] { PrintDialogExecuteClick(); });
    connect(saveAsAction_, &QAction::triggered, this, [this] { TBSaveAsClick(); });
    connect(closeAction_, &QAction::triggered, this, &TFormPrintPreview::TBCloseClick);
    // activated fires only on a user's choice, not on setCurrentIndex in FormCreate, so setting
    // the default size applies no format to the text.
    connect(fontSize_, &QComboBox::activated, this, &TFormPrintPreview::CBFontSizeChange);

    // Key presses reach the editor itself and mouse presses reach its viewport, so both need the
    // filter for the line panel.
    edit_->installEventFilter(this);
    edit_->viewport()->installEventFilter(this);

    resize(476, 695);
    // Centres on the owner's top-level window; without an owner, the window system chooses the
    // position.
    if (owner != nullptr) {
        const QWidget* main = owner->window();
        move(main->geometry().center() - rect().center());
    }
}

TFormPrintPreview::TFormPrintPreview(QWidget* owner, const TPrimerMolInfo& mol, QString* resultsFileName,
                                     bool printNow)
    : TFormPrintPreview(owner, mol, ApplicationReportHeader(), resultsFileName, printNow)
{
}

TFormPrintPreview::TFormPrintPreview(QWidget* owner, const TPrimerMolInfo& mol, const TReportHeader& header,
                                     QString* resultsFileName, bool printNow)
    : TFormPrintPreview(owner, resultsFileName, printNow)
{
    // appTitle_ later names the print job.
    appTitle_ = QString::fromStdString(header.AppTitle);
    SetStyledText(edit_, BuildResultsReport(mol, header));
    FormCreate();
}

TFormPrintPreview::TFormPrintPreview(QWidget* owner, const QString& fileName, QString* resultsFileName,
                                     bool printNow)
    : TFormPrintPreview(owner, resultsFileName, printNow)
{
    appTitle_ = QString::fromStdString(ApplicationReportHeader().AppTitle);
    const std::string path = fileName.toStdString();
    // For an empty name, or one that is not a regular file, this is skipped: the editor stays
    // empty and the caption stays the one the private constructor set. If loading throws, the
    // message is shown and the caption still changes.
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        try {
            SetStyledText(edit_, LoadRichTextFile(path));
        } catch (const std::exception& e) {
            showMessage(QString::fromStdString(e.what()), PromptIcon::Error, this);
        }
        const std::string_view caption = PreviewCaptionForFile(path);
        setWindowTitle(QString::fromUtf8(caption.data(), static_cast<int>(caption.size())));
    }
    FormCreate();
}

TFormPrintPreview::~TFormPrintPreview() = default;

void TFormPrintPreview::FormCreate()
{
    // When the default size is not among PreviewFontSizes, findData gives -1 and no item is
    // selected; FontSize then falls back to the default because currentData is invalid.
    fontSize_->setCurrentIndex(fontSize_->findData(DefaultPreviewFontSize));
    IndentParagraphs(edit_);
    QTextCursor start(edit_->document());
    start.movePosition(QTextCursor::Start);
    edit_->setTextCursor(start);
    // Clearing the history after the load and the indenting keeps Undo from reverting to an empty
    // or unindented editor.
    edit_->document()->clearUndoRedoStacks();
}

int TFormPrintPreview::FontSize() const
{
    const QVariant size = fontSize_->currentData();
    return size.isValid() ? size.toInt() : DefaultPreviewFontSize;
}

QString TFormPrintPreview::StatusText() const { return linePanel_->text(); }

QPrinter& TFormPrintPreview::Printer()
{
    // A shared printer wins even if an own printer was made earlier. The own printer is made once,
    // in high resolution, and is kept, so settings chosen in one print dialog carry over to the
    // next print from this window.
    if (sharedPrinter_)
        return *sharedPrinter_;
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool TFormPrintPreview::PrintDialogExecuteClick()
{
    QPrinter& printer = Printer();
    printer.setDocName(appTitle_);
    const int size = FontSize();
    // fits reads the printer's page setup each time it is called, so the check is repeated after
    // the dialog. Example: a size accepted for one paper may be refused after a smaller paper is
    // picked.
    auto fits = [&] {
        const PageSetup setup = PageSetupOf(printer, size);
        if (PrintFontFitsPage(size, setup.dpiY, setup.pageHeight))
            return true;
        showMessage(QString::fromUtf8(FontTooLargeText.data(), static_cast<int>(FontTooLargeText.size())),
                    PromptIcon::Warning, this);
        return false;
    };
    if (!fits())
        return false;
    // The lines are taken once and serve both the dialog setup and the printing, so the job prints
    // the text the dialog was prepared for.
    const std::vector<std::string> lines = DocumentLines(edit_->document());
    const std::unique_ptr<QPrintDialog> dialog = MakePrintDialog(printer, this);
    PreparePrintDialog(*dialog, lines, printer, size);
    if (!ExecPrintDialog(*dialog))
        return false;
    // The dialog may have chosen another printer or paper.
    if (!fits())
        return false;
    // The range combines what the dialog chose on the printer with the editor's selection.
    const PrintRange range = PrintRangeOf(printer, edit_->textCursor());
    if (!PrintLines(printer, lines, size, range, appTitle_)) {
        // The message text is built from the printer's state after the failed job.
        showMessage(PrintFailedText(printer), PromptIcon::Error, this);
        return false;
    }
    return true;
}

void TFormPrintPreview::TimerPrintDialogTimer()
{
    // Stopping first also cancels a pending start when the slot is called directly.
    timer_->stop();
    PrintDialogExecuteClick();
}

void TFormPrintPreview::TBCloseClick() { accept(); }

void TFormPrintPreview::CBFontSizeChange()
{
    // The format carries only the point size, so merging it keeps the bold, colour and family of
    // the text.
    QTextCharFormat format;
    format.setFontPointSize(FontSize());
    QTextCursor cursor = edit_->textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    // Also sets the format for the next typed text; with no selection, only that text changes
    // size. Focus returns to the editor so typing can go on.
    edit_->mergeCurrentCharFormat(format);
    edit_->setFocus();
}

bool TFormPrintPreview::TBSaveAsClick()
{
    // Proposes the owner's last results name, or "Results.rtf" when there is no owner string or it
    // is empty.
    const QString initial = resultsFileName_ != nullptr && !resultsFileName_->isEmpty()
                                ? *resultsFileName_
                                : QStringLiteral("Results.rtf");
    const QString name = ChooseSaveFile(this, initial);
    if (name.isEmpty())
        return false;
    const std::string path = name.toStdString();
    try {
        const StyledText text = StyledTextFromDocument(edit_->document());
        // The chosen name decides the format; a failure in either writer ends up in the catch
        // below.
        if (SavesAsRichText(path))
            SaveRtfFile(path, text);
        else
            SavePlainTextFile(path, text);
    } catch (const std::exception& e) {
        showMessage(QString::fromStdString(e.what()), PromptIcon::Error, this);
        return false;
    }
    // The owner's name is updated only after a successful save, so a cancelled or failed save
    // keeps the old one.
    if (resultsFileName_ != nullptr)
        *resultsFileName_ = name;
    return true;
}

void TFormPrintPreview::UpdateLineStatus()
{
    // blockNumber counts from 0: a caret in the third paragraph gives 2 and shows "  Line: 3".
    linePanel_->setText(QStringLiteral("  Line: ") + QString::number(edit_->textCursor().blockNumber() + 1));
}

void TFormPrintPreview::REPrintPreviewKeyDown() { UpdateLineStatus(); }

void TFormPrintPreview::REPrintPreviewMouseDown() { UpdateLineStatus(); }

bool TFormPrintPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Runs before the editor moves the caret.
    if (watched == edit_ && event->type() == QEvent::KeyPress)
        REPrintPreviewKeyDown();
    else if (watched == edit_->viewport() && event->type() == QEvent::MouseButtonPress)
        REPrintPreviewMouseDown();
    // The filter never consumes an event, so the editor still handles every key and click it sees.
    return QDialog::eventFilter(watched, event);
}
