// SvgRaster: turns one SVG file into a straight-alpha image at a whole-number scale, with
// librsvg drawing through cairo. The SVG's width and height in px are its size at scale 1,
// so they must be whole numbers. Owns nothing beyond the call; reports errors as text.
#pragma once

#include "image.h"
#include "packer.h"

#include <filesystem>
#include <optional>
#include <string>

namespace picnic::tools {

// Size in px at scale 1, or nothing (with `error`) when the file is not a usable SVG.
std::optional<PackSize> svgSize(const std::filesystem::path& file, std::string& error);

std::optional<Image> rasteriseSvg(const std::filesystem::path& file, int scale, std::string& error);

} // namespace picnic::tools
