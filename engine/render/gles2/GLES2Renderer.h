// The OpenGL ES 2 renderer: collects a frame's quads into one vertex buffer and draws runs of
// quads that share texture and stencil state with one call each, in order, with
// pre-multiplied alpha. Textures are uploaded (pre-multiplied) the first time they are drawn
// and keep their GL name in Texture2D::gpuHandle; solid quads use a 1x1 white texture.
// Clipping nodes go through the stencil buffer (see ClipStack); FrameBatcher decides the draws.
// Fully transparent quads are left out, as they change no pixel. Solid quads join the draw of
// a texture with a white texel (an atlas of ours) next to them. Needs a current GL ES 2
// context for its whole life; does not create one, and does not present frames.
// The context may be lost (a browser drops a background tab's WebGL): contextLost() forgets
// every GL object without a GL call and frames draw nothing; contextRestored() builds the
// shaders and buffers again in the new context and uploads every texture it held once more,
// from its source (a file's pixels are decoded again; a texture made from bytes kept them).
#pragma once
#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/gles2/ClipStack.h"
#include "engine/render/gles2/FrameBatcher.h"
#include "engine/render/gles2/ShaderProgram.h"

namespace eng {
class View;
} // namespace eng

namespace eng::gles2 {

class GLES2Renderer : public Renderer {
public:
    // nullptr with the reason in error when the context cannot run the shaders.
    static std::unique_ptr<GLES2Renderer> create(std::string& error);
    ~GLES2Renderer() override;

    // The drawable in pixels and the scene area (design units) it shows, origin bottom-left.
    void setViewport(int pixelsWide, int pixelsHigh, Size visibleSize);
    // Takes the surface, the picture's place in it, its design size and the border colour from
    // the view at every frame instead. The view (not owned) must outlive the renderer or be unset.
    void followView(const View* view) { _view = view; }
    // The whole surface that readPixels returns: the viewport and, around it, the border.
    int surfaceWidth() const { return _surfaceW; }
    int surfaceHeight() const { return _surfaceH; }
    void setClearColor(Rgba color) { _clearColor = color; }

    void beginFrame() override;
    void endFrame() override;
    void drawQuad(const Texture2D* texture, const Quad& quad) override;
    void beginClip(float alphaThreshold, bool inverted) override;
    void beginClipContents() override;
    void endClip() override;

    // Every GL object is gone with its context: forget them all; frames draw nothing until
    // contextRestored. Textures keep their handles into this renderer.
    void contextLost();
    // The new context is current: shaders, buffers and every texture held before the loss are
    // made again. False with the reason in error when the context cannot run the shaders.
    bool contextRestored(std::string& error);
    bool isContextLost() const { return _contextLost; }

    // The frame last drawn (the whole surface), RGBA, top row first, alpha made opaque.
    std::vector<uint8_t> readPixels() const;
    // Textures currently holding a GL texture of this renderer.
    size_t uploadedTextureCount() const { return _uploaded.size(); }

    // Quads per draw call at most (16-bit indices).
    static constexpr uint32_t kMaxBatchQuads = FrameBatcher::kMaxBatchQuads;

private:
    struct GpuTexture {
        GLuint name = 0;
        unsigned paramsVersion = 0;
        const Texture2D* owner = nullptr;
        const GLES2Renderer* renderer = nullptr;
    };
    GLES2Renderer() = default;
    bool init(std::string& error);
    void uploadAgain(GpuTexture& gpu);
    void rememberWhiteTexel(const GpuTexture& gpu);
    void followViewNow();
    GLuint textureFor(const Texture2D* texture);
    void upload(GpuTexture& gpu, const Texture2D& texture, bool create);
    void applyParams(const Texture2D& texture);
    void forget(uintptr_t handle);
    void applyStencil(const StencilState& state);
    void clearStencil(const Batch& clear);
    void execute();

    ShaderProgram _plain, _alphaTest;
    GLint _plainProjection = -1, _alphaProjection = -1, _alphaThreshold = -1;
    GLuint _vertexBuffer = 0, _indexBuffer = 0, _white = 0;
    int _viewportX = 0, _viewportY = 0, _viewportW = 1, _viewportH = 1; // GL: from bottom-left
    int _surfaceW = 1, _surfaceH = 1;
    Rgba _borderColor{0, 0, 0, 255};
    Size _visible{1, 1};
    const View* _view = nullptr;
    Rgba _clearColor{0, 0, 0, 255};

    FrameBatcher _frame;
    std::vector<Quad> _planned; // the frame's quads in drawing order
    ClipStack _clips;
    std::unordered_map<uintptr_t, std::unique_ptr<GpuTexture>> _uploaded;
    struct WhiteTexel {
        float u, v;
    };
    std::unordered_map<GLuint, WhiteTexel> _whiteTexels; // of the uploaded textures that have one
    bool _warnedDepth = false, _warnedRepeat = false;
    bool _contextLost = false;
};

} // namespace eng::gles2
