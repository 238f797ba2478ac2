// The program block of the analysis program: hand the start over to a
// running instance, or create the main window, listen for hand-overs and
// run. The shipped program runs it as it is; the tests' own entry point
// adds its hooks.
#pragma once

#include <functional>

namespace zv {
class Prompter;
}

namespace zv::analysis {

class TMainQuorinForm;

struct TProgramHooks {
    // Answers every question in place of the message boxes.
    Prompter* prompter = nullptr;
    // Runs after each hand-over the window handled.
    std::function<void(const TMainQuorinForm&)> afterHandOver;
};

int RunAnalysisProgram(int argc, char** argv, const TProgramHooks& hooks = {});

} // namespace zv::analysis
