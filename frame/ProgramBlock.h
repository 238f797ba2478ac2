// The program block of Zentrovia: hand the start over to a running
// instance, or create the main window, listen for hand-overs and run. The
// shipped program runs it as it is; the tests' own entry point adds its
// hooks.
#pragma once

#include "platform/qt/InstanceChannel.h"

namespace zv {
class Prompter;
}

namespace zv::frame {

struct TProgramHooks {
    // Answers every question in place of the message boxes.
    Prompter* prompter = nullptr;
    // How long a second start waits for the running instance to take its
    // file.
    int handOverTimeoutMs = kDefaultHandOverTimeoutMs;
};

int RunDesignProgram(int argc, char** argv, const TProgramHooks& hooks = {});

} // namespace zv::frame
