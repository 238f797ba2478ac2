#include "platform/qt/PrintSetup.h"

#include "platform/qt/Prompts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVariant>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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

// Whether the printer of the system with this name offers the paper.
bool PrinterOffers(const QString& name, const QPageSize& paper)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull() || !paper.isValid())
        return false;
    const QList<QPageSize> supported = info.supportedPageSizes();
    return IndexOfSize({supported.begin(), supported.end()}, paper) >= 0;
}

QLabel* Caption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

// A file or folder name as a message shows it: whole, in quotes, unless it
// is too long for a message box, when its middle gives way to an ellipsis.
QString Quoted(const QString& name)
{
    constexpr qsizetype kLongest = 120;
    constexpr qsizetype kEnd = 56;
    if (name.size() <= kLongest)
        return QLatin1Char('"') + name + QLatin1Char('"');
    return QLatin1Char('"') + name.left(kEnd) + QChar(0x2026) + name.right(kEnd) + QLatin1Char('"');
}

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// "~" and "~/..." name the home folder.
QString WithHomeFolder(const QString& name)
{
    if (name == QLatin1String("~"))
        return QDir::homePath();
    if (name.startsWith(QLatin1String("~/")))
        return QDir(QDir::homePath()).filePath(name.mid(2));
    return name;
}

// The nearest name at or above `path` that exists (the root at the latest).
QString NearestExisting(QString path)
{
    while (!QFileInfo::exists(path)) {
        const QString up = QFileInfo(path).absolutePath();
        if (up == path)
            break;
        path = up;
    }
    return path;
}

// The folder of `path` when it exists, else the nearest folder above it
// that does.
QString NearestExistingFolder(const QString& path)
{
    const QString above = NearestExisting(QFileInfo(path).absolutePath());
    return QFileInfo(above).isDir() ? above : QFileInfo(above).absolutePath();
}

} // namespace

bool PrintsIntoFile(const QPrinter& printer) { return !printer.outputFileName().isEmpty(); }

QString DefaultPdfFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QStringLiteral("print");
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

QString ChoosePdfFile(QWidget* parent, const QString& proposed, bool confirmReplace)
{
    // The save dialog starts in the last folder it showed when the folder of
    // the name it is given does not exist; the nearest folder that does is
    // closer to what was set up.
    QString start = proposed;
    if (QDir::isAbsolutePath(proposed))
        start = QDir(NearestExistingFolder(proposed)).filePath(QFileInfo(proposed).fileName());
    return chooseSaveFile(parent, QStringLiteral("Print to file"), start, QStringLiteral("PDF files (*.pdf)"),
                          QStringLiteral("pdf"), confirmReplace);
}

QString WhyFileCannotBeWritten(const QString& file)
{
    if (file.isEmpty() || !QDir::isAbsolutePath(file))
        return QStringLiteral("the name does not say in which folder; give the whole path");
    const QByteArray path = QFile::encodeName(file);
    bool tooLong = path.size() >= PATH_MAX;
    for (const QByteArray& part : path.split('/'))
        tooLong = tooLong || part.size() > NAME_MAX;
    if (tooLong)
        return QStringLiteral("the name is longer than the system allows");

    const QFileInfo info(file);
    if (info.isDir())
        return QStringLiteral("it is a folder");
    if (info.exists()) {
        // Opened to append, the file stays as it is.
        const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return QString();
        }
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return QStringLiteral("you may not change it");
        return QStringLiteral("it cannot be opened for writing (%1)").arg(SystemReason(error));
    }

    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        // The nearest name above the file that exists tells why.
        const QString above = NearestExisting(folder);
        if (!QFileInfo(above).isDir())
            return QStringLiteral("%1 is a file, not a folder").arg(Quoted(above));
        return QStringLiteral("the folder %1 does not exist").arg(Quoted(folder));
    }
    // Whether the folder takes a new file: one made and removed at once.
    QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".print-check-XXXXXX")));
    const int fd = ::mkstemp(probe.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
        return QString();
    }
    const int error = errno;
    if (error == EACCES || error == EPERM)
        return QStringLiteral("you may not write in the folder %1").arg(Quoted(folder));
    return QStringLiteral("the folder %1 takes no new file (%2)").arg(Quoted(folder), SystemReason(error));
}

QString FileNotWritableText(const QString& file)
{
    const QString why = WhyFileCannotBeWritten(file);
    if (why.isEmpty())
        return QString();
    return QStringLiteral("The file %1 cannot be written: %2.").arg(Quoted(file), why);
}

QString PrintFailedText(const QPrinter& printer)
{
    QString why;
    if (PrintsIntoFile(printer)) {
        why = FileNotWritableText(printer.outputFileName());
        if (why.isEmpty())
            why = QStringLiteral("The file %1 could not be written.").arg(Quoted(printer.outputFileName()));
    } else if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()) {
        why = QStringLiteral("Neither a printer nor a file is chosen to print on.");
    } else if (QPrinterInfo::printerInfo(printer.printerName()).isNull()) {
        why = QStringLiteral("The printer %1 is not installed.").arg(Quoted(printer.printerName()));
    } else {
        why = QStringLiteral("The printer %1 did not take the job.").arg(Quoted(printer.printerName()));
    }
    return QStringLiteral("Printing failed!\r\n") + why;
}

