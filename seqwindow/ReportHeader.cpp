/*
 * Fills a report header from the running application: its display name, its version and today's
 * date in the locale's short format.
 */
#include "seqwindow/ReportHeader.h"

#include <QDate>
#include <QGuiApplication>
#include <QLocale>

namespace zv {

TReportHeader ApplicationReportHeader()
{
    TReportHeader h;
    const QString title = QGuiApplication::applicationDisplayName();
    // An empty display name leaves the header's default title as it is.
    if (!title.isEmpty())
        h.AppTitle = title.toStdString();
    h.AppVersion = QCoreApplication::applicationVersion().toStdString();
    h.Date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    return h;
}

} // namespace zv
