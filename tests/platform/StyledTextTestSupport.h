// Text styles for the styled-text tests, written out in one call.
#pragma once

#include "platform/StyledText.h"

#include <cstdint>
#include <string>
#include <utility>

namespace zvtest {

inline zv::TextStyle Style(bool bold, bool italic, bool underline, uint32_t color, int size = 10,
                           std::string font = "Courier New")
{
    zv::TextStyle s;
    s.font = std::move(font);
    s.sizePt = size;
    s.bold = bold;
    s.italic = italic;
    s.underline = underline;
    s.color = color;
    return s;
}

}  // namespace zvtest