void TakePageLayout(QPrinter& printer, const QPageLayout& layout)
{
    if (printer.setPageLayout(layout))
        return;
    printer.setPageSize(layout.pageSize());
    printer.setPageOrientation(layout.orientation());
    printer.setPageMargins(layout.margins(), layout.units());
}

namespace {

// Keeps the set-up's paper in Qt's print dialog. The dialog's printer
// properties (its page set-up, made when they are first needed) open on the
// default paper of the printer in front, with the printer's orientation,
// and the dialog gives the printer that paper when it is accepted, unless
// the user confirmed other paper there. So the properties are shown with
// the set-up's paper and margins until the user confirms them (OK), and a
// dialog accepted without such a confirmation puts the set-up's page layout
// back.
class SetUpKeeper : public QObject {
public:
    SetUpKeeper(QPrintDialog& dialog, QPrinter& printer, const QPageLayout& setUp)
        : QObject(&dialog), printer_(printer), setUp_(setUp)
    {
        dialog.installEventFilter(this);
        connect(&dialog, &QDialog::accepted, this, &SetUpKeeper::Accepted);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished && watched == parent()) {
            // The printer properties are a dialog of their own, polished
            // as it is about to show.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (qobject_cast<QDialog*>(child) != nullptr && child != watched)
                child->installEventFilter(this);
        } else if (event->type() == QEvent::Show && watched != parent()) {
            // Sent before the window appears.
            PropertiesShown(static_cast<QDialog*>(watched));
        }
        return false;
    }

private:
    void PropertiesShown(QDialog* properties)
    {
        auto* sizes = properties->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        if (sizes == nullptr)
            return;  // another dialog (a message, the file dialog)
        if (properties != properties_) {
            // New properties come with each printer chosen in the dialog.
            properties_ = properties;
            confirmed_ = false;
            connect(properties, &QDialog::accepted, this, [this, properties] {
                if (properties == properties_)
                    confirmed_ = true;
            });
        }
        if (confirmed_)
            return;  // they show what the user confirmed
        int paper = -1;
        for (int i = 0; i < sizes->count() && paper < 0; ++i) {
            const QPageSize size = sizes->itemData(i).value<QPageSize>();
            if (size.isValid() && size.isEquivalentTo(setUp_.pageSize()))
                paper = i;
        }
        if (paper < 0)
            return;  // the printer's own paper, with its own margins
        sizes->setCurrentIndex(paper);
        // The paper comes with the printer's narrowest margins; the set-up's
        // go back, in the unit shown. (The orientation is the printer's.)
        auto* units = properties->findChild<QComboBox*>(QStringLiteral("unitCombo"));
        if (units == nullptr || !units->currentData().canConvert<QPageLayout::Unit>())
            return;
        const QMarginsF margins = setUp_.margins(units->currentData().value<QPageLayout::Unit>());
        const std::pair<const char*, qreal> edges[] = {{"leftMargin", margins.left()},
                                                       {"topMargin", margins.top()},
                                                       {"rightMargin", margins.right()},
                                                       {"bottomMargin", margins.bottom()}};
        for (const auto& [name, value] : edges)
            if (auto* box = properties->findChild<QDoubleSpinBox*>(QString::fromLatin1(name)))
                box->setValue(value);
    }

    void Accepted()
    {
        if (properties_ != nullptr && confirmed_)
            return;  // the dialog gave the printer the paper the user confirmed
        // A printer chosen in the dialog that does not offer the paper keeps
        // its own default paper.
        if (!PrintsIntoFile(printer_) && !PrinterOffers(printer_.printerName(), setUp_.pageSize())) {
            printer_.setPageOrientation(setUp_.orientation());
            return;
        }
        TakePageLayout(printer_, setUp_);
    }

    QPrinter& printer_;
    const QPageLayout setUp_;
    QPointer<QDialog> properties_;
    bool confirmed_ = false;
};

} // namespace

std::unique_ptr<QPrintDialog> MakePrintDialog(QPrinter& printer, QWidget* parent)
{
    const bool toFile = PrintsIntoFile(printer);
    const QString file = printer.outputFileName();
    const QPageLayout layout = printer.pageLayout();
    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    // Qt's dialog on Linux has just switched a printer that prints into a
    // file to the system's default printer; with the file back, it opens on
    // the print into that file.
    if (toFile && (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName() != file)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageLayout(layout);
    }
    // Without a file set up, the print into a file proposes the one Print
    // Setup proposes (Qt's dialog would propose "print.pdf" in the current
    // folder).
    if (!toFile) {
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            name->setText(DefaultPdfFile());
    }
    new SetUpKeeper(*dialog, printer, layout);
    return dialog;
}

