// The print preview: a modal window with an editable rich-text editor that
// holds either the results report of a sequence window's document or a
// rich-text file (the search log). From it the user prints the text line by
// line with page footers in the chosen font size, changes the font size of
// the selected text, edits, and saves the text as rich text (".rtf") or
// plain text (any other extension).
//
// Use: construct with one of the two constructors (the owner is the
// sequence window, which also keeps the name the results were last saved
// under), exec(), then free the window. With print-now the print dialog
// opens by itself 2 seconds after creation.
#pragma once

#include "seqwindow/core/ReportTexts.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPrintDialog;
class QPrinter;
class QStatusBar;
class QTextEdit;
class QTimer;
class QToolBar;
class TPrimerMolInfo;

class TFormPrintPreview : public QDialog {
    Q_OBJECT

public:
    // The results report of `mol` (read now, not kept); caption "Print
    // preview". `resultsFileName` is the owner's last results file name,
    // read and written by "Save as..." (may be null).
    TFormPrintPreview(QWidget* owner, const TPrimerMolInfo& mol, QString* resultsFileName, bool printNow);
    // The same with the given header values.
    TFormPrintPreview(QWidget* owner, const TPrimerMolInfo& mol, const zv::TReportHeader& header,
                      QString* resultsFileName, bool printNow);
    // The rich text of a file; caption "Search log" when the name ends in
    // exactly "Log.rtf", else "Print preview". A file that does not exist
    // leaves the editor empty without a message.
    TFormPrintPreview(QWidget* owner, const QString& fileName, QString* resultsFileName, bool printNow);
    ~TFormPrintPreview() override;

    QTextEdit* REPrintPreview() const { return edit_; }
    QComboBox* CBFontSize() const { return fontSize_; }
    QStatusBar* StatusBar() const { return statusBar_; }
    QString StatusText() const;
    QTimer* TimerPrintDialog() const { return timer_; }
    QAction* PrintAction() const { return printAction_; }
    QAction* SaveAsAction() const { return saveAsAction_; }
    QAction* CloseAction() const { return closeAction_; }
    // The chosen font size in points.
    int FontSize() const;
    // The printer of this window: the one given to UsePrinter, else one of
    // its own (made on first use).
    QPrinter& Printer();
    // Prints on `printer` (kept by the caller, who set it up; null: a
    // printer of this window's own).
    void UsePrinter(QPrinter* printer) { sharedPrinter_ = printer; }

    // Shows the print dialog and returns whether it was accepted; the
    // default runs it modally (tests answer it).
    std::function<bool(QPrintDialog&)> ExecPrintDialog;
    // Asks for the file to save into, starting from `initialName`; an empty
    // result cancels. The default is the save dialog "Save file as...".
    std::function<QString(QWidget* parent, const QString& initialName)> ChooseSaveFile;

public slots:
    // Prints through the print dialog (all pages, a page range or the
    // selection). Returns whether a job was printed.
    bool PrintDialogExecuteClick();
    void TimerPrintDialogTimer();
    void TBCloseClick();
    void CBFontSizeChange();
    // Returns whether the text was saved.
    bool TBSaveAsClick();
    // Status panel: "  Line: " and the caret's line (from 1) as the caret
    // stands when a key or a mouse button goes down in the editor.
    void REPrintPreviewKeyDown();
    void REPrintPreviewMouseDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFormPrintPreview(QWidget* owner, QString* resultsFileName, bool printNow);
    void FormCreate();
    void UpdateLineStatus();

    QString* resultsFileName_ = nullptr;
    QTextEdit* edit_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* linePanel_ = nullptr;
    QTimer* timer_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    QPrinter* sharedPrinter_ = nullptr;
    QString appTitle_;
};
