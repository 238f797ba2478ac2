// Test helpers of the custom controls: readable QString output and a
// recorder of the controls' messages and beeps.
#pragma once

#include "platform/qt/Prompts.h"

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Records the messages and beeps of the custom controls while it lives; the
// prompter it replaced is back once it is gone, also when recorders nest.
struct HookRecorder : zv::RecordingPrompter {
    QStringList messages;

    zv::PromptButton ask(const zv::PromptRequest& request) override
    {
        messages.append(request.text);
        return zv::RecordingPrompter::ask(request);
    }

private:
    zv::ScopedPrompter scope_{this};
};
