#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/base/MessageCatalog.h"
#include "engine/base/Utf8.h"
#include "engine/platform/Language.h"
#include "support/TextPatterns.h"

namespace {

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The characters a built BMFont holds.
std::set<uint32_t> fontChars(const std::filesystem::path& fnt) {
    std::set<uint32_t> chars;
    const std::string text = fileText(fnt);
    for (const testsupport::Match& charLine : testsupport::everyMatch(text, "char id=([0-9]+)"))
        chars.insert(static_cast<uint32_t>(std::stoul(charLine[1])));
    return chars;
}

// Every character of every translation the build's catalogues hold is in the text font of every
// art class: a label never draws a gap.
TEST(CatalogFontsTest, TheTextFontOfEveryArtClassHoldsEveryCharacterOfEveryCatalogue) {
    for (const char* folder : {"Scale1", "Scale2", "Scale4"}) {
        const std::set<uint32_t> font =
            fontChars(std::filesystem::path(PICNIC_RESOURCES_DIR) / folder / "default_comic.fnt");
        ASSERT_GT(font.size(), 95u) << folder;
        for (const std::string& ll : eng::availableLanguages()) {
            const auto mo = std::filesystem::path(PICNIC_BUILD_DIR) / "locale" / ll / "LC_MESSAGES" / "picnic.mo";
            std::string error;
            auto catalog = eng::MessageCatalog::parse(fileText(mo), error);
            ASSERT_TRUE(catalog) << mo << ": " << error;
            EXPECT_GT(catalog->size(), 0u) << ll;
            std::set<uint32_t> missing;
            catalog->forEachTranslation([&](std::string_view text) {
                for (uint32_t cp : eng::decodeUtf8(text))
                    if (cp != '\n' && !font.count(cp)) missing.insert(cp);
            });
            EXPECT_TRUE(missing.empty()) << folder << " lacks " << missing.size() << " characters of " << ll
                                         << ", the first U+" << std::hex << (missing.empty() ? 0 : *missing.begin());
        }
    }
}

// The Baltic, Romanian and Maltese letters Comic Neue lacks are drawn from its own letter and
// accent, not from the second face: the letter's advance, and its picture the base's and more.
TEST(CatalogFontsTest, AccentedLettersTheFaceLacksAreItsOwnLetterWithItsAccent) {
    struct Metrics {
        int width = 0, height = 0, advance = 0;
    };
    for (const char* folder : {"Scale1", "Scale4"}) {
        const std::string text = fileText(std::filesystem::path(PICNIC_RESOURCES_DIR) / folder / "default_comic.fnt");
        std::map<uint32_t, Metrics> glyphs;
        const std::string charLine = "char id=([0-9]+) x=[0-9]+ y=[0-9]+ width=([0-9]+) height=([0-9]+) "
                                     "xoffset=-?[0-9]+ yoffset=-?[0-9]+ xadvance=([0-9]+)";
        for (const testsupport::Match& glyph : testsupport::everyMatch(text, charLine))
            glyphs[static_cast<uint32_t>(std::stoul(glyph[1]))] = {std::stoi(glyph[2]), std::stoi(glyph[3]),
                                                                   std::stoi(glyph[4])};
        // Latvian ū ē ņ, Lithuanian ė ų, Romanian ș, Maltese ġ: each with its base letter.
        const std::pair<uint32_t, char> letters[] = {{0x16B, 'u'}, {0x113, 'e'}, {0x146, 'n'}, {0x117, 'e'},
                                                     {0x173, 'u'}, {0x219, 's'}, {0x121, 'g'}};
        for (const auto& [letter, base] : letters) {
            SCOPED_TRACE(std::string(folder) + " U+" + std::to_string(letter));
            ASSERT_TRUE(glyphs.count(letter) && glyphs.count(static_cast<uint32_t>(base)));
            const Metrics& l = glyphs[letter];
            const Metrics& b = glyphs[static_cast<uint32_t>(base)];
            EXPECT_EQ(l.advance, b.advance);
            EXPECT_GE(l.width, b.width);
            EXPECT_GT(l.height, b.height) << "the accent adds rows above or below";
        }
    }
}

} // namespace
