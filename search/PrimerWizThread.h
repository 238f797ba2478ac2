// The primer and probe search engine: enumerates upper and lower primer
// candidates and TaqMan probes, filters them, combines them into primer
// pairs and writes the progress lines and the search log.
//
// The engine is a plain function of an immutable parameter snapshot
// (TSearchParams), a cancel flag and a sink (TSearchSink) that receives the
// progress and the styled log lines. The search-options dialog builds the
// snapshot on the user-interface thread from the parameter table; the
// window's thread class runs RunPrimerWizard on its worker and forwards the
// sink's calls to the user-interface thread.
//
// The engine's parts: SearchParams (snapshot, parameter table, regions, Tm),
// SearchReport (sink, counters, progress texts, log writer), KmerIndex
// (uniqueness lookups), SearchCandidates (working records) and SearchEngine
// with one file per stage.
#pragma once

#include "search/PPList.h"
#include "search/SearchParams.h"
#include "search/SearchReport.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace zv::search {

struct TSearchResult {
    bool Cancelled = false;
    // Indexed by stage: 0 upper, 1 lower, 2 TaqMan, 3 beacons, 4 pairs.
    std::array<TStageStats, 5> Stages{};
    TSearchWindows Windows;         // as the search ended (a fixed stage leaves 1 .. 1)
    int64_t CandidatesExamined = 0; // TotalActual summed over the stages
    // The candidate lists; filled only when TSearchRunOptions::KeepCandidates.
    std::vector<TPrimerRecord> UpperList, LowerList;
    std::vector<TTaqManRecord> ProbeList;
};

struct TSearchRunOptions {
    // Least time between two ProgressShowFound calls; 0 sends every step.
    int32_t ProgressIntervalMs = 50;
    bool KeepCandidates = false;
    TSearchProgressState* Progress = nullptr;
    // Threads that scan the candidate stages; 0: one per processor, up to 8.
    // Results, counters and the log are the same for any number.
    int32_t Threads = 0;
};

// Runs a whole search: upper primers, lower primers, TaqMan probes, beacons
// (which find nothing) and pairs, appending the pairs to `pairs`. Tests
// `terminated` in every inner loop; a cancelled stage writes no closing lines,
// the later stages write nothing, and nothing more is appended to `pairs`.
TSearchResult RunPrimerWizard(const TSearchParams& params, const std::atomic<bool>& terminated,
                              TSearchSink& sink, TPrimerPairList& pairs,
                              const TSearchRunOptions& options = {});

} // namespace zv::search
