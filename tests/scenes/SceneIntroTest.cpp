#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/platform/LateFiles.h"
#include "scenes/SceneIntro.h"
#include "scenes/SceneStart.h"
#include "scenes/ScenesFixture.h"
#include "support/TestPeer.h"

namespace {

using scenestest::worldAnchor;

class SceneIntroTest : public scenestest::ScenesTest {};

TEST_F(SceneIntroTest, LoadsBothSheetsAndShowsTheLogoOnWhite) {
    auto* frames = eng::SpriteFrameCache::getInstance();
    ASSERT_EQ(frames->getSpriteFrameByName("si_logo_image.png"), nullptr) << "no sheet is loaded before the splash";
    SceneIntro* intro = start<SceneIntro>(SceneIntro::createScene());
    ASSERT_NE(intro, nullptr);
    // The splash's own sheet is there at once; the second one decodes meanwhile.
    EXPECT_EQ(frames->size(), 3u) << "texture1 holds the splash's three pictures";
    EXPECT_NE(frames->getSpriteFrameByName("ant_0_body.png"), nullptr) << "texture2";
    EXPECT_NE(frames->getSpriteFrameByName("logo_basket.png"), nullptr) << "texture2";

    const float W = TestPeer::_visibleSize(intro).width, H = TestPeer::_visibleSize(intro).height;
    EXPECT_EQ(intro->getColor(), (eng::Rgb{255, 255, 255}));
    EXPECT_EQ(intro->getOpacity(), 255);
    ASSERT_NE(TestPeer::_logoImage(intro), nullptr);
    ASSERT_NE(TestPeer::_logoText(intro), nullptr);
    ASSERT_NE(TestPeer::_copyLine(intro), nullptr);
    EXPECT_EQ(worldAnchor(TestPeer::_logoImage(intro)), (eng::Point{W * 0.5f, H * 0.5f - 10}));
    EXPECT_EQ(worldAnchor(TestPeer::_logoText(intro)), (eng::Point{W * 0.5f, H * 0.5f - 10}));
    // The bottom line stands on the bottom edge.
    EXPECT_FLOAT_EQ(TestPeer::_copyLine(intro)->getBoundingBox().getMinY(), 0);
    EXPECT_FLOAT_EQ(TestPeer::_copyLine(intro)->getPositionX(), W * 0.5f);
    EXPECT_EQ(TestPeer::_logoImage(intro)->getLocalZOrder(), 5);
    EXPECT_EQ(TestPeer::_logoText(intro)->getLocalZOrder(), 10);
    EXPECT_EQ(TestPeer::_copyLine(intro)->getLocalZOrder(), 15);
    EXPECT_EQ(TestPeer::_logoImage(intro)->getOpacity(), 0);
    EXPECT_EQ(TestPeer::_logoText(intro)->getOpacity(), 0);
    EXPECT_EQ(TestPeer::_copyLine(intro)->getOpacity(), 255);

    // The picture fades in over 1.5 s; the lettering waits 1.5 s, then takes 3 s.
    runSeconds(0.75f);
    EXPECT_NEAR(TestPeer::_logoImage(intro)->getOpacity(), 128, 3);
    EXPECT_EQ(TestPeer::_logoText(intro)->getOpacity(), 0);
    runSeconds(0.75f);
    EXPECT_EQ(TestPeer::_logoImage(intro)->getOpacity(), 255);
    EXPECT_LE(TestPeer::_logoText(intro)->getOpacity(), 3);
    runFrames(59); // 2.483 s: the last frame of the splash
    ASSERT_EQ(running<SceneIntro>(), intro);
    EXPECT_NEAR(TestPeer::_logoText(intro)->getOpacity(), 255 / 3, 4) << "a third of the lettering's fade";
}

// Frame time and the frame in which the summed times first reach 2.5 s.
struct Pace {
    float dt;
    int switchFrame;
    friend std::ostream& operator<<(std::ostream& out, const Pace& p) {
        return out << "dt " << p.dt << ", frame " << p.switchFrame;
    }
};

class SceneIntroPaceTest : public scenestest::ScenesTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(SceneIntroPaceTest, OpensTheStartScreenInTheFrameTheSplashTimeIsUp) {
    const Pace pace = GetParam();
    ASSERT_NE(start<SceneIntro>(SceneIntro::createScene()), nullptr);
    runFrames(pace.switchFrame - 1, pace.dt);
    ASSERT_NE(running<SceneIntro>(), nullptr) << "switched early";
    runFrames(1, pace.dt);
    SceneStart* screen = running<SceneStart>();
    ASSERT_NE(screen, nullptr) << "not switched in frame " << pace.switchFrame;
    // The splash is gone for good: the start screen stays.
    runFrames(pace.switchFrame, pace.dt);
    EXPECT_EQ(running<SceneStart>(), screen);
}

INSTANTIATE_TEST_SUITE_P(Paces, SceneIntroPaceTest,
                         ::testing::Values(Pace{1.0f / 60.0f, 150}, Pace{1.0f / 30.0f, 75}, Pace{0.1f, 25},
                                           Pace{0.5f, 5}, Pace{2.4f, 2}, Pace{3.0f, 1}));

// The second sheet decodes while the logo shows: a picture broken past its header is found
// only then, and gets the same one line a sheet loaded at once gets, when the start screen asks
// for its pictures. The splash itself, from the first sheet, shows all the same.
TEST_F(SceneIntroTest, ABrokenSecondSheetIsReportedOnceWhenTheStartScreenNeedsIt) {
    namespace fs = std::filesystem;
    const fs::path art = PICNIC_RESOURCES_DIR "/Scale1";
    const fs::path broken = _folder / "art";
    fs::create_directories(broken);
    for (const char* file : {"texture1.plist", "texture1.png", "texture2.plist", "pj.fnt", "pj_0.png",
                             "default_comic.fnt", "default_comic_0.png", "square.png"})
        fs::copy_file(art / file, broken / file);
    // Half of the picture: its header reads, its pixels run out.
    {
        std::ifstream in(art / "texture2.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(broken / "texture2.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    eng::FileUtils::getInstance()->setSearchPaths({broken.string()});
    const std::string line = "Image '" + (broken / "texture2.png").string() + "' cannot be decoded";
    auto reported = [&] {
        return std::count_if(_log->lines().begin(), _log->lines().end(),
                             [&](const std::string& l) { return l.find(line) != std::string::npos; });
    };

    SceneIntro* intro = start<SceneIntro>(SceneIntro::createScene());
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(TestPeer::_logoImage(intro), nullptr);
    ASSERT_NE(TestPeer::_logoText(intro), nullptr);
    ASSERT_NE(TestPeer::_copyLine(intro), nullptr);
    runFrames(149);
    EXPECT_EQ(reported(), 0) << "nothing asked for the second sheet yet";
    runFrames(1);
    EXPECT_EQ(reported(), 1);
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("logo_basket.png"), nullptr);
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureForKey((broken / "texture2.png").string()), nullptr);
    runFrames(60);
    EXPECT_EQ(reported(), 1) << "reported once";
}

// On a web page the second sheet (and the fonts) may still be on their way when the splash's
// time is up: the logo stays until they are there and the start screen opens in the next frame.
struct Arrival {
    int afterFrames; // the page hands the art over after this many frames
    int switchFrame;
    friend std::ostream& operator<<(std::ostream& out, const Arrival& a) {
        return out << "arrives after frame " << a.afterFrames << ", switch in frame " << a.switchFrame;
    }
};

class SceneIntroLateArtTest : public scenestest::ScenesTest, public ::testing::WithParamInterface<Arrival> {};

TEST_P(SceneIntroLateArtTest, TheSplashStaysUntilTheArtIsThere) {
    const Arrival arrival = GetParam();
    eng::LateFiles::expect(eng::LateFiles::ART);
    auto* frames = eng::SpriteFrameCache::getInstance();
    SceneIntro* intro = start<SceneIntro>(SceneIntro::createScene());
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(TestPeer::_logoImage(intro), nullptr) << "the splash draws from the first sheet alone";
    EXPECT_EQ(frames->getSpriteFrameByName("logo_basket.png"), nullptr) << "the second sheet is not read yet";
    runFrames(arrival.afterFrames);
    ASSERT_EQ(running<SceneIntro>(), intro);
    eng::LateFiles::arrive(eng::LateFiles::ART);
    runFrames(arrival.switchFrame - arrival.afterFrames - 1);
    ASSERT_EQ(running<SceneIntro>(), intro) << "switched early";
    runFrames(1);
    ASSERT_NE(running<SceneStart>(), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("logo_basket.png"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, SceneIntroLateArtTest,
                         ::testing::Values(Arrival{0, 150}, Arrival{60, 150}, Arrival{149, 150}, Arrival{150, 151},
                                           Arrival{400, 401}));

TEST_F(SceneIntroTest, TouchesCannotSkipTheSplash) {
    SceneIntro* intro = start<SceneIntro>(SceneIntro::createScene());
    ASSERT_NE(intro, nullptr);
    const eng::Point logo = worldAnchor(TestPeer::_logoImage(intro));
    for (int i = 0; i < 149; ++i) {
        tap(i % 2 ? logo : eng::Point{10, 10});
        runFrames(1);
    }
    EXPECT_EQ(running<SceneIntro>(), intro);
    EXPECT_EQ(played("buttonclick.mp3"), 0);
    runFrames(1);
    EXPECT_NE(running<SceneStart>(), nullptr);
}

} // namespace
