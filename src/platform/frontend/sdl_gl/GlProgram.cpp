/*
 * Turns GLSL source text into a linked GL program. Build compiles the vertex stage, then the
 * fragment stage, and links the two, stopping at the first failure with the driver's log in the
 * returned Status. The stage objects live only inside Build; a successful link leaves just the
 * program name in program_, and a failed one resets it to 0. A GL context must be current from
 * Build until the destructor has run.
 */
#include "platform/frontend/sdl_gl/GlProgram.h"

#include <string>
#include <vector>

namespace platform {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminator in the length. With no log the length is 0, and one zeroed char
    // still makes text.data() a valid empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

#ifdef __EMSCRIPTEN__
// The shaders are written for GL 3.3 core and keep to what GLSL ES 3.00 also has; only their
// first line and the default precision differ.
std::string ForWebGl(const char* source) {
    std::string text(source);
    const std::string desktop = "#version 330 core";
    // Only a source starting with exactly this line is changed. GLSL wants #version first, so the
    // precision lines go after it.
    if (text.compare(0, desktop.size(), desktop) == 0) {
        text.replace(0, desktop.size(),
                     "#version 300 es\nprecision highp float;\nprecision highp int;");
    }
    return text;
}
#endif

Result<GLuint> Compile(GLenum stage, const char* desktopSource) {
#ifdef __EMSCRIPTEN__
    const std::string text = ForWebGl(desktopSource);
    const char* source = text.c_str();
#else
    const char* source = desktopSource;
#endif
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                            " shader does not compile: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return Fail(std::move(error));
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

Status GlProgram::Build(const char* vertexSource, const char* fragmentSource) {
    const Result<GLuint> vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    if (!vertex) return Fail(vertex.error());
    const Result<GLuint> fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fragment) {
        // The vertex stage has already compiled, so this early return has to free it.
        glDeleteShader(*vertex);
        return Fail(fragment.error());
    }
    const GLuint vs = *vertex, fs = *fragment;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked here; GL frees it together with the program, whether the
    // link worked or not.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string error = "shader program does not link: " + InfoLog(program_, true);
        glDeleteProgram(program_);
        program_ = 0;
        return Fail(std::move(error));
    }
    return Ok();
}

}  // namespace platform
