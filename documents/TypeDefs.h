// Plain records that carry a sequence, a primer, a fixed primer, a TaqMan
// probe and a molecular beacon between the document, the file readers and
// writers and the search. Positions are 1-based; -1 means not placed.
#pragma once

#include <cstdint>
#include <string>

// The form a sequence text was read in: bare bases, FASTA with a header
// line, an EMBL or GenBank entry, or a GCG file.
enum class TSeqForm : uint8_t { None, Plain, Fasta, Embl, GenBank, Gcg };

struct TSeqRecord {
    std::string Name;         // FASTA header, EMBL "DE", GenBank "DEFINITION"
    std::string Description;  // filled by the document when saving
    std::string Sequence;     // raw text as read, or the filtered sequence to write
    int32_t Length = 0;       // bases to write
    std::string FileName;
    // Set by the readers: the form of the text and how many records (FASTA
    // records, EMBL or GenBank entries) it holds; only the first is read.
    TSeqForm Form = TSeqForm::None;
    int32_t Records = 0;
};

struct TPrimerRecord {
    bool Fixed = false;
    std::string Sequence;     // as read on its own strand
    std::string Reverse;      // Sequence reversed
    int32_t Pos = -1;
    int32_t Length = 0;
    int32_t Extra = 0;
    float Tm = 0.0f;
    float GC = 0.0f;
};

struct TFixedPrimerRecord {
    bool HasFixed = false;
    std::string FixedSeq;
    std::string FixedOther;
    int32_t FixedPos = -1;
    int32_t FixedLen = 0;
    int32_t FixedKind = 0;    // 0 none, 1 upper primer, 2 lower primer
};

struct TTaqManRecord {
    std::string Sequence;
    int32_t Length = 0;
    int32_t Pos = -1;
    int32_t Strand = 1;       // +1 sense, -1 antisense
    int32_t Extra = 0;
    float Tm = 0.0f;
    float GC = 0.0f;
};

struct TBeaconRecord {
    std::string Beacon;
    int32_t BeaconLength = 0;
    std::string Probe;
    int32_t ProbeLength = 0;
    std::string Stem5;
    std::string Stem3;
    int32_t StemLength = 0;
    int32_t Pos = -1;
    int32_t Strand = 1;
    // Carried into the pair record's beacon block; nothing computes them.
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    int32_t Value3 = 0;
    int32_t Value4 = 0;
};
