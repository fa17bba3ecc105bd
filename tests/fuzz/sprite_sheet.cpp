// A sprite-sheet plist of any bytes beside a real picture: it loads, or it is refused with one
// line, never a crash or a read outside the picture's pixels.
#include "FuzzSupport.h"
#include "engine/base/Ref.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"

namespace {
// The real 128 x 64 picture the plists name ("sheet.png", or their own name as .png).
void placePicture() {
    static const bool placed = [] {
        std::ifstream in(PICNIC_TEST_DATA "/render/render_atlas.png", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        FUZZ_CHECK(!bytes.empty());
        fuzzsupport::writeFile(fuzzsupport::scratchDir() / "sheet.png", bytes);
        return true;
    }();
    (void)placed;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietEngine();
    placePicture();
    const std::filesystem::path plist = fuzzsupport::scratchDir() / "sheet.plist";
    fuzzsupport::writeFile(plist, fuzzsupport::text(data, size));
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    (void)frames->addSpriteFramesWithFile(plist.string());
    frames->removeSpriteFrames();
    eng::AutoreleasePool::current().drain(); // as the frame loop would
    return 0;
}
