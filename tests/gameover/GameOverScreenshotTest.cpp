// The buttons and the result box drawn with the game's own built art, for people to look at:
// every button kind, and the box over the laid table after its count-up for a Peeps win, a
// Friends win and a tie, with confetti falling. The probes catch a card, score, button or
// shower that vanishes or lands on the wrong side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "gameover/GameOverBox.h"
#include "gameover/WinConfetti.h"
#include "render/OffscreenGL.h"
#include "table/TableFixture.h"
#include "table/TableScene.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonRound.h"
#include "ui/VQColorManager.h"

using rendertest::OffscreenGL;

namespace {

// A phone-shaped screen: 320 x 568 design units, one unit to the pixel.
constexpr int kGameOverWidth = 320, kGameOverHeight = 568;

class GameOverScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { eng::FileUtils::getInstance()->setSearchPaths({PICNIC_RESOURCES_DIR "/Scale1"}); }
    void TearDown() override {
        eng::Director::getInstance()->end();
        eng::AutoreleasePool::current().drain();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::FileUtils::getInstance()->setSearchPaths({});
    }
    bool loadArt() {
        auto* frames = eng::SpriteFrameCache::getInstance();
        return frames->addSpriteFramesWithFile("texture1.plist") && frames->addSpriteFramesWithFile("texture2.plist");
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
};

// Pixels in a rectangle (scene units) that are none of the card's, the border's or the dimmed
// table's colours: bright, saturated confetti red, yellow, blue, purple...
int confettiPixels(const OffscreenGL& gl, float x, float y, float w, float h) {
    const eng::Rgb green = VQColorManager::getColor3B(COLOR_GREEN);
    int n = 0;
    for (float py = y; py < y + h; ++py) {
        for (float px = x; px < x + w; ++px) {
            const eng::Rgba c = gl.at(px, py);
            const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            const bool cardGreen = std::abs(c.r - green.r) + std::abs(c.g - green.g) + std::abs(c.b - green.b) < 60;
            if (hi - lo > 110 && hi > 170 && !cardGreen) ++n;
        }
    }
    return n;
}

// The mean of r + g + b over a rectangle.
int brightness(const OffscreenGL& gl, float x, float y, float w, float h) {
    long sum = 0, n = 0;
    for (float py = y; py < y + h; ++py) {
        for (float px = x; px < x + w; ++px, ++n) {
            const eng::Rgba c = gl.at(px, py);
            sum += c.r + c.g + c.b;
        }
    }
    return n ? static_cast<int>(sum / n) : 0;
}

TEST_F(GameOverScreenshotTest, EveryButtonKind) {
    OffscreenGL gl(kGameOverWidth, kGameOverHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    ASSERT_TRUE(loadArt());
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(VQColorManager::getColor4B(COLOR_GRASS)));

    struct Placed {
        int type; // -1: never given a kind
        const char* text;
        bool disabled;
        eng::Point at;
    };
    const Placed rects[] = {
        {-1, nullptr, false, {60, 500}},
        {BUTTONBASE_CLOSE, nullptr, false, {160, 500}},
        {BUTTONBASE_CLOSE, nullptr, true, {260, 500}},
        {BUTTONBASE_NUMBER, "7", false, {60, 440}},
        {BUTTONBASE_NUMBER, "12", false, {160, 440}},
        {BUTTONBASE_NUMBER, "25", true, {260, 440}},
        {BUTTONBASE_OK, nullptr, false, {160, 380}},
        {BUTTONBASE_SEE_MORE, nullptr, false, {160, 330}},
    };
    std::vector<ButtonBase*> buttons;
    for (const Placed& b : rects) {
        ButtonBase* button = ButtonBase::create();
        ASSERT_NE(button, nullptr);
        if (b.text) button->setButtonText(b.text);
        if (b.type != -1) button->setButtonType(static_cast<BUTTONBASE_TYPE>(b.type));
        if (b.disabled) button->disable();
        button->setPosition(b.at);
        scene->addChild(button);
        buttons.push_back(button);
    }
    const BUTTON_ROUND_TYPE rounds[] = {BUTTON_ROUND_PLAY, BUTTON_ROUND_HOME, BUTTON_ROUND_RESTART};
    for (int i = 0; i < 3; ++i) {
        ButtonRound* button = ButtonRound::createWithType(rounds[i]);
        ASSERT_NE(button, nullptr);
        button->setPosition(70.0f + 90.0f * i, 200);
        scene->addChild(button);
    }
    // One rectangular button caught at the bottom of its press.
    ButtonBase* pressed = ButtonBase::create();
    pressed->setButtonType(BUTTONBASE_OK);
    pressed->setPosition(160, 270);
    scene->addChild(pressed);

    eng::Director::getInstance()->runWithScene(scene);
    run(0.1f);
    pressed->tap();
    run(0.1f);
    gl.draw(scene);
    EXPECT_TRUE(gl.save("buttons.png"));

    // Faces in their colours, a little off-centre so that no icon or text is in the way.
    EXPECT_TRUE(rendertest::colorNear(gl.at(60 + 18, 500 - 8), VQColorManager::getColor4B(COLOR_GREEN), 12));
    EXPECT_TRUE(rendertest::colorNear(gl.at(160 + 18, 500 - 8), VQColorManager::getColor4B(COLOR_RED), 12));
    EXPECT_TRUE(rendertest::colorNear(gl.at(160 + 90, 380), VQColorManager::getColor4B(COLOR_PAPER), 12));
    EXPECT_TRUE(rendertest::colorNear(gl.at(60 + 18, 440 - 6), {245, 245, 245, 255}, 12));
    // The shadow peeks out under the face; the disabled one is mostly the grass through it.
    EXPECT_TRUE(rendertest::colorNear(gl.at(160, 500 - 17), VQColorManager::getColor4B(COLOR_DARK_RED), 20));
    const eng::Rgba dim = gl.at(260 + 18, 500 - 8);
    EXPECT_LT(dim.r, 200) << "disabled face is see-through";
    // The cross and the number show on their faces.
    const eng::Rgba cross = gl.at(160, 500);
    EXPECT_GT(cross.g + cross.b, 400) << "white cross on the red face";
    const eng::Rgba seven = gl.at(60, 440);
    int darker = 0;
    for (float dx = -6; dx <= 6; ++dx) {
        for (float dy = -8; dy <= 8; ++dy) {
            if (gl.at(60 + dx, 440 + dy).r < 215) ++darker;
        }
    }
    EXPECT_GT(darker, 10) << "the number is drawn (centre " << int(seven.r) << ")";
    // The pressed face sits on its shadow's place: paper where the face's bottom edge
    // would be 4 units lower than at rest.
    EXPECT_TRUE(rendertest::colorNear(gl.at(160 + 90, 270 - 18), VQColorManager::getColor4B(COLOR_PAPER), 15));
}

struct Result {
    const char* name;
    int peeps, friends;
};

class GameOverResultTest : public GameOverScreenshotTest, public ::testing::WithParamInterface<Result> {};

TEST_P(GameOverResultTest, TheBoxAfterItsCountUp) {
    const Result r = GetParam();
    OffscreenGL gl(kGameOverWidth, kGameOverHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    ASSERT_TRUE(loadArt());
    eng::seedRandom(5);

    tabletest::TableScene* table = nullptr;
    eng::Scene* scene = tabletest::TableScene::createScene(&table);
    ASSERT_NE(scene, nullptr);
    GameOverBox* box = GameOverBox::getInstance();
    ASSERT_NE(box, nullptr);
    table->addChild(box, 3000);
    eng::Director::getInstance()->runWithScene(scene);
    run(0.5f);
    gl.draw(scene);
    const float cx = kGameOverWidth / 2.0f, cy = kGameOverHeight / 2.0f;
    // A patch of the tablecloth above the card.
    const int clothBefore = brightness(gl, cx - 5, cy + 150, 10, 10);

    box->show(r.peeps, r.friends);
    // 0.7 s to open, a frame per point, then long enough for the shower to fill its window.
    run(0.7f + std::max(r.peeps, r.friends) / 60.0f + 6.0f);
    gl.draw(scene);
    EXPECT_TRUE(gl.save(std::string("gameover_") + r.name + ".png"));

    // The table is dimmed to about half, not hidden.
    const int clothAfter = brightness(gl, cx - 5, cy + 150, 10, 10);
    EXPECT_LT(clothAfter, clothBefore * 0.6);
    EXPECT_GT(clothAfter, clothBefore * 0.35);
    // The green card with its light border.
    EXPECT_TRUE(rendertest::colorNear(gl.at(cx, cy + 40), VQColorManager::getColor4B(COLOR_GREEN), 12));
    EXPECT_TRUE(rendertest::colorNear(gl.at(cx, cy - 91.5f), VQColorManager::getColor4B(COLOR_PANEL), 12));
    // The home and restart buttons under the scores.
    for (float dx : {-50.0f, 50.0f}) {
        const eng::Rgba button = gl.at(cx + dx + 12, cy - 90 - 12);
        EXPECT_FALSE(rendertest::colorNear(button, VQColorManager::getColor4B(COLOR_GREEN), 30)) << dx;
    }
    // The score digits are drawn on both sides (white glyphs on the green card).
    for (float dx : {-50.0f, 50.0f}) {
        int white = 0;
        for (float x = cx + dx - 14; x <= cx + dx + 14; ++x) {
            for (float y = cy - 30; y <= cy + 10; ++y) {
                const eng::Rgba c = gl.at(x, y);
                if (c.r > 220 && c.g > 220 && c.b > 220) ++white;
            }
        }
        EXPECT_GT(white, 40) << "score at " << dx;
    }
    // Confetti only over the winner, counted on the card between the scores and the dancers
    // and between the scores and the buttons, where nothing else is colourful.
    auto showerFrom = [&](float x) {
        return confettiPixels(gl, x, cy + 18, 130, 22) + confettiPixels(gl, x, cy - 58, 130, 24);
    };
    const int left = showerFrom(cx - 135), right = showerFrom(cx + 5);
    EXPECT_EQ(left > 20, r.peeps >= r.friends) << left << " confetti pixels on the left";
    EXPECT_EQ(right > 20, r.friends >= r.peeps) << right << " confetti pixels on the right";
    // The pieces waiting above each window are clipped away.
    EXPECT_EQ(confettiPixels(gl, cx - 145, cy + 145, 290, 80), 0);
}

// The guests' feet and the insects of a tie, while both sides dance: every one of them stays on
// the card, and the four insects stand apart. Drawn with and without the dancers (confetti
// hidden), so that any pixel that changes belongs to them.
TEST_F(GameOverScreenshotTest, DancersStayOnTheCardAndTheInsectsStandApart) {
    OffscreenGL gl(kGameOverWidth, kGameOverHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    ASSERT_TRUE(loadArt());
    eng::seedRandom(5);
    tabletest::TableScene* table = nullptr;
    eng::Scene* scene = tabletest::TableScene::createScene(&table);
    ASSERT_NE(scene, nullptr);
    GameOverBox* box = GameOverBox::getInstance();
    ASSERT_NE(box, nullptr);
    table->addChild(box, 3000);
    eng::Director::getInstance()->runWithScene(scene);
    box->show(4, 4);
    run(0.7f + 5 / 60.0f);
    for (eng::Node* confetti :
         tabletest::findNodes(box, [](eng::Node* n) { return dynamic_cast<WinConfetti*>(n) != nullptr; })) {
        confetti->setVisible(false);
    }
    std::vector<eng::Node*> insects = tabletest::findNodes(
        box, [](eng::Node* n) { return dynamic_cast<Ant*>(n) != nullptr || dynamic_cast<Ladybug*>(n) != nullptr; });
    ASSERT_EQ(insects.size(), 4u);
    std::vector<eng::Node*> dancers = insects;
    for (const char* foot : {"win_foot_0.png", "win_foot_1.png"}) {
        for (eng::Sprite* s : tabletest::spritesWithFrame(box, foot)) dancers.push_back(s);
    }
    ASSERT_EQ(dancers.size(), 8u);

    const float cy = kGameOverHeight / 2.0f;
    const float cardTop = cy + 187 / 2.0f; // the top of the light border
    // Which pixels the dancers in `shown` change, one flag per pixel, rows from the top.
    auto drawnBy = [&](const std::vector<eng::Node*>& shown) {
        for (eng::Node* d : dancers) d->setVisible(false);
        gl.draw(scene);
        const std::vector<uint8_t> without = gl.pixels();
        for (eng::Node* d : shown) d->setVisible(true);
        gl.draw(scene);
        std::vector<bool> changed(without.size() / 4);
        for (size_t i = 0; i < changed.size(); ++i) {
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(gl.pixels()[i * 4 + k] - without[i * 4 + k]);
            changed[i] = d > 12;
        }
        for (eng::Node* d : dancers) d->setVisible(true);
        return changed;
    };
    auto changedAt = [&](const std::vector<bool>& changed, int x, float y) {
        return changed[size_t(kGameOverHeight - 1 - int(y)) * kGameOverWidth + size_t(x)];
    };
    // Half a second of the dance: the feet go up and down once, the ladybugs rise.
    for (int step = 0; step < 6; ++step) {
        const std::vector<bool> changed = drawnBy(dancers);
        int above = 0, drawn = 0;
        for (int y = 0; y < kGameOverHeight; ++y) {
            for (int x = 0; x < kGameOverWidth; ++x) {
                if (!changed[size_t(y) * kGameOverWidth + size_t(x)]) continue;
                ++drawn;
                if (float(kGameOverHeight - 1 - y) >= cardTop) ++above;
            }
        }
        EXPECT_GT(drawn, 400) << "the dancers are drawn";
        EXPECT_EQ(above, 0) << "pixels of the dancers above the card, at step " << step;
        run(0.1f);
    }
    // Each insect alone: the columns it covers on the card do not touch the next one's.
    std::sort(insects.begin(), insects.end(),
              [](eng::Node* a, eng::Node* b) { return a->getPositionX() < b->getPositionX(); });
    int lastRight = -1;
    for (eng::Node* insect : insects) {
        const std::vector<bool> changed = drawnBy({insect});
        int x0 = kGameOverWidth, x1 = -1;
        for (int x = 0; x < kGameOverWidth; ++x) {
            for (float y = cy + 20; y < cardTop; ++y) {
                if (changedAt(changed, x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                }
            }
        }
        ASSERT_LE(x0, x1) << "an insect is drawn";
        EXPECT_GT(x0, lastRight + 1) << "insect at x " << insect->getPositionX() << " touches the one before";
        lastRight = x1;
    }
}

INSTANTIATE_TEST_SUITE_P(Results, GameOverResultTest,
                         ::testing::Values(Result{"peeps_win", 12, 5}, Result{"friends_win", 3, 9},
                                           Result{"tie", 6, 6}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
