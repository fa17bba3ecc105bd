// ContactSheet: one opaque PNG that shows every frame on a checkered ground with its name
// under it, for people to look the art over. Owns nothing; reads the frames it is given.
#pragma once

#include "atlas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace picnic::tools {

bool writeContactSheet(const std::vector<NamedImage>& frames, const std::filesystem::path& file, std::string& error);

} // namespace picnic::tools
