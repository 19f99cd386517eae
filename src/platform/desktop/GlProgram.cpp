/*
 * Builds a GLSL program from two source strings and owns its GL name. Build compiles both stages
 * through Compile, links them and leaves id_ at 0 on any failure during linking, after logging the
 * driver's message. Release resets id_ to 0, so the destructor can call it again without reaching
 * the GL.
 */
#include "platform/desktop/GlProgram.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/core/Log.h"

namespace engine::desktop {
namespace {

// Returns 0 on failure, which Build tests for; otherwise the caller must delete the shader.
GLuint Compile(GLenum type, const char* source, const char* label) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        Log::Error(std::string("desktop: shader ") + label + " does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    Release();
}

void GlProgram::Release() {
    if (id_)
        glDeleteProgram(id_);
    id_ = 0;
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, const char* label) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, label);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, label);
    if (!vs || !fs) {
        // One of the two may have compiled; deleting shader 0 is silently ignored, so both calls
        // are valid.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log - 1, nullptr, log);
        Log::Error(std::string("desktop: program ") + label + " does not link: " + log);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

int GlProgram::Uniform(const char* name) const {
    // Asks the GL on every call; -1 means the linked program has no active uniform of that name.
    return glGetUniformLocation(id_, name);
}

}  // namespace engine::desktop
