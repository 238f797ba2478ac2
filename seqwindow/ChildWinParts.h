// The pieces of the sequence window that come from the window's other
// units: the graph page, the placement rules, the property reports, the
// print preview, the result list, the dimers panel, the fixed-primer dialog
// and the entry window. Of the last four, a unit not yet in the tree leaves
// its place empty (the member stays null, its commands do nothing).
#pragma once

#include "seqwindow/PrimerProperties.h"
#include "seqwindow/PrintPreview.h"
#include "seqwindow/SeqGraphPanel.h"
#include "seqwindow/core/Placement.h"

#if __has_include("seqwindow/PrimerList.h")
#include "seqwindow/PrimerList.h"
#define ZV_SEQWIN_PRIMERLIST 1
#else
#define ZV_SEQWIN_PRIMERLIST 0
#endif

#if __has_include("seqwindow/Dimers.h")
#include "seqwindow/Dimers.h"
#define ZV_SEQWIN_DIMERS 1
#else
#define ZV_SEQWIN_DIMERS 0
#endif

#if __has_include("seqwindow/Advanced.h")
#include "seqwindow/Advanced.h"
#define ZV_SEQWIN_ADVANCED 1
#else
#define ZV_SEQWIN_ADVANCED 0
#endif

#if __has_include("seqwindow/InsertSeq.h")
#include "seqwindow/InsertSeq.h"
#define ZV_SEQWIN_INSERTSEQ 1
#else
#define ZV_SEQWIN_INSERTSEQ 0
#endif
