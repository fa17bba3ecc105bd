/*
 * Records quads and clips while a frame is open and draws them with OpenGL ES 2 only when it ends.
 * beginFrame sizes the viewport and clears; drawQuad drops what cannot show, uploads a texture on
 * first use and hands the quad with the current ClipStack state to the FrameBatcher; endFrame
 * plans the batches and draws them from one vertex buffer. A texture holds a handle to its GPU
 * copy and a function to release it, both matching an entry in _uploaded. After contextLost
 * nothing is drawn or uploaded until contextRestored has built the GL objects again.
 */
#include "engine/render/gles2/GLES2Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/core/Texture2D.h"
#include "engine/platform/View.h"

namespace eng::gles2 {
namespace {

// u_projection takes scene units to clip space: with 480 units across, scale x is 2/480 and offset
// x is -1, so x = 0 lands at -1 and x = 480 at 1.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection; // scale x, y; offset x, y
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Repeating patterns sample far outside 0..1, so ask for high precision where there is one.
#define PICNIC_FRAGMENT_PRECISION                                                                                      \
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n"

const char* kPlainFragmentShader = PICNIC_FRAGMENT_PRECISION R"(
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// A discarded fragment never gets to the stencil, so a stencil picture takes the shape of its
// alpha. One whose alpha equals the threshold is discarded too.
const char* kAlphaTestFragmentShader = PICNIC_FRAGMENT_PRECISION R"(
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
    if (color.a <= u_alphaThreshold) discard;
    gl_FragColor = color;
}
)";

constexpr int kMaxStaleErrors = 16;

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// True when the quad lies wholly outside the area (touching its edge counts as outside): it
// covers no pixel centre there.
bool isOutside(const Quad& quad, const Rect& area) {
    Box box;
    box.add(quad);
    return box.x1 <= area.origin.x || box.y1 <= area.origin.y || box.x0 >= area.origin.x + area.size.width ||
           box.y0 >= area.origin.y + area.size.height;
}

} // namespace

std::unique_ptr<GLES2Renderer> GLES2Renderer::create(std::string& error) {
    std::unique_ptr<GLES2Renderer> renderer(new GLES2Renderer());
    if (!renderer->init(error)) return nullptr;
    return renderer;
}

// Runs at creation and again from contextRestored. It makes new names without deleting old ones,
// so the members must hold none that are still alive; contextLost sets them to 0 beforehand.
bool GLES2Renderer::init(std::string& error) {
    if (!glGetString(GL_VERSION)) {
        error = "no current GL context";
        return false;
    }
    if (!ShaderProgram::buildAll(kVertexShader,
                                 {{&_plain, kPlainFragmentShader}, {&_alphaTest, kAlphaTestFragmentShader}}, error))
        return false;
    _plainProjection = _plain.uniform("u_projection");
    _alphaProjection = _alphaTest.uniform("u_projection");
    _alphaThreshold = _alphaTest.uniform("u_alphaThreshold");
    glUseProgram(_alphaTest.id());
    glUniform1i(_alphaTest.uniform("u_texture"), 0);
    glUseProgram(_plain.id());
    glUniform1i(_plain.uniform("u_texture"), 0);

    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    // Two triangles per quad, corners BL, BR, TL, TR; the same indices serve every batch.
    std::vector<GLushort> indices(size_t{kMaxBatchQuads} * 6);
    for (uint32_t q = 0; q < kMaxBatchQuads; ++q) {
        // The last quad, 16383, has base 65532 and so a highest index of 65535, the most a
        // GLushort holds; a larger batch would wrap round. Quad 1 gets 4, 5, 6, 6, 5, 7.
        const auto base = static_cast<GLushort>(q * 4);
        const GLushort quad[6] = {base,
                                  static_cast<GLushort>(base + 1),
                                  static_cast<GLushort>(base + 2),
                                  static_cast<GLushort>(base + 2),
                                  static_cast<GLushort>(base + 1),
                                  static_cast<GLushort>(base + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q) * 6);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);

    // One opaque white texel for quads without a texture: times the vertex colour it gives that
    // colour, whatever the texture coordinates.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // GL keeps an error until it is read, so one check covers the calls above. It also catches an
    // error left from earlier, so contextRestored has to empty them before it calls init.
    if (glGetError() != GL_NO_ERROR) {
        error = "GL error while setting up buffers";
        return false;
    }
    return true;
}

