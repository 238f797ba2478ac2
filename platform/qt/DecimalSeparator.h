// The decimal separator both programs take from the user's locale for their
// screens and reports.
#pragma once

class QLocale;

namespace zv {

// The locale's own decimal separator when that is one printable ASCII
// character, else "." (the report texts are byte strings).
char ReportDecimalSeparator(const QLocale& locale);

}  // namespace zv
