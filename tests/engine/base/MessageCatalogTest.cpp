/*
 * Compiles a sample catalogue with msgfmt while the tests run, parses the bytes and checks
 * lookups, the fall back to the source text and the refusal of damaged input. The catalogue is
 * handled as a string in memory, so the damage test can cut and overwrite copies of it. The msgfmt
 * tool has to be installed, or the tests that use the sample fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/MessageCatalog.h"

using eng::MessageCatalog;

namespace {

// The sample catalogue compiled by the real msgfmt, in the given byte order.
std::string compiledSample(const std::string& endianness) {
    // The byte order is part of the name, so the two outputs do not overwrite each other.
    const std::string out = testing::TempDir() + "sample_" + endianness + ".mo";
    const std::string command =
        "msgfmt --endianness=" + endianness + " -o '" + out + "' '" PICNIC_TEST_DATA "/i18n/sample.po'";
    // ASSERT_EQ returns without a value and would not compile in a function that returns a string,
    // so a failure is recorded and the reading goes on.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(MessageCatalogTest, LooksUpByContextAndTextInEitherByteOrder) {
    for (const char* endianness : {"little", "big"}) {
        SCOPED_TRACE(endianness);
        std::string error;
        auto catalog = MessageCatalog::parse(compiledSample(endianness), error);
        ASSERT_TRUE(catalog) << error;
        // The same English words, told apart by their context.
        EXPECT_EQ(catalog->translate("", "OK"), "In Ordnung");
        EXPECT_EQ(catalog->translate("consent notice button", "OK"), "OK");
        EXPECT_EQ(catalog->translate("grown-ups switch", "Music on"), "Musik an");
        // An entry that has a context is not found without it.
        EXPECT_EQ(catalog->translate("", "Music on"), "Music on");
        EXPECT_EQ(catalog->translate("", "Two\n lines"), "Zwei Zeilen ÄÖÜ ß €");
        EXPECT_EQ(catalog->translate("", "one apple"), "ein Apfel");
        // Untranslated and fuzzy entries, and unknown texts, read as the English.
        EXPECT_EQ(catalog->translate("", "Not translated yet"), "Not translated yet");
        EXPECT_EQ(catalog->translate("", "Unsure"), "Unsure");
        EXPECT_EQ(catalog->translate("nowhere", "Anything"), "Anything");
        // By default msgfmt leaves untranslated and fuzzy entries out of its output, so they do
        // not count.
        EXPECT_EQ(catalog->size(), 5u);
        // In this format the header is stored as the translation of the empty text.
        EXPECT_NE(catalog->getHeader().find("Language: de\n"), std::string::npos);
    }
}

TEST(MessageCatalogTest, AnEmptyCatalogAnswersWithTheEnglish) {
    const MessageCatalog none;
    EXPECT_EQ(none.translate("consent notice button", "SEE MORE"), "SEE MORE");
    EXPECT_EQ(none.size(), 0u);
}

// Every cut of a real file, and files whose numbers point outside them: refused with a reason,
// never read past the end (the sanitizers watch).
TEST(MessageCatalogTest, RefusesBrokenFilesWithAReason) {
    const std::string good = compiledSample("little");
    // The fixed header is seven 32-bit words, 28 bytes, so the offsets 4, 8 and 12 used below lie
    // inside the file.
    ASSERT_GT(good.size(), 28u);
    std::string error;
    for (size_t length = 0; length < good.size(); ++length) {
        error.clear();
        auto cut = MessageCatalog::parse(good.substr(0, length), error);
        // A cut may still parse; what fails the test is a refusal that gives no reason.
        if (!cut) {
            EXPECT_FALSE(error.empty()) << "cut at " << length;
        }
    }
    auto word = [&](size_t at) {
        uint32_t v = 0;
        // Goes from the highest byte down, as the file is little-endian. The cast keeps bytes
        // above 0x7f from being extended as negative numbers.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(good[at + i]);
        return v;
    };
    // The first original string's length, in the table the header points at.
    const size_t firstLength = word(12);
    // Works on a fresh copy each time, so every case has just one fault. The offset taken from
    // word(12) is where the first length is stored, not the length itself.
    auto patched = [&](size_t at, uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
        return bytes;
    };
    // Offset 4 holds the revision, with the major number in its upper half, so 2 << 16 reads as
    // revision 2. Offset 8 holds the message count and 12 the position of the table of originals.
    // A position of 0xfffffff0 plus 16 bytes wraps to 0 in 32 bits, so a bounds check done in that
    // width would miss it.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"not a catalogue", "PK\x03\x04 a zip file, not a catalogue", "not a compiled message catalogue"},
        {"a later revision", patched(4, 2u << 16), "revision 2"},
        {"more messages than bytes", patched(8, 0x7fffffff), "more messages than it holds"},
        {"a table past the end", patched(12, 0xfffffff0), "outside the catalogue"},
        {"a string past the end", patched(firstLength, 0xfffff), "outside the catalogue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that a reason left by the case before cannot satisfy the search.
        error.clear();
        EXPECT_FALSE(MessageCatalog::parse(c.bytes, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

} // namespace
