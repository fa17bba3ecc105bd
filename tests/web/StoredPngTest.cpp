// web/stored_png.py, which re-encodes the splash's pictures for the web's packs, against the
// decoder the game uses: the same pixels, no longer compressed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/ImageDecoder.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes. A file that can't be opened gives an empty vector.
std::vector<uint8_t> fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StoredPngTest, EveryArtClassSplashKeepsItsPixelsExactly) {
    // Climbs two folders from the test data, so root/tests/data leads to root/web/stored_png.py.
    const fs::path script = fs::path(PICNIC_TEST_DATA).parent_path().parent_path() / "web" / "stored_png.py";
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const fs::path out = fs::temp_directory_path() / ("picnic-stored-png-" + std::to_string(::getpid()));
    fs::create_directories(out);
    for (const char* art : {"Scale1", "Scale2", "Scale4"}) {
        SCOPED_TRACE(art);
        const fs::path original = fs::path(PICNIC_RESOURCES_DIR) / art / "texture1.png";
        const fs::path stored = out / (std::string(art) + ".png");
        // The quotes keep a path with spaces together as one argument in the shell.
        const std::string command =
            "python3 '" + script.string() + "' '" + original.string() + "' '" + stored.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        eng::DecodedImage before, after;
        std::string error;
        const std::vector<uint8_t> originalBytes = fileBytes(original), storedBytes = fileBytes(stored);
        ASSERT_TRUE(eng::decodePng(originalBytes.data(), originalBytes.size(), before, error)) << error;
        ASSERT_TRUE(eng::decodePng(storedBytes.data(), storedBytes.size(), after, error)) << error;
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
        EXPECT_TRUE(after.rgba == before.rgba);
        // Uncompressed: every row's bytes and its filter byte are there.
        EXPECT_GT(storedBytes.size(), static_cast<size_t>(before.height) * (before.width * 4 + 1));
    }
    fs::remove_all(out);
}

} // namespace
