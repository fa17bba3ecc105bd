// The drawing surface as the game sees it: a frame size in pixels and the design resolution
// with its policy. Runtimes derive from it for a real window; the base is a surface of a
// fixed frame size with nothing behind it (headless runs, tests).
#pragma once
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

enum class ResolutionPolicy {
    // The design width fills the frame width; the visible height follows the aspect ratio.
    FIXED_WIDTH,
};

class View : public Ref {
public:
    // Makes the surface a runtime offers (an autoreleased view, e.g. a window); unset, create()
    // makes a plain View.
    using Factory = std::function<View*(const std::string& title, Size frameSize)>;
    static void setFactory(Factory factory);
    // The frame size of create(title): the runtime sets it from the command line.
    static void setDefaultFrameSize(Size pixels);
    static Size getDefaultFrameSize();

    static View* create(const std::string& title);
    static View* create(const std::string& title, Size frameSize);
    const std::string& getTitle() const { return _title; }

    virtual void setFrameSize(Size pixels) { _frameSize = pixels; }
    Size getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    // Design units to frame pixels.
    float getScale() const;
    Size getVisibleSize() const;
    Point getVisibleOrigin() const { return {}; }

    // Presents the drawn frame (windows swap buffers; the base does nothing).
    virtual void swapBuffers() {}

protected:
    View() = default;
    std::string _title;
    Size _frameSize{480, 854};
    Size _designSize{320, 426};
    ResolutionPolicy _policy = ResolutionPolicy::FIXED_WIDTH;
};

} // namespace eng
