// Shared set-up of the analysis report and command tests.
#pragma once

#include "analysis/core/AnalysisCommands.h"
#include "analysis/core/ReportWriter.h"
#include "platform/NumberFormat.h"
#include "platform/StyledText.h"

#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zv::analysis::test {

// Answers questions from a queue (OK once it runs dry) and records every
// message, question and beep in order.
class RecordingAnalysisPrompter : public TAnalysisPrompter {
public:
    struct Entry {
        bool question;
        std::string text;
        bool operator==(const Entry&) const = default;
    };

    void Inform(const std::string& text) override { log.push_back({false, text}); }
    bool AskOk(const std::string& text) override
    {
        log.push_back({true, text});
        if (answers.empty())
            return true;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void Beep() override { ++beeps; }

    std::deque<bool> answers;
    std::vector<Entry> log;
    int beeps = 0;
};

// One analysis "window": pane, writer, prompter and commands with the
// default settings, a fixed date and version, and "." as separator.
struct AnalysisRig {
    AnalysisRig() : writer(pane), commands(writer, prompter)
    {
        zv::SetDecimalSeparator('.');
        writer.AppVersion = "2.1";
        writer.Today = [] { return std::string("24.05.2024"); };
        writer.Spins = [this] { return spins; };
    }

    void AddPrimer(std::string seq, std::string name, bool included = true, int partner = -1)
    {
        commands.PrimerPanels.push_back(TPrimerPanelData{std::move(seq), std::move(name), included, partner});
    }
    void AddBeacon(std::string seq, std::string name, int stem = 6)
    {
        commands.BeaconPanels.push_back(TBeaconPanelData{std::move(seq), std::move(name), stem});
    }

    // The lines written: every paragraph but the last, which is the empty
    // one the next line would go into.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        const auto& paras = pane.paragraphs();
        for (size_t i = 0; i + 1 < paras.size(); ++i)
            out.push_back(paras[i].text());
        return out;
    }

    StyledText pane;
    TOptionSpins spins;
    TReportWriter writer;
    RecordingAnalysisPrompter prompter;
    TAnalysisCommands commands;
};

inline std::vector<std::string> ReadFixtureLines(const std::string& name)
{
    std::ifstream in(std::string(ZV_TEST_DATA_DIR) + "/analysis/" + name, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

} // namespace zv::analysis::test
