// picnic_art: builds the atlases, stand-alone images and contact sheet from art/.
// Usage: picnic_art --art DIR --out RESOURCES_DIR [--sheet FILE]
#include "art_pipeline.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
  picnic::tools::ArtOptions options;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--art") && hasValue) {
      options.artDir = argv[++i];
    } else if (!std::strcmp(argv[i], "--out") && hasValue) {
      options.outDir = argv[++i];
    } else if (!std::strcmp(argv[i], "--sheet") && hasValue) {
      options.contactSheet = argv[++i];
    } else {
      std::cerr << "usage: picnic_art --art DIR --out RESOURCES_DIR [--sheet FILE]\n";
      return 2;
    }
  }
  if (options.artDir.empty() || options.outDir.empty()) {
    std::cerr << "picnic_art: --art and --out are required\n";
    return 2;
  }
  std::string error;
  if (!picnic::tools::buildArt(options, error)) {
    std::cerr << "picnic_art: " << error << "\n";
    return 1;
  }
  return 0;
}
