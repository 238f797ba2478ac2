#include "search/SearchEngine.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zv::search {

TSearchEngine::TSearchEngine(const TSearchParams& params, const std::atomic<bool>& terminated, TSearchSink& sink,
                             TPrimerPairList& pairs, const TSearchRunOptions& options)
    : p_(EffectiveSearchParams(params)), term_(terminated), sink_(sink), pairs_(pairs),
      opt_(options), log_(p_, sink)
{
}

TSearchResult TSearchEngine::Execute()
{
    ProgressAddLine(TSearchStage::Setup, 2, ProcessingLine(p_.FileName));
    w_ = ComputeSearchWindows(p_);
    SearchUpperPrimers();
    SearchLowerPrimers();
    SearchTaqManProbes();
    SearchBeacons();
    SearchPrimerPairs();
    res_.Windows = w_;
    res_.Cancelled = Terminated();
    for (const auto& s : res_.Stages)
        res_.CandidatesExamined += s.TotalActual;
    if (opt_.KeepCandidates) {
        ExportPrimers(upper_, res_.UpperList);
        ExportPrimers(lower_, res_.LowerList);
        for (const TProbe& pr : probes_) {
            res_.ProbeList.push_back(TTaqManRecord{std::string(ProbeSeq(pr)), pr.Length, pr.Pos, pr.Strand, 0,
                                                   pr.Tm, pr.GC});
        }
    }
    return std::move(res_);
}

// ---- progress
void TSearchEngine::ProgressAddLine(TSearchStage stage, int64_t maximum, const std::string& line)
{
    stage_ = stage;
    max_ = static_cast<int32_t>(std::clamp<int64_t>(std::llabs(maximum), 0, std::numeric_limits<int32_t>::max()));
    steps_ = 0;
    TSearchProgress p{stage_, max_, std::min<int32_t>(1, max_), st_.Found};
    Publish(p);
    sink_.ProgressAddLine(p, line);
    lastShow_ = std::chrono::steady_clock::now();
}

TSearchProgress TSearchEngine::Current() const
{
    const int64_t pos = std::min<int64_t>(1 + 10 * steps_, max_);
    return TSearchProgress{stage_, max_, static_cast<int32_t>(std::max<int64_t>(pos, 0)), st_.Found};
}

void TSearchEngine::Publish(const TSearchProgress& p)
{
    if (!opt_.Progress)
        return;
    opt_.Progress->Stage.store(static_cast<int32_t>(p.Stage), std::memory_order_relaxed);
    opt_.Progress->Maximum.store(p.Maximum, std::memory_order_relaxed);
    opt_.Progress->Position.store(p.Position, std::memory_order_relaxed);
    opt_.Progress->Found.store(p.Found, std::memory_order_relaxed);
}

void TSearchEngine::ProgressShowFound()
{
    ++steps_;
    const TSearchProgress p = Current();
    Publish(p);
    if (opt_.ProgressIntervalMs > 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastShow_ < std::chrono::milliseconds(opt_.ProgressIntervalMs))
            return;
        lastShow_ = now;
    }
    sink_.ProgressShowFound(p, FoundLine(st_.Found, false));
}

void TSearchEngine::ProgressShowFoundFinal()
{
    const TSearchProgress p = Current();
    Publish(p);
    sink_.ProgressShowFoundFinal(p, FoundLine(st_.Found, true));
}

void TSearchEngine::FinishStage(int index)
{
    st_.Completed = true;
    res_.Stages[static_cast<std::size_t>(index)] = st_;
}

std::string_view TSearchEngine::ProbeSeq(const TProbe& pr) const
{
    std::string_view t = pr.Strand < 0 ? Compl() : Seq();
    const std::size_t at = static_cast<std::size_t>(pr.Pos - 1);
    return at >= t.size() ? std::string_view() : t.substr(at, static_cast<std::size_t>(pr.Length));
}

void TSearchEngine::ExportPrimers(const TCandList& list, std::vector<TPrimerRecord>& out) const
{
    for (const TCand& c : list.items)
        out.push_back(TPrimerRecord{c.Fixed, std::string(list.Seq(c)), std::string(list.Rev(c)), c.Pos, c.Length,
                                    0, c.Tm, c.GC});
}

} // namespace zv::search

TSearchResult RunPrimerWizard(const TSearchParams& params, const std::atomic<bool>& terminated, TSearchSink& sink,
                              TPrimerPairList& pairs, const TSearchRunOptions& options)
{
    zv::search::TSearchEngine engine(params, terminated, sink, pairs, options);
    return engine.Execute();
}
