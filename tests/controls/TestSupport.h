// Test helpers of the custom controls: readable QString output and a
// recorder of the controls' messages and beeps.
#pragma once

#include "platform/qt/Prompts.h"

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Records the messages and beeps of the custom controls for one test.

struct HookRecorder : zv::Prompter {
    QStringList messages;
    int beeps = 0;

    HookRecorder() { zv::setPrompter(this); }
    ~HookRecorder() override { zv::setPrompter(nullptr); }

    zv::PromptButton ask(const zv::PromptRequest& request) override
    {
        messages.append(request.text);
        return zv::defaultPromptButton(request.buttons);
    }
    void beep() override { ++beeps; }

    HookRecorder(const HookRecorder&) = delete;
    HookRecorder& operator=(const HookRecorder&) = delete;
};
