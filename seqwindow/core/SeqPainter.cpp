/*
 * Paints the sequence window's canvases from the document and the view state: the Tm or dG graph
 * with its left and right axis panels, the cursor over the graph, the base strip and the overview
 * bar. Every painter first asks IsDrawable; when it fails, the graph panels are filled grey with a
 * notice and the strip and overview painters return false without drawing. PaintBoxTempsPaint
 * calls ComputeGraphRange before any GraphY call, because GraphMin, GraphMax and GraphScale in the
 * view feed that mapping. Graph and strip share one column mapping: base i sits at x = (i -
 * FirstVisible + 1) * C, and its graph point is at that x plus 5.
 */
#include "seqwindow/core/SeqPainter.h"

#include "documents/MolInfo.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace zv::seqview {

namespace {

constexpr int C = BaseColumnWidth;

// The last visible base that exists on the sequence.
int LastDrawn(const TPrimerMolInfo& mol, const TSeqViewState& view)
{
    return std::min(view.LastVisible, mol.SeqLength);
}

// Bases are 1-based; any index outside the strand yields a space, so a cell is still written over
// (for example i = 0 or i = size + 1).
std::string BaseAt(const std::string& strand, int i)
{
    if (i < 1 || static_cast<std::size_t>(i) > strand.size())
        return " ";
    return std::string(1, strand[static_cast<std::size_t>(i - 1)]);
}

void Fill(TCanvas& canvas, TColor color)
{
    canvas.SetBrush(color);
    canvas.FillRect({0, 0, canvas.Width(), canvas.Height()});
}

// Widens a range by one plotted value, as each graph kind allows.
void Widen(TSeqViewState& view, uint8_t kind, float v)
{
    // NaN values leave the range unchanged. For Tm the floor drops only for values above 10 and
    // the ceiling rises freely; for dG the ceiling rises only for values below -1 and the floor
    // drops freely.
    if (std::isnan(v))
        return;
    if (kind == 1) {
        if (v > view.GraphMax)
            view.GraphMax = v;
        if (v < view.GraphMin && v > 10.0f)
            view.GraphMin = v;
    } else {
        if (v > view.GraphMax && v < -1.0f)
            view.GraphMax = v;
        if (v < view.GraphMin)
            view.GraphMin = v;
    }
}

void DrawNotDrawableGraph(const TPrimerMolInfo& mol, const TSeqViewState& view, TCanvas& graph, TCanvas& left,
                          TCanvas& right)
{
    Fill(graph, view.Colors.BtnFace);
    // The notice is left out while the document is updating, so only the grey fill shows.
    if (!mol.Updating) {
        graph.SetFont({"", 14, true}, clBlack);
        graph.TextOut(graph.Width() / 2 - 200, graph.Height() / 2, TooShortText);
    }
    Fill(left, view.Colors.BtnFace);
    Fill(right, view.Colors.BtnFace);
}

} // namespace

// GraphMethod 0 plots dG (kind 0); any other method plots Tm (kind 1).
uint8_t GraphKind(const TPrimerMolInfo& mol) { return mol.GraphMethod == 0 ? 0 : 1; }

bool IsDrawable(const TPrimerMolInfo& mol, int windowWidth)
{
    // The sequence must be longer than the columns that fit plus one: if windowWidth / C is 50,
    // SeqLength must be at least 52.
    return !mol.Sequence.empty() && windowWidth / C + 1 < mol.SeqLength;
}

