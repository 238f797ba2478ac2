#include "platform/qt/PrintSetup.h"

#include "platform/qt/Prompts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVariant>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace zv {

namespace {

std::vector<QPageSize> StandardPaperSizes()
{
    std::vector<QPageSize> sizes;
    for (QPageSize::PageSizeId id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::A6, QPageSize::B4,
                                     QPageSize::B5, QPageSize::Letter, QPageSize::Legal, QPageSize::Executive,
                                     QPageSize::Tabloid})
        sizes.emplace_back(id);
    return sizes;
}

// The index of the size in `sizes` that is `wanted` or of the same size; -1
// when there is none.
int IndexOfSize(const std::vector<QPageSize>& sizes, const QPageSize& wanted)
{
    const auto same = std::find_if(sizes.begin(), sizes.end(),
                                   [&](const QPageSize& s) { return s.isEquivalentTo(wanted); });
    return same == sizes.end() ? -1 : static_cast<int>(same - sizes.begin());
}

QLabel* Caption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

} // namespace

QString choosePdfFile(QWidget* parent, const QString& proposed, bool confirmReplace)
{
    return chooseSaveFile(parent, QStringLiteral("Print to file"), proposed, QStringLiteral("PDF files (*.pdf)"),
                          QStringLiteral("pdf"), confirmReplace);
}

QString defaultPdfFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QStringLiteral("print");
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

QString PrintSetupDialog::pdfEntryText() { return QStringLiteral("Print to File (PDF)"); }

PrintSetupDialog::PrintSetupDialog(QPrinter& printer, QWidget* parent) : QDialog(parent), printer_(printer)
{
    setObjectName(QStringLiteral("PrintSetupDialog"));
    setWindowTitle(QStringLiteral("Print Setup"));

    auto* printerGroup = new QGroupBox(QStringLiteral("Printer"), this);
    printerName_ = new QComboBox(printerGroup);
    printerName_->setObjectName(QStringLiteral("CBPrinterName"));
    printerName_->setMinimumContentsLength(32);
    printerName_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fileName_ = new QLineEdit(printerGroup);
    fileName_->setObjectName(QStringLiteral("EditFileName"));
    // Room for a path in the home folder.
    fileName_->setMinimumWidth(fileName_->fontMetrics().averageCharWidth() * 44);
    browse_ = new QPushButton(QStringLiteral("Browse..."), printerGroup);
    browse_->setObjectName(QStringLiteral("BtnBrowse"));
    browse_->setAutoDefault(false);
    auto* printerGrid = new QGridLayout(printerGroup);
    printerGrid->addWidget(Caption(QStringLiteral("Name:"), printerName_), 0, 0);
    printerGrid->addWidget(printerName_, 0, 1, 1, 2);
    printerGrid->addWidget(Caption(QStringLiteral("File:"), fileName_), 1, 0);
    printerGrid->addWidget(fileName_, 1, 1);
    printerGrid->addWidget(browse_, 1, 2);
    printerGrid->setColumnStretch(1, 1);

    auto* paperGroup = new QGroupBox(QStringLiteral("Paper"), this);
    paperSize_ = new QComboBox(paperGroup);
    paperSize_->setObjectName(QStringLiteral("CBPaperSize"));
    auto* paperRow = new QHBoxLayout(paperGroup);
    paperRow->addWidget(Caption(QStringLiteral("Size:"), paperSize_));
    paperRow->addWidget(paperSize_, 1);

    auto* orientationGroup = new QGroupBox(QStringLiteral("Orientation"), this);
    portrait_ = new QRadioButton(QStringLiteral("Portrait"), orientationGroup);
    portrait_->setObjectName(QStringLiteral("RBPortrait"));
    landscape_ = new QRadioButton(QStringLiteral("Landscape"), orientationGroup);
    landscape_->setObjectName(QStringLiteral("RBLandscape"));
    auto* orientationColumn = new QVBoxLayout(orientationGroup);
    orientationColumn->addWidget(portrait_);
    orientationColumn->addWidget(landscape_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("BtnOK"));
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    cancel_->setObjectName(QStringLiteral("BtnCancel"));

    auto* lower = new QHBoxLayout;
    lower->addWidget(paperGroup, 1);
    lower->addWidget(orientationGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerGroup);
    layout->addLayout(lower);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The printers of the system, then the print into a file. Each printer
    // entry holds the printer's name; the file entry holds none.
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    for (const QString& name : printers)
        printerName_->addItem(name, name);
    if (!printers.isEmpty())
        printerName_->insertSeparator(printerName_->count());
    printerName_->addItem(pdfEntryText());

    // The entry in front: the printer's own choice, else the default printer,
    // else the file.
    int entry = printerName_->count() - 1;
    if (printer_.outputFileName().isEmpty()) {
        const QString own = printer_.outputFormat() == QPrinter::NativeFormat ? printer_.printerName() : QString();
        const int ownIndex = static_cast<int>(printers.indexOf(own));
        const int defaultIndex = static_cast<int>(printers.indexOf(QPrinterInfo::defaultPrinterName()));
        if (!own.isEmpty() && ownIndex >= 0)
            entry = ownIndex;
        else if (defaultIndex >= 0)
            entry = defaultIndex;
    }
    printerName_->setCurrentIndex(entry);
    fileName_->setText(printer_.outputFileName().isEmpty() ? defaultPdfFile() : printer_.outputFileName());

    const QPageLayout layoutNow = printer_.pageLayout();
    FillPaperSizes(layoutNow.pageSize());
    (layoutNow.orientation() == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);
    UpdateButtons();

    connect(printerName_, &QComboBox::currentIndexChanged, this, &PrintSetupDialog::PrinterChanged);
    connect(fileName_, &QLineEdit::textChanged, this, &PrintSetupDialog::UpdateButtons);
    connect(browse_, &QPushButton::clicked, this, &PrintSetupDialog::BrowseClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &PrintSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrintSetupDialog::reject);
}

