// Test fixture for the splash, loading and start screens and the launch: no scene yet, a
// 320 x 568 view, the game's built art and fonts of Resources/Scale1, the null renderer, a
// settings file of the test's own, a recording URL opener and HTTP client, a seeded generator,
// a capture of the log (sounds counted through their trace lines), and the game's statics reset.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/RecordingHttpClient.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scenestest {

// The fixture's screen in pixels, one design unit each.
inline constexpr eng::Size kScreen{320, 568};

// The game's statics back to a fresh launch: consent not given, no games, grass, no ad fetched.
void resetGameStatics();

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of dt through the Director (actions, updates, scene swap, autorelease drain).
    void runFrames(int frames, float dt = 1.0f / 60.0f);
    void runSeconds(float seconds);
    // Runs `scene` as the first scene; returns its layer of class T (nullptr when it is not one).
    template <class T>
    T* start(eng::Scene* scene) {
        eng::Director::getInstance()->runWithScene(scene);
        return running<T>();
    }
    // The running scene's first child when it is a T.
    template <class T>
    T* running() const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    // A finger down and up again at `p` (scene coordinates), between frames.
    void tap(eng::Point p);

    // How many times the effect `file` ("buttonclick.mp3") or exactly `line` was logged.
    int played(const std::string& file) const;
    int logged(const std::string& line) const;
    const std::vector<std::string>& opened() const { return _opener->opened(); }

    std::filesystem::path _folder;
    std::string _settingsFile;
    std::string _savedSettingsPath;
    eng::RecordingUrlOpener* _opener = nullptr;
    eng::RecordingHttpClient* _http = nullptr;
    std::unique_ptr<eng::LogCapture> _log;
};

// Where the node's anchor point is in the scene.
eng::Point worldAnchor(const eng::Node* node);
// The node's content centre in the scene.
eng::Point worldCentre(const eng::Node* node);
// Visible in the scene: the node and all its parents are visible.
bool isShown(const eng::Node* node);

} // namespace scenestest
