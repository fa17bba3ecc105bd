// UTF-8 text to code points, for laying out and measuring labels. A byte that does not begin
// a whole, valid sequence becomes '?', so broken text still shows where it breaks.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

std::vector<uint32_t> decodeUtf8(std::string_view text);

} // namespace eng
