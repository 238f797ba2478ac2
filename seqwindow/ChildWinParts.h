// The pieces of the sequence window that come from the window's other
// units: the graph page, the placement rules, the result list, the dimers
// panel, the fixed-primer dialog, the entry window, the property reports and
// the print preview. A unit not yet in the tree leaves its place empty (the
// member stays null, its commands do nothing).
#pragma once

#if __has_include("seqwindow/SeqGraphPanel.h")
#include "seqwindow/SeqGraphPanel.h"
#define ZV_SEQWIN_GRAPH 1
#else
#define ZV_SEQWIN_GRAPH 0
#endif

#if __has_include("seqwindow/core/Placement.h")
#include "seqwindow/core/Placement.h"
#define ZV_SEQWIN_PLACEMENT 1
#else
#define ZV_SEQWIN_PLACEMENT 0
#endif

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

#if __has_include("seqwindow/PrimerProperties.h")
#include "seqwindow/PrimerProperties.h"
#define ZV_SEQWIN_PROPERTIES 1
#else
#define ZV_SEQWIN_PROPERTIES 0
#endif

#if __has_include("seqwindow/PrintPreview.h")
#include "seqwindow/PrintPreview.h"
#define ZV_SEQWIN_PREVIEW 1
#else
#define ZV_SEQWIN_PREVIEW 0
#endif
