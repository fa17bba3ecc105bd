// picnic_art: builds the atlases, stand-alone images and contact sheet from art/, or the
// game's icon at every desktop size.
// Usage: picnic_art --art DIR --out RESOURCES_DIR [--sheet FILE]
//        picnic_art --icon FILE.svg --out DIR
#include "art_pipeline.h"
#include "icon.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    picnic::tools::ArtOptions options;
    std::filesystem::path icon;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--art") && hasValue) {
            options.artDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--out") && hasValue) {
            options.outDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--sheet") && hasValue) {
            options.contactSheet = argv[++i];
        } else if (!std::strcmp(argv[i], "--icon") && hasValue) {
            icon = argv[++i];
        } else {
            std::cerr << "usage: picnic_art --art DIR --out RESOURCES_DIR [--sheet FILE]\n"
                         "       picnic_art --icon FILE.svg --out DIR\n";
            return 2;
        }
    }
    std::string error;
    if (!icon.empty()) {
        if (options.outDir.empty() || !picnic::tools::buildIcon(icon, options.outDir, error)) {
            std::cerr << "picnic_art: " << (error.empty() ? "--icon needs --out" : error) << "\n";
            return 1;
        }
        return 0;
    }
    if (options.artDir.empty() || options.outDir.empty()) {
        std::cerr << "picnic_art: --art and --out are required\n";
        return 2;
    }
    if (!picnic::tools::buildArt(options, error)) {
        std::cerr << "picnic_art: " << error << "\n";
        return 1;
    }
    return 0;
}
