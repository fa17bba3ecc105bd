/*
 * Checks that getInstance() builds an object on first use, hands out the same one while it lives,
 * and forgets it once it is destroyed or if it fails to build. The test steers this through who
 * holds a reference: the pool, then the scene, then nobody.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/PerSceneInstance.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// A per-scene layer whose building can be made to fail.
class Board : public Layer, public PerSceneInstance<Board> {
    friend class PerSceneInstance<Board>;

public:
    // Static because getInstance() creates the board and runs init() before the test has an object
    // to set; TearDown must therefore restore both.
    static inline bool buildable = true;
    static inline int builds = 0;
    bool init() override {
        ++builds;
        return buildable && Layer::init();
    }

private:
    Board() = default;
};

class PerSceneInstanceTest : public ::testing::Test {
protected:
    void TearDown() override {
        Board::buildable = true;
        Board::builds = 0;
        AutoreleasePool::current().drain();
    }
};

TEST_F(PerSceneInstanceTest, OneObjectPerSceneAndAFreshOneAfterItGoes) {
    Scene* scene = Scene::create();
    ASSERT_NE(scene, nullptr);
    // Keeps the scene through the drain below, so that the board then lives by the scene's
    // reference alone.
    scene->retain();
    Board* board = Board::getInstance();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(Board::getInstance(), board) << "the same object while it lives";
    EXPECT_EQ(Board::builds, 1);
    scene->addChild(board);
    AutoreleasePool::current().drain();
    EXPECT_EQ(Board::getInstance(), board) << "the scene keeps it";

    scene->release(); // the scene and its board go
    ASSERT_NE(Board::getInstance(), nullptr);
    EXPECT_EQ(Board::builds, 2) << "its going forgot it: the next scene builds anew";
    AutoreleasePool::current().drain(); // nobody keeps the new one: it goes too
    Board::buildable = false;
    EXPECT_EQ(Board::getInstance(), nullptr) << "a board that cannot be built is none";
    Board::buildable = true;
    EXPECT_NE(Board::getInstance(), nullptr) << "and the next call tries again";
}

} // namespace
