#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/FontCache.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/Label.h"
#include "support/EngineReset.h"

using namespace eng;

namespace {

// Fixtures: atlas.png is 16 x 16, red on the left half, half-transparent blue on the right, with
// a green top-left texel; atlas.plist holds an upright trimmed frame and a turned one.
class AssetLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetEngine();
        FileUtils::getInstance()->setSearchPaths({PICNIC_TEST_DATA "/engine/core"});
    }
    void TearDown() override { testsupport::resetEngine(); }
};

TEST_F(AssetLoadingTest, PngFilesDecodeToStraightRgbaRowsFromTheTop) {
    Texture2D* texture = TextureCache::getInstance()->addImage("atlas.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 16);
    EXPECT_EQ(texture->getPixelsHigh(), 16);
    const auto& px = texture->getPixels();
    auto at = [&](int x, int y) {
        size_t i = (static_cast<size_t>(y) * 16 + static_cast<size_t>(x)) * 4;
        return std::vector<int>{px[i], px[i + 1], px[i + 2], px[i + 3]};
    };
    EXPECT_EQ(at(0, 0), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(at(3, 9), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(12, 15), (std::vector<int>{0, 0, 255, 128}));
    // Loaded once: the same name gives the same texture.
    EXPECT_EQ(TextureCache::getInstance()->addImage("atlas.png"), texture);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("atlas.png"), texture);
    Director::getInstance()->setContentScaleFactor(2);
    EXPECT_EQ(texture->getContentSize(), (Size{8, 8}));
}

TEST_F(AssetLoadingTest, PlistFramesKeepRectRotationOffsetAndUntrimmedSize) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
    SpriteFrame* upright = SpriteFrameCache::getInstance()->getSpriteFrameByName("upright.png");
    SpriteFrame* turned = SpriteFrameCache::getInstance()->getSpriteFrameByName("turned.png");
    ASSERT_NE(upright, nullptr);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(upright->getTexture(), TextureCache::getInstance()->getTextureForKey("atlas.png"));
    EXPECT_EQ(upright->getRectInPixels(), (Rect{0, 2, 4, 6}));
    EXPECT_FALSE(upright->isRotated());
    EXPECT_EQ(upright->getOffsetInPixels(), (Point{1, -1}));
    EXPECT_EQ(upright->getOriginalSizeInPixels(), (Size{6, 8}));
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getRectInPixels(), (Rect{8, 0, 6, 4})); // upright size; stored as 4 x 6
    // Design units are pixels over the content scale factor.
    Director::getInstance()->setContentScaleFactor(2);
    EXPECT_EQ(upright->getRect(), (Rect{0, 1, 2, 3}));
    EXPECT_EQ(upright->getOffset(), (Point{0.5f, -0.5f}));
    EXPECT_EQ(upright->getOriginalSize(), (Size{3, 4}));
}