// Starts from a fixed range (Tm 55..70, dG -40..-36) and widens it over the visible bases only.
// Widen never narrows the range, so it stays at least 15 or 4 wide and the scale never divides by
// zero.
void ComputeGraphRange(TPrimerMolInfo& mol, TSeqViewState& view, int graphHeight)
{
    const uint8_t kind = GraphKind(mol);
    if (kind == 1) {
        view.GraphMax = 70.0f;
        view.GraphMin = 55.0f;
    } else {
        view.GraphMax = -36.0f;
        view.GraphMin = -40.0f;
    }
    const int n = mol.SeqLength;
    const int last = LastDrawn(mol, view);
    for (int i = std::max(view.FirstVisible, 1); i <= last; ++i) {
        // An upper value exists only where a primer of UpperLength can end at base i; a lower one
        // only where a primer of LowerLength starting at i still fits before the end.
        if (i >= mol.UpperLength)
            Widen(view, kind, mol.UpperValueAt(i, kind));
        if (i < n - mol.LowerLength + 1)
            Widen(view, kind, mol.LowerValueAt(i, kind));
    }
    // Example: Tm range 55..70 on a 100 px graph gives a scale of 99.5 / 15, about 6.63 px per
    // degree.
    view.GraphScale = (static_cast<float>(graphHeight) - 0.5f) / (view.GraphMax - view.GraphMin);
}

int GraphY(const TSeqViewState& view, int h, float value)
{
    // GraphMin maps to the bottom row h and GraphMax to floor(0.5) = 0, the top row.
    return static_cast<int>(std::floor(static_cast<float>(h) - (value - view.GraphMin) * view.GraphScale));
}

void PaintBoxTempsPaint(TPrimerMolInfo& mol, TSeqViewState& view, TCanvas& graph, TCanvas& left, TCanvas& right,
                        int overviewHeight)
{
    if (!IsDrawable(mol, view.WindowWidth)) {
        DrawNotDrawableGraph(mol, view, graph, left, right);
        return;
    }
    const int h = graph.Height();
    const int wg = graph.Width();
    const uint8_t kind = GraphKind(mol);
    Fill(graph, view.Colors.InfoBk);
    Fill(left, view.Colors.InfoBk);
    Fill(right, view.Colors.InfoBk);

    ComputeGraphRange(mol, view, h);
    const float range = view.GraphMax - view.GraphMin;
    const float fractions[] = {0.75f, 0.5f, 0.25f};
    // Grid lines sit at 75, 50 and 25 percent of the range; unlike GraphY this truncates instead
    // of flooring.
    auto gridY = [&](float f) { return static_cast<int>(static_cast<float>(h) - view.GraphScale * f * range); };

    graph.SetPen(clSilver, TPenStyle::Dot);
    for (float f : fractions) {
        graph.MoveTo(18, gridY(f));
        graph.LineTo(wg - 15, gridY(f));
    }

    // Left axis: the values of the grid lines, the strand ends beside the
    // strip and the kind of the graph.
    const int hl = left.Height();
    left.SetBrush(view.Colors.InfoBk);
    left.SetFont({"", 6, true}, clBlack);
    // Labels on the left panel are shifted down by overviewHeight from graph coordinates, and the
    // bottom label is raised 11 px so it stays inside the panel.
    left.TextOut(1, overviewHeight, FormatFixed(view.GraphMax, 0));
    for (float f : fractions)
        left.TextOut(1, overviewHeight + gridY(f) - 6, FormatFixed(view.GraphMin + f * range, 0));
    left.TextOut(1, h + overviewHeight - 11, FormatFixed(view.GraphMin, 0));
    left.SetFont({"", 10, true}, clGreen);
    // The strand-end labels are placed 65 and 50 px above the bottom of each side panel.
    left.TextOut(1, hl - 65, "5'-");
    left.TextOut(1, hl - 50, "3'-");
    left.SetFont({"", 4, true}, clBlack);
    left.SetPen(clRed);
    left.Rectangle({1, 2, 21, 21});
    left.TextOut(2, 4, kind == 1 ? "Tm" : "dG");

    const int hr = right.Height();
    right.SetBrush(view.Colors.InfoBk);
    right.SetFont({"", 10, true}, clGreen);
    right.TextOut(1, hr - 65, "-3'");
    right.TextOut(1, hr - 50, "-5'");

    const int p = view.ScrollPosition;
    const int n = mol.SeqLength;
    const int last = LastDrawn(mol, view);
    const int ul = mol.UpperLength;
    const int ll = mol.LowerLength;

    // Upper curve: the Tm or dG of the primer ending at each base.
    if (p >= ul)
        graph.MoveTo(15, GraphY(view, h, mol.UpperValueAt(p, kind)));
    else
        graph.MoveTo((ul - p + 1) * C + 5, GraphY(view, h, mol.UpperValueAt(ul, kind)));
    // Each visible base from UpperLength on gets a line from the previous point and a 4 px dot at
    // its column centre. When the scroll position is before UpperLength, the pen instead starts at
    // the column of base UpperLength.
    for (int i = std::max(view.FirstVisible, 1); i <= last; ++i) {
        if (i < ul)
            continue;
        const int k = i - view.FirstVisible + 1;
        const int y = GraphY(view, h, mol.UpperValueAt(i, kind));
        graph.SetPen(view.Colors.Upper);
        graph.SetBrush(view.Colors.Upper);
        graph.LineTo(k * C + 5, y);
        graph.Ellipse({k * C + 3, y - 2, k * C + 7, y + 2});
    }

    // Lower curve: the primer starting at each base.
    graph.MoveTo(15, GraphY(view, h, mol.LowerValueAt(p >= 1 ? p : 1, kind)));
    for (int i = std::max(view.FirstVisible, 1); i <= last; ++i) {
        if (i >= n - ll + 1)
            break;
        const int k = i - view.FirstVisible + 1;
        const int y = GraphY(view, h, mol.LowerValueAt(i, kind));
        graph.SetPen(view.Colors.Lower);
        graph.SetBrush(view.Colors.Lower);
        graph.LineTo(k * C + 5, y);
        graph.Ellipse({k * C + 3, y - 2, k * C + 7, y + 2});
    }
}

