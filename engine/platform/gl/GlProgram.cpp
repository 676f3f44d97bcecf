/*
 * Builds a GL program from a vertex and a fragment source, turning compile and link failures into
 * exceptions that carry the driver's log. The constructor deletes what it has made before
 * throwing, because the destructor doesn't run for an object whose constructor fails.
 */
#include "engine/platform/gl/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace engine {

namespace {

std::string ShaderLog(const GlFunctions& gl, GLuint shader) {
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating null and is 0 when there is no log. At least
    // one zeroed byte is kept, so reading it as a string gives an empty one.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    gl.GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string ProgramLog(const GlFunctions& gl, GLuint program) {
    GLint length = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    gl.GetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

}  // namespace

GlProgram::GlProgram(const GlFunctions& gl, std::string_view name, std::string_view vertexSource,
                     std::string_view fragmentSource)
    : gl_(gl) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    } catch (...) {
        gl_.DeleteShader(vertex);
        throw;
    }
    program_ = gl_.CreateProgram();
    gl_.AttachShader(program_, vertex);
    gl_.AttachShader(program_, fragment);
    gl_.LinkProgram(program_);
    // The linked program keeps its own executable, so the shaders can go whether or not linking
    // worked. Detaching first lets DeleteShader free them at once instead of waiting for the
    // program to be deleted.
    gl_.DetachShader(program_, vertex);
    gl_.DetachShader(program_, fragment);
    gl_.DeleteShader(vertex);
    gl_.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl_.GetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        const std::string log = ProgramLog(gl_, program_);
        gl_.DeleteProgram(program_);
        throw std::runtime_error("the " + std::string(name) + " program does not link: " + log);
    }
}

GlProgram::~GlProgram() {
    gl_.DeleteProgram(program_);
}

GLuint GlProgram::Compile(GLenum stage, std::string_view source, std::string_view name) {
    const std::string text = gl_.PrepareShader(source);
    const GLchar* data = text.c_str();
    const auto length = static_cast<GLint>(text.size());
    const GLuint shader = gl_.CreateShader(stage);
    // `text` isn't needed after this call, as GL copies the source. The explicit length means GL
    // doesn't rely on a terminating null.
    gl_.ShaderSource(shader, 1, &data, &length);
    gl_.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The log must be read before the shader is deleted.
        const std::string log = ShaderLog(gl_, shader);
        gl_.DeleteShader(shader);
        throw std::runtime_error("the " + std::string(name) +
                                 (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace engine
