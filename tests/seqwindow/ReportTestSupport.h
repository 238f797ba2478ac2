// Shared pieces of the report window tests: the fixture documents, a PDF
// printer (also on A6 paper), the text and page count of a printed PDF
// (poppler-utils) and its text as lines that go on are read, a look
// at a modal dialog while it is open, and the answers to the property
// report's question for its file.
#pragma once

#include "documents/MolInfo.h"
#include "seqwindow/PrimerProperties.h"
#include "seqwindow/core/ReportTexts.h"
#include "platform/qt/PdfProbe.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zv::reporttest {

inline const TReportHeader kHeader{"Zentrovia", "1.1.2", "13.12.2026"};

// 150 bases with an upper primer at 11, a lower primer ending at 140 and a
// TaqMan probe on the lower strand at 50 (5' end at 74).
inline std::unique_ptr<TPrimerMolInfo> PlacedDoc()
{
    auto m = std::make_unique<TPrimerMolInfo>();
    m->ChangeFileName("/home/lab/seqs/fixture.fst");
    m->SetSequence("GCTAAAGACAATTACATAACATACACGTCAGCACGAAACTTGTTGGCCCAGTGTGAATCGCTTAAGGGTTAAGTAAGTGTGATGCATACGCC"
                   "TTTACTTNCTGTGTCCACCCCATCGGACTGGCATTTTTATTACACTCAGAAANAGAAC");
    m->SetUpperPrimer(false, 11, "", 20);
    m->SetLowerPrimer(false, 121, "", 20);
    m->SetTaqMan(50, 25, -1);
    return m;
}

using zvtest::PdfInfo;
using zvtest::PdfPageSize;
using zvtest::PdfText;
using zvtest::Run;
using zvtest::Tool;

inline void ToPdf(QPrinter& printer, const QString& pdf)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
}

// Whether the PDF text holds the line; runs of blanks count as one, since
// pdftotext spaces the columns by their printed positions.
inline bool HoldsLine(const QString& pdfText, const QString& line)
{
    return pdfText.simplified().contains(line.simplified());
}

// The PDF text as a reader puts together the lines that go on over further
// lines: without blanks and line ends, and without the page numbers at the
// foot of the pages ("Page %d" or the number alone).
inline QString Joined(const QString& pdfText)
{
    QStringList kept;
    const QRegularExpression pageNumber(QStringLiteral("^\\s*(Page )?\\d+\\s*$"));
    for (const QString& line : pdfText.split(QRegularExpression(QStringLiteral("[\\n\\f]"))))
        if (!pageNumber.match(line).hasMatch())
            kept.append(line);
    return kept.join(QString()).remove(QRegularExpression(QStringLiteral("\\s")));
}

// A 150-base document whose upper primer has 30 bases (at 11).
inline std::unique_ptr<TPrimerMolInfo> LongUpperPrimerDoc()
{
    auto m = PlacedDoc();
    m->SetUpperPrimer(false, 11, "", 30);
    return m;
}

// A print into `pdf` on A4 set up for the window's printer, as Print Setup
// does, so that the dialog opens on it whatever printers the system has.
inline void SetUpA4Pdf(QPrinter& printer, const QString& pdf)
{
    ToPdf(printer, pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

// A print into a PDF file on A6 paper, upright.
inline void ToA6Pdf(QPrinter& printer, const QString& pdf)
{
    ToPdf(printer, pdf);
    printer.setPageSize(QPageSize(QPageSize::A6));
    printer.setPageOrientation(QPageLayout::Portrait);
}

// Runs `inspect` on the first top-level widget of type W that shows up
// while `open` runs (a modal dialog or a popup menu), then closes it.
template <typename W>
inline bool WhileOpen(const std::function<void()>& open, const std::function<void(W*)>& inspect)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<W*>(top);
            if (w == nullptr || !w->isVisible())
                continue;
            poll.stop();
            seen = true;
            inspect(w);
            w->close();
            return;
        }
    });
    poll.start();
    open();
    poll.stop();
    return seen;
}

// Answers the property report's question for the file a print into a file
// writes, while it lives: the file proposed, or the answer given; records
// each proposal.
struct PrintFileAnswers {
    QStringList proposed;
    std::optional<QString> answer;
    PrintFileAnswers()
    {
        TFormPrimerProperties::PrintFileChooser = [this](QWidget*, const QString& file) {
            proposed.append(file);
            return answer ? *answer : file;
        };
    }
    ~PrintFileAnswers() { TFormPrimerProperties::PrintFileChooser = nullptr; }
    PrintFileAnswers(const PrintFileAnswers&) = delete;
    PrintFileAnswers& operator=(const PrintFileAnswers&) = delete;
};

} // namespace zv::reporttest
