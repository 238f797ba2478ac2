// Helpers shared by the search tests: a sink that records every call, and
// small builders of sequences and parameter snapshots.
#pragma once

#include "search/PrimerWizThread.h"
#include "thermo/molpri32.h"

#include <random>
#include <string>
#include <vector>

struct RecordingSink : zv::search::TSearchSink {
    std::vector<std::string> calls;     // progress calls in order
    std::vector<std::string> logLines;  // "<style>|<text>"

    static std::string Style(const zv::search::TLogStyle& s)
    {
        std::string r;
        r += s.Bold ? 'B' : '-';
        r += s.Underline ? 'U' : '-';
        r += s.Grey ? 'G' : '-';
        return r;
    }
    static std::string P(const zv::search::TSearchProgress& p)
    {
        return std::to_string(static_cast<int>(p.Stage)) + "|" + std::to_string(p.Maximum) + "|" +
               std::to_string(p.Position) + "|" + std::to_string(p.Found);
    }
    void ProgressAddLine(const zv::search::TSearchProgress& p, std::string_view line) override
    {
        calls.push_back("add|" + P(p) + "|" + std::string(line));
    }
    void ProgressShowFound(const zv::search::TSearchProgress& p, std::string_view line) override
    {
        calls.push_back("show|" + P(p) + "|" + std::string(line));
    }
    void ProgressShowFoundFinal(const zv::search::TSearchProgress& p, std::string_view line) override
    {
        calls.push_back("final|" + P(p) + "|" + std::string(line));
    }
    void LogLine(const zv::search::TLogStyle& style, std::string_view text) override
    {
        logLines.push_back(Style(style) + "|" + std::string(text));
    }
    // The log as the window shows it: every append ends a line.
    std::string LogText() const
    {
        std::string t;
        for (const auto& l : logLines)
            t += l.substr(4) + "\r\n";
        return t;
    }
};

// The per-position complement, as the document keeps it.
inline std::string ComplementText(const std::string& s)
{
    std::string c;
    ComplementSeq(s, c);
    return c;
}

inline std::string RandomDna(std::mt19937& rng, std::size_t n)
{
    static const char bases[] = "ACGT";
    std::uniform_int_distribution<int> d(0, 3);
    std::string s(n, 'A');
    for (char& c : s)
        c = bases[d(rng)];
    return s;
}

// Snapshot with the sequence and its complement and a fixed date for the log.
inline zv::search::TSearchParams MakeParams(const std::string& seq)
{
    zv::search::TSearchParams p;
    p.SeqText = seq;
    p.ComplText = ComplementText(seq);
    p.FileName = "/data/seqs/test.fasta";
    p.AppTitle = "Zentrovia";
    p.AppVersion = "1.0";
    p.LogDateTime = [] { return std::string("01.02.2024 - 10:11:12"); };
    p.PCRStart = 1;
    p.PCRStop = static_cast<int32_t>(seq.size());
    p.PCRUpperStart = 1;
    p.PCRUpperStop = static_cast<int32_t>(seq.size() / 2);
    p.PCRLowerStart = static_cast<int32_t>(seq.size() / 2);
    p.PCRLowerStop = static_cast<int32_t>(seq.size());
    return p;
}
