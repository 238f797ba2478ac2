// The pieces of the sequence window that come from the window's other
// units: the graph page, the placement rules, the result list, the dimers
// panel, the fixed-primer dialog, the entry window, the property reports
// and the print preview.
#pragma once

#include "seqwindow/Advanced.h"
#include "seqwindow/Dimers.h"
#include "seqwindow/InsertSeq.h"
#include "seqwindow/PrimerList.h"
#include "seqwindow/PrimerProperties.h"
#include "seqwindow/PrintPreview.h"
#include "seqwindow/SeqGraphPanel.h"
#include "seqwindow/core/Placement.h"
