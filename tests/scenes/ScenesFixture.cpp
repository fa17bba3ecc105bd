/*
 * Builds the world a scene test runs in and takes it apart again. SetUp clears engine and game
 * state first, then puts in place the settings path, renderer, view, URL opener and HTTP client,
 * and starts the log capture last. A test drives frames and taps through the Director and the
 * event dispatcher, then reads the outcome from the recorders and the captured lines. TearDown
 * drops the log and ends the Director before it resets the shared state and deletes the folder.
 */
#include "scenes/ScenesFixture.h"

#include <stdlib.h>

#include <algorithm>

#include "app/GameApplication.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/View.h"
#include "engine/render/null/NullRenderer.h"
#include "grownups/VQAdsHome.h"
#include "scenery/Background.h"
#include "support/AdReset.h"
#include "support/EngineReset.h"
#include "support/TestPeer.h"

namespace fs = std::filesystem;

namespace scenestest {

void resetGameStatics() {
    TestPeer::euCookie() = false;
    TestPeer::adCount() = 0;
    Background::setWeather(0);
    testsupport::forgetAd();
}

void ScenesTest::SetUp() {
    testsupport::resetEngine();
    resetGameStatics();
    // mkdtemp writes the real name over the six X characters, so the pattern must be a writable
    // string and _folder is taken from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "picnic-scenes-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    _folder = pattern;
    _settingsFile = (_folder / "settings.txt").string();
    // Read before the path is replaced, so that TearDown can put the former one back.
    _savedSettingsPath = eng::SettingsStore::getInstance()->getFilePath();
    eng::SettingsStore::getInstance()->setFilePath(_settingsFile);

    eng::FileUtils::getInstance()->setSearchPaths({PICNIC_RESOURCES_DIR "/Scale1"});
    eng::Director::getInstance()->setRenderer(std::make_unique<eng::NullRenderer>());
    // A 9:16 phone in portrait: 320 x 568 design units.
    eng::View* view = eng::View::create("scenes", {kScreen.width, kScreen.height});
    view->setDesignResolutionSize(320, 426, eng::ResolutionPolicy::FIXED_WIDTH);
    eng::Director::getInstance()->setOpenGLView(view);
    auto opener = std::make_unique<eng::RecordingUrlOpener>();
    // Ownership moves to UrlOpener below; this plain pointer is kept only for reading what was
    // recorded. _http works the same way.
    _opener = opener.get();
    eng::UrlOpener::setInstance(std::move(opener));
    auto http = std::make_unique<eng::RecordingHttpClient>();
    _http = http.get();
    eng::HttpClient::setInstance(std::move(http));
    eng::seedRandom(7);
    eng::setTraceEnabled(true);
    _log = std::make_unique<eng::LogCapture>();
}

void ScenesTest::TearDown() {
    _log.reset();
    eng::Director::getInstance()->end();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    eng::AutoreleasePool::current().drain();
    resetGameStatics();
    testsupport::resetEngine();
    eng::SettingsStore::getInstance()->setFilePath(_savedSettingsPath);
    std::error_code ignored;
    // The error_code overload keeps a failed delete from throwing out of TearDown.
    fs::remove_all(_folder, ignored);
}

void ScenesTest::runFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop(dt);
}

// Rounds to the nearest whole frame at 60 a second: 0.33 s gives 19.8 + 0.5, cut to 20 frames.
void ScenesTest::runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

void ScenesTest::tap(eng::Point p) {
    eng::EventDispatcher::getInstance()->dispatchTouches(eng::TouchPhase::Began, {{0, p}});
    eng::EventDispatcher::getInstance()->dispatchTouches(eng::TouchPhase::Ended, {{0, p}});
}

int ScenesTest::played(const std::string& file) const { return logged("trace: sfx " + file); }

int ScenesTest::logged(const std::string& line) const {
    // Compares whole lines, so a line with extra text around the wanted one is not counted.
    return static_cast<int>(std::count(_log->lines().begin(), _log->lines().end(), line));
}

eng::Point worldAnchor(const eng::Node* node) { return node->convertToWorldSpace(node->getAnchorPointInPoints()); }

eng::Point worldCentre(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
}

bool isShown(const eng::Node* node) {
    // Climbs to the root and stops at the first hidden node. A null node never enters the loop and
    // gives true.
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

} // namespace scenestest