GLES2Renderer::~GLES2Renderer() {
    // Textures outlive the renderer (the caches keep them): leave them without a handle.
    for (auto& [handle, gpu] : _uploaded) {
        gpu->owner->gpuHandle = 0;
        // The release function captures this renderer, so leaving it in the texture would lead to
        // a call into a destroyed object.
        gpu->owner->releaseGpuHandle = nullptr;
        if (gpu->name) glDeleteTextures(1, &gpu->name);
    }
    if (_white) glDeleteTextures(1, &_white);
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
}

// Sizes of 0 or less become 1, since execute and clearStencil divide by them. The surface is set
// equal to the viewport, which means no border; followViewNow changes that afterwards.
void GLES2Renderer::setViewport(int pixelsWide, int pixelsHigh, Size visibleSize) {
    _viewportX = _viewportY = 0;
    _viewportW = _surfaceW = pixelsWide > 0 ? pixelsWide : 1;
    _viewportH = _surfaceH = pixelsHigh > 0 ? pixelsHigh : 1;
    _visible = Size{visibleSize.width > 0 ? visibleSize.width : 1, visibleSize.height > 0 ? visibleSize.height : 1};
}

void GLES2Renderer::beginFrame() {
    _stats = {};
    _frame.reset();
    _clips.reset();
    if (_view) followViewNow();
    _shownArea = Rect{0, 0, _visible.width, _visible.height};
    if (_contextLost) return;

    glViewport(_viewportX, _viewportY, _viewportW, _viewportH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // glClear obeys the write masks, so a mask left closed would keep old colour or stencil
    // values. FrameBatcher::plan counts on a stencil of 0 at the start of the frame.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    const bool bordered = _viewportW != _surfaceW || _viewportH != _surfaceH;
    // glClear ignores the viewport but keeps to the scissor box. So the border colour first fills
    // the whole surface, then the box limits the clear below to the picture.
    if (bordered) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(_borderColor.r / 255.0f, _borderColor.g / 255.0f, _borderColor.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(_viewportX, _viewportY, _viewportW, _viewportH);
    }
    glClearColor(_clearColor.r / 255.0f, _clearColor.g / 255.0f, _clearColor.b / 255.0f, _clearColor.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void GLES2Renderer::followViewNow() {
    const PixelRect area = _view->getPictureArea();
    const Size surface = _view->getDrawableSize();
    if (area.empty()) {
        const Size frame = _view->getFrameSize();
        setViewport(static_cast<int>(frame.width), static_cast<int>(frame.height), _view->getVisibleSize());
        return;
    }
    // Has to come before the lines below, as setViewport puts the origin at 0 and makes the
    // surface as large as the picture.
    setViewport(area.width, area.height, _view->getPictureSize());
    // The surface reaches at least to the picture's far edges, so _viewportY cannot be negative. A
    // picture 900 high at y = 100 of a surface 1080 high gets _viewportY = 1080 - 100 - 900 = 80.
    _surfaceW = std::max(static_cast<int>(surface.width), area.x + area.width);
    _surfaceH = std::max(static_cast<int>(surface.height), area.y + area.height);
    _viewportX = area.x;
    _viewportY = _surfaceH - area.y - area.height; // GL counts rows from the bottom
    _borderColor = _view->getBorderColor();
}

void GLES2Renderer::drawQuad(const Texture2D* texture, const Quad& quad) {
    const StencilState& stencil = _clips.state();
    if (_contextLost || stencil.mode == StencilState::Mode::Skip) return;
    // Unseen, unless it is a stencil picture whose whole quad counts.
    const bool wholeQuadCounts = stencil.mode == StencilState::Mode::Write && stencil.alphaThreshold >= 1.0f;
    if (!wholeQuadCounts && isInvisible(quad)) return;
    // Off the screen it changes no pixel and no stencil; the driver would still transform and clip it.
    if (isOutside(quad, _shownArea)) return;
    GLuint name = texture ? textureFor(texture) : _white;
    if (!name) return;
    ++_stats.quads;
    const Batch* last = _frame.lastDraw();
    const bool joinsLast = last && last->stencil == stencil;
    if (!texture) {
        // A solid colour is white texels tinted: from the texture of the draw before, if it can.
        auto white = joinsLast ? _whiteTexels.find(last->texture) : _whiteTexels.end();
        if (white != _whiteTexels.end()) {
            // After a quad with texture 7 that has a white texel, a solid quad is recorded with
            // texture 7 too, all its corners at that texel, and both can go in one draw.
            Quad solid = quad;
            for (Vertex& v : solid.v) {
                v.u = white->second.u;
                v.v = white->second.v;
            }
            _frame.add(last->texture, stencil, solid);
            return;
        }
    } else if (joinsLast && last->texture == _white) {
        // Solid quads before a texture with a white texel move over to it.
        auto white = _whiteTexels.find(name);
        // Only quads without a texture are recorded with _white, so the whole last draw can move
        // over without changing a colour.
        if (white != _whiteTexels.end()) _frame.retextureLastDraw(name, white->second.u, white->second.v);
    }
    _frame.add(name, stencil, quad);
}

void GLES2Renderer::beginClip(float alphaThreshold, bool inverted) {
    // The push comes first so that depth() counts the new level; FrameBatcher takes depth 1 for a
    // new top-level clip.
    const uint8_t bit = _clips.push(alphaThreshold, inverted);
    _frame.beginClip(_clips.depth(), bit, alphaThreshold, inverted);
    if (!bit && !_warnedDepth) {
        _warnedDepth = true;
        warn("GLES2Renderer: clipping nested deeper than %d levels is not clipped further", ClipStack::kMaxLevels);
    }
}

void GLES2Renderer::beginClipContents() {
    _clips.beginContents();
    _frame.beginContents(_clips.depth());
}

void GLES2Renderer::endClip() {
    // The pop comes first, so depth() is what is left open; 0 tells FrameBatcher that a top-level
    // clip is complete.
    _clips.pop();
    _frame.endClip(_clips.depth());
}

void GLES2Renderer::endFrame() {
    if (!_contextLost) execute();
    _lastStats = _stats;
}

void GLES2Renderer::contextLost() {
    // The names mean nothing now; a later delete of one could hit an object of the next context.
    for (auto& [handle, gpu] : _uploaded) gpu->name = 0;
    _whiteTexels.clear();
    _plain.abandon();
    _alphaTest.abandon();
    _vertexBuffer = _indexBuffer = _white = 0;
    _plainProjection = _alphaProjection = _alphaThreshold = -1;
    _contextLost = true;
}

bool GLES2Renderer::contextRestored(std::string& error) {
    if (!_contextLost) return true;
    // Errors raised while the context was gone say nothing about the new one.
    for (int i = 0; i < kMaxStaleErrors && glGetError() != GL_NO_ERROR; ++i) {}
    // On failure _contextLost stays set, so drawing stays off and a later call can try again.
    if (!init(error)) return false;
    // Has to be done before drawing resumes: textureFor returns the name of a known texture
    // without looking whether it is 0.
    for (auto& [handle, gpu] : _uploaded) uploadAgain(*gpu);
    _contextLost = false;
    return true;
}

void GLES2Renderer::uploadAgain(GpuTexture& gpu) {
    upload(gpu, *gpu.owner, true);
    rememberWhiteTexel(gpu);
}

void GLES2Renderer::rememberWhiteTexel(const GpuTexture& gpu) {
    const Texture2D& texture = *gpu.owner;
    if (!texture.hasWhiteTexel()) return;
    const Point texel = texture.whiteTexel();
    _whiteTexels[gpu.name] = {texel.x / static_cast<float>(texture.getPixelsWide()),
                              texel.y / static_cast<float>(texture.getPixelsHigh())};
}

GLuint GLES2Renderer::textureFor(const Texture2D* texture) {
    if (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return 0;
    auto it = _uploaded.find(texture->gpuHandle);
    // The handle is the address of a GpuTexture and an address can be used again, so a match
    // counts only if the entry names this texture as its owner.
    if (texture->gpuHandle && it != _uploaded.end() && it->second->owner == texture) {
        GpuTexture& gpu = *it->second;
        if (gpu.paramsVersion != texture->paramsVersion()) {
            glBindTexture(GL_TEXTURE_2D, gpu.name);
            applyParams(*texture);
            gpu.paramsVersion = texture->paramsVersion();
        }
        return gpu.name;
    }
    // A handle of another renderer (one that is gone, or another context): replace it.
    if (texture->gpuHandle && texture->releaseGpuHandle) texture->releaseGpuHandle(texture->gpuHandle);
    auto gpu = std::make_unique<GpuTexture>();
    gpu->owner = texture;
    gpu->renderer = this;
    upload(*gpu, *texture, true);
    rememberWhiteTexel(*gpu);
    // The object stays where it is when its unique_ptr moves into the map, so its address can
    // serve as the key. _uploaded owns it until forget or the destructor.
    const auto handle = reinterpret_cast<uintptr_t>(gpu.get());
    const GLuint name = gpu->name;
    texture->gpuHandle = handle;
    texture->releaseGpuHandle = [this](uintptr_t h) { forget(h); };
    _uploaded.emplace(handle, std::move(gpu));
    return name;
}

void GLES2Renderer::upload(GpuTexture& gpu, const Texture2D& texture, bool create) {
    if (create) glGenTextures(1, &gpu.name);
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<uint8_t>* pixels = texture.premultipliedPixels();
    // Without pixels the texture stays transparent black rather than unset.
    const std::vector<uint8_t> none(
        pixels ? 0 : static_cast<size_t>(texture.getPixelsWide()) * texture.getPixelsHigh() * 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.getPixelsWide(), texture.getPixelsHigh(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels ? pixels->data() : none.data());
    texture.uploaded();
    applyParams(texture);
    gpu.paramsVersion = texture.paramsVersion();
}

void GLES2Renderer::applyParams(const Texture2D& texture) {
    bool repeat = texture.isRepeat();
    if (repeat && !(isPowerOfTwo(texture.getPixelsWide()) && isPowerOfTwo(texture.getPixelsHigh()))) {
        // GL ES 2 cannot repeat other sizes; the texture would sample black.
        if (!_warnedRepeat) {
            _warnedRepeat = true;
            warn("GLES2Renderer: repeating texture %s is %d x %d, not a power of two; drawn clamped",
                 texture.debugName.c_str(), texture.getPixelsWide(), texture.getPixelsHigh());
        }
        repeat = false;
    }
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // GL_LINEAR needs no mipmaps. The default minifying filter does, and with only level 0
    // uploaded a larger texture would count as incomplete and sample black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GLES2Renderer::forget(uintptr_t handle) {
    auto it = _uploaded.find(handle);
    if (it == _uploaded.end()) return;
    // A name of 0: the texture went while the context was lost, with nothing left to delete.
    if (it->second->name) {
        // GL can give a deleted name to a new texture; an entry left here would point solid quads
        // at a texel of that one, which need not be white.
        _whiteTexels.erase(it->second->name);
        glDeleteTextures(1, &it->second->name);
    }
    _uploaded.erase(it);
}

void GLES2Renderer::applyStencil(const StencilState& state) {
    switch (state.mode) {
        case StencilState::Mode::Off:
        case StencilState::Mode::Skip:
            glDisable(GL_STENCIL_TEST);
            glStencilMask(0);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
        case StencilState::Mode::Write:
            // Every fragment fails the test on purpose: failing writes the level's bit.
            glEnable(GL_STENCIL_TEST);
            // GL_REPLACE writes the reference value, and the mask lets only one bit of it through:
            // with writeBit 4 a stencil value of 1 becomes 5, so the outer level's bit stays.
            glStencilMask(state.writeBit);
            glStencilFunc(GL_NEVER, state.writeBit, state.writeBit);
            glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            break;
        case StencilState::Mode::Test:
            glEnable(GL_STENCIL_TEST);
            glStencilMask(0);
            glStencilFunc(GL_EQUAL, state.ref, state.mask);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
    }
}

void GLES2Renderer::clearStencil(const Batch& clear) {
    // The bit's area in pixels, a pixel wider all round against rounding.
    const float sx = static_cast<float>(_viewportW) / _visible.width;
    const float sy = static_cast<float>(_viewportH) / _visible.height;
    // At 2 pixels per unit an area from x = 10.3 to 20.2 becomes 20.6 to 40.4, and with rounding
    // and the extra pixel 19 to 42.
    const int x0 = std::max(0, static_cast<int>(std::floor(clear.clearArea.x0 * sx)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(clear.clearArea.y0 * sy)) - 1);
    const int x1 = std::min(_viewportW, static_cast<int>(std::ceil(clear.clearArea.x1 * sx)) + 1);
    const int y1 = std::min(_viewportH, static_cast<int>(std::ceil(clear.clearArea.y1 * sy)) + 1);
    if (x1 <= x0 || y1 <= y0) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(_viewportX + x0, _viewportY + y0, x1 - x0, y1 - y0);
    // glClear keeps to this mask and to the scissor box, so the other levels' bits survive. The
    // mask stays set afterwards, so execute has to apply the stencil state anew.
    glStencilMask(clear.clearBit);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ++_stats.stencilClears;
}

void GLES2Renderer::execute() {
    // Two pixels apart at least, so that clips sharing a stencil pass never share a pixel.
    const float margin = 2.0f * _visible.width / static_cast<float>(_viewportW);
    // With 480 units across 960 pixels the margin is 1 unit. _planned receives the quads, and each
    // draw's firstQuad counts in it.
    const std::vector<Batch> batches = _frame.plan(margin, _planned);
    glEnable(GL_BLEND);
    // The source is added unscaled, so what the shader puts out has to be multiplied by its alpha
    // already, vertex colours included.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    // A fresh store every frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_planned.size() * sizeof(Quad)), _planned.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    // A draw picks its quads through an offset into the indices, so the vertex state stays as it
    // is from draw to draw; it moves only when a draw would reach past the last index.
    uint32_t attributesAt = 0;
    // The offsets count from the buffer bound to GL_ARRAY_BUFFER at the call, so _vertexBuffer has
    // to be bound by then. GL_TRUE scales the colour bytes to 0..1 (255 becomes 1.0).
    const auto pointAttributesAt = [&](uint32_t quad) {
        const size_t base = static_cast<size_t>(quad) * sizeof(Quad);
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
        glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(base + offsetof(Vertex, r)));
        attributesAt = quad;
    };
    pointAttributesAt(0);

    const float projection[4] = {2.0f / _visible.width, 2.0f / _visible.height, -1.0f, -1.0f};
    glUseProgram(_alphaTest.id());
    glUniform4fv(_alphaProjection, 1, projection);
    glUseProgram(_plain.id());
    glUniform4fv(_plainProjection, 1, projection);

    GLuint program = _plain.id();
    GLuint bound = 0;
    float threshold = -2.0f;
    bool haveStencil = false;
    StencilState current;
    glDisable(GL_STENCIL_TEST);

    GLuint lastTexture = 0;
    for (const Batch& c : batches) {
        if (c.kind == Batch::Kind::ClearStencilBit) {
            clearStencil(c);
            haveStencil = false; // the mask changed behind the cached state
            continue;
        }
        ++_stats.drawCalls;
        if (lastTexture && lastTexture != c.texture) ++_stats.textureSwitches;
        lastTexture = c.texture;
        if (!haveStencil || !(c.stencil == current)) {
            applyStencil(c.stencil);
            current = c.stencil;
            haveStencil = true;
        }
        // At a threshold of 1 or more the plain shader runs, which discards nothing, so the whole
        // quad sets the bit; drawQuad keeps invisible quads for the same case.
        const bool alphaTest = c.stencil.mode == StencilState::Mode::Write && c.stencil.alphaThreshold < 1.0f;
        const GLuint wanted = alphaTest ? _alphaTest.id() : _plain.id();
        if (wanted != program) {
            glUseProgram(wanted);
            program = wanted;
        }
        if (alphaTest && threshold != c.stencil.alphaThreshold) {
            glUniform1f(_alphaThreshold, c.stencil.alphaThreshold);
            threshold = c.stencil.alphaThreshold;
        }
        if (c.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, c.texture);
            bound = c.texture;
        }
        // A draw at quad 16000 with 500 quads reaches 16500, past 16384, so the attributes move to
        // 16000 and its indices start at 0. After a move it fits, as a batch has at most
        // kMaxBatchQuads. Batches come in rising order of firstQuad, so the difference below is
        // never negative.
        if (c.firstQuad + c.quadCount > attributesAt + kMaxBatchQuads) pointAttributesAt(c.firstQuad);
        const size_t firstIndex = static_cast<size_t>(c.firstQuad - attributesAt) * 6;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.quadCount * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(firstIndex * sizeof(GLushort)));
    }

    // The last batch may leave the write masks closed, and a later glClear would then change
    // nothing.
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

std::vector<uint8_t> GLES2Renderer::readPixels() const {
    const size_t row = static_cast<size_t>(_surfaceW) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(_surfaceH));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _surfaceW, _surfaceH, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> out(bottomUp.size());
    for (int y = 0; y < _surfaceH; ++y) {
        // GL delivers the bottom row first, so with 3 rows output row 0 comes from row 2.
        const uint8_t* src = bottomUp.data() + static_cast<size_t>(_surfaceH - 1 - y) * row;
        uint8_t* dst = out.data() + static_cast<size_t>(y) * row;
        std::copy(src, src + row, dst);
        // Alpha is at bytes 3, 7, 11 and so on; the picture comes out opaque whatever alpha the
        // blending left.
        for (size_t x = 3; x < row; x += 4) dst[x] = 255;
    }
    return out;
}

} // namespace eng::gles2
