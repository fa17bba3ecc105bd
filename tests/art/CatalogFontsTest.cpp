#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/base/MessageCatalog.h"
#include "engine/base/Utf8.h"
#include "engine/platform/Language.h"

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
    const std::regex charLine("char id=([0-9]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), charLine); it != std::sregex_iterator(); ++it)
        chars.insert(static_cast<uint32_t>(std::stoul((*it)[1])));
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

} // namespace
