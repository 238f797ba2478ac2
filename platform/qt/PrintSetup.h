// The program's printer, shared by both programs: its set-up ("Print
// Setup"), the print dialog on it, and what a print says when it fails.
//
// Print Setup chooses where the program's printer prints (any printer of the
// system, or into a PDF file), the paper size and the orientation; every
// later print that shows no print dialog goes there, and the print dialogs
// open with it. OK sets the printer up and prints nothing; it refuses a file
// that cannot be written, saying which and why, and stays open. Cancel
// leaves the printer as it was. The printer's margins are kept.
//
// The dialog opens with what the printer holds: a printer that prints into
// a file (as a print dialog leaves it after a print into a file) shows the
// print into a file and its file; a printer of the system shows that
// printer; a printer with neither shows the system's default printer, or,
// without one, the print into a file. The file field shows the printer's
// file, else DefaultPdfFile(). The paper sizes are those the printer
// supports; a print into a file offers A3, A4, A5, A6, B4, B5, Letter,
// Legal, Executive and Tabloid, and the printer's own size when it is none
// of these. The paper chosen stays chosen while the user tries other
// printers, wherever the printer in front offers it.
//
// Use: PrintSetupDialog dialog(printer, window); dialog.exec();
#pragma once

#include <QDialog>
#include <QPageSize>
#include <QString>

#include <memory>

class QComboBox;
class QLineEdit;
class QPageLayout;
class QPrintDialog;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace zv {

// Whether the printer prints into a file (a file is chosen for it) rather
// than on a printer of the system.
bool PrintsIntoFile(const QPrinter& printer);

// The file a print into a file proposes when none was chosen yet: the
// application's name with ".pdf" in the user's documents folder, or in the
// home folder when there is no documents folder.
QString DefaultPdfFile();

// The desktop's save dialog for the PDF file a print into a file writes. It
// starts in the folder of `proposed` (or, when that folder is gone, the
// nearest folder above it that exists) with the name of `proposed`; a name
// typed without extension gets ".pdf". With `confirmReplace` an existing
// file is taken only after the dialog asks. Empty when the user gives none.
QString ChoosePdfFile(QWidget* parent, const QString& proposed, bool confirmReplace);

// Why a print cannot write into `file`, as the end of a sentence that
// begins with the file's name (for example "the folder "/a/b" does not
// exist"); empty when it can. The name must be a whole path. Nothing is
// written: the check makes no file that stays.
QString WhyFileCannotBeWritten(const QString& file);

// "The file "<file>" cannot be written: <why>." for a file that cannot be
// written (the name shortened in its middle when it is very long); empty
// when it can be.
QString FileNotWritableText(const QString& file);

// The message of a print on `printer` that failed: "Printing failed!" and,
// on the next line, the file or the printer and the reason.
QString PrintFailedText(const QPrinter& printer);

// Gives the printer the layout's paper and orientation, and its margins as
// far as the printer allows (a printer of the system cannot print on an
// edge narrower than its own).
void TakePageLayout(QPrinter& printer, const QPageLayout& layout);

// The print dialog on the program's printer. It opens on the printer or the
// file set up for it, and on the set-up's paper, orientation and margins,
// also in its printer properties; accepted without a change there, it
// prints on them (a printer chosen in the dialog that does not offer the
// paper prints on its own default paper). What the user changes in the
// dialog is what prints, and stays on the printer for later prints. The
// print into a file proposes the printer's file, else DefaultPdfFile().
std::unique_ptr<QPrintDialog> MakePrintDialog(QPrinter& printer, QWidget* parent);

class PrintSetupDialog : public QDialog {
    Q_OBJECT

public:
    // The entry of the printer list that prints into a PDF file; it comes
    // after the printers of the system.
    static QString PdfEntryText();

    // Shows what `printer` holds; the printer must outlive the dialog.
    explicit PrintSetupDialog(QPrinter& printer, QWidget* parent = nullptr);

    // Sets the printer up as chosen and closes the dialog (OK). A file name
    // that starts with "~" is taken in the home folder (the field shows it
    // so); a file that cannot be written is refused with a message, and the
    // dialog stays open.
    void accept() override;

    // Whether the entry in front is the print into a file.
    bool PrintsToFile() const;

    QComboBox* PrinterName() const { return printerName_; }
    QLineEdit* FileName() const { return fileName_; }
    QPushButton* BrowseButton() const { return browse_; }
    QComboBox* PaperSize() const { return paperSize_; }
    QRadioButton* Portrait() const { return portrait_; }
    QRadioButton* Landscape() const { return landscape_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    // The paper size of the entry in front of the paper list.
    QPageSize ChosenPaper() const;
    void PrinterChanged();
    // Lists the paper sizes of the entry in front and selects the paper the
    // user wants, or one of the same size; failing that the printer's
    // default paper.
    void FillPaperSizes();
    void UpdateButtons();
    void BrowseClick();

    QPrinter& printer_;
    // The paper the user chose last (at first the printer's): what the
    // paper list shows wherever the printer in front offers it.
    QPageSize wantedPaper_;
    bool fillingPapers_ = false;
    QComboBox* printerName_ = nullptr;
    QLineEdit* fileName_ = nullptr;
    QPushButton* browse_ = nullptr;
    QComboBox* paperSize_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace zv
