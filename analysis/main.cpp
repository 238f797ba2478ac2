// Program block of the analysis program: hand the start over to a running
// instance, or create the main window, listen for hand-overs and run.
#include "analysis/Main.h"
#include "platform/NumberFormat.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/Prompts.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <memory>

namespace {

// Test seam: with BRELLICOR_TEST_STATE set, the window's panels and project
// file are written to that file after every hand-over it handled, so a test
// in another process can see the effect.
void WriteTestState(const zv::analysis::TMainQuorinForm& window)
{
    const QString path = qEnvironmentVariable("BRELLICOR_TEST_STATE");
    if (path.isEmpty())
        return;
    QString text = QStringLiteral("Project=") + window.ProjectFile() + QLatin1Char('\n');
    for (const auto* p : window.PrimerPanels())
        text += QStringLiteral("Primer=") + p->Sequence() + QLatin1Char('|') + p->PrimerName() + QLatin1Char('\n');
    for (const auto* b : window.BeaconPanels())
        text += QStringLiteral("Beacon=") + b->Sequence() + QLatin1Char('|') + b->PrimerName() + QLatin1Char('\n');
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
        file.commit();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brellicor"));
    zv::SetDecimalSeparator(zv::analysis::ReportDecimalSeparator(QLocale()));

    // Test seam: with BRELLICOR_TEST_PROMPTS set, every question takes its
    // default answer (OK, Yes) and nothing waits for a user.
    zv::RecordingPrompter testPrompter;
    std::unique_ptr<zv::ScopedPrompter> testPrompts;
    if (!qEnvironmentVariableIsEmpty("BRELLICOR_TEST_PROMPTS"))
        testPrompts = std::make_unique<zv::ScopedPrompter>(&testPrompter);

    const zv::StartArguments start = zv::parseStartArguments(QApplication::arguments());
    if (!start.newInstance) {
        // A running instance comes to the front and gets the project, if
        // the first argument names an existing file.
        QString file;
        if (!start.arguments.isEmpty() && QFileInfo(start.arguments.front()).isFile())
            file = start.arguments.front();
        const zv::HandOverStatus status =
            zv::sendHandOver(QString::fromLatin1(zv::kAnalysisProgram), zv::HandOverKind::OpenFile, file);
        if (zv::analysis::FinishSecondStart(status))
            return 0;
    }

    zv::analysis::TMainQuorinForm window(start.arguments);
    if (window.ConfigMissing())
        return 0;

    zv::InstanceServer server(QString::fromLatin1(zv::kAnalysisProgram));
    server.setHandler([&window](const zv::HandOverMessage& message) {
        window.HandleHandOver(message);
        WriteTestState(window);
    });
    QObject::connect(&server, &zv::InstanceServer::activationRequested, &window, [&window] {
        if (window.isMinimized())
            window.showNormal();
        window.raise();
        window.activateWindow();
    });
    server.listen();
    window.AttachInstanceServer(&server);

    window.show();
    const int rc = QApplication::exec();
    window.AttachInstanceServer(nullptr);
    return rc;
}
