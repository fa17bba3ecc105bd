// A decoded RGBA image (straight alpha as decoded) and its sampling parameters. Owns its pixels
// until a renderer has uploaded them: a texture that came from a file then lets them go (they
// are decoded again should another renderer need them); one made from bytes keeps them. A
// renderer may attach its own GPU handle to it.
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
    // As decoded, until uploaded (then pre-multiplied, or let go: empty).
    const std::vector<uint8_t>& getPixels() const { return _pixels; }

    // The file the pixels can be decoded from again ("" for a texture made from bytes).
    void setSourceFile(std::string path) { _sourceFile = std::move(path); }
    const std::string& getSourceFile() const { return _sourceFile; }
    // For a renderer's upload: the pixels pre-multiplied in place (no copy), decoded again from
    // the file first when they were let go; nullptr when there are none to be had.
    const std::vector<uint8_t>* premultipliedPixels() const;
    // After the upload: a texture with a file lets its pixels go.
    void uploaded() const;

    // A texel (its centre, in pixels) amid opaque white: an atlas names one so that solid
    // colours can be drawn from it, in the same draw as its pictures.
    void setWhiteTexel(Point centre) {
        _whiteTexel = centre;
        _hasWhiteTexel = true;
    }
    bool hasWhiteTexel() const { return _hasWhiteTexel; }
    Point whiteTexel() const { return _whiteTexel; }

    // Repeat wrap + linear filter, for tiled patterns (power-of-two sizes).
    void setRepeat(bool repeat) {
        _repeat = repeat;
        ++_paramsVersion;
    }
    bool isRepeat() const { return _repeat; }
    unsigned paramsVersion() const { return _paramsVersion; }

    // For the renderer backend: an opaque handle and its release function. Mutable: drawing
    // takes textures as const and uploads them on first use.
    mutable uintptr_t gpuHandle = 0;
    mutable std::function<void(uintptr_t)> releaseGpuHandle;
    std::string debugName;

private:
    Texture2D() = default;
    // Mutable: uploads take textures as const.
    mutable std::vector<uint8_t> _pixels;
    mutable bool _premultiplied = false;
    std::string _sourceFile;
    Point _whiteTexel;
    bool _hasWhiteTexel = false;
    int _width = 0, _height = 0;
    bool _repeat = false;
    unsigned _paramsVersion = 0;
};

} // namespace eng
