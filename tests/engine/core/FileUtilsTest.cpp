/*
 * Checks how file names are resolved to paths and how whole files are read, using real files in a
 * temporary folder. The fixture removes that folder before and after each test, and put fills it
 * with small files whose text says where they lie, so reading a file back tells which candidate
 * won. A lookup goes through the search paths in order and, within each, tries the sub-folders
 * before the path itself. Changing either list must take effect on names already looked up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FileUtils.h"
#include "support/EngineReset.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetEngine();
        // The process id keeps test programs running side by side out of each other's folders; a
        // folder left behind under the same id is cleared below.
        root = fs::temp_directory_path() / ("picnic_files_" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override {
        fs::remove_all(root);
        testsupport::resetEngine();
    }
    // Writes `text` at root/relative and returns the full path.
    std::string put(const std::string& relative, const std::string& text) {
        fs::path p = root / relative;
        fs::create_directories(p.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the path is returned.
        std::ofstream(p) << text;
        return p.string();
    }
    fs::path root;
};

TEST_F(FileUtilsTest, SubFoldersComeBeforeTheSearchPathAndSearchPathsGoInOrder) {
    FileUtils* files = FileUtils::getInstance();
    // Gives the relative search path "Resources" its base, so it means the folder of that name
    // under root.
    files->setDefaultResourceRoot(root.string());
    // As the game sets it up: "Resources" first, then the root, with audio and Scale2 under each.
    files->setSearchPaths({"Resources", root.string()});
    files->setSearchResolutionsOrder({"audio", "Scale2"});
    put("Resources/a.png", "resources");
    put("Resources/Scale2/a.png", "scale2");
    put("Resources/audio/a.png", "audio");
    put("Resources/Scale2/b.png", "scale2");
    put("Resources/c.png", "resources");
    put("Scale2/c.png", "second path's scale2");
    put("d.png", "second path");
    put("Scale1/e.png", "other scale");

    struct Case {
        const char* file;
        const char* expected; // contents of the file found, "" when none
    };
    const Case cases[] = {
        {"a.png", "audio"},       // first sub-folder in order wins
        {"b.png", "scale2"},      // then the next sub-folder
        {"c.png", "resources"},   // the first search path itself beats the second's sub-folders
        {"d.png", "second path"}, // the second search path itself
        {"e.png", ""},            // a sub-folder not in the order is not looked at
        {"nothing.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(files->getStringFromFile(c.file), c.expected);
        // Ties the two calls together: a file exists just when the table expects some contents for
        // it.
        EXPECT_EQ(files->isFileExist(c.file), std::string(c.expected) != "");
    }
    EXPECT_EQ(files->fullPathForFilename("b.png"), (root / "Resources/Scale2/b.png").string());
}

TEST_F(FileUtilsTest, ChangingTheSearchListForgetsEarlierAnswers) {
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({root.string()});
    put("x.txt", "top");
    EXPECT_EQ(files->getStringFromFile("x.txt"), "top");
    // Added after x.txt has already been found at the top, so a remembered answer would hide it;
    // the change of order below has to discard that answer.
    put("Scale4/x.txt", "scale4");
    files->setSearchResolutionsOrder({"Scale4"});
    EXPECT_EQ(files->getStringFromFile("x.txt"), "scale4");
    // With no search paths left, a relative name finds nothing, even one found a moment ago.
    files->setSearchPaths({});
    EXPECT_EQ(files->fullPathForFilename("x.txt"), "");
}

TEST_F(FileUtilsTest, AbsolutePathsAreTakenAsTheyAre) {
    // The length is given because the first byte is zero; without it the string would end there
    // and be empty.
    std::string path = put("abs/bytes.bin", std::string("\x00\x01\xff", 3));
    FileUtils* files = FileUtils::getInstance();
    EXPECT_EQ(files->fullPathForFilename(path), path);
    EXPECT_EQ(files->getDataFromFile(path), (std::vector<uint8_t>{0x00, 0x01, 0xff}));
    EXPECT_EQ(files->fullPathForFilename((root / "abs/none.bin").string()), "");
    EXPECT_TRUE(files->getDataFromFile((root / "abs/none.bin").string()).empty());
    // A folder is not a file.
    EXPECT_EQ(files->fullPathForFilename((root / "abs").string()), "");
}

TEST_F(FileUtilsTest, ReadsWholeFilesOfEverySize) {
    FileUtils* files = FileUtils::getInstance();
    for (size_t size : {size_t{0}, size_t{1}, size_t{65536}, size_t{3 * 65536 + 7}}) {
        std::string data(size, '\0');
        // The term i * 7 alone repeats every 256 bytes, so i / 251 is added to make blocks differ.
        // Byte 0 is 0, while byte 65536 is 261 & 0xff = 5, so a block read twice or put in the
        // wrong place shows up.
        for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
        const std::string path = put("sizes/" + std::to_string(size) + ".bin", data);
        EXPECT_EQ(files->getDataFromFile(path), std::vector<uint8_t>(data.begin(), data.end())) << size;
    }
}

TEST_F(FileUtilsTest, TheDefaultSearchPathFollowsTheResourceRootUntilTheListIsChanged) {
    FileUtils* files = FileUtils::getInstance();
    files->setDefaultResourceRoot("/first");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"/first"}));
    files->setDefaultResourceRoot("/second");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"/second"}));
    // The true puts the path in front. From here on the list counts as changed, so the third root
    // is not taken into it and "/second" stays.
    files->addSearchPath("Resources", true);
    files->setDefaultResourceRoot("/third");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"Resources", "/second"}));
}

} // namespace

namespace {

TEST_F(FileUtilsTest, RelativeSearchPathsGiveAbsolutePathsThatCanBeReadBack) {
    put("rel/Scale2/data.txt", "found");
    // The working directory belongs to the whole process, so it is saved here for the tests that
    // follow.
    const fs::path saved = fs::current_path();
    fs::current_path(root);
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({"rel"});
    files->setSearchResolutionsOrder({"Scale2"});
    const std::string full = files->fullPathForFilename("data.txt");
    EXPECT_EQ(full, (root / "rel/Scale2/data.txt").string());
    EXPECT_EQ(files->getStringFromFile(full), "found"); // a full path looks itself up again
    // Put back before TearDown removes root, which would otherwise still be the working directory.
    fs::current_path(saved);
}

} // namespace
