// ArtPipeline: builds the game's pictures from the SVG sources. Every folder under the art
// root becomes an atlas of that name (texture1, texture2), except "images", whose pictures
// are written one file each; all of it at scales 1, 2 and 4 into <out>/Scale<n>/, plus a
// contact sheet of every picture. Owns the rasterised pictures while it runs.
#pragma once

#include <filesystem>
#include <string>

namespace picnic::tools {

struct ArtOptions {
    std::filesystem::path artDir;
    std::filesystem::path outDir;
    std::filesystem::path contactSheet;
};

// Returns false and fills `error` when a source is unusable or something cannot be written.
bool buildArt(const ArtOptions& options, std::string& error);

} // namespace picnic::tools
