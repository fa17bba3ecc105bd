// The parental gate and the consent box drawn with the game's built art and fonts over a grass
// backdrop, for people to look at; the probes catch a panel, button or text that goes missing
// or loses its colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "grownups/CookieEUBox.h"
#include "grownups/GrownUpsPanel.h"
#include "grownups/VQParentGate.h"
#include "render/OffscreenGL.h"
#include "sound/VQSoundManager.h"
#include "support/TestPeer.h"
#include "ui/VQColorManager.h"

using rendertest::OffscreenGL;

namespace {

constexpr int kGrownupsWidth = 320, kGrownupsHeight = 568;

eng::Rgba opaque(eng::Rgb c) { return {c.r, c.g, c.b, 255}; }
// `top` at `alpha` over `under`, as the renderer blends.
eng::Rgba over(eng::Rgb top, int alpha, eng::Rgb under) {
    auto mix = [&](int t, int u) { return static_cast<uint8_t>((t * alpha + u * (255 - alpha)) / 255); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

// Pixels inside `box` (scene coordinates) that `like` accepts: glyphs at one pixel to the unit
// are thin and blended, so probes ask for a tell-tale colour rather than an exact one.
template <class Like>
int pixelsLike(const OffscreenGL& gl, const eng::Rect& box, Like like) {
    int n = 0;
    for (int y = int(box.getMinY()); y < int(box.getMaxY()); ++y) {
        for (int x = int(box.getMinX()); x < int(box.getMaxX()); ++x) {
            if (like(gl.at(float(x) + 0.5f, float(y) + 0.5f))) ++n;
        }
    }
    return n;
}
int brightness(const eng::Rgba& p) { return (p.r + p.g + p.b) / 3; }

// A label's box in the scene (labels here sit in unmoved, unscaled layers).
eng::Rect labelBox(const eng::Node* label) { return label->getBoundingBox(); }

// A button's face, centred on the button's position.
eng::Rect faceBox(const eng::Node* button) {
    const eng::Size s = button->getContentSize();
    const eng::Point at = button->getPosition();
    return {at.x - s.width * 0.5f, at.y - s.height * 0.5f, s.width, s.height};
}

class GrownupsScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { eng::FileUtils::getInstance()->setSearchPaths({PICNIC_RESOURCES_DIR "/Scale1"}); }
    void TearDown() override {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::FileUtils::getInstance()->setSearchPaths({});
    }
    bool loadArt() {
        auto* frames = eng::SpriteFrameCache::getInstance();
        return frames->addSpriteFramesWithFile("texture1.plist") && frames->addSpriteFramesWithFile("texture2.plist");
    }
    // A start-screen-like scene: grass, and the box on top.
    eng::Scene* sceneWith(eng::Node* box) {
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(VQColorManager::getColor4B(COLOR_GRASS)), 0);
        scene->addChild(box, 2000);
        eng::Director::getInstance()->runWithScene(scene);
        return scene;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    void finish() {
        eng::Director::getInstance()->end();
        eng::AutoreleasePool::current().drain();
    }
    const eng::Rgb grass = VQColorManager::getColor3B(COLOR_GRASS);
};

TEST_F(GrownupsScreenshotTest, TheOpenGateWithASum) {
    OffscreenGL gl(kGrownupsWidth, kGrownupsHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    ASSERT_TRUE(loadArt());
    VQParentGate* gate = VQParentGate::getInstance();
    ASSERT_NE(gate, nullptr);
    eng::Scene* scene = sceneWith(gate);
    eng::seedRandom(2024);
    gate->show(PG_ALLOW_MORE_APPS);
    run(0.5f);
    gl.draw(scene);
    EXPECT_TRUE(gl.save("parent_gate.png"));

    const float cx = kGrownupsWidth * 0.5f, cy = kGrownupsHeight * 0.5f;
    // The grass dimmed around the panel, the panel itself beside the answers.
    EXPECT_TRUE(rendertest::colorNear(gl.at(20, 20), over({0, 0, 0}, 125, grass), 4));
    EXPECT_TRUE(rendertest::colorNear(gl.at(cx + 100, cy + 30), opaque(VQColorManager::getColor3B(COLOR_PANEL)), 6));
    // Near-white answer faces with their numbers, a red close button, a green question.
    for (ButtonBase* button : TestPeer::_answerButtons(gate)) {
        const eng::Point at = button->getPosition();
        EXPECT_TRUE(rendertest::colorNear(gl.at(at.x - 20, at.y + 4), {245, 245, 245, 255}, 6));
        EXPECT_GT(pixelsLike(gl, faceBox(button), [](eng::Rgba p) { return brightness(p) < 215; }), 10)
            << "no number drawn at " << at.x << ", " << at.y;
    }
    const eng::Point close = TestPeer::_closeButton(gate)->getPosition();
    EXPECT_TRUE(
        rendertest::colorNear(gl.at(close.x - 20, close.y + 6), opaque(VQColorManager::getColor3B(COLOR_RED)), 6));
    eng::Node* question = nullptr;
    for (eng::Node* child : TestPeer::_contentLayer(gate)->getChildren()) {
        if (dynamic_cast<eng::Label*>(child)) question = child;
    }
    ASSERT_NE(question, nullptr);
    EXPECT_GT(pixelsLike(gl, labelBox(question), [](eng::Rgba p) { return p.g > p.r + 40 && p.g > p.b + 40; }), 40);
    finish();
}

TEST_F(GrownupsScreenshotTest, TheGrownUpsPanelWithTheMusicOnAndTheSoundsOff) {
    OffscreenGL gl(kGrownupsWidth, kGrownupsHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    ASSERT_TRUE(loadArt());
    // Switches of the test's own, not the player's.
    eng::SettingsStore* settings = eng::SettingsStore::getInstance();
    const std::string saved = settings->getFilePath();
    settings->setFilePath(PICNIC_BUILD_DIR "/grownups_panel_settings.txt");
    VQSoundManager::getInstance()->setMusicOff(false);
    VQSoundManager::getInstance()->setSoundOff(true);
    GrownUpsPanel* panel = GrownUpsPanel::getInstance();
    ASSERT_NE(panel, nullptr);
    eng::Scene* scene = sceneWith(panel);
    panel->show();
    run(0.5f);
    gl.draw(scene);
    EXPECT_TRUE(gl.save("grownups_panel.png"));

    // The music switch green, the sound switch grey under a red slash, both labelled.
    const eng::Point music = TestPeer::_music(panel).picture->getPosition(),
                     sound = TestPeer::_sound(panel).picture->getPosition();
    const eng::Rgba musicFill = gl.at(music.x - 12, music.y + 12), soundFill = gl.at(sound.x - 12, sound.y + 12);
    EXPECT_TRUE(musicFill.g > musicFill.r + 40 && musicFill.g > musicFill.b + 40)
        << int(musicFill.r) << "," << int(musicFill.g);
    EXPECT_LT(std::abs(soundFill.r - soundFill.g) + std::abs(soundFill.g - soundFill.b), 12) << "grey";
    const eng::Rgba slash = gl.at(sound.x, sound.y);
    EXPECT_TRUE(slash.r > slash.g + 80) << "the red slash over the sound switch";
    EXPECT_FALSE(TestPeer::_music(panel).offMark->isVisible());
    for (const GrownUpsPanel::Switch* sw : {&TestPeer::_music(panel), &TestPeer::_sound(panel)})
        EXPECT_GT(pixelsLike(gl, labelBox(sw->label), [](eng::Rgba p) { return p.g > p.r + 40 && p.g > p.b + 40; }),
                  20);
    finish();
    settings->setFilePath(saved);
}

TEST_F(GrownupsScreenshotTest, TheOpenConsentBox) {
    OffscreenGL gl(kGrownupsWidth, kGrownupsHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    ASSERT_TRUE(loadArt());
    CookieEUBox* box = CookieEUBox::getInstance();
    ASSERT_NE(box, nullptr);
    eng::Scene* scene = sceneWith(box);
    box->show();
    run(0.5f);
    ASSERT_TRUE(box->isOpened());
    gl.draw(scene);
    EXPECT_TRUE(gl.save("consent_box.png"));

    const eng::Rgb ink = VQColorManager::getColor3B(COLOR_INK), paper = VQColorManager::getColor3B(COLOR_PAPER);
    EXPECT_TRUE(rendertest::colorNear(gl.at(10, 10), over(ink, 235, grass), 4));
    for (ButtonBase* button : {TestPeer::_okButton(box), TestPeer::_seeMoreButton(box)}) {
        const eng::Point at = button->getPosition();
        EXPECT_TRUE(rendertest::colorNear(gl.at(at.x - 90, at.y), opaque(paper), 6));
        EXPECT_GT(pixelsLike(gl, faceBox(button), [](eng::Rgba p) { return brightness(p) < 150; }), 20)
            << "no text on the button at y " << at.y;
    }
    const auto light = [](eng::Rgba p) { return brightness(p) > 150; };
    EXPECT_GT(pixelsLike(gl, labelBox(TestPeer::_titleLabel(box)), light), 200);
    EXPECT_GT(pixelsLike(gl, labelBox(TestPeer::_textLabel(box)), light), 600);
    finish();
}

} // namespace
