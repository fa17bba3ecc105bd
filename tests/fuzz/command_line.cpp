// A command line of any words (one a line): options, or an exit status of 0 (help, version)
// or 2 (a bad value); the options taken are within their documented ranges.
#include "FuzzSupport.h"
#include "engine/platform/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietEngine();
    std::vector<std::string> words = fuzzsupport::lines(fuzzsupport::text(data, size));
    words.insert(words.begin(), "picnic");
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    int status = -1;
    const auto options = eng::parseCommandLine(static_cast<int>(argv.size()), argv.data(), status);
    if (!options) {
        FUZZ_CHECK(status == 0 || status == 2);
        return 0;
    }
    if (options->frameSize) {
        FUZZ_CHECK(options->frameSize->width >= 1 && options->frameSize->width <= 16384);
        FUZZ_CHECK(options->frameSize->height >= 1 && options->frameSize->height <= 16384);
    }
    FUZZ_CHECK(options->autoplayGames >= 0 && options->autoplayGames <= 1000000);
    return 0;
}
