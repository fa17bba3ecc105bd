// The game executable headless with offscreen drawing, as scripts and screenshots run it. An
// offscreen surface presents nothing, so only the view's wait after each swap keeps the GL
// driver from queueing every frame drawn: the start screen grew by more than a megabyte a frame.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Peak resident memory (MB) of the game run for `seconds` of frames in a process of its own,
// with the GL driver's worker threads on (the test process runs Mesa without them). -1 when the
// run failed.
double peakMegabytesOfRun(const fs::path& folder, double seconds) {
    const fs::path script = folder / "run.script";
    std::ofstream(script) << "seconds " << seconds << "\n";
    const std::string settings = (folder / "settings.txt").string();
    const pid_t child = ::fork();
    if (child == 0) {
        ::unsetenv("LP_NUM_THREADS");
        // The driver's threads can still be winding down when the leak checker runs at exit;
        // freed memory held back for checking would count as growth.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:intercept_tls_get_addr=0:quarantine_size_mb=0", 1);
        const std::string log = (folder / "log.txt").string();
        if (!std::freopen(log.c_str(), "w", stdout)) ::_exit(126);
        ::execl(PICNIC_BUILD_DIR "/picnic", "picnic", "--headless", "--seed", "7", "--frame-size", "480x854",
                "--settings", settings.c_str(), "--script", script.c_str(), "--ad-server", "http://127.0.0.1:9",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

TEST(OffscreenRunTest, MemoryStaysFlatFrameAfterFrame) {
    std::string pattern = (fs::temp_directory_path() / "picnic-offscreen-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    // The splash and a moment of the start screen, then two more seconds of its falling food.
    const double shortRun = peakMegabytesOfRun(folder, 2.5);
    const double longRun = peakMegabytesOfRun(folder, 4.5);
    std::ifstream in(folder / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(folder);
    ASSERT_GT(shortRun, 0);
    ASSERT_GT(longRun, 0);
    if (log.find("no offscreen GL drawing") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL ES 2 context on this machine";
    EXPECT_LT(longRun - shortRun, 40.0) << "peak " << shortRun << " MB after 2.5 s, " << longRun << " MB after 4.5 s";
}

} // namespace
