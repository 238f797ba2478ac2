// Program block of Zentrovia: hand the start over to a running instance, or
// create the main window, listen for hand-overs and run.
#include "frame/About.h"
#include "frame/Main.h"
#include "platform/NumberFormat.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/TempFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>

namespace {

// The decimal separator of screens and reports: the locale's own when it is
// one ASCII character, else ".".
char ScreenDecimalSeparator(const QLocale& locale)
{
    const QString sep = locale.decimalPoint();
    return sep.size() == 1 && sep.at(0).unicode() < 128 ? static_cast<char>(sep.at(0).unicode()) : '.';
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(zv::frame::kApplicationTitle));
    // The helix of the program's picture is its window icon.
    QApplication::setWindowIcon(QIcon(zv::frame::ZentroviaPicture().copy(120, 100, 120, 120)));
    zv::SetDecimalSeparator(ScreenDecimalSeparator(QLocale()));

    const zv::StartArguments start = zv::parseStartArguments(QApplication::arguments());
    if (!start.newInstance) {
        // The running instance comes to the front and opens the file, when
        // the first argument names one (sent as an absolute path). The start
        // ends as soon as the instance has taken the message, also when it
        // opens the file only after a dialog of its own.
        QString file;
        if (!start.arguments.isEmpty() && QFileInfo(start.arguments.front()).isFile())
            file = QFileInfo(start.arguments.front()).absoluteFilePath();
        const zv::HandOverStatus status =
            zv::sendHandOver(QString::fromLatin1(zv::kDesignProgram), zv::HandOverKind::OpenFile, file,
                             zv::kDefaultHandOverTimeoutMs, zv::HandOverWait::Receipt);
        if (zv::StartEndsAfterHandOver(status))
            return 0;
    }

    zv::processTempFolder();
    zv::frame::TMainVantorForm window(start.arguments);
    if (window.ConfigMissing()) {
        window.FormClose();
        return 0;
    }

    zv::InstanceServer server(QString::fromLatin1(zv::kDesignProgram));
    server.setHandler([&window](const zv::HandOverMessage& message) { window.HandleHandOver(message); });
    zv::raiseOnActivation(server, window);
    server.listen();
    window.AttachInstanceServer(&server);

    window.show();
    const int rc = QApplication::exec();
    window.AttachInstanceServer(nullptr);
    return rc;
}
