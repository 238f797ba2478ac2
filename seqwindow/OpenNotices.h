// What a window says after it has opened a file.
#pragma once

class QWidget;
class TMolInfo;

namespace zv::seqwin {

// Shows the document's OpenMessages (what the file held that the document
// does not show) in one warning box; nothing when there are none.
void ShowOpenMessages(const TMolInfo& mol, QWidget* parent);

} // namespace zv::seqwin
