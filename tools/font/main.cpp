// picnic_font: writes one bitmap font per scale folder.
// Usage: picnic_font --font FILE --name NAME --size DESIGN_UNITS --out RESOURCES_DIR
// makes <out>/Scale<n>/<name>.fnt and <name>_0.png for n = 1, 2, 4, the glyphs drawn at
// n times the size so that labels measure the same in design units at every scale.
#include "bitmap_font.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

namespace {

constexpr int kScales[] = {1, 2, 4};

int usage() {
    std::cerr << "usage: picnic_font --font FILE --name NAME --size DESIGN_UNITS --out RESOURCES_DIR\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path fontFile, outDir;
    std::string name;
    int size = 0;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 >= argc) return usage();
        if (!std::strcmp(argv[i], "--font")) {
            fontFile = argv[++i];
        } else if (!std::strcmp(argv[i], "--name")) {
            name = argv[++i];
        } else if (!std::strcmp(argv[i], "--size")) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || v < 4 || v > 200) {
                std::cerr << "picnic_font: --size takes a whole number from 4 to 200\n";
                return 2;
            }
            size = static_cast<int>(v);
        } else if (!std::strcmp(argv[i], "--out")) {
            outDir = argv[++i];
        } else {
            return usage();
        }
    }
    if (fontFile.empty() || name.empty() || size == 0 || outDir.empty()) return usage();

    for (int scale : kScales) {
        std::string error;
        auto font = picnic::tools::renderBitmapFont(fontFile, size * scale, error);
        if (!font) {
            std::cerr << "picnic_font: " << error << "\n";
            return 1;
        }
        const auto dir = outDir / ("Scale" + std::to_string(scale));
        std::filesystem::create_directories(dir);
        const std::string pageFile = name + "_0.png";
        if (!picnic::tools::writePng(font->page, dir / pageFile, error)) {
            std::cerr << "picnic_font: " << error << "\n";
            return 1;
        }
        std::ofstream out(dir / (name + ".fnt"), std::ios::binary);
        out << picnic::tools::bmfontText(*font, pageFile);
        if (!out) {
            std::cerr << "picnic_font: cannot write " << (dir / (name + ".fnt")).string() << "\n";
            return 1;
        }
    }
    return 0;
}
