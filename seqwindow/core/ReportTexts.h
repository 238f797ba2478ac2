// The report texts of the sequence window: the six property reports of the
// "Primer properties" dialog and the results report of the print preview,
// written into the styled-text model from what the document holds and the
// oligo routines; plus the small rules of the print preview that tests want
// without a window (caption, save format, whether the print font fits).
//
// Plain C++: the windows hand over the header values (application title,
// version, today's date) and render the texts they get back.
#pragma once

#include "platform/StyledText.h"

#include <array>
#include <string>
#include <string_view>

class TPrimerMolInfo;

namespace zv {

// The values of the grey header line that opens every report.
struct TReportHeader {
    std::string AppTitle = "Zentrovia";
    std::string AppVersion;
    std::string Date;  // today in the user's short date format
};

// Paragraph indent of the reports: 10 points.
inline constexpr int ReportIndentTwips = 200;

// Text size of the property reports, and of the results report, which is
// written in the print preview's own size.
inline constexpr int PropertyReportSizePt = 10;
inline constexpr int ResultsReportSizePt = 8;

// ---- property reports -----------------------------------------------------------

// The tabs of the property dialog, in their order.
enum TPropertyTab : int {
    PropertyTabSequence = 0,
    PropertyTabUpper = 1,
    PropertyTabLower = 2,
    PropertyTabPCR = 3,
    PropertyTabTaqMan = 4,
    PropertyTabBeacon = 5,
};
inline constexpr int PropertyTabCount = 6;

struct TPropertyReports {
    std::array<StyledText, PropertyTabCount> Texts;
    // Tabs without a report are hidden (they keep their index).
    std::array<bool, PropertyTabCount> Visible{};
};

// All six reports of the document. The Sequence tab always shows; the
// primer, probe and beacon tabs show when their oligo is present (the Beacon
// tab on the placed beacon text, though its report needs the beacon loop);
// the PCR tab when the document has a product.
TPropertyReports BuildPropertyReports(const TPrimerMolInfo& mol, const TReportHeader& header);

// The single reports (each starts with the header block).
StyledText SequencePropertiesReport(const TPrimerMolInfo& mol, const TReportHeader& header);
StyledText PrimerPropertiesReport(const TPrimerMolInfo& mol, const TReportHeader& header, bool upper);
StyledText PCRPropertiesReport(const TPrimerMolInfo& mol, const TReportHeader& header);
StyledText TaqManPropertiesReport(const TPrimerMolInfo& mol, const TReportHeader& header);
StyledText BeaconPropertiesReport(const TPrimerMolInfo& mol, const TReportHeader& header);

// The text appended to the application title for the print job of a tab
// ("  Sequence properties", ...); empty for an index outside the tabs.
std::string_view PropertiesJobTitle(int tab);

// ---- results report -------------------------------------------------------------

// The results report of the print preview: header, sequence, primers, pair
// and product, TaqMan probe, beacon, and the annealing sections of the
// oligos present.
StyledText BuildResultsReport(const TPrimerMolInfo& mol, const TReportHeader& header);

// ---- print preview rules --------------------------------------------------------

inline constexpr std::string_view PrintPreviewCaption = "Print preview";
inline constexpr std::string_view SearchLogCaption = "Search log";

// "Search log" when the last 7 characters of the name are exactly
// "Log.rtf" (letter case matters), else "Print preview".
std::string_view PreviewCaptionForFile(std::string_view fileName);

// Saving writes rich text only when the extension is exactly ".rtf".
bool SavesAsRichText(std::string_view fileName);

// The font sizes offered for the preview and its printing; "10" is chosen.
inline constexpr std::array<int, 6> PreviewFontSizes = {8, 9, 10, 12, 14, 18};
inline constexpr int DefaultPreviewFontSize = 10;

// Whether at least one line of the font fits on a page between the top
// margin and the footer (see zv::ComputePrintMetrics); a printer that
// reports no resolution or no page height fits nothing.
bool PrintFontFitsPage(int fontSizePt, int dpiY, int pageHeight);

inline constexpr std::string_view FontTooLargeText =
    "The font size is too large for the page. Choose a smaller font size.";

// The file name without its folder ("/" or "\" separated).
std::string_view FileNameOnly(std::string_view path);

} // namespace zv
