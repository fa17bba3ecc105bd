// What counts as a web address for the platform services: one that starts with http:// or
// https://. Owns nothing.
#pragma once

#include <string>

namespace eng {

inline bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

} // namespace eng
