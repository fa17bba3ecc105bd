/*
 * Builds several GL programs in one batch and hands each to the ShaderProgram that will own it.
 * buildAll queues the compiles and links through queueCompile and queueLink, then allBuilt reads
 * the statuses, with infoLog supplying the text of a failure. New program names reach their owners
 * only once the whole batch has succeeded, so a failed build leaves the old programs usable.
 */
#include "engine/render/gles2/ShaderProgram.h"

#include <vector>

namespace eng::gles2 {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length, so 1 means an empty log.
    if (length <= 1) return "(no message)";
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint queueCompile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

bool compiled(GLuint shader, GLenum type, std::string& error) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + infoLog(shader, false);
    return false;
}

GLuint queueLink(GLuint vertexShader, GLuint fragmentShader) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // Attribute locations take effect only at the next link, so they are bound before
    // glLinkProgram. Fixed locations let one vertex layout serve every program built here.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    return program;
}

bool linked(GLuint program, std::string& error) {
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    error = "link: " + infoLog(program, true);
    return false;
}

// Whether every shader compiled and every program linked, the first failure's message in error.
bool allBuilt(GLuint vertexShader, const std::vector<GLuint>& fragmentShaders, const std::vector<GLuint>& programs,
              std::string& error) {
    // Compile results are read before link results: a shader that failed to compile also makes its
    // link fail, and its own log names the cause.
    if (!compiled(vertexShader, GL_VERTEX_SHADER, error)) return false;
    for (GLuint shader : fragmentShaders)
        if (!compiled(shader, GL_FRAGMENT_SHADER, error)) return false;
    for (GLuint program : programs)
        if (!linked(program, error)) return false;
    return true;
}

} // namespace

// The name is 0 after abandon(), so no GL call is made for a lost context.
ShaderProgram::~ShaderProgram() {
    if (_program) glDeleteProgram(_program);
}

bool ShaderProgram::buildAll(const char* vertexSource, std::initializer_list<Recipe> recipes, std::string& error) {
    // Everything is queued before any status is read: each read waits for the GPU (in a
    // browser, a round trip to its process), so they come once, after all the work.
    const GLuint vertexShader = queueCompile(GL_VERTEX_SHADER, vertexSource);
    std::vector<GLuint> fragmentShaders, programs;
    for (const Recipe& recipe : recipes)
        fragmentShaders.push_back(queueCompile(GL_FRAGMENT_SHADER, recipe.fragmentSource));
    for (GLuint shader : fragmentShaders) programs.push_back(queueLink(vertexShader, shader));
    const bool ok = allBuilt(vertexShader, fragmentShaders, programs, error);
    // Shaders attached to a program are only marked for deletion here; GL frees them when the last
    // program holding them goes. This therefore suits success and failure alike.
    glDeleteShader(vertexShader);
    for (GLuint shader : fragmentShaders) glDeleteShader(shader);
    // Programs were pushed in recipe order, so this iterator steps in time with the recipes. On
    // failure each new program is deleted and the recipe's own one stays.
    auto program = programs.begin();
    for (const Recipe& recipe : recipes) {
        const GLuint built = *program++;
        if (!ok) {
            glDeleteProgram(built);
            continue;
        }
        if (recipe.program->_program) glDeleteProgram(recipe.program->_program);
        recipe.program->_program = built;
    }
    return ok;
}

// Gives -1 for a name that is not an active uniform. Locations belong to one linked program, so
// they must be asked for again after a rebuild.
GLint ShaderProgram::uniform(const char* name) const { return glGetUniformLocation(_program, name); }

} // namespace eng::gles2
