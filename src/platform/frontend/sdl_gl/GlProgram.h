#pragma once
// The GL entry points the front end uses (Mesa's libGL exports them all), and a linked shader
// program with its uniforms looked up by name.

#include "platform/core/Result.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // the browser's WebGL 2
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <string>

namespace platform {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; a failure says which stage failed and why.
    Status Build(const char* vertexSource, const char* fragmentSource);
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint id() const { return program_; }

  private:
    GLuint program_ = 0;
};

}  // namespace platform
