#include "ui/ArtFixture.h"

#include <algorithm>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrameCache.h"

namespace uitest {

void ArtTest::SetUp() {
    TableTest::SetUp();
    // Other suites in the same process may have reset the search paths.
    auto* files = eng::FileUtils::getInstance();
    const std::string art = PICNIC_RESOURCES_DIR "/Scale1";
    if (std::find(files->getSearchPaths().begin(), files->getSearchPaths().end(), art) ==
        files->getSearchPaths().end()) {
        files->addSearchPath(art);
    }
    auto* frames = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("texture1.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("texture2.plist"));
    // Every effect goes through the audio engine, which traces the file it plays.
    eng::setTraceEnabled(true);
    _log = std::make_unique<eng::LogCapture>();
}

void ArtTest::TearDown() {
    _log.reset();
    eng::setTraceEnabled(false);
    TableTest::TearDown();
}

int ArtTest::played(const std::string& file) const {
    const std::string line = "trace: sfx " + file;
    return static_cast<int>(std::count(_log->lines().begin(), _log->lines().end(), line));
}

} // namespace uitest
