// The analysis program as the hand-over tests start it: the shipped program
// block with two switches of its own, taken off the command line before the
// program sees it.
//
//   --answer-questions   every question takes its default answer (OK, Yes)
//   --state-file=PATH    after each hand-over, the project file and the
//                        panels are written to PATH, for the test to read
#include "analysis/Main.h"
#include "analysis/ProgramBlock.h"
#include "platform/qt/Prompts.h"

#include <QSaveFile>
#include <QString>

#include <cstring>
#include <string>
#include <vector>

namespace {

void WriteState(const QString& path, const zv::analysis::TMainQuorinForm& window)
{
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
    zv::RecordingPrompter prompter;
    zv::analysis::TProgramHooks hooks;
    QString statePath;
    std::vector<char*> args;
    const char* stateSwitch = "--state-file=";
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--answer-questions") == 0)
            hooks.prompter = &prompter;
        else if (std::strncmp(argv[i], stateSwitch, std::strlen(stateSwitch)) == 0)
            statePath = QString::fromLocal8Bit(argv[i] + std::strlen(stateSwitch));
        else
            args.push_back(argv[i]);
    }
    if (!statePath.isEmpty())
        hooks.afterHandOver = [statePath](const zv::analysis::TMainQuorinForm& w) { WriteState(statePath, w); };
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    return zv::analysis::RunAnalysisProgram(count, args.data(), hooks);
}
