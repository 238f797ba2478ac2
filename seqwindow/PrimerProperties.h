// The modal dialog "Primer properties": six read-only reports on six tabs
// (sequence, upper primer, lower primer, PCR product, TaqMan probe, beacon)
// for the document of one sequence window, written once when the dialog is
// made. Tabs without a report are hidden and keep their index. "Print"
// prints the report in front, without a print dialog, on the program's
// printer as set up as one job titled with the application title and the
// tab's job text.
//
// Use: construct with the window's document and the window as parent,
// optionally SetActiveTab(index), exec(), then free the dialog.
#pragma once

#include "seqwindow/core/ReportTexts.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QPrinter;
class QPushButton;
class QTabWidget;
class QTextEdit;
class TPrimerMolInfo;

class TFormPrimerProperties : public QDialog {
    Q_OBJECT

public:
    // Writes the reports of `mol` (read now, not kept) with the header of
    // the running application; tab 0 is in front. The dialog is centred on
    // the parent's main window.
    explicit TFormPrimerProperties(const TPrimerMolInfo& mol, QWidget* parent = nullptr);
    // The same with the given header values (date, version).
    TFormPrimerProperties(const TPrimerMolInfo& mol, const zv::TReportHeader& header, QWidget* parent = nullptr);

    // Brings the tab with this index (zv::TPropertyTab) to the front.
    void SetActiveTab(int index);
    int ActiveTab() const;
    bool IsTabVisible(int index) const;

    QTabWidget* PCPrimerProperties() const { return pages_; }
    QTextEdit* RichEdit(int index) const;
    QPushButton* BtnOK() const { return btnOK_; }
    QPushButton* BtnPrint() const { return btnPrint_; }

    // The application title followed by the job text of the tab in front.
    QString PrintJobTitle() const;

    // The program's printer, which "Print" uses with its paper and
    // orientation. When it has nowhere to print (no file chosen for it and
    // no printer of the system), and when it is null (the default), "Print"
    // uses the system's default printer; with none, it says so. The dialog
    // does not own the printer and leaves its settings as they were.
    // When the printer prints into a file, "Print" first asks for the file
    // (proposing the one set up), so that no earlier printout is replaced
    // unasked; no answer prints nothing.
    void SetPrinter(QPrinter* printer) { printer_ = printer; }

    // Asks for the file a print into a file writes, proposing `proposed`;
    // empty when the user gives none. Tests replace it; empty (the default)
    // is the save dialog "Print to file".
    using TPrintFileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
    static TPrintFileChooser PrintFileChooser;

public slots:
    void BtnOKClick();
    // Prints the whole report of the tab in front, whatever pages an
    // earlier print chose; a failure is reported in a message box and
    // returns false.
    bool BtnPrintClick();

private:
    void Build(const TPrimerMolInfo& mol, const zv::TReportHeader& header);

    QTabWidget* pages_ = nullptr;
    std::array<QTextEdit*, zv::PropertyTabCount> edits_{};
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnPrint_ = nullptr;
    QPrinter* printer_ = nullptr;
    QString appTitle_;
};
