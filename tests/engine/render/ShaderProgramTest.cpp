/*
 * Checks, in an offscreen GL context, that buildAll either builds the whole list of programs or
 * leaves each as it was. Two programs share one vertex shader; after a good build, the same two
 * objects go through builds with a broken fragment or vertex shader, and their ids and the error
 * text are compared.
 */
#include <gtest/gtest.h>

#include "engine/render/gles2/ShaderProgram.h"
#include "render/OffscreenGL.h"

using eng::gles2::ShaderProgram;
using rendertest::OffscreenGL;

namespace {

constexpr const char* kVertex = "attribute vec2 a_position;\n"
                                "void main() { gl_Position = vec4(a_position, 0.0, 1.0); }\n";
constexpr const char* kRed = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
constexpr const char* kBlue = "precision mediump float;\nvoid main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n";
constexpr const char* kBroken = "precision mediump float;\nvoid main() { gl_FragColor = nonsense; }\n";

TEST(ShaderProgramTest, BuildsEveryProgramOrChangesNone) {
    OffscreenGL gl;
    REQUIRE_OFFSCREEN_GL(gl);
    ShaderProgram red, blue;
    std::string error;
    ASSERT_TRUE(ShaderProgram::buildAll(kVertex, {{&red, kRed}, {&blue, kBlue}}, error)) << error;
    ASSERT_NE(red.id(), 0u);
    ASSERT_NE(blue.id(), 0u);
    EXPECT_NE(red.id(), blue.id());
    // Equal ids after the failed builds mean neither object was given a new program.
    const GLuint redBefore = red.id(), blueBefore = blue.id();

    // One broken shader among good ones: the message names it, and both keep what they had.
    struct Case {
        const char* vertex;
        const char* second;
        const char* says;
    };
    const Case cases[] = {{kVertex, kBroken, "fragment shader: "},
                          {"void main() { nonsense; }\n", kBlue, "vertex shader: "}};
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(ShaderProgram::buildAll(c.vertex, {{&red, kRed}, {&blue, c.second}}, error));
        // rfind with position 0 can match only at the start, so 0 means the message begins with
        // the stage.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
        EXPECT_EQ(red.id(), redBefore);
        EXPECT_EQ(blue.id(), blueBefore);
    }
    // An unchanged id could still name a deleted program, so GL is asked too.
    EXPECT_EQ(glIsProgram(red.id()), GL_TRUE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
