// The header values of the sequence window's reports, taken from the
// running application: its display name, its version and today's date in
// the user's short date format.
#pragma once

#include "seqwindow/core/ReportTexts.h"

namespace zv {

TReportHeader ApplicationReportHeader();

} // namespace zv
