// A BMFont text file of any bytes beside a real page picture: a font, or one refusal; a font's
// every character lies on one of its pages.
#include "FuzzSupport.h"
#include "engine/core/FontCache.h"

namespace {
void placePage() {
    static const bool placed = [] {
        std::ifstream in(PICNIC_TEST_DATA "/render/render_font_0.png", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        FUZZ_CHECK(!bytes.empty());
        fuzzsupport::writeFile(fuzzsupport::scratchDir() / "font_0.png", bytes);
        return true;
    }();
    (void)placed;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietEngine();
    placePage();
    const std::filesystem::path file = fuzzsupport::scratchDir() / "font.fnt";
    fuzzsupport::writeFile(file, fuzzsupport::text(data, size));
    eng::FontCache* fonts = eng::FontCache::getInstance();
    if (const eng::BMFont* font = fonts->getFont(file.string())) {
        FUZZ_CHECK(!font->pages.empty() && !font->glyphs.empty() && font->lineHeight > 0);
        for (const auto& [codepoint, glyph] : font->glyphs) {
            FUZZ_CHECK(glyph.page >= 0 && static_cast<size_t>(glyph.page) < font->pages.size());
            FUZZ_CHECK(font->pages[static_cast<size_t>(glyph.page)] != nullptr);
        }
    }
    fonts->clear();
    return 0;
}
