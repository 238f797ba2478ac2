// The program's printer set-up, "Print Setup", shared by both programs.
//
// It chooses where the program's printer prints (any printer of the system,
// or into a PDF file), the paper size and the orientation; every later
// print that shows no print dialog goes there, and the print dialogs open
// with it. OK sets the printer up and prints nothing; Cancel leaves the
// printer as it was. The printer's margins are kept.
//
// The dialog opens with what the printer holds: a printer that prints into
// a file (as a print dialog leaves it after a print into a file) shows the
// print into a file and its file; a printer of the system shows that
// printer; a printer with neither shows the system's default printer, or,
// without one, the print into a file. The file field shows the printer's
// file, else defaultPdfFile(). The paper sizes are those the printer supports; a print
// into a file offers A3, A4, A5, A6, B4, B5, Letter, Legal, Executive and
// Tabloid, and the printer's own size when it is none of these.
//
// Use: PrintSetupDialog dialog(printer, window); dialog.exec();
#pragma once

#include <QDialog>
#include <QPageSize>
#include <QString>

class QComboBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace zv {

// The desktop's save dialog for the PDF file a print into a file writes,
// proposing `proposed` (".pdf" added to a name typed without extension);
// with `confirmReplace` an existing file is taken only after the dialog
// asks. Empty when the user gives none.
QString choosePdfFile(QWidget* parent, const QString& proposed, bool confirmReplace);

// The file a print into a file proposes when none was chosen yet: the
// application's name with ".pdf" in the user's documents folder, or in the
// home folder when there is no documents folder.
QString defaultPdfFile();

class PrintSetupDialog : public QDialog {
    Q_OBJECT

public:
    // The entry of the printer list that prints into a PDF file; it comes
    // after the printers of the system.
    static QString pdfEntryText();

    // Shows what `printer` holds; the printer must outlive the dialog.
    explicit PrintSetupDialog(QPrinter& printer, QWidget* parent = nullptr);

    // Sets the printer up as chosen and closes the dialog (OK).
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
    // Lists the paper sizes of the entry in front and selects `wanted`, or
    // one of the same size; failing that the printer's default paper.
    void FillPaperSizes(const QPageSize& wanted);
    void UpdateButtons();
    void BrowseClick();

    QPrinter& printer_;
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
