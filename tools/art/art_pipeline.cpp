/*
 * Turns a tree of SVG files into picture files in three steps: collect and check the sources,
 * rasterise them all at each scale, then write the output one scale at a time. The sources are
 * sorted once, and a source's position in that list is also its position in the picture table the
 * threads fill, so the list must not change after collecting. A failed step ends the run with a
 * message in error; files written before it stay on disk.
 */
#include "art_pipeline.h"

#include "atlas.h"
#include "contact_sheet.h"
#include "svg_raster.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace picnic::tools {
namespace fs = std::filesystem;
namespace {

// The picture table is indexed by position here, not by the scale itself, so kSheetScale has to
// follow any change in the order.
constexpr int kScales[] = {1, 2, 4};
constexpr size_t kSheetScale = 1; // index of 2x in kScales
constexpr int kMaxPage = 4096;
const std::string kImagesFolder = "images";

struct Source {
    std::string group; // atlas name, or the images folder
    std::string name;  // file name without ".svg"
    fs::path file;
};

bool validName(const std::string& n) {
    return !n.empty() && std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// A power of two has one set bit, which v - 1 clears: 64 & 63 is 0, while 96 & 95 is 64. Zero
// would pass the bit test, hence v > 0.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

bool collectSources(const fs::path& root, std::vector<Source>& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        error = root.string() + " is not a folder";
        return false;
    }
    // Only folders directly under the root and .svg files directly in them count; loose files and
    // deeper folders are passed over.
    for (const auto& dir : fs::directory_iterator(root)) {
        if (!dir.is_directory()) continue;
        const std::string group = dir.path().filename().string();
        for (const auto& f : fs::directory_iterator(dir.path())) {
            if (f.path().extension() != ".svg") continue;
            const std::string name = f.path().stem().string();
            if (!validName(name)) {
                error = f.path().string() + ": names use only a-z, 0-9 and _";
                return false;
            }
            out.push_back({group, name, f.path()});
        }
    }
    // Folder iteration has no set order, so sorting keeps the atlas frames and the contact sheet
    // the same from run to run.
    std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) {
        return a.group != b.group ? a.group < b.group : a.name < b.name;
    });
    // Names must differ across all the groups, not just within one. A failed emplace leaves the
    // first entry alone, so the message can give both groups.
    std::map<std::string, std::string> seen;
    for (const auto& s : out) {
        if (!seen.emplace(s.name, s.group).second) {
            error = s.name + ".svg is in both " + seen[s.name] + " and " + s.group;
            return false;
        }
    }
    if (out.empty()) {
        error = "no SVG sources under " + root.string();
        return false;
    }
    return true;
}

// Rasterises every source at every scale, on a few threads. result[scaleIndex][sourceIndex].
bool rasteriseAll(const std::vector<Source>& sources, std::vector<std::vector<Image>>& result, std::string& error) {
    const size_t jobs = sources.size() * std::size(kScales);
    // Sized in full before any thread starts: each job then moves its picture into a slot of its
    // own and the vectors never grow, so only the error text needs the lock.
    result.assign(std::size(kScales), std::vector<Image>(sources.size()));
    std::atomic<size_t> next{0};
    std::mutex errorMutex;
    std::string firstError;
    auto work = [&] {
        for (size_t j; (j = next++) < jobs;) {
            // Jobs count through the scales of one source before the next: with three scales, job
            // 7 is source 2 at index 1, scale 2.
            const size_t si = j % std::size(kScales), src = j / std::size(kScales);
            std::string err;
            auto img = rasteriseSvg(sources[src].file, kScales[si], err);
            if (!img) {
                std::lock_guard lock(errorMutex);
                if (firstError.empty()) firstError = err;
                continue;
            }
            result[si][src] = std::move(*img);
        }
    };
    // hardware_concurrency may return 0 when it cannot tell, which the lower bound turns into one
    // thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    if (!firstError.empty()) {
        error = firstError;
        return false;
    }
    return true;
}

bool writeText(const fs::path& file, const std::string& text, std::string& error) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace

bool buildArt(const ArtOptions& options, std::string& error) {
    std::vector<Source> sources;
    if (!collectSources(options.artDir, sources, error)) return false;
    std::vector<std::vector<Image>> images;
    if (!rasteriseAll(sources, images, error)) return false;

    for (size_t si = 0; si < std::size(kScales); ++si) {
        const fs::path dir = options.outDir / ("Scale" + std::to_string(kScales[si]));
        fs::create_directories(dir);
        // Frames get copies of the pictures, because the contact sheet takes its own from the same
        // table after this loop.
        std::map<std::string, std::vector<NamedImage>> groups;
        for (size_t i = 0; i < sources.size(); ++i) {
            const Source& s = sources[i];
            if (s.group == kImagesFolder) {
                const Image& img = images[si][i];
                if (s.name.rfind("skat_", 0) == 0 && !(isPowerOfTwo(img.width) && isPowerOfTwo(img.height))) {
                    error = s.file.string() + ": a tablecloth tile must be a power of two on each side";
                    return false;
                }
                if (!writePng(img, dir / (s.name + ".png"), error)) return false;
            } else {
                // Nine-slice pictures ("9slice...") are stretched by thirds of their whole size.
                groups[s.group].push_back({s.name + ".png", images[si][i], s.name.rfind("9slice", 0) == 0});
            }
        }
        for (auto& [group, frames] : groups) {
            auto atlas = buildAtlas(frames, kMaxPage, error);
            if (!atlas) {
                error = group + " at scale " + std::to_string(kScales[si]) + ": " + error;
                return false;
            }
            if (!writePng(atlas->page, dir / (group + ".png"), error)) return false;
            if (!writeText(dir / (group + ".plist"), atlasPlist(*atlas, group + ".png"), error)) return false;
        }
    }

    if (!options.contactSheet.empty()) {
        // The sheet shows the 2x pictures: large enough to judge, small enough to take in.
        std::vector<NamedImage> all;
        // Nothing reads the table after this, so the pictures can be moved out.
        for (size_t i = 0; i < sources.size(); ++i) {
            all.push_back({sources[i].group + "/" + sources[i].name, std::move(images[kSheetScale][i])});
        }
        if (!writeContactSheet(all, options.contactSheet, error)) return false;
    }
    return true;
}

} // namespace picnic::tools
