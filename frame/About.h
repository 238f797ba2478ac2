// The about and splash window: a borderless window with the program's
// picture and version text. As the splash it closes itself after 4 seconds;
// both close on a click on the picture. The window frees itself on close.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QWidget>

class QTimer;

namespace zv::frame {

// The program's picture, 417 x 250, drawn by the program.
QPixmap ZentroviaPicture();

// The picture label: a click closes its window.
class TClickImage : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TAboutZVQRDlg : public QWidget {
    Q_OBJECT

public:
    explicit TAboutZVQRDlg(QWidget* owner);

    // Creates the window owned by `owner`, sets the version text, runs the
    // close timer for the splash only and shows it without blocking.
    static TAboutZVQRDlg* ShowWindow(QWidget* owner, const QString& version, bool splash);

    void Image1Click();
    void CloseTimerTimer();

    TClickImage* Image1;
    QLabel* LabelApplication;
    QTimer* CloseTimer;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace zv::frame
