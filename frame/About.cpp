/*
 * Paints a picture in code (a gradient, a double helix with coloured base pairs, two primer bars
 * and two centred lines of text) and shows it in a frameless, always-on-top window with a version
 * label at its top left. The picture sits in a label that emits a click signal on left-button
 * release, which closes the window. Shown as a splash, the window also closes by itself after a
 * single 4-second timer. Each time it is shown it centres itself on its owner's frame, and closing
 * it deletes it.
 */
#include "frame/About.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QTimer>

#include <cmath>

namespace zv::frame {

QPixmap ZentroviaPicture()
{
    constexpr int w = 417;
    constexpr int h = 250;
    QPixmap pix(w, h);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, QColor(18, 52, 86));
    sky.setColorAt(1, QColor(40, 120, 140));
    p.fillRect(pix.rect(), sky);

    // A double helix across the picture: two strands and their base pairs.
    constexpr double pi = 3.14159265358979323846;
    const double mid = 150;
    const double amp = 38;
    QPainterPath a, b;
    for (int x = 0; x <= w; x += 2) {
        // A full sine wave spans 120 px, so the strands cross every 60 px; e.g. x = 30 gives t =
        // pi/2, ya = 188 and yb = 112.
        const double t = x / 60.0 * pi;
        const double ya = mid + amp * std::sin(t);
        const double yb = mid - amp * std::sin(t);
        if (x == 0) {
            a.moveTo(x, ya);
            b.moveTo(x, yb);
        } else {
            a.lineTo(x, ya);
            b.lineTo(x, yb);
        }
    }
    const QColor bases[] = {QColor(230, 80, 70), QColor(80, 150, 230), QColor(240, 200, 60), QColor(90, 200, 110)};
    // Rungs start at 6 px and repeat every 12 px, halfway between the 2-px path samples. Each rung
    // is split at the midpoint of the two strands, and its halves take colours i % 4 and (i + 2) %
    // 4, so the two halves always differ (0 with 2, 1 with 3). Where the strands cross, the rung
    // has no length.
    for (int x = 6, i = 0; x < w; x += 12, ++i) {
        const double t = x / 60.0 * pi;
        const double ya = mid + amp * std::sin(t);
        const double yb = mid - amp * std::sin(t);
        p.setPen(QPen(bases[i % 4], 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, ya), QPointF(x, (ya + yb) / 2));
        p.setPen(QPen(bases[(i + 2) % 4], 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, (ya + yb) / 2), QPointF(x, yb));
    }
    // The strands are drawn after the rungs so they cover the rung ends.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(235, 240, 245), 4));
    p.drawPath(a);
    p.setPen(QPen(QColor(170, 220, 230), 4));
    p.drawPath(b);

    // Two primers on the strands.
    p.setPen(QPen(QColor(255, 90, 90), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 215), QPointF(130, 215));
    p.setPen(QPen(QColor(90, 140, 255), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(290, 225), QPointF(380, 225));

    QFont title(QStringLiteral("Sans Serif"), 30, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, 28, w, 50), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Zentrovia"));
    QFont sub(QStringLiteral("Sans Serif"), 11);
    p.setFont(sub);
    p.setPen(QColor(200, 225, 235));
    p.drawText(QRect(0, 74, w, 22), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("PCR primer and probe design"));
    // The painter is ended before the pixmap it paints on is returned.
    p.end();
    return pix;
}

void TClickImage::mouseReleaseEvent(QMouseEvent* event)
{
    // The signal is sent on any left-button release, after the label's own handling.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

TAboutZVQRDlg::TAboutZVQRDlg(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The window deletes itself when closed, so a pointer returned by ShowWindow must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("AboutZVQRDlg"));
    // The window is 8 px taller than the 250-px picture, and that strip below it shows the
    // palette's Light colour.
    setFixedSize(417, 258);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Light));
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = new TClickImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ZentroviaPicture());
    Image1->setGeometry(0, 0, 417, 250);
    connect(Image1, &TClickImage::clicked, this, &TAboutZVQRDlg::Image1Click);

    LabelApplication = new QLabel(this);
    LabelApplication->setObjectName(QStringLiteral("LabelApplication"));
    // The version comes from the settings file and is shown as written.
    LabelApplication->setTextFormat(Qt::PlainText);
    QFont f = LabelApplication->font();
    f.setBold(true);
    f.setPointSize(8);
    LabelApplication->setFont(f);
    LabelApplication->setAttribute(Qt::WA_TranslucentBackground);
    LabelApplication->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    LabelApplication->move(8, 14);

    CloseTimer = new QTimer(this);
    CloseTimer->setInterval(4000);
    CloseTimer->setSingleShot(true);
    connect(CloseTimer, &QTimer::timeout, this, &TAboutZVQRDlg::CloseTimerTimer);
}

// Each call creates a new window; the version text is set before adjustSize so the label fits it.
TAboutZVQRDlg* TAboutZVQRDlg::ShowWindow(QWidget* owner, const QString& version, bool splash)
{
    auto* dlg = new TAboutZVQRDlg(owner);
    dlg->LabelApplication->setText(version);
    dlg->LabelApplication->adjustSize();
    if (splash)
        dlg->CloseTimer->start();
    else
        dlg->CloseTimer->stop();
    dlg->show();
    return dlg;
}

void TAboutZVQRDlg::Image1Click()
{
    // The timer is stopped so it cannot fire on a window that is already closing.
    CloseTimer->stop();
    close();
}

void TAboutZVQRDlg::CloseTimerTimer()
{
    close();
}

void TAboutZVQRDlg::showEvent(QShowEvent* event)
{
    // Example: an owner frame at (100, 100) of 800 by 600 gives 100 + 400 - 208 = 292 and 100 +
    // 300 - 129 = 271. A window without an owner is left where it is.
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        move(o.left() + o.width() / 2 - width() / 2, o.top() + o.height() / 2 - height() / 2);
    }
    QWidget::showEvent(event);
}

} // namespace zv::frame