bool PrintSetupDialog::PrintsToFile() const { return printerName_->currentData().toString().isEmpty(); }

QPageSize PrintSetupDialog::ChosenPaper() const { return paperSize_->currentData().value<QPageSize>(); }

void PrintSetupDialog::PrinterChanged()
{
    FillPaperSizes(paperSize_->currentIndex() >= 0 ? ChosenPaper() : printer_.pageLayout().pageSize());
    UpdateButtons();
}

void PrintSetupDialog::FillPaperSizes(const QPageSize& wanted)
{
    std::vector<QPageSize> sizes;
    QPageSize fallback = wanted;
    if (PrintsToFile()) {
        sizes = StandardPaperSizes();
        // A file takes any paper, so the size the printer has stays on offer.
        if (wanted.isValid() && IndexOfSize(sizes, wanted) < 0)
            sizes.push_back(wanted);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printerName_->currentData().toString());
        const QList<QPageSize> supported = info.supportedPageSizes();
        sizes.assign(supported.begin(), supported.end());
        if (sizes.empty())
            sizes = StandardPaperSizes();
        if (IndexOfSize(sizes, wanted) < 0)
            fallback = info.defaultPageSize();
    }
    paperSize_->clear();
    for (const QPageSize& size : sizes)
        paperSize_->addItem(size.name(), QVariant::fromValue(size));
    paperSize_->setCurrentIndex(std::max(0, IndexOfSize(sizes, fallback)));
}

void PrintSetupDialog::UpdateButtons()
{
    const bool toFile = PrintsToFile();
    fileName_->setEnabled(toFile);
    browse_->setEnabled(toFile);
    ok_->setEnabled(!toFile || !fileName_->text().trimmed().isEmpty());
}

void PrintSetupDialog::BrowseClick()
{
    // Nothing is written now: the print that writes the file asks about an
    // earlier printout there.
    const QString file = choosePdfFile(this, fileName_->text().trimmed(), false);
    if (!file.isEmpty())
        fileName_->setText(file);
}

void PrintSetupDialog::accept()
{
    if (!ok_->isEnabled())
        return;
    const QPageLayout before = printer_.pageLayout();
    if (PrintsToFile()) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(fileName_->text().trimmed());
    } else {
        // A file name left on the printer would send its prints there.
        printer_.setOutputFileName(QString());
        printer_.setOutputFormat(QPrinter::NativeFormat);
        printer_.setPrinterName(printerName_->currentData().toString());
    }
    printer_.setPageSize(ChosenPaper());
    printer_.setPageOrientation(landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The margins stay as they were, as far as the printer allows.
    printer_.setPageMargins(before.margins(), before.units());
    QDialog::accept();
}

} // namespace zv