void DrawGraphCursor(TPrimerMolInfo& mol, const TSeqViewState& view, TCanvas& graph, bool mouseInside)
{
    // Drawn only while the mouse is over the graph; a vertical maroon line at CursorX, plus
    // dash-dot lines leading left to x = 15 at each curve's value where the position is within the
    // shown bounds.
    if (!mouseInside || !IsDrawable(mol, view.WindowWidth))
        return;
    const int h = graph.Height();
    const int n = mol.SeqLength;
    const int pos = view.CursorPos;
    const uint8_t kind = GraphKind(mol);
    graph.SetPen(clMaroon);
    graph.MoveTo(view.CursorX, 0);
    graph.LineTo(view.CursorX, h);
    if (mol.UpperLength <= pos && pos < n - mol.UpperLength) {
        const int y = GraphY(view, h, mol.UpperValueAt(pos, kind));
        graph.SetPen(clMaroon, TPenStyle::DashDot);
        graph.MoveTo(view.CursorX, y);
        graph.LineTo(15, y);
    }
    if (pos >= 1 && pos < n - mol.LowerLength) {
        const int y = GraphY(view, h, mol.LowerValueAt(pos, kind));
        graph.SetPen(clMaroon, TPenStyle::DashDot);
        graph.MoveTo(view.CursorX, y);
        graph.LineTo(15, y);
    }
}

