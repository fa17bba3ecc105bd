/*
 * Exercises the settings store on real files in a temporary folder made for each test. A typical
 * test writes a file, lets a store read or change it, then checks the bytes on disk, the captured
 * log lines and what a second store reads back. Between them they hold the store to a few rules:
 * reading does not alter the file, a write replaces it whole or not at all, a problem is reported
 * once, and a value that could not be written still counts for the current run. The after-write
 * hook is shared by all stores, so a test that sets it also clears it.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"

namespace fs = std::filesystem;
using eng::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in the string it is given, so it needs a writable buffer, and
        // pattern holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "picnic-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = (folder / "settings.txt").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    static void writeText(const std::string& path, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a store looks at it. Binary mode keeps carriage returns and NUL bytes as
        // given.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Counts the log lines that name the path now in file. A test that points file elsewhere also
    // changes what is counted here.
    size_t reportsAbout(const eng::LogCapture& capture) const {
        size_t count = 0;
        for (const std::string& line : capture.lines()) count += line.find(file) != std::string::npos;
        return count;
    }

    // Counts directory entries, links included, which is how tests notice a temporary file left
    // behind.
    static size_t filesIn(const fs::path& dir) {
        return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path folder;
    std::string file;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestartAndLaterChanges) {
    // Neither a nor b exists yet, so the first write has to create the folders as well.
    const std::string nested = (folder / "a" / "b" / "settings.txt").string();
    {
        SettingsStore store(nested);
        EXPECT_TRUE(store.setBoolForKey("Skerrow_EUCOOKIE", true));
        EXPECT_TRUE(store.setBoolForKey("VQSoundManager_MusicOff", true));
        EXPECT_TRUE(store.setBoolForKey("VQSoundManager_SoundOff", false));
        EXPECT_TRUE(store.setBoolForKey("VQSoundManager_MusicOff", false));
    }
    // A new store has no values in memory, so what it returns must come from the disk.
    SettingsStore reopened(nested);
    struct Case {
        const char* key;
        bool fallback;
        bool expected;
    };
    // For the written keys the fallback is the opposite of the expected value, so a key that was
    // lost shows up as a failure. The key that was never written is asked with both fallbacks and
    // must echo each.
    const Case cases[] = {
        {"Skerrow_EUCOOKIE", false, true},        {"VQSoundManager_MusicOff", true, false},
        {"VQSoundManager_SoundOff", true, false}, {"NeverWritten", true, true},
        {"NeverWritten", false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(reopened.getBoolForKey(c.key, c.fallback), c.expected) << c.key;
    EXPECT_EQ(filesIn(folder / "a" / "b"), 1u) << "no temporary file is left";
}

TEST_F(SettingsStoreTest, MissingFileReadsAsDefaultsSilentlyAndIsNotCreated) {
    eng::LogCapture capture;
    SettingsStore store(file);
    EXPECT_TRUE(store.getBoolForKey("VQSoundManager_SoundOff", true));
    EXPECT_FALSE(store.getBoolForKey("VQSoundManager_SoundOff", false));
    EXPECT_TRUE(capture.lines().empty());
    // Even the default of true must not be stored: a file appears when something is set, not when
    // it is read.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SettingsStoreTest, HandWrittenFilesWithCommentsAndSpacingAreRead) {
    // This one text holds a comment, an empty line, spaces around key and value, a carriage
    // return, a repeated key and a last line without a newline. The later of the two repeated
    // values wins, and none of this is worth a report.
    writeText(file,
              "# mine\n\n  Skerrow_EUCOOKIE = true \r\nVQSoundManager_SoundOff=false\nVQSoundManager_SoundOff=true");
    eng::LogCapture capture;
    SettingsStore store(file);
    EXPECT_TRUE(store.getBoolForKey("Skerrow_EUCOOKIE", false));
    EXPECT_TRUE(store.getBoolForKey("VQSoundManager_SoundOff", false));
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SettingsStoreTest, LinesThatAreNotSettingsAreReportedOnceAndKeptAsTheyWere) {
    struct Case {
        std::string content;
        bool cookie;         // what Skerrow_EUCOOKIE reads as
        std::string written; // the file after VQSoundManager_MusicOff=true is stored
    };
    // Lines that are not understood keep their place and bytes, down to the \r\n in the third
    // case, while a line that was understood is written anew without spaces and with a plain \n.
    // The value yes is neither true nor false, so that key falls back to the default. A new key
    // goes at the end.
    const Case cases[] = {
        {"Skerrow_EUCOOKIE=true\nthis is not a setting\n", true,
         "Skerrow_EUCOOKIE=true\nthis is not a setting\nVQSoundManager_MusicOff=true\n"},
        {"# mine\nSkerrow_EUCOOKIE=yes\n", false, "# mine\nSkerrow_EUCOOKIE=yes\nVQSoundManager_MusicOff=true\n"},
        {"=false\r\nSkerrow EUCOOKIE=true\r\nSkerrow_EUCOOKIE = true\r\n", true,
         "=false\r\nSkerrow EUCOOKIE=true\r\nSkerrow_EUCOOKIE=true\nVQSoundManager_MusicOff=true\n"},
        // A setting read twice is written once, at its first place, with the value that counted.
        {"VQSoundManager_MusicOff=false\nodd\nVQSoundManager_MusicOff=false", false,
         "VQSoundManager_MusicOff=true\nodd\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        writeText(file, c.content);
        eng::LogCapture capture;
        SettingsStore store(file);
        EXPECT_EQ(store.getBoolForKey("Skerrow_EUCOOKIE", false), c.cookie);
        // One report covers the whole reading, even in the third case, which has two bad lines.
        EXPECT_EQ(reportsAbout(capture), 1u);
        EXPECT_EQ(readText(file), c.content) << "reading must not rewrite the file";

        ASSERT_TRUE(store.setBoolForKey("VQSoundManager_MusicOff", true));
        EXPECT_EQ(readText(file), c.written);
        SettingsStore reopened(file);
        EXPECT_TRUE(reopened.getBoolForKey("VQSoundManager_MusicOff", false));
        EXPECT_EQ(reopened.getBoolForKey("Skerrow_EUCOOKIE", false), c.cookie);
        // The first capture is still running, so the line from the reopened store is added to the
        // one counted above.
        EXPECT_EQ(reportsAbout(capture), 2u) << "once per reading";
    }
}

TEST_F(SettingsStoreTest, AFileThatIsNotTextIsReportedOnceReadAsDefaultsAndKeptUntilAWrite) {
    // The length 25 is given because a string built from the literal alone would stop at the NUL:
    // 22 characters for the setting and its newline, then three more bytes. The second content is
    // plain text but 70022 bytes long, and its size is what gets it refused.
    const std::string cases[] = {
        std::string("Skerrow_EUCOOKIE=true\n\0\x01\x02", 25),
        "Skerrow_EUCOOKIE=true\n" + std::string(70000, '#'),
    };
    for (const std::string& content : cases) {
        writeText(file, content);
        eng::LogCapture capture;
        SettingsStore store(file);
        // The first line is a good setting in both contents, yet it must not be used: a refused
        // file is refused as a whole.
        EXPECT_FALSE(store.getBoolForKey("Skerrow_EUCOOKIE", false)) << content.substr(0, 40);
        EXPECT_EQ(reportsAbout(capture), 1u) << content.substr(0, 40);
        EXPECT_EQ(readText(file), content) << "reading must not rewrite the file";
        ASSERT_TRUE(store.setBoolForKey("VQSoundManager_MusicOff", true));
        // Nothing of the refused content is carried over. The write starts a fresh file with its
        // own heading.
        EXPECT_EQ(readText(file), "# Picnic settings\nVQSoundManager_MusicOff=true\n");
    }
}

TEST_F(SettingsStoreTest, UnreadableFileIsReportedOnceAndReadAsDefaults) {
    fs::create_directory(file); // a folder where the file should be cannot be read as one
    eng::LogCapture capture;
    SettingsStore store(file);
    // Asking with both fallbacks shows that the answer is the default and not a fixed value.
    EXPECT_TRUE(store.getBoolForKey("Skerrow_EUCOOKIE", true));
    EXPECT_FALSE(store.getBoolForKey("Skerrow_EUCOOKIE", false));
    EXPECT_EQ(reportsAbout(capture), 1u);
}

TEST_F(SettingsStoreTest, UnwritableFolderIsReportedAndTheValueLastsForThisRun) {
    // The file's folder is a regular file, so nothing can be created in it, even by root.
    const std::string blocker = (folder / "blocker").string();
    writeText(blocker, "not a folder");
    // Pointing file at the blocked path also makes reportsAbout count lines about that path.
    file = blocker + "/settings.txt";
    eng::LogCapture capture;
    SettingsStore store(file);
    // False means the value is not on disk. It is still kept in memory, as the two reads below
    // show.
    EXPECT_FALSE(store.setBoolForKey("VQSoundManager_MusicOff", true));
    EXPECT_FALSE(store.setBoolForKey("VQSoundManager_SoundOff", true));
    EXPECT_TRUE(store.getBoolForKey("VQSoundManager_MusicOff", false));
    EXPECT_TRUE(store.getBoolForKey("VQSoundManager_SoundOff", false));
    EXPECT_EQ(reportsAbout(capture), 1u) << "one report, not one per write";
    EXPECT_EQ(readText(blocker), "not a folder");
}

// The browser build syncs its files to IndexedDB after each write: only after one that landed.
TEST_F(SettingsStoreTest, TheAfterWriteHookRunsOncePerWrittenChangeAndNeverAfterAFailure) {
    std::vector<std::string> seen;
    // The hook reads the file at the moment it is called, so seen records whether the new content
    // was already in place by then.
    SettingsStore::setAfterWrite([&] { seen.push_back(readText(file)); });
    SettingsStore store(file);
    EXPECT_TRUE(store.setBoolForKey("Skerrow_EUCOOKIE", true));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("Skerrow_EUCOOKIE=true"), std::string::npos) << "the file is complete when it runs";

    const std::string blocker = (folder / "blocker").string();
    writeText(blocker, "not a folder");
    file = blocker + "/settings.txt";
    eng::LogCapture capture;
    SettingsStore unwritable(file);
    EXPECT_FALSE(unwritable.setBoolForKey("Skerrow_EUCOOKIE", true));
    // The count is still 1 although a different store did the failing write: the hook is static,
    // so it would have run for that store too.
    EXPECT_EQ(seen.size(), 1u);
    // The hook refers to local variables of this test and must not outlive them.
    SettingsStore::setAfterWrite(nullptr);
}

TEST_F(SettingsStoreTest, WriteFailingHalfWayLeavesTheOldValues) {
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.setBoolForKey("Skerrow_EUCOOKIE", true));
        ASSERT_TRUE(store.setBoolForKey("VQSoundManager_MusicOff", true));
    }
    const std::string before = readText(file);

    // This store is kept across the failure, because the end of the test needs the change it still
    // holds in memory.
    SettingsStore store(file);
    eng::LogCapture capture;
    // A file-size limit makes the write stop after a few bytes, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // store can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // The soft limit alone is lowered, so it can be raised again without special rights. Eight
    // bytes do not even hold the heading line.
    tight.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The result is checked after the limit is lifted, because the limit applies to every regular
    // file this process writes, test output included.
    const bool stored = store.setBoolForKey("VQSoundManager_MusicOff", false);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(stored);
    EXPECT_EQ(reportsAbout(capture), 1u);
    // The old bytes are intact, so the short write went to another file, and that file is gone
    // again too.
    EXPECT_EQ(readText(file), before);
    EXPECT_EQ(filesIn(folder), 1u) << "no temporary file is left";
    SettingsStore reopened(file);
    EXPECT_TRUE(reopened.getBoolForKey("Skerrow_EUCOOKIE", false));
    EXPECT_TRUE(reopened.getBoolForKey("VQSoundManager_MusicOff", false));

    // The change made during the failure goes out with the next write that works.
    ASSERT_TRUE(store.setBoolForKey("VQSoundManager_SoundOff", true));
    SettingsStore afterwards(file);
    // MusicOff was last set during the failed write and has not been set since, so false on disk
    // proves that the later write carried it along.
    EXPECT_FALSE(afterwards.getBoolForKey("VQSoundManager_MusicOff", true));
    EXPECT_TRUE(afterwards.getBoolForKey("VQSoundManager_SoundOff", false));
}

TEST_F(SettingsStoreTest, BadKeysAreRefusedWithoutTouchingTheFile) {
    SettingsStore store(file);
    eng::LogCapture capture;
    // None of these can be written as a key and read back unchanged from a file of key=value lines
    // with # comments.
    for (const char* key : {"", "a=b", "with space", "#comment", "new\nline"}) {
        EXPECT_FALSE(store.setBoolForKey(key, true)) << key;
        EXPECT_FALSE(store.getBoolForKey(key, false)) << key;
    }
    // Ten calls give five lines, so a key is reported once even though it is both set and read.
    EXPECT_EQ(capture.lines().size(), 5u);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SettingsStoreTest, SwitchingFilesReadsTheNewOne) {
    writeText(file, "Skerrow_EUCOOKIE=true\n");
    SettingsStore store((folder / "other.txt").string());
    // This read makes the store load the first path, where there is no file. The switch below must
    // therefore drop what was loaded and read again.
    EXPECT_FALSE(store.getBoolForKey("Skerrow_EUCOOKIE", false));
    store.setFilePath(file);
    EXPECT_EQ(store.getFilePath(), file);
    EXPECT_TRUE(store.getBoolForKey("Skerrow_EUCOOKIE", false));
}

TEST_F(SettingsStoreTest, AFifoOrALinkToOneIsNeitherWaitedForNorReplaced) {
    const std::string fifo = (folder / "pipe").string();
    // Opening a pipe for reading normally blocks until someone opens the other end, and here
    // nobody does.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = (folder / "link").string();
    fs::create_symlink(fifo, link);
    for (const std::string& path : {fifo, link}) {
        // The child exits with 0 when the read gives its fallback, the write is refused, the
        // refused value still holds in memory, and exactly two lines were logged. Otherwise it
        // exits with 3, or the alarm kills it after ten seconds.
        SCOPED_TRACE(path);
        // A child process, so a store that waits for a writer is ended by the alarm.
        EXPECT_EXIT(
            {
                ::alarm(10);
                eng::LogCapture capture;
                SettingsStore store(path);
                const bool fallback = store.getBoolForKey("Skerrow_EUCOOKIE", true);
                const bool stored = store.setBoolForKey("Skerrow_EUCOOKIE", false);
                const bool kept = !store.getBoolForKey("Skerrow_EUCOOKIE", true);
                std::_Exit(fallback && !stored && kept && capture.lines().size() == 2 ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "");
        // is_fifo follows links, so this shows for both paths that the pipe was not replaced by a
        // regular file.
        EXPECT_TRUE(fs::is_fifo(path));
    }
    EXPECT_TRUE(fs::is_symlink(link));
    // The pipe and the link are all there is: no temporary file was left beside them.
    EXPECT_EQ(filesIn(folder), 2u);
}

TEST_F(SettingsStoreTest, TheFileSizeLimitFailsTheWriteInsteadOfEndingTheGame) {
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.setBoolForKey("Skerrow_EUCOOKIE", true));
    }
    const std::string before = readText(file);
    // Here the signal keeps its default action, so the store itself has to prevent the kill. A
    // child process is used because such a kill would end the tests, and the lowered limit
    // disappears with it. Death by signal does not count as exit code 0.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit tight{};
            ::getrlimit(RLIMIT_FSIZE, &tight);
            tight.rlim_cur = 8;
            ::setrlimit(RLIMIT_FSIZE, &tight);
            SettingsStore store(file);
            const bool stored = store.setBoolForKey("VQSoundManager_MusicOff", true);
            std::_Exit(stored ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readText(file), before);
    EXPECT_EQ(filesIn(folder), 1u);
}

TEST_F(SettingsStoreTest, ALinkLeftBesideTheFileIsNeverWrittenThrough) {
    const std::string victim = (folder / "victim").string();
    writeText(victim, "precious");
    // The names a temporary file could have had, each a link to someone else's file.
    for (const char* suffix : {".tmp", ".new", "~"}) fs::create_symlink(victim, file + suffix);
    SettingsStore store(file);
    ASSERT_TRUE(store.setBoolForKey("Skerrow_EUCOOKIE", true));
    EXPECT_EQ(readText(victim), "precious");
    // Renaming one of the planted links into place would have made the settings file a link, so
    // its being a plain file rules that out.
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_TRUE(SettingsStore(file).getBoolForKey("Skerrow_EUCOOKIE", false));
}

// People keep their dotfiles as links into a folder of their own: a write replaces the file
// the link leads to, beside that file, and the link stays.
TEST_F(SettingsStoreTest, ALinkedFileIsReplacedWhereItLiesAndTheLinkStays) {
    const fs::path dotfiles = folder / "dotfiles";
    fs::create_directory(dotfiles);
    const std::string real = (dotfiles / "picnic.txt").string();
    writeText(real, "# mine\nVQSoundManager_SoundOff=true\n");
    fs::create_symlink(folder / "middle", file); // a chain: settings.txt -> middle -> dotfiles/picnic.txt
    // A relative target is resolved from the folder that holds the link, not from the current
    // directory. The store must do the same when it follows the chain by hand.
    fs::create_symlink("dotfiles/picnic.txt", folder / "middle");
    {
        SettingsStore store(file);
        EXPECT_TRUE(store.getBoolForKey("VQSoundManager_SoundOff", false));
        EXPECT_TRUE(store.setBoolForKey("Skerrow_EUCOOKIE", true));
    }
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_symlink(folder / "middle"));
    // The comment and the older setting stay where they were, and the new setting is added after
    // them.
    EXPECT_EQ(readText(real), "# mine\nVQSoundManager_SoundOff=true\nSkerrow_EUCOOKIE=true\n");
    EXPECT_EQ(filesIn(dotfiles), 1u) << "the temporary file was made and renamed beside the real one";
    EXPECT_TRUE(SettingsStore(file).getBoolForKey("Skerrow_EUCOOKIE", false));
}

TEST_F(SettingsStoreTest, ALinkToNothingOrALoopGetsOneLineAndStaysALink) {
    struct Case {
        const char* name;
        // Builds the broken link at the given path; the text in says must then appear in the log
        // line.
        std::function<void(const std::string&)> make;
        const char* says;
    };
    const fs::path dir = folder;
    const Case cases[] = {
        {"dangling", [&](const std::string& f) { fs::create_symlink(dir / "gone" / "settings.txt", f); },
         "which does not exist"},
        {"loop",
         [&](const std::string& f) {
             fs::create_symlink(dir / "other", f);
             fs::create_symlink(f, dir / "other");
         },
         "a loop of links"},
        {"self", [&](const std::string& f) { fs::create_symlink(f, f); }, "a loop of links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the links of the previous case. fs::remove deletes a link rather than its target
        // and does not mind when nothing is there.
        fs::remove(file);
        fs::remove(folder / "other");
        c.make(file);
        // Remembers the target as text, since a link that leads nowhere cannot be compared through
        // what it points to.
        const fs::path before = fs::read_symlink(file);
        eng::LogCapture capture;
        SettingsStore store(file);
        EXPECT_TRUE(store.getBoolForKey("Skerrow_EUCOOKIE", true));
        EXPECT_FALSE(store.setBoolForKey("Skerrow_EUCOOKIE", false));
        EXPECT_FALSE(store.setBoolForKey("VQSoundManager_MusicOff", true));
        EXPECT_FALSE(store.getBoolForKey("Skerrow_EUCOOKIE", true)) << "the value lasts for this run";
        // One line has to cover the failed reading and both failed writes. The check also stops
        // the test before lines()[0] is used on an empty list.
        ASSERT_EQ(reportsAbout(capture), 1u);
        EXPECT_NE(capture.lines()[0].find(c.says), std::string::npos) << capture.lines()[0];
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(fs::read_symlink(file), before);
    }
    // Missing folders are created for a plain path, but not for the target of a dangling link.
    EXPECT_FALSE(fs::exists(folder / "gone"));
}

// A write the game was killed in leaves its temporary file; the next start removes those of
// ours and nothing else.
TEST_F(SettingsStoreTest, TemporaryFilesOfWritesCutShortAreRemovedAtTheNextStart) {
    writeText(file, "Skerrow_EUCOOKIE=true\n");
    // Names of ours are the settings file name, a dot and six letters or digits, with or without
    // write- before the six. In the two without it, the six include digits.
    const char* ours[] = {"settings.txt.write-a1B2c3", "settings.txt.write-abcdef", "settings.txt.Xy7QpL",
                          "settings.txt.q0w9e8"};
    // These are near misses: three or seven characters after write-, something following the six,
    // or another file's name in front. The words backup and linked have six letters but neither
    // write- nor a digit, so they must stay as well.
    const char* others[] = {"settings.txt.backup",        "settings.txt.write-abc", "settings.txt.A1b2C3.old",
                            "settings.txt.write-a1b2c3d", "other.txt.write-a1B2c3", "settings.txt.linked"};
    for (const char* name : ours) writeText((folder / name).string(), "Skerrow_EUCOOKIE=false\n");
    for (const char* name : others) writeText((folder / name).string(), "someone's");
    // Lnk123 has the shape of one of our names, so being a link is the one thing that spares it.
    fs::create_symlink(folder / "settings.txt.backup", folder / "settings.txt.Lnk123"); // a link is not ours

    SettingsStore store(file);
    // The leftovers all say false, so true shows that the value came from the settings file and
    // not from one of them.
    EXPECT_TRUE(store.getBoolForKey("Skerrow_EUCOOKIE", false));
    for (const char* name : ours) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const char* name : others) EXPECT_EQ(readText((folder / name).string()), "someone's") << name;
    EXPECT_TRUE(fs::is_symlink(folder / "settings.txt.Lnk123"));
}

TEST_F(SettingsStoreTest, SeveralValuesGoInOneWriteOrNotAtAll) {
    int writes = 0;
    SettingsStore::setAfterWrite([&] { ++writes; });
    SettingsStore store(file);
    EXPECT_TRUE(store.setBoolsForKeys({{"VQSoundManager_MusicOff", true}, {"VQSoundManager_SoundOff", true}}));
    // Both values went out in a single write, so no reader can find the file with just one of them
    // changed.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(readText(file), "# Picnic settings\nVQSoundManager_MusicOff=true\nVQSoundManager_SoundOff=true\n");
    eng::LogCapture capture;
    // The good pair comes first, so a store that took values one by one would already have changed
    // MusicOff before it met the bad key.
    EXPECT_FALSE(store.setBoolsForKeys({{"VQSoundManager_MusicOff", false}, {"bad key", true}}));
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(store.getBoolForKey("VQSoundManager_MusicOff", false)) << "no value of a refused set is taken";
    SettingsStore::setAfterWrite(nullptr);
}

TEST(SettingsStoreDefaultPath, FollowsTheUsersConfigFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute XDG_CONFIG_HOME wins over HOME. A relative one is ignored as if it were not set,
    // and with neither variable the result is a bare file name in the current directory.
    const Case cases[] = {
        {"/cfg", "/home/kid", "/cfg/picnic/settings.txt"},
        {nullptr, "/home/kid", "/home/kid/.config/picnic/settings.txt"},
        {"relative", "/home/kid", "/home/kid/.config/picnic/settings.txt"},
        {nullptr, nullptr, "picnic-settings.txt"},
    };
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the loop, because setenv and unsetenv may invalidate the pointers from getenv.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    for (const Case& c : cases) {
        c.xdg ? ::setenv("XDG_CONFIG_HOME", c.xdg, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(SettingsStore::defaultFilePath(), c.expected);
    }
    // Other tests in this process see the same environment, so a variable that was absent is
    // removed again and not left as an empty string.
    oldXdg ? ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