TEST_F(AssetLoadingTest, ASheetsWhiteTexelIsTakenOnlyWhenItIsTwoNumbersInsideThePicture) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("picnic-white-texel-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::copy_file(PICNIC_TEST_DATA "/engine/core/atlas.png", folder / "atlas.png",
                  fs::copy_options::overwrite_existing);
    std::ifstream in(PICNIC_TEST_DATA "/engine/core/atlas.plist");
    const std::string plist((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string metadata = "<key>metadata</key>\n    <dict>";
    ASSERT_NE(plist.find(metadata), std::string::npos);
    FileUtils::getInstance()->setSearchPaths({folder.string()});
    const struct {
        const char* texel;
        bool taken;
        Point centre;
    } cases[] = {{"{3,4}", true, {3.5f, 4.5f}},
                 {"{ 2, 3 }", true, {2.5f, 3.5f}},
                 {"{14,14}", true, {14.5f, 14.5f}},
                 {"{15,4}", true, {15.5f, 4.5f}},
                 {"{16,4}", false, {}},
                 {"{0,4}", false, {}},
                 {"{3}", false, {}},
                 {"{3,4,5}", false, {}},
                 {"{a,b}", false, {}},
                 {"", false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texel);
        std::string text = plist;
        text.insert(text.find(metadata) + metadata.size(),
                    std::string("<key>whiteTexel</key><string>") + c.texel + "</string>");
        std::ofstream(folder / "atlas.plist") << text;
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
        Texture2D* texture = TextureCache::getInstance()->getTextureForKey("atlas.png");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->hasWhiteTexel(), c.taken);
        if (c.taken) EXPECT_EQ(texture->whiteTexel(), c.centre);
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
    fs::remove_all(folder);
}

TEST_F(AssetLoadingTest, BitmapFontsKeepGlyphsKerningAndPages) {
    const BMFont* font = FontCache::getInstance()->getFont("font.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->lineHeight, 10);
    EXPECT_EQ(font->base, 8);
    ASSERT_EQ(font->pages.size(), 1u);
    EXPECT_EQ(font->pages[0], TextureCache::getInstance()->getTextureForKey("atlas.png"));
    const BMGlyph* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, (Rect{0, 0, 6, 8}));
    EXPECT_EQ(a->xOffset, 1);
    EXPECT_EQ(a->yOffset, 2);
    EXPECT_EQ(a->xAdvance, 7);
    EXPECT_EQ(font->glyph('Z'), nullptr);
    EXPECT_EQ(font->kernings.at({'A', 'B'}), -1);
    EXPECT_EQ(FontCache::getInstance()->getFont("font.fnt"), font); // parsed once
}

// A sheet whose picture decodes on a worker thread gives the frames a sheet loaded at once gives.
TEST_F(AssetLoadingTest, ASheetDecodedInTheBackgroundJoinsWhenItsFramesAreAskedFor) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesInBackground("atlas.plist"));
    EXPECT_EQ(frames->size(), 0u) << "nothing joins before it is asked for";
    SpriteFrame* upright = frames->getSpriteFrameByName("upright.png");
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(frames->size(), 2u);
    EXPECT_EQ(upright->getTexture(), TextureCache::getInstance()->getTextureForKey("atlas.png"));
    EXPECT_EQ(upright->getRectInPixels(), (Rect{0, 2, 4, 6}));
    EXPECT_EQ(upright->getOffsetInPixels(), (Point{1, -1}));
    EXPECT_EQ(upright->getOriginalSizeInPixels(), (Size{6, 8}));
    EXPECT_TRUE(frames->getSpriteFrameByName("turned.png")->isRotated());
    // The pixels are those decoded at once.
    const Texture2D* texture = upright->getTexture();
    ASSERT_EQ(texture->getPixels().size(), 16u * 16u * 4u);
    EXPECT_EQ(std::vector<uint8_t>(texture->getPixels().begin(), texture->getPixels().begin() + 4),
              (std::vector<uint8_t>{0, 255, 0, 255}));

    // A picture already decoded is not decoded again: its frames are there at once.
    frames->removeSpriteFrames();
    ASSERT_TRUE(frames->addSpriteFramesInBackground("atlas.plist"));
    EXPECT_EQ(frames->size(), 2u);
    EXPECT_EQ(frames->getSpriteFrameByName("upright.png")->getTexture(), texture);
}

