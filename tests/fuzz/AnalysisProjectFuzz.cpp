// Brellicor's project file. Promises: a project read, written and read again
// is the same project, with no row left unread; once its empty panels are
// gone (they keep their slot numbers only until read again), saving it once
// more changes nothing; a file that is no project stays refused once saved
// again.
#include "FuzzSupport.h"

#include "analysis/core/AnalysisProject.h"
#include "platform/TextCodec.h"

#include <cstdint>

namespace {

using zv::analysis::TAnalysisProject;
using zv::analysis::TProjectOligo;

zv::analysis::TProjectReadResult ReadText(const std::string& text)
{
    zv::IniFile ini("");
    ini.LoadFromText(text);
    return zv::analysis::ReadAnalysisProject(ini);
}

// What a written project reads back as: the parameters always, the panels
// with a sequence, trimmed.
std::vector<TProjectOligo> Written(const std::vector<TProjectOligo>& oligos)
{
    std::vector<TProjectOligo> out;
    for (const TProjectOligo& o : oligos)
        if (!zv::TrimText(o.Sequence).empty())
            out.push_back({std::string(zv::TrimText(o.Sequence)), std::string(zv::TrimText(o.Name))});
    return out;
}

bool SameOligos(const std::vector<TProjectOligo>& a, const std::vector<TProjectOligo>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Sequence != b[i].Sequence || a[i].Name != b[i].Name)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // As the program loads it: decoded, a file that is not UTF-8 as Windows-1252.
    const std::string input = zv::DecodeText(std::string(reinterpret_cast<const char*>(data), size));
    zv::IniFile ini("");
    ini.LoadFromText(input);
    const zv::analysis::TProjectReadResult first = zv::analysis::ReadAnalysisProject(ini);
    if (!first.Valid) {
        ZV_FUZZ_CHECK(!ReadText(ini.Text()).Valid, ini.Text());
        return 0;
    }

    // Saved as the program saves: into the file it came from.
    const TAnalysisProject& p = first.Project;
    zv::analysis::WriteAnalysisProject(ini, p);
    const std::string text = ini.Text();
    const zv::analysis::TProjectReadResult again = ReadText(text);
    ZV_FUZZ_CHECK(again.Valid, text);
    ZV_FUZZ_CHECK(again.Problems.empty(), again.Problems.front() + "\n" + text);
    const TAnalysisProject& q = again.Project;
    ZV_FUZZ_CHECK(q.HasParams && q.TailLength == p.TailLength && q.SaltConc == p.SaltConc && q.DNAConc == p.DNAConc,
                  text);
    ZV_FUZZ_CHECK(SameOligos(q.Primers, Written(p.Primers)), text);
    ZV_FUZZ_CHECK(SameOligos(q.Beacons, Written(p.Beacons)), text);
    ZV_FUZZ_CHECK(q.Notes == p.Notes, text);

    zv::IniFile twice("");
    twice.LoadFromText(text);
    zv::analysis::WriteAnalysisProject(twice, q);
    const std::string settled = twice.Text();
    zv::IniFile thrice("");
    thrice.LoadFromText(settled);
    zv::analysis::WriteAnalysisProject(thrice, ReadText(settled).Project);
    ZV_FUZZ_CHECK(thrice.Text() == settled, thrice.Text());
    return 0;
}
