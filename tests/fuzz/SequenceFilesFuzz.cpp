// Sequence files through the document's open-by-extension path. Promises:
// the document holds IUPAC bases only, its fields agree, the name is UTF-8,
// and what it holds comes back from each of its writers' texts.
#include "FuzzSupport.h"

#include "documents/MolInfo.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstdint>

namespace {

const char* const kExtensions[] = {".fsa", ".fst", ".fas", ".txt", ".fs", "", ".seq", ".emb", ".gcg", ".gb"};

std::string Filtered(std::string_view raw)
{
    std::string out;
    for (char c : raw)
        if (zv::thermo::IsIUPACBase(c))
            out += zv::AsciiUpper(c);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string ext = kExtensions[data[0] % std::size(kExtensions)];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string path = zvfuzz::PutFile("input" + ext, bytes);

    TMolInfo doc;
    try {
        doc.OpenFromFile(path);
    } catch (const zv::DocumentError&) {
        ZV_FUZZ_CHECK(doc.Sequence.empty() && doc.SeqLength == 0, doc.Sequence);
        return 0;
    }
    ZV_FUZZ_CHECK(!doc.Sequence.empty(), "an opened file holds bases");
    ZV_FUZZ_CHECK(std::all_of(doc.Sequence.begin(), doc.Sequence.end(), zv::thermo::IsIUPACBase), doc.Sequence);
    ZV_FUZZ_CHECK(doc.SeqLength == static_cast<int32_t>(doc.Sequence.size()), doc.Sequence);
    ZV_FUZZ_CHECK(doc.Complement.size() == doc.Sequence.size(), doc.Complement);
    ZV_FUZZ_CHECK(doc.GCCount >= 0 && doc.GCCount <= doc.SeqLength, doc.Sequence);
    ZV_FUZZ_CHECK(zv::IsValidUtf8(doc.MolName), doc.MolName);

    // Every writer's text reads back as the same bases (and name).
    TSeqRecord rec;
    rec.Name = doc.MolName;
    rec.Sequence = doc.Sequence;
    rec.Length = doc.SeqLength;
    TSeqRecord back;
    zv::ParseFastaText(zv::FastaText(rec), back);
    ZV_FUZZ_CHECK(Filtered(back.Sequence) == doc.Sequence, back.Sequence);
    ZV_FUZZ_CHECK(back.Name == rec.Name, back.Name);
    zv::ParseFastaText(PlainText(rec), back);
    ZV_FUZZ_CHECK(Filtered(back.Sequence) == doc.Sequence, back.Sequence);
    zv::ParseGcgText(zv::GcgText(rec, "x.seq", "01/02/24"), back);
    ZV_FUZZ_CHECK(Filtered(back.Sequence) == doc.Sequence, back.Sequence);
    return 0;
}
