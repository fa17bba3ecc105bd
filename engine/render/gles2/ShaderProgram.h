// A linked GLSL ES 1.00 program with the renderer's fixed attribute layout (position,
// texture coordinate, colour). Owns the GL program; needs a current context to build and
// to be destroyed, unless the context was lost and the program abandoned.
#pragma once
#include <GLES2/gl2.h>

#include <initializer_list>
#include <string>

namespace eng::gles2 {

enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    struct Recipe {
        ShaderProgram* program;
        const char* fragmentSource;
    };
    // Builds each program from one shared vertex shader and its own fragment shader. False with
    // the compiler's or linker's message in error, and then no program has changed.
    static bool buildAll(const char* vertexSource, std::initializer_list<Recipe> recipes, std::string& error);
    // Forgets the program without a GL call: its context is gone (a lost WebGL context).
    void abandon() { _program = 0; }
    GLuint id() const { return _program; }
    GLint uniform(const char* name) const;

private:
    GLuint _program = 0;
};

} // namespace eng::gles2
