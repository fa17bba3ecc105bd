// Writes every sound effect of the game and its theme as MP3 files into one folder:
//   picnic_sound OUTPUT_FOLDER
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "Effects.h"
#include "Mp3Encoder.h"
#include "Theme.h"

namespace {

// One file's outcome; an empty `error` means it was written.
struct Result {
    std::string file;
    double seconds = 0.0;
    std::string error;
};

// Runs a recipe and writes its buffer. The bool from mp3::write can be dropped because each false
// return also fills `result.error`.
Result make(const std::string& folder, const char* file, synth::Buffer (*recipe)()) {
    Result result;
    result.file = file;
    const synth::Buffer samples = recipe();
    result.seconds = static_cast<double>(samples.size()) / synth::kRate;
    mp3::write(folder + "/" + file, samples, result.error);
    return result;
}

} // namespace

// Exit status: 0 when every file was written, 1 when the folder or a file failed, 2 for wrong
// arguments.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();

    // The theme is the long one: it is made beside the effects, on a second core.
    auto themeResult = std::async(std::launch::async, make, folder, "theme.mp3", theme::make);
    std::vector<Result> results;
    // A failed file is only recorded, so the remaining effects are still made.
    for (const effects::Effect& effect : effects::all()) results.push_back(make(folder, effect.file, effect.make));
    // Waits for the theme thread and would rethrow an exception from it; the theme is reported
    // last, whenever it finished.
    results.push_back(themeResult.get());

    int failures = 0;
    for (const Result& result : results) {
        if (!result.error.empty()) {
            std::fprintf(stderr, "%s: %s\n", result.file.c_str(), result.error.c_str());
            ++failures;
        }
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("picnic_sound: %zu files in %s (%.2f s)\n", results.size() - failures, folder.c_str(), elapsed);
    return failures == 0 ? 0 : 1;
}