// Frames join in the order they were asked for, whichever way: a frame added by hand after a
// sheet was asked for stays, as it would had the sheet loaded at once.
TEST_F(AssetLoadingTest, FramesJoinInTheOrderTheyWereAskedFor) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesInBackground("atlas.plist"));
    SpriteFrame* own = SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage("atlas.png"));
    frames->addSpriteFrame(own, "upright.png");
    EXPECT_NE(frames->getSpriteFrameByName("turned.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("upright.png"), own);

    // Dropping the cache while a sheet decodes waits for it and keeps none of its frames.
    frames->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures(); // so that the picture decodes again
    ASSERT_TRUE(frames->addSpriteFramesInBackground("atlas.plist"));
    frames->removeSpriteFrames();
    EXPECT_EQ(frames->getSpriteFrameByName("upright.png"), nullptr);
    EXPECT_EQ(frames->size(), 0u);
}

// Every broken file gives nothing and exactly one log line that names the file at fault.
TEST_F(AssetLoadingTest, BrokenFilesGiveNothingAndOneLineNamingTheFile) {
    enum Kind { Image, Sheet, SheetInBackground, Font };
    struct Case {
        Kind kind;
        const char* file;
        const char* named; // the file the log line names
        const char* problem;
    };
    const Case cases[] = {
        {Image, "missing.png", "missing.png", "not found"},
        {Image, "broken.png", "broken.png", "cannot be decoded"},
        {Image, "truncated.png", "truncated.png", "cannot be decoded"},
        {Sheet, "missing.plist", "missing.plist", "not found"},
        {Sheet, "broken_xml.plist", "broken_xml.plist", "is not a plist"},
        {Sheet, "no_frames.plist", "no_frames.plist", "no frames"},
        {Sheet, "bad_frame.plist", "bad_frame.plist", "bad 'frame'"},
        {Sheet, "outside.plist", "outside.plist", "outside"},
        {Sheet, "missing_texture.plist", "missing_texture.plist", "'nowhere.png' not found"},
        {Sheet, "broken_texture.plist", "broken.png", "cannot be decoded"},
        {Sheet, "truncated_texture.plist", "truncated.png", "cannot be decoded"},
        // The same lines when the picture decodes on a worker thread, whether the fault shows in
        // the files read at once or only once the pixels are decoded.
        {SheetInBackground, "missing.plist", "missing.plist", "not found"},
        {SheetInBackground, "broken_xml.plist", "broken_xml.plist", "is not a plist"},
        {SheetInBackground, "bad_frame.plist", "bad_frame.plist", "bad 'frame'"},
        {SheetInBackground, "outside.plist", "outside.plist", "outside"},
        {SheetInBackground, "missing_texture.plist", "missing_texture.plist", "'nowhere.png' not found"},
        {SheetInBackground, "broken_texture.plist", "broken.png", "cannot be decoded"},
        {SheetInBackground, "truncated_texture.plist", "truncated.png", "cannot be decoded"},
        {Font, "missing.fnt", "missing.fnt", "not found"},
        {Font, "no_common.fnt", "no_common.fnt", "no 'common' line"},
        {Font, "bad_char.fnt", "bad_char.fnt", "line 6"},
        {Font, "bad_page.fnt", "bad_page.fnt", "page 3"},
        {Font, "missing_page.fnt", "missing_page.fnt", "'nowhere.png' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture capture;
        switch (c.kind) {
            case Image:
                EXPECT_EQ(TextureCache::getInstance()->addImage(c.file), nullptr);
                break;
            case Sheet:
                EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(c.file));
                break;
            case SheetInBackground:
                SpriteFrameCache::getInstance()->addSpriteFramesInBackground(c.file);
                EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("upright.png"), nullptr);
                break;
            case Font:
                EXPECT_EQ(FontCache::getInstance()->getFont(c.file), nullptr);
                break;
        }
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find(c.named), std::string::npos) << capture.lines()[0];
        EXPECT_NE(capture.lines()[0].find(c.problem), std::string::npos) << capture.lines()[0];
    }
    // A broken sheet adds none of its frames, even those that were fine.
    EXPECT_EQ(SpriteFrameCache::getInstance()->size(), 0u);
}

// A picture whose header reads but whose pixels are broken is found only by decoding it: the
// sheet is taken on trust until its frames are asked for, and then reported once.
TEST_F(AssetLoadingTest, APictureBrokenPastItsHeaderIsReportedWhenItsFramesAreAskedFor) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    LogCapture capture;
    EXPECT_TRUE(frames->addSpriteFramesInBackground("truncated_texture.plist"));
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(frames->getSpriteFrameByName("turned.png"), nullptr);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("truncated.png"), std::string::npos) << capture.lines()[0];
    EXPECT_EQ(frames->getSpriteFrameByName("upright.png"), nullptr);
    EXPECT_EQ(capture.lines().size(), 1u) << "reported once";
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("truncated.png"), nullptr);
}

TEST_F(AssetLoadingTest, AFontThatFailedIsNeitherReadNorReportedAgain) {
    for (const char* file : {"missing.fnt", "no_common.fnt", "broken_page.fnt"}) {
        SCOPED_TRACE(file);
        LogCapture capture;
        EXPECT_EQ(FontCache::getInstance()->getFont(file), nullptr);
        const size_t first = capture.lines().size();
        EXPECT_GE(first, 1u);
        // One label after another, as a screen full of them would ask.
        for (int i = 0; i < 50; ++i) EXPECT_EQ(Label::createWithBMFont(file, "12"), nullptr);
        EXPECT_EQ(capture.lines().size(), first);
    }
    // Forgetting the cache (a new run) tries the files again.
    FontCache::getInstance()->clear();
    LogCapture capture;
    EXPECT_EQ(FontCache::getInstance()->getFont("no_common.fnt"), nullptr);
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(AssetLoadingTest, ABrokenFontPageIsReportedForThePageAndTheFont) {
    LogCapture capture;
    EXPECT_EQ(FontCache::getInstance()->getFont("broken_page.fnt"), nullptr);
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_NE(capture.lines()[0].find("broken.png"), std::string::npos);
    EXPECT_NE(capture.lines()[1].find("broken_page.fnt"), std::string::npos);
}

} // namespace
