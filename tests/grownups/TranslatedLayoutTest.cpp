/*
 * Lays out the consent box and the grown-ups panel in each available language, and fails where
 * text leaves its place, covers a neighbour or shrinks too far. gtest runs both tests once per
 * language, and inside each test a loop goes through the six frames of kTestFrames. For each frame
 * openScreen sets the engine up anew, then the test adds the box or panel, shows it, lets its
 * animation finish and compares rectangles in scene coordinates. Button faces, pictures and the
 * panel are measured with worldBox, words with inkInScene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Translations.h"
#include "engine/platform/Language.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/View.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/LabelFit.h"
#include "engine/scene/Scene.h"
#include "grownups/CookieEUBox.h"
#include "grownups/GrownUpsPanel.h"
#include "grownups/GrownupsFixture.h"
#include "sound/VQSoundManager.h"
#include "support/AdReset.h"
#include "support/EngineReset.h"
#include "support/TestPeer.h"

using grownupstest::worldBox;

namespace {

// The screens the game lays out for: each art class at the narrowest and widest portrait
// shapes it keeps (3:4 and 9:21), so the visible height runs from 427 to 747 units.
struct TestFrame {
    eng::Size pixels;
    const char* folder;
    // Belongs to the art folder and not to the pixel width: 1080 pixels over 320 units is 3.375,
    // yet Scale4 goes with 4.
    float scale;
};
const TestFrame kTestFrames[] = {
    {{320, 427}, "Scale1", 1},  {{320, 747}, "Scale1", 1},   {{720, 960}, "Scale2", 2},
    {{720, 1680}, "Scale2", 2}, {{1080, 1440}, "Scale4", 4}, {{1080, 2520}, "Scale4", 4},
};

// The body below this scale is too small for a parent to read on a phone.
constexpr float kSmallestBodyScale = 0.6f;

// Where a label's glyphs are drawn, in scene coordinates.
eng::Rect inkInScene(const eng::Label* label) {
    // Two opposite corners are enough for a label that is moved, scaled or mirrored, but not for a
    // turned one. min and abs put them in order: corners at x 90 and 30 give a left edge of 30 and
    // a width of 60.
    const eng::Rect ink = eng::inkBounds(*label);
    const eng::Point a = label->convertToWorldSpace({ink.getMinX(), ink.getMinY()});
    const eng::Point b = label->convertToWorldSpace({ink.getMaxX(), ink.getMaxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Touching edges still count as inside, so a label may fill its face exactly.
bool inside(const eng::Rect& inner, const eng::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

// Strict on all sides, so boxes that only share an edge do not overlap: for 0 to 10 and 10 to 20
// the test 10 < 10 fails.
bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// Prints the edges rather than origin and size, because the edges are what the checks compare.
std::string describe(const eng::Rect& r) {
    std::ostringstream out;
    out << "[" << r.getMinX() << ", " << r.getMinY() << " .. " << r.getMaxX() << ", " << r.getMaxY() << "]";
    return out.str();
}

// Each catalogue of the build, on each screen: the notice and the grown-ups panel as the
// start screen shows them, with real fonts and art.
class TranslatedLayoutTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        testsupport::resetEngine();
        // The switches are stored: in a file of the test's own.
        _savedSettings = eng::SettingsStore::getInstance()->getFilePath();
        eng::SettingsStore::getInstance()->setFilePath(testing::TempDir() + "translated_layout_settings.txt");
    }
    void TearDown() override {
        eng::SettingsStore::getInstance()->setFilePath(_savedSettings);
        eng::Director::getInstance()->end();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::AutoreleasePool::current().drain();
        testsupport::forgetAd();
        testsupport::resetEngine();
    }

    void openScreen(const TestFrame& frame) {
        // One test calls this six times, so each call begins with a reset instead of building on
        // the last frame's language, view and scene. The language, search path, scale and view are
        // all in place before a test builds its box, which therefore never has to adapt to a
        // change.
        testsupport::resetEngine();
        std::string error;
        ASSERT_TRUE(eng::Translations::getInstance()->load(GetParam(), PICNIC_BUILD_DIR, error)) << error;
        eng::FileUtils::getInstance()->setSearchPaths({std::string(PICNIC_RESOURCES_DIR "/") + frame.folder});
        eng::Director* director = eng::Director::getInstance();
        director->setContentScaleFactor(frame.scale);
        eng::View* view = eng::View::create("layout", frame.pixels);
        // FIXED_WIDTH keeps 320 units across and lets the height follow the frame: 720 by 1680
        // pixels gives 1680 * 320 / 720, about 747 units. The 426 is therefore not the height the
        // texts have to fit.
        view->setDesignResolutionSize(320, 426, eng::ResolutionPolicy::FIXED_WIDTH);
        director->setOpenGLView(view);
        director->setRenderer(std::make_unique<eng::NullRenderer>());
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("texture2.plist"));
        _scene = eng::Scene::create();
        director->runWithScene(_scene);
        runFrames(1);
        // In design units, like the rectangles it is compared with: about 320 by 427 for the frame
        // of 1080 by 1440 pixels.
        _screen = {0, 0, director->getVisibleSize().width, director->getVisibleSize().height};
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

    eng::Scene* _scene = nullptr;
    eng::Rect _screen;
    std::string _savedSettings;
};

TEST_P(TranslatedLayoutTest, TheNoticeFitsTheScreenAboveItsButtonsWithoutOverlapping) {
    for (const TestFrame& frame : kTestFrames) {
        // Six frames share one test, so each failure is marked with its own, for example "Scale2
        // 1680".
        SCOPED_TRACE(std::string(frame.folder) + " " + std::to_string(static_cast<int>(frame.pixels.height)));
        openScreen(frame);
        CookieEUBox* box = CookieEUBox::getInstance();
        ASSERT_NE(box, nullptr);
        _scene->addChild(box);
        box->show();
        // Half a second, enough for the appearance to end. Measured earlier, the rectangles could
        // belong to a box still growing.
        runFrames(30);
        ASSERT_TRUE(box->isOpened());

        // Each text is the catalogue's, not the English (but in English itself).
        EXPECT_EQ(TestPeer::_titleLabel(box)->getString(), CookieEUBox::getTitle());
        if (GetParam() != "en") {
            // An empty text would pass the next check, as it holds no English either, so the text
            // must first have something other than spaces.
            EXPECT_NE(TestPeer::_textLabel(box)->getString().find_first_not_of(" "), std::string::npos);
            EXPECT_EQ(TestPeer::_textLabel(box)->getString().find("We use device identifiers"), std::string::npos);
        }
        const eng::Rect title = inkInScene(TestPeer::_titleLabel(box)), body = inkInScene(TestPeer::_textLabel(box));
        // The faces serve as obstacles for the text above and as frames for the buttons' own
        // words, so both the face and the ink of each button are needed.
        const eng::Rect seeMoreFace = worldBox(TestPeer::_face(TestPeer::_seeMoreButton(box))),
                        okFace = worldBox(TestPeer::_face(TestPeer::_okButton(box)));
        const eng::Rect seeMore = inkInScene(TestPeer::_label(TestPeer::_seeMoreButton(box))),
                        ok = inkInScene(TestPeer::_label(TestPeer::_okButton(box)));
        for (const eng::Rect& r : {title, body, seeMore, ok})
            EXPECT_TRUE(inside(r, _screen)) << describe(r) << " leaves the screen " << describe(_screen);
        EXPECT_GT(title.getMinY(), body.getMaxY()) << describe(title) << " over " << describe(body);
        EXPECT_GT(body.getMinY(), seeMoreFace.getMaxY()) << describe(body) << " over " << describe(seeMoreFace);
        EXPECT_TRUE(inside(seeMore, seeMoreFace)) << TestPeer::_label(TestPeer::_seeMoreButton(box))->getString();
        EXPECT_TRUE(inside(ok, okFace)) << TestPeer::_label(TestPeer::_okButton(box))->getString();
        // A long translation could pass all the checks above by shrinking, so its scale has a
        // floor.
        EXPECT_GE(TestPeer::_textLabel(box)->getScale(), kSmallestBodyScale);
        EXPECT_GE(TestPeer::_titleLabel(box)->getScale(), TestPeer::_textLabel(box)->getScale());
        // Recorded for a single frame, the lowest at scale 1: gtest keeps one value per key, and
        // later frames would overwrite it.
        if (frame.scale == 1 && frame.pixels.height == 427) {
            RecordProperty("body_scale", std::to_string(TestPeer::_textLabel(box)->getScale()));
            RecordProperty("body_lines", std::to_string(TestPeer::_textLabel(box)->getLineCount()));
        }
        // The box leaves the scene and a frame runs before the next openScreen resets the engine,
        // so the next round does not start with a box still hanging on the old scene.
        _scene->removeChild(box);
        runFrames(1);
    }
}

TEST_P(TranslatedLayoutTest, TheGrownUpsSwitchLabelsStayOnThePanelApartFromEachOther) {
    for (const TestFrame& frame : kTestFrames) {
        SCOPED_TRACE(std::string(frame.folder) + " " + std::to_string(static_cast<int>(frame.pixels.height)));
        openScreen(frame);
        GrownUpsPanel* panel = GrownUpsPanel::getInstance();
        ASSERT_NE(panel, nullptr);
        _scene->addChild(panel);
        // Both words of each switch: on, then off.
        for (bool off : {false, true}) {
            // The words for on and off can differ in length, so each state is laid out and
            // measured by itself.
            VQSoundManager::getInstance()->setMusicOff(off);
            VQSoundManager::getInstance()->setSoundOff(off);
            panel->show();
            runFrames(30);
            // Measured after the 30 frames and in the same pass as the labels, so panel and words
            // are compared at the same scale.
            const eng::Rect face = worldBox(panel->getPanel());
            const eng::Rect music = inkInScene(TestPeer::_music(panel).label),
                            sound = inkInScene(TestPeer::_sound(panel).label);
            const eng::Rect close = worldBox(TestPeer::_face(TestPeer::_closeButton(panel)));
            for (const auto* s : {&TestPeer::_music(panel), &TestPeer::_sound(panel)}) {
                const eng::Rect ink = inkInScene(s->label);
                EXPECT_TRUE(inside(ink, face))
                    << s->label->getString() << " " << describe(ink) << " off " << describe(face);
                // Each label is held against its own picture and the close button here; the two
                // labels are held against each other after the loop.
                EXPECT_FALSE(overlap(ink, worldBox(s->picture))) << s->label->getString();
                EXPECT_FALSE(overlap(ink, close)) << s->label->getString();
                EXPECT_GE(s->label->getScale(), kSmallestBodyScale) << s->label->getString();
            }
            EXPECT_FALSE(overlap(music, sound))
                << TestPeer::_music(panel).label->getString() << " / " << TestPeer::_sound(panel).label->getString();
        }
        // The loop ends with both switches off, so they are put back on before the panel goes.
        VQSoundManager::getInstance()->setMusicOff(false);
        VQSoundManager::getInstance()->setSoundOff(false);
        _scene->removeChild(panel);
        runFrames(1);
    }
}

// The language code becomes the end of the test's name, so a failure names its catalogue. gtest
// wants such names unique and made of letters, digits and underscores. The list is read before any
// SetUp runs, so availableLanguages cannot count on what SetUp prepares.
INSTANTIATE_TEST_SUITE_P(EveryCatalogue, TranslatedLayoutTest, testing::ValuesIn(eng::availableLanguages()),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

} // namespace
