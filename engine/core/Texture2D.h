// A decoded RGBA image (straight alpha as decoded; renderers pre-multiply on upload) and its
// sampling parameters. Owns its pixels; a renderer may attach its own GPU handle to it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Texture2D : public Ref {
public:
    // Takes width*height*4 bytes of RGBA. Returns an autoreleased texture, nullptr on bad sizes.
    static Texture2D* createWithRGBA(std::vector<uint8_t> rgba, int width, int height);
    ~Texture2D() override;

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // Size in design units: pixels divided by the content scale factor.
    Size getContentSize() const;
    const std::vector<uint8_t>& getPixels() const { return _pixels; }

    // Repeat wrap + linear filter, for tiled patterns (power-of-two sizes).
    void setRepeat(bool repeat) { _repeat = repeat; ++_paramsVersion; }
    bool isRepeat() const { return _repeat; }
    unsigned paramsVersion() const { return _paramsVersion; }

    // For the renderer backend: an opaque handle and its release function.
    uintptr_t gpuHandle = 0;
    std::function<void(uintptr_t)> releaseGpuHandle;
    std::string debugName;

private:
    Texture2D() = default;
    std::vector<uint8_t> _pixels;
    int _width = 0, _height = 0;
    bool _repeat = false;
    unsigned _paramsVersion = 0;
};

} // namespace eng
