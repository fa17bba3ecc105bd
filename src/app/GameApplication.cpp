#include "app/GameApplication.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/Ads.h"
#include "engine/platform/LateFiles.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/View.h"
#include "game/AutoPlayer.h"
#include "grownups/VQAdsHome.h"
#include "scenes/SceneIntro.h"
#include "sound/VQSoundManager.h"

namespace {

// What every screen draws with: without them the game would open a blank window. The splash's
// own sheet comes first; on a web page the rest may arrive while the logo shows.
constexpr const char* kSplashArt[] = {"texture1.plist", "texture1.png"};
constexpr const char* kLaterArt[] = {"texture2.plist", "texture2.png", "pj.fnt", "default_comic.fnt"};

// Empty when the art of the chosen scale folder can be found (the later art only once it has
// arrived); otherwise the one message that says where it was looked for and what is missing.
std::string missingArt(const std::string& scaleFolder) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string missing;
    auto check = [&](const char* name) {
        if (files->isFileExist(name)) return;
        missing += missing.empty() ? "" : ", ";
        missing += name;
    };
    for (const char* name : kSplashArt) check(name);
    if (eng::LateFiles::hasArrived(eng::LateFiles::ART))
        for (const char* name : kLaterArt) check(name);
    if (missing.empty()) return {};
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path resources = fs::path(files->getDefaultResourceRoot()) / "Resources";
    if (!fs::is_directory(resources, error))
        return "Resources: there is no folder " + resources.string() +
               " (--resources DIR names the folder that holds it)";
    if (!fs::is_directory(resources / scaleFolder, error))
        return "Resources: " + resources.string() + " has no " + scaleFolder + " folder (the art for this screen size)";
    return "Resources: " + (resources / scaleFolder).string() + " lacks " + missing;
}

} // namespace

bool GameApplication::_EU_COOKIE = false;
int32_t GameApplication::adCount = 0;

void GameApplication::euCookieSeen() {
    _EU_COOKIE = true;
    // A failed write is reported by the store and the flag still holds for this run.
    eng::SettingsStore::getInstance()->setBoolForKey(EU_COOKIE_KEY, true);
}

GameApplication::~GameApplication() {
    if (_autoPlayer) _autoPlayer->onExit();
}

eng::SurfaceAttributes GameApplication::getSurfaceAttributes() const { return {8, 8, 8, 8, 24, 8}; }

GameApplication::ArtClass GameApplication::artClassFor(float frameWidth) {
    if (frameWidth > 768) return {"Scale4", 4.0f, "LARGE"};
    if (frameWidth > 320) return {"Scale2", 2.0f, "MEDIUM"};
    return {"Scale1", 1.0f, "SMALL"};
}

bool GameApplication::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(eng::View::create("Picnic"));
    eng::View* view = director->getOpenGLView();
    view->setDesignResolutionSize(320, 426, eng::ResolutionPolicy::FIXED_WIDTH);
    const eng::Size frame = view->getFrameSize();

    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.insert(paths.begin(), "Resources");
    files->setSearchPaths(paths);
    paths.push_back("audio");
    const ArtClass art = artClassFor(frame.width);
    paths.push_back(art.folder);
    eng::log("%s", art.name);
    director->setContentScaleFactor(art.scale);
    files->setSearchResolutionsOrder(paths);
    if (const std::string problem = missingArt(paths.back()); !problem.empty()) {
        eng::warn("%s", problem.c_str());
        return false;
    }
    // Art that arrives late and lacks a file cannot stop the launch any more: it says so.
    if (!eng::LateFiles::hasArrived(eng::LateFiles::ART)) {
        eng::LateFiles::whenArrived(eng::LateFiles::ART, [folder = paths.back()] {
            if (const std::string problem = missingArt(folder); !problem.empty()) eng::warn("%s", problem.c_str());
        });
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    _EU_COOKIE = eng::SettingsStore::getInstance()->getBoolForKey(EU_COOKIE_KEY, false);
    // --music and --sound set the same persisted switches as the grown-ups panel.
    const eng::Options& options = eng::runOptions();
    if (options.music || options.sound) {
        VQSoundManager* sound = VQSoundManager::getInstance();
        sound->setSwitchesOff(options.music ? !*options.music : sound->isMusicOff(),
                              options.sound ? !*options.sound : sound->isSoundOff());
    }
    VQAdsHome::downloadAd();
    eng::Scene* intro = SceneIntro::createScene();
    if (!intro) return false;
    director->runWithScene(intro);
    eng::ads::adMobStart();
    eng::ads::adMobCache("inter");
    eng::ads::chartboostStart();

    if (const int games = eng::runOptions().autoplayGames; games > 0 && !_autoPlayer) {
        _autoPlayer.reset(AutoPlayer::create(games));
    }
    return true;
}

void GameApplication::applicationDidEnterBackground() { eng::Director::getInstance()->stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { eng::Director::getInstance()->startAnimation(); }
