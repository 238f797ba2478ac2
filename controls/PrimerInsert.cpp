/*
 * Shows a raised panel with a coloured title bar pinned across its top. The panel keeps the bar
 * inside its own frame and places it again on every resize. It reserves TitleHeight pixels of top
 * contents margin, so layouts start below the bar. A caption set on the panel is trimmed, prefixed
 * with two blanks and handed to the bar, which repaints only when the text differs.
 */
#include "controls/PrimerInsert.h"

#include "platform/TextCodec.h"

#include <QFont>
#include <QPainter>
#include <QPalette>

zv::controls::TPrimerPanelTitle::TPrimerPanelTitle(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The active window caption colour of the desktop.
    const QColor caption = pal.color(QPalette::Active, QPalette::Highlight);
    // All three colour groups get the same colours, so the bar keeps its look when the window is
    // inactive or the panel is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, caption);
        pal.setColor(group, QPalette::WindowText, Qt::white);
    }
    setPalette(pal);
    QFont f(QStringLiteral("Arial"), 8);
    f.setBold(true);
    setFont(f);
}

void zv::controls::TPrimerPanelTitle::SetCaption(const QString& text)
{
    // An unchanged caption returns early and causes no repaint.
    if (text == caption_)
        return;
    caption_ = text;
    update();
}

void zv::controls::TPrimerPanelTitle::paintEvent(QPaintEvent* event)
{
    // The base class draws the raised frame and filled background first, and the caption is then
    // painted over them.
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption_);
}

TPrimerPanel::TPrimerPanel(QWidget* parent) : QFrame(parent), title_(new zv::controls::TPrimerPanelTitle(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // Layouts and the contents rectangle begin below the title bar.
    setContentsMargins(0, TitleHeight, 0, 0);
    PlaceTitleBar();
    title_->show();
}

QString TPrimerPanel::TrimText(const QString& text)
{
    // The text goes through UTF-8 so the byte-based zv::TrimText can be used, and the result is
    // decoded back, which keeps non-Latin characters intact.
    const QByteArray utf8 = text.toUtf8();
    const std::string_view trimmed = zv::TrimText(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    return QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
}

void TPrimerPanel::ApplyTitleCaption(const QString& text)
{
    ShowTitle(QStringLiteral("  ") + TrimText(text));
}

void TPrimerPanel::ShowTitle(const QString& shown)
{
    title_->SetCaption(shown);
}

void TPrimerPanel::PlaceTitleBar()
{
    const int f = frameWidth();
    // The bar is inset by the frame width on the left, top and right so it sits inside the raised
    // border; for example, a frame width of 1 and a panel width of 200 give a 198 by 20 bar at
    // (1,1).
    title_->setGeometry(f, f, width() - 2 * f, TitleHeight);
}

void TPrimerPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The panel's width has changed, so the bar is stretched to match.
    PlaceTitleBar();
}
