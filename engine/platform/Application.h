// The game's application object: the runtime asks it for its drawing-surface attributes
// before the surface exists, then calls it at launch and when the app leaves or returns to
// the foreground. There is one per process.
#pragma once

namespace eng {

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    static Application* getInstance() { return _instance; }
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual SurfaceAttributes getSurfaceAttributes() const { return {}; }
    // False when the game cannot start; the runtime then exits with an error.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

private:
    static Application* _instance;
};

} // namespace eng
