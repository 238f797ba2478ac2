#include "analysis/ProgramBlock.h"

#include "analysis/Main.h"
#include "platform/NumberFormat.h"
#include "platform/qt/DecimalSeparator.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/Prompts.h"

#include <QApplication>
#include <QLocale>

#include <memory>
#include <optional>

namespace zv::analysis {

int RunAnalysisProgram(int argc, char** argv, const TProgramHooks& hooks)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    zv::SetDecimalSeparator(ReportDecimalSeparator(QLocale()));
    std::unique_ptr<ScopedPrompter> prompts;
    if (hooks.prompter)
        prompts = std::make_unique<ScopedPrompter>(hooks.prompter);

    // A running instance comes to the front and gets the project, if the
    // first argument names an existing file; it asks its question and opens
    // the project when it is free.
    const StartArguments start = parseStartArguments(QApplication::arguments());
    if (const std::optional<int> ended =
            HandOverStart(QString::fromLatin1(kAnalysisProgram), QString::fromLatin1(kApplicationTitle), start))
        return *ended;

    TMainQuorinForm window(start.arguments);
    if (window.ConfigMissing())
        return 0;

    return runFirstInstance(
        QString::fromLatin1(kAnalysisProgram), window,
        [&window, &hooks](const HandOverMessage& message) {
            window.HandleHandOver(message);
            if (hooks.afterHandOver)
                hooks.afterHandOver(window);
        },
        [&window](InstanceServer* server) { window.AttachInstanceServer(server); });
}

} // namespace zv::analysis
