#pragma once

#include <string>
#include <string_view>

#include "engine/platform/gl/GlFunctions.h"

namespace engine {

// One linked GL program made from GLSL ES 3.00 sources. Lives while the context does.
class GlProgram {
public:
    // Compiles and links; throws std::runtime_error with the compiler's log, naming `name`.
    GlProgram(const GlFunctions& gl, std::string_view name, std::string_view vertexSource,
              std::string_view fragmentSource);
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    GLuint id() const { return program_; }
    void Use() const { gl_.UseProgram(program_); }
    // -1 when the program has no such active uniform.
    GLint Uniform(const char* name) const { return gl_.GetUniformLocation(program_, name); }

private:
    GLuint Compile(GLenum stage, std::string_view source, std::string_view name);

    const GlFunctions& gl_;
    GLuint program_ = 0;
};

}  // namespace engine
