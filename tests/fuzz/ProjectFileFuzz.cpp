// The primer-design project file. Promises: primers stand on the sequence
// within their length limits, and a saved project reopens exactly as it was,
// with nothing left out.
#include "FuzzSupport.h"

#include "documents/MolInfo.h"

#include <cstdint>

namespace {

// Checks one primer against its strand. Any primer must be no longer than MaxDesignPrimerLength. A
// placed primer (pos not -1) must lie inside the sequence, have a length within the limits, and
// match the strand at its place. An unplaced but fixed primer must be non-empty and exactly as
// long as its length field.
void CheckPrimer(const TPrimerMolInfo& d, bool fixed, int32_t pos, const std::string& primer, int32_t length,
                 const std::string& strand)
{
    ZV_FUZZ_CHECK(primer.size() <= static_cast<size_t>(MaxDesignPrimerLength), primer);
    if (pos != -1) {
        ZV_FUZZ_CHECK(pos >= 1 && pos + length - 1 <= d.SeqLength, primer);
        ZV_FUZZ_CHECK(length >= MinPrimerLength && length <= MaxDesignPrimerLength, primer);
        // pos is 1-based, so the text starts at pos - 1; for example pos 3 with length 20 compares
        // strand characters 2 through 21.
        ZV_FUZZ_CHECK(primer == strand.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(length)), primer);
    } else if (fixed) {
        ZV_FUZZ_CHECK(!primer.empty() && static_cast<int32_t>(primer.size()) == length, primer);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path =
        zvfuzz::PutFile("input.zvx", std::string_view(reinterpret_cast<const char*>(data), size));
    TPrimerMolInfo doc;
    doc.OpenFromFile(path);
    CheckPrimer(doc, doc.UpperFixed, doc.UpperPos, doc.UpperPrimer, doc.UpperLength, doc.Sequence);
    // The lower primer is checked against the complement strand, the upper one against the
    // sequence itself.
    CheckPrimer(doc, doc.LowerFixed, doc.LowerPos, doc.LowerPrimer, doc.LowerLength, doc.Complement);
    ZV_FUZZ_CHECK(!(doc.UpperFixed && doc.LowerFixed), "only one primer is fixed");
    // A document left without a sequence skips the round trip; only one holding bases is saved and
    // reopened.
    if (doc.Sequence.empty())
        return 0;

    const std::string saved = (zvfuzz::WorkDir() / "saved.zvx").string();
    // Removing any earlier saved file ensures the reopened document comes from this save alone.
    std::filesystem::remove(saved);
    doc.SaveToFile(saved);
    TPrimerMolInfo back;
    back.OpenFromFile(saved);
    // The reopened file must produce no open messages at all.
    ZV_FUZZ_CHECK(back.OpenMessages.empty(), back.OpenMessages.front());
    ZV_FUZZ_CHECK(back.Sequence == doc.Sequence, back.Sequence);
    // Every field of both primers must come back equal, so the save drops nothing the document
    // held.
    ZV_FUZZ_CHECK(back.UpperFixed == doc.UpperFixed && back.UpperPos == doc.UpperPos &&
                      back.UpperPrimer == doc.UpperPrimer && back.UpperLength == doc.UpperLength,
                  back.UpperPrimer);
    ZV_FUZZ_CHECK(back.LowerFixed == doc.LowerFixed && back.LowerPos == doc.LowerPos &&
                      back.LowerPrimer == doc.LowerPrimer && back.LowerLength == doc.LowerLength,
                  back.LowerPrimer);
    return 0;
}
