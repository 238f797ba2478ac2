// Zentrovia's start as the program runs it, with the hooks of the tests.
// Built only for the tests.
//
//   zentrex_start_probe [--hand-over-timeout=MS] ARGUMENT...
//
//   --hand-over-timeout=  how long a second start waits for the running
//                         instance (the program's own time otherwise)
//
// Every message and question prints "prompt ICON: TEXT" on standard output
// (ICON the number of its zv::PromptIcon) and takes its default answer. The
// exit status is the program's.
#include "frame/ProgramBlock.h"
#include "platform/qt/Prompts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class PrintingPrompter : public zv::Prompter {
public:
    zv::PromptButton ask(const zv::PromptRequest& request) override
    {
        std::printf("prompt %d: %s\n", static_cast<int>(request.icon), request.text.toUtf8().constData());
        std::fflush(stdout);
        return zv::defaultPromptButton(request.buttons);
    }
    void beep() override {}
};

} // namespace

int main(int argc, char** argv)
{
    PrintingPrompter prompter;
    zv::frame::TProgramHooks hooks;
    hooks.prompter = &prompter;
    const char* timeoutSwitch = "--hand-over-timeout=";
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], timeoutSwitch, std::strlen(timeoutSwitch)) == 0)
            hooks.handOverTimeoutMs = std::atoi(argv[i] + std::strlen(timeoutSwitch));
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    return zv::frame::RunDesignProgram(count, args.data(), hooks);
}
