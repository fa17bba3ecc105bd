// The drawing surface as the game sees it: the whole surface (drawable) in pixels, the game
// area inside it (GameArea: the frame size that new scenes lay out for) and the design
// resolution with its policy. It also knows the picture being shown: the running scene keeps
// the shape it was laid out for and is fitted into the surface, so a resize re-fits it at once.
// Runtimes derive from it for a real window; the base is a surface with nothing behind it
// (headless runs, tests).
#pragma once
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/GameArea.h"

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

    // The whole surface; the frame size becomes the game area inside it.
    void setDrawableSize(Size pixels);
    Size getDrawableSize() const { return _drawableSize; }
    // Sets the game area directly, filling the surface (tests, the base surface).
    void setFrameSize(Size pixels) { _frameSize = _drawableSize = pixels; }
    // The game area's size in pixels: it chooses the art's resolution class and the visible size.
    Size getFrameSize() const { return _frameSize; }
    PixelRect getGameArea() const;

    // What is drawn now: a scene of this size in design units (its layout), and the colour of
    // the border around it. The Director sets it before every frame.
    void setPicture(Size designSize, Rgba border);
    // The picture's design size (the visible size when none is set) and where it lands in the
    // drawable: that shape, as large as fits, centred.
    Size getPictureSize() const;
    PixelRect getPictureArea() const;
    Rgba getBorderColor() const { return _border; }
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
    Size _drawableSize{480, 854};
    Size _pictureSize;
    Rgba _border{32, 44, 36, 255};
    Size _designSize{320, 426};
    ResolutionPolicy _policy = ResolutionPolicy::FIXED_WIDTH;
};

} // namespace eng
