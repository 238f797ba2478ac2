/*
 * Builds the modal about dialog and the clickable label used for its two links. TLinkLabel styles
 * a QLabel as a link and emits clicked when the left button is released inside it. The dialog
 * connects the licence link to Label10Click, which opens the first licence document
 * LicenseFilePath finds, and the web link to Label5Click, which opens the web address. The version
 * line is filled once, at construction, from the settings file. showEvent centres the dialog over
 * its owner each time it appears.
 */
#include "analysis/About.h"

#include "analysis/Main.h"
#include "platform/IniFile.h"
#include "platform/qt/AppDir.h"
#include "platform/qt/ShellOpener.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zv::analysis {

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first so QLabel keeps its own release handling. The signal fires only
    // for the left button released over the label, so a press dragged off the label before release
    // does nothing.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

QString LicenseFilePath()
{
    const QString name = QString::fromLatin1(kLicenseFileName);
    const QString exeDir = QCoreApplication::applicationDirPath();
    // The folders are tried in order: the program folder from appDir, then the executable's
    // folder, then a share folder one level above it. The first folder that holds a regular file
    // of that name wins, so a copy in an earlier folder hides any later one.
    for (const QString& dir : {zv::appDir(), exeDir, QDir::cleanPath(exeDir + QStringLiteral("/../share/zentrovia"))}) {
        const QString path = QDir(dir).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

namespace {

QFrame* Bevel(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* Centred(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner)
{
    // The customise hint combined with only a title hint leaves the title bar without minimise,
    // maximise or close buttons, so the dialog ends through OK or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(252, 354);
    setWindowTitle(QString::fromLatin1(kApplicationTitle) + QStringLiteral(" - About"));

    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setFixedSize(33, 33);
    // Falls back to a standard style icon when the application has no window icon, so the icon
    // slot is never blank.
    const QIcon appIcon = QApplication::windowIcon().isNull()
                              ? style()->standardIcon(QStyle::SP_ComputerIcon)
                              : QApplication::windowIcon();
    icon->setPixmap(appIcon.pixmap(32, 32));
    top->addWidget(icon);
    auto* title = new QLabel(QString::fromLatin1(kApplicationTitle), this);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPixelSize(24);
    title->setFont(tf);
    top->addWidget(title, 1);
    v->addLayout(top);

    labelVersion_ = new QLabel(this);
    labelVersion_->setTextFormat(Qt::PlainText);  // read from Config.ini
    labelVersion_->setObjectName(QStringLiteral("LabelVersion"));
    QFont vf = labelVersion_->font();
    vf.setBold(true);
    vf.setPixelSize(16);
    labelVersion_->setFont(vf);
    v->addWidget(labelVersion_);
    v->addWidget(Bevel(this));

    v->addWidget(Centred(QString(), this));  // terms of use
    v->addWidget(Centred(QStringLiteral("Please refer to"), this));
    licenseLink_ = new TLinkLabel(QStringLiteral("License.txt"), this);
    licenseLink_->setAlignment(Qt::AlignHCenter);
    v->addWidget(licenseLink_);
    v->addWidget(Centred(QString::fromUtf8(kCopyright), this));
    webLink_ = new TLinkLabel(QStringLiteral("Brellicor website"), this);
    webLink_->setAlignment(Qt::AlignHCenter);
    v->addWidget(webLink_);
    v->addStretch(1);
    v->addWidget(Bevel(this));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addStretch(1);
    v->addLayout(row);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(licenseLink_, &TLinkLabel::clicked, this, &TAboutBox::Label10Click);
    connect(webLink_, &TLinkLabel::clicked, this, &TAboutBox::Label5Click);

    // The version as the settings file gives it; none without the file.
    if (zv::configIniExists()) {
        IniFile ini(zv::appFilePath(QString::fromLatin1(kConfigIniName)).toStdString());
        ini.Load();
        // The owner's AppVersion is only the default: a value in the Application section overrides
        // it. An owner that is not the main window gives an empty default.
        QString current;
        if (auto* main = qobject_cast<TMainQuorinForm*>(owner))
            current = main->AppVersion();
        labelVersion_->setText(
            QString::fromStdString(ini.ReadString("Application", "Appversion", current.toStdString())));
    }
}

void TAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        // Centres on the owner's frame. For example, an owner frame at (100, 50) sized 800 by 600
        // puts the 252 by 354 dialog at (100 + 400 - 126, 50 + 300 - 177) = (374, 173).
        move(o.left() + o.width() / 2 - width() / 2, o.top() + o.height() / 2 - height() / 2);
    }
}

void TAboutBox::Label10Click()
{
    const QString path = LicenseFilePath();
    // An empty path means no folder held the document, and the click then does nothing, with no
    // message.
    if (!path.isEmpty())
        shellOpener().openDocument(path);
}

void TAboutBox::Label5Click()
{
    shellOpener().openAddress(QString::fromLatin1(kWebSite));
}

} // namespace zv::analysis
