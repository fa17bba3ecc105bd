// SIGINT and SIGTERM sent to the real executable, windowed (offscreen video) and headless:
// the run ends at its next frame, keeps the settings it has and exits with 128 + the signal. A
// log whose reader has gone (SIGPIPE's case) only stops the log.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a caller can poll for text in a log
// without checking first that it is there.
std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(QuitSignalsTest, TheGameEndsCleanlyOnSigintOrSigtermInEveryRuntime) {
    struct Case {
        int signal;
        bool headless;
        int status;
    };
    // SIGINT is 2 and SIGTERM is 15, hence 128 + 2 = 130 and 128 + 15 = 143.
    const Case cases[] = {{SIGINT, true, 130}, {SIGTERM, true, 143}, {SIGINT, false, 130}, {SIGTERM, false, 143}};
    std::string pattern = (fs::temp_directory_path() / "picnic-signal-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so it needs a writable buffer, and
    // pattern is the folder's path only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path settings = dir / "settings.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.headless ? ", headless" : ", windowed"));
        // Written anew for each case. The temporary stream closes at the end of the statement, so
        // the text is on disk before the game starts. The second line is no key=value pair and
        // must survive the run as well.
        std::ofstream(settings) << "Skerrow_EUCOOKIE=true\nsomething of mine\n";
        const fs::path log = dir / "log.txt";
        std::vector<std::string> args = {PICNIC_BUILD_DIR "/picnic", "--frame-size", "320x480",           "--settings",
                                         settings.string(),          "--ad-server",  "http://127.0.0.1:9"};
        if (c.headless) args.push_back("--headless");
        // argv holds pointers into the strings of args, so args must not change once this list is
        // built; that is why --headless is added first. posix_spawn needs the closing null pointer
        // to find the end.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The actions run in the order they are added: standard output must be the log before
        // standard error is made a copy of it. As a copy it shares the file offset, so the two
        // streams do not write over each other.
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);

        // Once the start screen has been reached the game is in its frame loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Either text ends the wait. Running past the deadline is no failure in itself: the signal
        // is sent all the same, and the checks after it decide.
        while (readFile(log).find("trace: scene") == std::string::npos &&
               readFile(log).find("SMALL") == std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The text can reach the log shortly before the loop turns, so the signal is held back a
        // little longer.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(::kill(pid, c.signal), 0);

        int status = 0;
        pid_t done = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended.
        // Polling in this way puts a limit of 20 s on a game that ignores the signal, where a
        // plain wait would hang the test.
        while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // FAIL leaves the function, so the child has to be killed and reaped before it, or it
        // would go on running after the test.
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            FAIL() << "still running 20 s after the signal\n" << readFile(log);
        }
        const std::string text = readFile(log);
        // A process killed by the signal's default action also shows up as 130 or 143 in a shell.
        // WIFEXITED tells the two apart: it is true only if the game came to its own exit.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                       << text;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << text;
        EXPECT_NE(text.find("Ended by signal " + std::to_string(c.signal)), std::string::npos) << text;
        EXPECT_EQ(readFile(settings), "Skerrow_EUCOOKIE=true\nsomething of mine\n");
    }
    fs::remove_all(dir);
}

// `picnic | head`: the reader of the log goes away while the game runs. Writes to that pipe
// fail; the game plays its script to the end and exits 0.
TEST(QuitSignalsTest, AClosedStandardOutputOrErrorOnlyStopsTheLog) {
    struct Case {
        const char* name;
        bool out, err; // which of the two is a pipe nobody reads
    };
    // The rows close one stream, then the other, then both, so a fault in handling either one
    // shows by itself.
    const Case cases[] = {{"standard output", true, false}, {"standard error", false, true}, {"both", true, true}};
    std::string pattern = (fs::temp_directory_path() / "picnic-pipe-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // The script is what ends these runs: 60 frames, then a dump whose file shows that the last
    // line was reached.
    std::ofstream(dir / "run.script") << "frames 60\ndump " << (dir / "end.json").string() << "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the dump of the case before would pass for one of this run.
        fs::remove(dir / "end.json");
        int reader[2];
        // The read end is closed before the spawn so that the child cannot inherit it. A child
        // holding it would be a reader of its own pipe, and its writes would not fail.
        ASSERT_EQ(::pipe(reader), 0);
        ::close(reader[0]); // gone before the first line
        // The settings path is a folder, so a warning goes to standard error at launch.
        std::vector<std::string> args = {PICNIC_BUILD_DIR "/picnic",
                                         "--headless",
                                         "--trace",
                                         "--frame-size",
                                         "320x480",
                                         "--settings",
                                         dir.string(),
                                         "--ad-server",
                                         "http://127.0.0.1:9",
                                         "--script",
                                         (dir / "run.script").string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const fs::path log = dir / "log.txt";
        if (c.out) {
            posix_spawn_file_actions_adddup2(&files, reader[1], STDOUT_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        if (c.err) {
            posix_spawn_file_actions_adddup2(&files, reader[1], STDERR_FILENO);
        } else {
            // In these cases at most one stream goes to the log, so the two opens never compete
            // for it. With both streams on the pipe the log keeps the text of the case before,
            // which neither check at the end looks at then.
            posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        }
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        ::close(reader[1]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(log);
        EXPECT_TRUE(fs::exists(dir / "end.json")) << "the script ran to its end";
        const std::string text = readFile(log);
        // Only the stream that stayed open can be checked: the trace goes to standard output, the
        // warning about the settings to standard error.
        if (!c.out) {
            EXPECT_NE(text.find("trace: scene"), std::string::npos) << text;
        }
        if (!c.err) {
            EXPECT_NE(text.find("settings: cannot read"), std::string::npos) << text;
        }
    }
    fs::remove_all(dir);
}

} // namespace
