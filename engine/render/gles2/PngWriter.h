// Writes RGBA pixels (top row first) to a PNG file with libpng. Owns nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng::gles2 {

// False with a message in error when the file cannot be written or the sizes do not match.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, std::string& error);

} // namespace eng::gles2
