/*
 * Draws a row of fixed-width text panels over a QStatusBar, laid out left to right, with the last
 * panel stretched to the right edge. Panel texts live in panels_, and changing one repaints only
 * that panel's rectangle. While a temporary message is shown, painting skips the panels.
 */
#include "controls/ALStatusBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {
constexpr int kTextMargin = 2;
}

TALStatusBar::TALStatusBar(QWidget* parent) : QStatusBar(parent) {}

void TALStatusBar::SetPanels(const QList<int>& widths)
{
    panels_.clear();
    for (int w : widths)
        panels_.append(Panel{w, QString()});
    update();
}

int TALStatusBar::PanelWidth(int index) const
{
    return index >= 0 && index < panels_.size() ? panels_[index].width : 0;
}

QString TALStatusBar::PanelText(int index) const
{
    return index >= 0 && index < panels_.size() ? panels_[index].text : QString();
}

void TALStatusBar::SetPanelText(int index, const QString& text)
{
    // An unchanged text returns early, so no repaint is scheduled.
    if (index < 0 || index >= panels_.size() || panels_[index].text == text)
        return;
    panels_[index].text = text;
    update(PanelRect(index));
}

QRect TALStatusBar::PanelRect(int index) const
{
    if (index < 0 || index >= panels_.size())
        return {};
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += panels_[i].width;
    const bool last = index == panels_.size() - 1;
    // The last panel takes the remaining width but never less than its own. For example, widths
    // 100 and 200 in a 500-wide bar give the second panel 400.
    const int w = last ? std::max(width() - left, panels_[index].width) : panels_[index].width;
    return QRect(left, 0, w, height());
}

void TALStatusBar::paintEvent(QPaintEvent* event)
{
    QStatusBar::paintEvent(event);
    // The temporary message covers the panels.
    if (!currentMessage().isEmpty())
        return;
    QPainter p(this);
    QStyleOption opt;
    opt.initFrom(this);
    for (int i = 0; i < panels_.size(); ++i) {
        const QRect r = PanelRect(i).adjusted(0, 1, -1, -1);
        opt.rect = r;
        style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &opt, &p, this);
        p.save();
        // Clipping keeps long text from spilling into the next panel.
        p.setClipRect(r);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(kTextMargin, 0, -kTextMargin, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   panels_[i].text);
        p.restore();
    }
}
