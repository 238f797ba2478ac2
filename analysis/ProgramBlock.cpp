#include "analysis/ProgramBlock.h"

#include "analysis/Main.h"
#include "platform/NumberFormat.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/Prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>

#include <memory>

namespace zv::analysis {

int RunAnalysisProgram(int argc, char** argv, const TProgramHooks& hooks)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    zv::SetDecimalSeparator(ReportDecimalSeparator(QLocale()));
    std::unique_ptr<ScopedPrompter> prompts;
    if (hooks.prompter)
        prompts = std::make_unique<ScopedPrompter>(hooks.prompter);

    const StartArguments start = parseStartArguments(QApplication::arguments());
    if (!start.newInstance) {
        // A running instance comes to the front and gets the project, if
        // the first argument names an existing file. The start ends as soon
        // as the instance has taken the message; it asks its question and
        // opens the project when it is free.
        QString file;
        if (!start.arguments.isEmpty() && QFileInfo(start.arguments.front()).isFile())
            file = start.arguments.front();
        const HandOverStatus status =
            sendHandOver(QString::fromLatin1(kAnalysisProgram), HandOverKind::OpenFile, file,
                         kDefaultHandOverTimeoutMs, HandOverWait::Receipt);
        if (FinishSecondStart(status))
            return 0;
    }

    TMainQuorinForm window(start.arguments);
    if (window.ConfigMissing())
        return 0;

    InstanceServer server(QString::fromLatin1(kAnalysisProgram));
    server.setHandler([&window, &hooks](const HandOverMessage& message) {
        window.HandleHandOver(message);
        if (hooks.afterHandOver)
            hooks.afterHandOver(window);
    });
    raiseOnActivation(server, window);
    server.listen();
    window.AttachInstanceServer(&server);

    window.show();
    const int rc = QApplication::exec();
    window.AttachInstanceServer(nullptr);
    return rc;
}

} // namespace zv::analysis
