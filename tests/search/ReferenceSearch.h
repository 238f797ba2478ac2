// The plain, literal search the fast engine is compared with: every stage
// written as directly as the rules read, with string copies and whole-text
// searches. Slow; for small sequences in the tests only.
#pragma once

#include "search/PrimerWizThread.h"

zv::search::TSearchResult RunReferenceSearch(const zv::search::TSearchParams& params,
                                             const std::atomic<bool>& terminated, zv::search::TSearchSink& sink,
                                             TPrimerPairList& pairs);
