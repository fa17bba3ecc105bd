#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gles2/ClipStack.h"
#include "engine/render/gles2/FrameBatcher.h"

using namespace eng;
using namespace eng::gles2;

namespace {

Quad square(float x, float y, float side) {
    Quad q{};
    const float xs[4] = {x, x + side, x, x + side}, ys[4] = {y, y, y + side, y + side};
    for (int i = 0; i < 4; ++i) q.v[i] = {xs[i], ys[i], 0, 0, 255, 255, 255, 255};
    return q;
}

// Records through a ClipStack as the renderer does, and reads the plan back as text:
// "clear" (with its area), "write T xN", "test T xN", "draw T xN".
class FrameBatcherTest : public ::testing::Test {
protected:
    void quad(uint32_t texture, float x, float y, float side = 10) {
        batcher.add(texture, clips.state(), square(x, y, side));
    }
    // A clip with one stencil square and one picture square over it.
    void clip(float x, float y, uint32_t stencilTexture = 1, uint32_t pictureTexture = 2) {
        begin();
        quad(stencilTexture, x, y);
        contents();
        quad(pictureTexture, x, y);
        end();
    }
    void begin(float threshold = 0, bool inverted = false) {
        const uint8_t bit = clips.push(threshold, inverted);
        batcher.beginClip(clips.depth(), bit, threshold, inverted);
    }
    void contents() {
        clips.beginContents();
        batcher.beginContents(clips.depth());
    }
    void end() {
        clips.pop();
        batcher.endClip(clips.depth());
    }
    std::vector<std::string> plan() {
        std::vector<std::string> out;
        for (const Batch& b : batcher.plan(1.0f, quads)) {
            if (b.kind == Batch::Kind::ClearStencilBit) {
                out.push_back("clear " + std::to_string(static_cast<int>(b.clearArea.x0)) + ".." +
                              std::to_string(static_cast<int>(b.clearArea.x1)));
                continue;
            }
            const char* what = b.stencil.mode == StencilState::Mode::Write  ? "write"
                               : b.stencil.mode == StencilState::Mode::Test ? "test"
                                                                            : "draw";
            out.push_back(std::string(what) + " " + std::to_string(b.texture) + " x" + std::to_string(b.quadCount));
        }
        return out;
    }
    ClipStack clips;
    FrameBatcher batcher;
    std::vector<Quad> quads;
};

using Plan = std::vector<std::string>;

TEST_F(FrameBatcherTest, RunsOfOneTextureAndStateShareADraw) {
    quad(1, 0, 0);
    quad(1, 20, 0);
    quad(2, 40, 0, 30); // under the next one
    quad(1, 60, 0);
    EXPECT_EQ(plan(), (Plan{"draw 1 x2", "draw 2 x1", "draw 1 x1"}));
    EXPECT_EQ(quads.size(), 4u);
}

TEST_F(FrameBatcherTest, ADrawMovesUpPastDrawingItMisses) {
    quad(1, 0, 0);
    quad(2, 40, 0);
    quad(1, 60, 0); // misses the square of texture 2 by 10
    quad(2, 100, 0);
    EXPECT_EQ(plan(), (Plan{"draw 1 x2", "draw 2 x2"}));
    ASSERT_EQ(quads.size(), 4u);
    const float xs[4] = {0, 60, 40, 100};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(quads[i].v[0].x, xs[i]) << i;
}

TEST_F(FrameBatcherTest, PicturesOfClipsJoinAcrossDrawingThatMissesThem) {
    clip(0, 0);
    quad(3, 200, 0); // an insect far from both foods
    clip(50, 0);
    quad(3, 300, 0);
    EXPECT_EQ(plan(), (Plan{"write 1 x2", "test 2 x2", "draw 3 x2"}));
}

TEST_F(FrameBatcherTest, PlainDrawingMovesPastStencilWritesButPicturesDoNot) {
    quad(3, 200, 0);
    clip(0, 0);
    quad(3, 300, 0); // reads no stencil: joins the first draw across the clip
    clip(5, 0);      // over the first clip: its picture stays behind the clear and the new stencil
    EXPECT_EQ(plan(), (Plan{"draw 3 x2", "write 1 x1", "test 2 x1", "clear 0..10", "write 1 x1", "test 2 x1"}));
}

TEST_F(FrameBatcherTest, ClipsApartShareOneStencilPassAndTheFirstNeedsNoClear) {
    quad(3, 0, 200, 300); // a background under the clips: drawn first, as before
    clip(0, 0);
    clip(50, 0);
    clip(100, 0);
    EXPECT_EQ(plan(), (Plan{"draw 3 x1", "write 1 x3", "test 2 x3"}));
    // The quads follow the plan: the three stencil squares, then the three pictures.
    ASSERT_EQ(quads.size(), 7u);
    EXPECT_EQ(quads[2].v[0].x, 50);
    EXPECT_EQ(quads[5].v[0].x, 50);
}

TEST_F(FrameBatcherTest, OverlappingClipsKeepTheirOrderAndClearOnlyWhatWasWritten) {
    clip(0, 0);
    clip(5, 0);   // over the first one
    clip(100, 0); // apart from the second: joins it
    EXPECT_EQ(plan(), (Plan{"write 1 x1", "test 2 x1", "clear 0..10", "write 1 x2", "test 2 x2"}));
}

TEST_F(FrameBatcherTest, DrawingBetweenClipsStaysBetweenTheirPictures) {
    clip(0, 0);
    quad(3, 40, 0); // crumbs beside the second food, beneath its picture
    clip(50, 0);
    EXPECT_EQ(plan(), (Plan{"write 1 x2", "test 2 x1", "draw 3 x1", "test 2 x1"}));
}

TEST_F(FrameBatcherTest, NestedAndDifferentClipsStartANewGroup) {
    clip(0, 0);
    begin(); // a clip holding a clip
    quad(1, 50, 0);
    contents();
    begin();
    quad(1, 52, 0, 5);
    contents();
    quad(2, 50, 0);
    end();
    end();
    begin(1.0f); // another alpha threshold
    quad(1, 100, 0);
    contents();
    quad(2, 100, 0);
    end();
    EXPECT_EQ(plan(), (Plan{"write 1 x1", "test 2 x1", "clear 0..10", "write 1 x1", "write 1 x1", "test 2 x1",
                            "clear 50..60", "write 1 x1", "test 2 x1"}));
}

} // namespace
