#include "platform/qt/RichTextPrint.h"

#include "platform/Pagination.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace zv {

namespace {

// The resolution Qt lays a document out at before it prints it: the
// screen's, rounded.
qreal LayoutDpi(bool horizontal)
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY());
    return 100;
}

// Lays the document out on the printer as QTextDocument::print lays out its
// copy of a document without pages: 2 cm margins at the layout resolution,
// pages of the printer's printable area.
void LayOutAsPrinted(QTextDocument& document, QPrinter& printer)
{
    document.documentLayout()->setPaintDevice(&printer);
    const int horizontal = static_cast<int>((2 / 2.54) * LayoutDpi(true));
    const int vertical = static_cast<int>((2 / 2.54) * LayoutDpi(false));
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setLeftMargin(horizontal);
    frame.setRightMargin(horizontal);
    frame.setTopMargin(vertical);
    frame.setBottomMargin(vertical);
    document.rootFrame()->setFrameFormat(frame);
    document.setPageSize(QSizeF(printer.width(), printer.height()));
}

void SetWrapMode(QTextDocument& document, QTextOption::WrapMode mode)
{
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(mode);
    document.setDefaultTextOption(option);
}

QTextCharFormat TextFormatOf(const QTextBlock& block)
{
    const QTextBlock::iterator first = block.begin();
    return first.atEnd() ? block.charFormat() : first.fragment().charFormat();
}

// Replaces the rows of each picture too wide for the paper by their pieces
// (zv::WrapLines), cut where Qt's own layout on the printer breaks the rows.
void WrapPictures(QTextDocument& document, QPrinter& printer)
{
    std::vector<std::string> texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts.push_back(block.text().toStdString());
    std::vector<size_t> pictures;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (IsPictureAt(texts, i)) {
            pictures.push_back(i);
            i += 2;
        }
    }
    if (pictures.empty())
        return;

    // Where the rows of a picture are full: the probe breaks them anywhere.
    const std::unique_ptr<QTextDocument> probe(document.clone());
    SetWrapMode(*probe, QTextOption::WrapAnywhere);
    LayOutAsPrinted(*probe, printer);
    // From the last picture to the first, so that the block numbers of the
    // pictures before stay.
    for (auto picture = pictures.rbegin(); picture != pictures.rend(); ++picture) {
        const size_t first = *picture;
        const int at = static_cast<int>(first);
        int columns = INT_MAX;
        for (int row = 0; row < 3; ++row) {
            const QTextBlock block = probe->findBlockByNumber(at + row);
            probe->documentLayout()->blockBoundingRect(block);  // lays it out
            const QTextLayout* layout = block.layout();
            if (layout != nullptr && layout->lineCount() > 1)
                columns = std::min(columns, layout->lineAt(0).textLength());
        }
        if (columns == INT_MAX)
            continue;  // the picture fits

        std::array<QTextBlockFormat, 3> blockFormats;
        std::array<QTextCharFormat, 3> textFormats;
        for (int row = 0; row < 3; ++row) {
            const QTextBlock block = document.findBlockByNumber(at + row);
            blockFormats[static_cast<size_t>(row)] = block.blockFormat();
            textFormats[static_cast<size_t>(row)] = TextFormatOf(block);
        }
        QTextCursor cursor(document.findBlockByNumber(at));
        const QTextBlock last = document.findBlockByNumber(at + 2);
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // Measured in characters: the probe gave the width in characters.
        const auto characters = [](std::string_view text) { return static_cast<int>(CharCount(text)); };
        const std::vector<PrintedLine> pieces = WrapLines(texts, first, first + 3, std::max(1, columns), characters);
        for (size_t k = 0; k < pieces.size(); ++k) {
            const size_t row = pieces[k].sourceLine - first;
            if (k > 0)
                cursor.insertBlock(blockFormats[row], textFormats[row]);
            cursor.insertText(QString::fromStdString(pieces[k].text), textFormats[row]);
        }
    }
}

} // namespace

void PrintRichText(const QTextDocument& document, QPrinter& printer)
{
    // QTextDocument::print gives a printer without margins margins of 2 mm;
    // the pictures are measured on the page it prints.
    if (printer.pageLayout().margins(QPageLayout::Millimeter).isNull())
        printer.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    const std::unique_ptr<QTextDocument> copy(document.clone());
    SetWrapMode(*copy, QTextOption::WrapAtWordBoundaryOrAnywhere);
    WrapPictures(*copy, printer);
    copy->print(&printer);
}

} // namespace zv
