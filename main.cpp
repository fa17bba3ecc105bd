// The native entry of the desktop build. Until the game's own application arrives, a small
// placeholder shows a sky-coloured scene with a title when the title font is available.
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/View.h"
#include "engine/platform/sdl/DesktopRuntime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

class PlaceholderApplication : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        eng::Director* director = eng::Director::getInstance();
        if (!director->getOpenGLView()) director->setOpenGLView(eng::View::create("My Game"));
        eng::View* view = director->getOpenGLView();
        view->setDesignResolutionSize(320, 426, eng::ResolutionPolicy::FIXED_WIDTH);

        const float width = view->getFrameSize().width;
        const char* scaleFolder = width > 768 ? "Scale4" : width > 320 ? "Scale2" : "Scale1";
        director->setContentScaleFactor(width > 768 ? 4.0f : width > 320 ? 2.0f : 1.0f);
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->addSearchPath("Resources", true);
        files->setSearchResolutionsOrder({scaleFolder, "audio"});

        eng::Scene* scene = eng::Scene::create();
        const eng::Size visible = director->getVisibleSize();
        scene->addChild(eng::LayerColor::create({150, 210, 250, 255}));
        if (files->isFileExist("pj.fnt")) {
            if (eng::Label* title = eng::Label::createWithBMFont("pj.fnt", "Picnic", eng::TextHAlignment::CENTER)) {
                title->setPosition(visible.width / 2, visible.height * 0.6f);
                scene->addChild(title);
            }
        }
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { eng::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { eng::Director::getInstance()->startAnimation(); }
};

} // namespace

int main(int argc, char** argv) {
    PlaceholderApplication app;
    eng::sdl::installDesktopRuntime();
    return eng::runApplication(app, argc, argv);
}
