// AppIcon: the game's icon at the sizes desktops look for (16 to 512 px), rasterised from one
// SVG whose size is 8 x 8 px, so that every size is a whole scale of it. Writes <dir>/<n>.png.
#pragma once

#include <filesystem>
#include <string>

namespace picnic::tools {

inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Returns false and fills `error` when the SVG is unusable or a file cannot be written.
bool buildIcon(const std::filesystem::path& svg, const std::filesystem::path& outDir, std::string& error);

} // namespace picnic::tools
