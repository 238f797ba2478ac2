// What a printed PDF holds, as the poppler tools read it: its text, a field
// of its description, the size of its first page.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace zvtest {

inline QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// The output of a tool; nothing when it is missing or does not finish.
inline std::optional<QString> Run(const char* tool, const QStringList& args)
{
    const QString exe = Tool(tool);
    if (exe.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(exe, args);
    if (!p.waitForFinished(30000))
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF, pages separated by form feeds.
inline std::optional<QString> PdfText(const QString& pdf)
{
    return Run("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// A field of pdfinfo ("Pages", "Title").
inline QString PdfInfo(const QString& pdf, const QString& field)
{
    const auto info = Run("pdfinfo", {pdf});
    if (!info)
        return {};
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    const auto match = re.match(*info);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The size of the PDF's first page in points, width by height (empty when
// pdfinfo cannot tell).
inline QSizeF PdfPageSize(const QString& pdf)
{
    const QRegularExpression re(QStringLiteral("^([0-9.]+) x ([0-9.]+)"));
    const auto match = re.match(PdfInfo(pdf, QStringLiteral("Page size")));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

// Expects a page of `width` by `height` points, to a point.
inline void ExpectPageSize(const QSizeF& page, double width, double height)
{
    EXPECT_NEAR(page.width(), width, 1.0);
    EXPECT_NEAR(page.height(), height, 1.0);
}

} // namespace zvtest