// Rows from the top: upper primer at y 5, sequence at 20, complement at 35, lower primer at 50,
// with the tick marks and position numbers near the bottom. Later writes in a cell overwrite
// earlier ones, so the TaqMan and beacon bases win over the primer rows.
bool PaintStrip(const TPrimerMolInfo& mol, const TSeqViewState& view, TCanvas& strip)
{
    if (!IsDrawable(mol, view.WindowWidth))
        return false;
    const TSeqColors& colors = view.Colors;
    const int hs = strip.Height();
    Fill(strip, colors.InfoBk);
    const std::string courier = "Courier New";
    auto font = [&](TColor color) { strip.SetFont({courier, 10, false}, color); };
    font(clBlack);

    const int u = mol.UpperPos;
    const int ul = mol.UpperLength;
    const int l = mol.LowerPos;
    const int ll = mol.LowerLength;
    // Product arrows are drawn only when both primers are set, placed, and give a product.
    const bool pairShown = !mol.UpperPrimer.empty() && !mol.LowerPrimer.empty() && u > -1 && l > -1 &&
                           mol.ProductLength > 0;
    const bool taqMan = !mol.TaqManProbe.empty() && mol.TaqManPos > -1 && mol.TaqManStrand != 0;
    const bool beacon = !mol.BeaconText.empty() && mol.BeaconPos > -1 && mol.BeaconStrand != 0;
    const bool region = view.SelLength > 0 && view.SelStart > 0;

    const int last = LastDrawn(mol, view);
    for (int i = std::max(view.FirstVisible, 1); i <= last; ++i) {
        const int k = i - view.FirstVisible + 1;
        const int x = k * C;
        // The selection highlight covers bases SelStart through SelStart + SelLength - 1 and
        // applies only to the sequence and complement rows.
        const TColor b = region && view.SelStart <= i && i <= view.SelStart + view.SelLength - 1
                             ? HighlightColor
                             : colors.InfoBk;

        strip.SetBrush(colors.InfoBk);
        if (i % 5 == 0) {
            font(clGreen);
            strip.TextOut(x, hs - 24, BulletText);
            if (i % 10 == 0) {
                const std::string number = std::to_string(i);
                const double d = static_cast<double>(number.size());
                // Centres the number on its column: for i = 120 (three digits) at k = 10, x =
                // floor(8.5 * C) + C / 2.
                strip.TextOut(static_cast<int>(std::floor((k - d / 2) * C)) + C / 2, hs - 15, number);
            }
        }

        font(clBlack);
        strip.SetBrush(b);
        strip.TextOut(x, 20, BaseAt(mol.Sequence, i));
        strip.TextOut(x, 35, BaseAt(mol.Complement, i));

        strip.SetBrush(colors.InfoBk);
        const bool inUpper = u <= i && i <= u + ul - 1;
        const bool inLower = l <= i && i <= l + ll - 1;
        // With a product, the upper row shows "-" across the lower primer with ">" at its last
        // base, and the lower row shows "<" at the upper primer's first base and "-" over the rest
        // of it. Between the two primers, both rows show "-".
        if (pairShown) {
            font(colors.Upper);
            strip.TextOut(x, 5, inUpper ? BaseAt(mol.Sequence, i) : " ");
            if (i == l + ll - 1)
                strip.TextOut(x, 5, ">");
            if (l <= i && i < l + ll - 1)
                strip.TextOut(x, 5, "-");
            font(colors.Lower);
            strip.TextOut(x, 50, inLower ? BaseAt(mol.Complement, i) : " ");
            if (i == u)
                strip.TextOut(x, 50, "<");
            if (u < i && i <= u + ul - 1)
                strip.TextOut(x, 50, "-");
            if (u + ul - 1 < i && i < l) {
                font(colors.Upper);
                strip.TextOut(x, 5, "-");
                font(colors.Lower);
                strip.TextOut(x, 50, "-");
            }
        } else {
            font(colors.Upper);
            strip.TextOut(x, 5, u >= 1 && inUpper ? BaseAt(mol.Sequence, i) : " ");
            font(colors.Lower);
            strip.TextOut(x, 50, l >= 1 && inLower ? BaseAt(mol.Complement, i) : " ");
        }

        // A positive strand puts the probe on the sequence row side (y 5), any other nonzero
        // strand on the complement side (y 50).
        if (taqMan && mol.TaqManPos <= i && i <= mol.TaqManPos + mol.TaqManLength - 1) {
            font(colors.TaqMan);
            if (mol.TaqManStrand > 0)
                strip.TextOut(x, 5, BaseAt(mol.Sequence, i));
            else
                strip.TextOut(x, 50, BaseAt(mol.Complement, i));
        }
        if (beacon && mol.BeaconPos <= i && i <= mol.BeaconPos + mol.BeaconTotalLength - 1) {
            font(colors.Beacon);
            if (mol.BeaconStrand > 0)
                strip.TextOut(x, 5, BaseAt(mol.Sequence, i));
            else
                strip.TextOut(x, 50, BaseAt(mol.Complement, i));
        }
    }
    return true;
}

