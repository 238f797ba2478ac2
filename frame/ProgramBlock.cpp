/*
 * Starts the design program by setting up the Qt application (its name, its window icon and the
 * decimal separator of the current locale). It then either hands the start over to an instance
 * that is already running and returns that result, or builds the main window and runs as the first
 * instance. The ScopedPrompter is declared before the window, so the hooks' prompter answers
 * questions for the window's whole life.
 */
#include "frame/ProgramBlock.h"

#include "frame/About.h"
#include "frame/Main.h"
#include "platform/NumberFormat.h"
#include "platform/qt/DecimalSeparator.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/TempFolder.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <memory>
#include <optional>

namespace zv::frame {

int RunDesignProgram(int argc, char** argv, const TProgramHooks& hooks)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    // The helix of the program's picture is its window icon.
    QApplication::setWindowIcon(QIcon(ZentroviaPicture().copy(120, 100, 120, 120)));
    SetDecimalSeparator(ReportDecimalSeparator(QLocale()));
    std::unique_ptr<ScopedPrompter> prompts;
    if (hooks.prompter)
        prompts = std::make_unique<ScopedPrompter>(hooks.prompter);

    // The running instance comes to the front and opens the file, when the
    // first argument names one.
    const StartArguments start = parseStartArguments(QApplication::arguments());
    if (const std::optional<int> ended = HandOverStart(QString::fromLatin1(kDesignProgram),
                                                       QString::fromLatin1(kApplicationTitle), start,
                                                       hooks.handOverTimeoutMs))
        return *ended;

    processTempFolder();
    TMainVantorForm window(start.arguments);
    // This check comes before runFirstInstance, so a start without configuration closes its
    // window, returns 0 and never listens for hand-overs.
    if (window.ConfigMissing()) {
        window.FormClose();
        return 0;
    }

    // Both lambdas capture the window by reference; it lives until runFirstInstance returns. One
    // lambda passes a later start's message to the window, the other gives the window its server.
    return runFirstInstance(
        QString::fromLatin1(kDesignProgram), window,
        [&window](const HandOverMessage& message) { window.HandleHandOver(message); },
        [&window](InstanceServer* server) { window.AttachInstanceServer(server); });
}

} // namespace zv::frame
