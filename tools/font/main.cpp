// picnic_font: writes one bitmap font per scale folder.
// Usage: picnic_font --font FILE [--fallback FILE] [--catalogs DIR] --name NAME
//                    --size DESIGN_UNITS --out RESOURCES_DIR
// makes <out>/Scale<n>/<name>.fnt and <name>_0.png for n = 1, 2, 4, the glyphs drawn at
// n times the size so that labels measure the same in design units at every scale. The
// characters are printable ASCII and, with --catalogs, every character the compiled message
// catalogues under DIR (<ll>/LC_MESSAGES/*.mo) translate into, so a new language needs no
// list of its own; those the font lacks come from the --fallback face.
#include "bitmap_font.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/base/MessageCatalog.h"

namespace {

constexpr int kScales[] = {1, 2, 4};

int usage() {
    std::cerr << "usage: picnic_font --font FILE [--fallback FILE] [--catalogs DIR] --name NAME --size DESIGN_UNITS "
                 "--out RESOURCES_DIR\n";
    return 2;
}

// Every translation of every catalogue under `dir`; false (with `error`) when one is unreadable.
bool readCatalogs(const std::filesystem::path& dir, std::vector<std::string>& texts, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "no catalogue folder " + dir.string();
        return false;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".mo") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        auto catalog = eng::MessageCatalog::parse(bytes.str(), error);
        if (!catalog) {
            error = entry.path().string() + ": " + error;
            return false;
        }
        catalog->forEachTranslation([&](std::string_view text) { texts.emplace_back(text); });
    }
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path fontFile, fallbackFile, catalogDir, outDir;
    std::string name;
    int size = 0;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 >= argc) return usage();
        if (!std::strcmp(argv[i], "--font")) {
            fontFile = argv[++i];
        } else if (!std::strcmp(argv[i], "--fallback")) {
            fallbackFile = argv[++i];
        } else if (!std::strcmp(argv[i], "--catalogs")) {
            catalogDir = argv[++i];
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

    std::vector<std::string> texts;
    std::string error;
    if (!catalogDir.empty() && !readCatalogs(catalogDir, texts, error)) {
        std::cerr << "picnic_font: " << error << "\n";
        return 1;
    }
    const std::vector<int> chars = picnic::tools::fontCharacters(texts);

    for (int scale : kScales) {
        auto font = picnic::tools::renderBitmapFont(fontFile, fallbackFile, chars, size * scale, error);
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
        std::cout << name << " Scale" << scale << ": " << chars.size() << " characters, " << font->face << " "
                  << font->size << " px";
        if (!font->fromFallback.empty())
            std::cout << ", " << font->fromFallback.size() << " of them " << font->fallbackFace << " "
                      << font->fallbackSize << " px";
        if (!font->composed.empty()) std::cout << ", " << font->composed.size() << " composed of letter and accent";
        std::cout << ", page " << font->page.width << " x " << font->page.height << "\n";
    }
    return 0;
}