bool PaintOverview(const TPrimerMolInfo& mol, const TSeqViewState& view, TCanvas& overview)
{
    if (!IsDrawable(mol, view.WindowWidth))
        return false;
    const TSeqColors& colors = view.Colors;
    const int wo = overview.Width();
    Fill(overview, colors.InfoBk);
    overview.SetFont({"Courier New", 10, false}, clBlack);

    // Fits the whole sequence between 10 px margins: width 520 and 1000 bases give s = 0.5, so
    // base 200 lands at x = 110.
    const double s = static_cast<double>(wo - 20) / mol.SeqLength;
    auto x = [s](double p) { return static_cast<int>(p * s + 10); };
    // Bars are at least 5 px wide so short oligos stay visible on long sequences.
    auto width = [s](int length) { return std::max(5.0, length * s); };
    auto barEnd = [s](int pos, double w) { return static_cast<int>(pos * s + 10 + w); };
    const double wU = width(mol.UpperLength);
    const double wL = width(mol.LowerLength);
    const double wT = width(mol.TaqManLength);
    const double wB = width(mol.BeaconTotalLength);
    const int u = mol.UpperPos;
    const int l = mol.LowerPos;

    if (view.SelStart > 0 && view.SelLength > 0) {
        overview.SetBrush(HighlightColor);
        overview.FillRect({x(view.SelStart), 6, x(static_cast<double>(view.SelStart) + view.SelLength), 21});
    }

    overview.SetPen(clBlack);
    overview.MoveTo(10, 13);
    overview.LineTo(wo - 10, 13);
    overview.MoveTo(10, 10);
    overview.LineTo(10, 16);
    overview.MoveTo(wo - 10, 10);
    overview.LineTo(wo - 10, 16);

    // The product bar on the axis runs from the upper primer's start to the lower primer's end.
    if (l > 0 && u > 0 && mol.ProductLength > 0) {
        overview.SetBrush(clBlack);
        overview.FillRect({x(u), 12, barEnd(l, wL), 15});
    }
    // The upper primer bar sits above the axis with a hook rising at its end; the lower bar sits
    // below with a hook falling at its start.
    if (u > 0) {
        overview.SetPen(colors.Upper);
        overview.SetBrush(colors.Upper);
        overview.FillRect({x(u), 9, barEnd(u, wU), 11});
        overview.MoveTo(barEnd(u, wU), 10);
        overview.LineTo(static_cast<int>(u * s + 10 + wU - 4), 6);
    }
    if (l > 0) {
        overview.SetPen(colors.Lower);
        overview.SetBrush(colors.Lower);
        overview.FillRect({x(l), 16, barEnd(l, wL), 18});
        overview.MoveTo(x(l), 17);
        overview.LineTo(static_cast<int>(l * s + 14), 21);
    }
    auto probe = [&](int pos, double w, int strand, TColor color) {
        if (pos <= 0)
            return;
        overview.SetPen(color);
        overview.SetBrush(color);
        if (strand > 0)
            overview.FillRect({x(pos), 9, barEnd(pos, w), 11});
        else
            overview.FillRect({x(pos), 16, barEnd(pos, w), 18});
    };
    probe(mol.TaqManPos, wT, mol.TaqManStrand, colors.TaqMan);
    probe(mol.BeaconPos, wB, mol.BeaconStrand, colors.Beacon);

    // Green brackets run from each outer edge along y 24 to the first and last visible base and
    // then up, marking the part shown in the strip.
    overview.SetPen(clGreen);
    overview.MoveTo(1, 24);
    overview.LineTo(x(view.FirstVisible), 24);
    overview.LineTo(x(view.FirstVisible), 1);
    overview.MoveTo(wo, 24);
    overview.LineTo(x(view.LastVisible), 24);
    overview.LineTo(x(view.LastVisible), 1);
    return true;
}

bool PaintBoxSekvPaint(const TPrimerMolInfo& mol, const TSeqViewState& view, TCanvas& strip, TCanvas& overview)
{
    // Only the strip's result is returned; the overview does its own drawability check.
    const bool drawn = PaintStrip(mol, view, strip);
    PaintOverview(mol, view, overview);
    return drawn;
}

} // namespace zv::seqview