QString PrintSetupDialog::PdfEntryText() { return QStringLiteral("Print to File (PDF)"); }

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
    browse_ = new QPushButton(QStringLiteral("&Browse..."), printerGroup);
    browse_->setObjectName(QStringLiteral("BtnBrowse"));
    browse_->setAutoDefault(false);
    auto* printerGrid = new QGridLayout(printerGroup);
    printerGrid->addWidget(Caption(QStringLiteral("&Name:"), printerName_), 0, 0);
    printerGrid->addWidget(printerName_, 0, 1, 1, 2);
    printerGrid->addWidget(Caption(QStringLiteral("&File:"), fileName_), 1, 0);
    printerGrid->addWidget(fileName_, 1, 1);
    printerGrid->addWidget(browse_, 1, 2);
    printerGrid->setColumnStretch(1, 1);

    auto* paperGroup = new QGroupBox(QStringLiteral("Paper"), this);
    paperSize_ = new QComboBox(paperGroup);
    paperSize_->setObjectName(QStringLiteral("CBPaperSize"));
    auto* paperRow = new QHBoxLayout(paperGroup);
    paperRow->addWidget(Caption(QStringLiteral("&Size:"), paperSize_));
    paperRow->addWidget(paperSize_, 1);

    auto* orientationGroup = new QGroupBox(QStringLiteral("Orientation"), this);
    portrait_ = new QRadioButton(QStringLiteral("&Portrait"), orientationGroup);
    portrait_->setObjectName(QStringLiteral("RBPortrait"));
    landscape_ = new QRadioButton(QStringLiteral("&Landscape"), orientationGroup);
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
    printerName_->addItem(PdfEntryText());

    // The entry in front: the printer's own choice, else the default printer,
    // else the file.
    int entry = printerName_->count() - 1;
    if (!PrintsIntoFile(printer_)) {
        const QString own = printer_.outputFormat() == QPrinter::NativeFormat ? printer_.printerName() : QString();
        const int ownIndex = static_cast<int>(printers.indexOf(own));
        const int defaultIndex = static_cast<int>(printers.indexOf(QPrinterInfo::defaultPrinterName()));
        if (!own.isEmpty() && ownIndex >= 0)
            entry = ownIndex;
        else if (defaultIndex >= 0)
            entry = defaultIndex;
    }
    printerName_->setCurrentIndex(entry);
    fileName_->setText(PrintsIntoFile(printer_) ? printer_.outputFileName() : DefaultPdfFile());

    const QPageLayout layoutNow = printer_.pageLayout();
    wantedPaper_ = layoutNow.pageSize();
    FillPaperSizes();
    (layoutNow.orientation() == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);
    UpdateButtons();

    connect(printerName_, &QComboBox::currentIndexChanged, this, &PrintSetupDialog::PrinterChanged);
    connect(paperSize_, &QComboBox::currentIndexChanged, this, [this] {
        if (!fillingPapers_ && paperSize_->currentIndex() >= 0)
            wantedPaper_ = ChosenPaper();
    });
    connect(fileName_, &QLineEdit::textChanged, this, &PrintSetupDialog::UpdateButtons);
    connect(browse_, &QPushButton::clicked, this, &PrintSetupDialog::BrowseClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &PrintSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrintSetupDialog::reject);
}

bool PrintSetupDialog::PrintsToFile() const { return printerName_->currentData().toString().isEmpty(); }

QPageSize PrintSetupDialog::ChosenPaper() const { return paperSize_->currentData().value<QPageSize>(); }

void PrintSetupDialog::PrinterChanged()
{
    FillPaperSizes();
    UpdateButtons();
}

void PrintSetupDialog::FillPaperSizes()
{
    const QPageSize& wanted = wantedPaper_;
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
    // Filling the list is no choice of the user's.
    fillingPapers_ = true;
    paperSize_->clear();
    for (const QPageSize& size : sizes)
        paperSize_->addItem(size.name(), QVariant::fromValue(size));
    paperSize_->setCurrentIndex(std::max(0, IndexOfSize(sizes, fallback)));
    fillingPapers_ = false;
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
    const QString file = ChoosePdfFile(this, WithHomeFolder(fileName_->text().trimmed()), false);
    if (!file.isEmpty())
        fileName_->setText(file);
}

void PrintSetupDialog::accept()
{
    if (!ok_->isEnabled())
        return;
    const QPageLayout before = printer_.pageLayout();
    if (PrintsToFile()) {
        const QString file = WithHomeFolder(fileName_->text().trimmed());
        if (file != fileName_->text())
            fileName_->setText(file);
        const QString refusal = FileNotWritableText(file);
        if (!refusal.isEmpty()) {
            showMessage(refusal, PromptIcon::Error, this);
            fileName_->setFocus();
            return;
        }
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(file);
    } else {
        // A file name left on the printer would send its prints there.
        printer_.setOutputFileName(QString());
        printer_.setOutputFormat(QPrinter::NativeFormat);
        printer_.setPrinterName(printerName_->currentData().toString());
    }
    // The margins stay as they were, as far as the printer allows.
    TakePageLayout(printer_, QPageLayout(ChosenPaper(),
                                         landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         before.margins(), before.units()));
    QDialog::accept();
}

} // namespace zv
