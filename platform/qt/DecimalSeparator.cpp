/*
 * Turns the locale's decimal separator into one report byte, or a point when it cannot be one.
 */
#include "platform/qt/DecimalSeparator.h"

#include <QLocale>
#include <QString>

namespace zv {

char ReportDecimalSeparator(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    // A comma (0x2C) passes, while a non-ASCII separator such as U+066B fails the 0x7F test.
    if (point.size() == 1 && point.front().unicode() > 0x20 && point.front().unicode() < 0x7F)
        return static_cast<char>(point.front().unicode());
    return '.';
}

}  // namespace zv
