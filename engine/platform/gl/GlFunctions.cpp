/*
 * Fills the table of GL entry points for the current context, then works out which GLSL version
 * line that context accepts. Load resolves the names one by one, gathers the ones it can't find
 * and throws once at the end, so a failure reports the whole list. Only after that does it call
 * through the new pointers to read the version, renderer and, where needed, the extension list.
 * The result is kept in nativeEsShaders_, which PrepareShader later passes to AdaptShader to keep
 * or swap a shader's version line. Load therefore has to run before other use of the table, with
 * the context current.
 */
#include "engine/platform/gl/GlFunctions.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

// Looks up one entry point and casts it to the pointer type deduced from the table member, so a
// member and its name must be paired correctly by hand: the compiler can't notice a wrong string.
// A failed lookup is recorded rather than thrown, and leaves the member null. The names are kept
// as bare pointers, which is enough for the string literals passed here.
template <class Fn>
void Resolve(Fn& fn, const char* name, GlFunctions::ProcLoader load,
             std::vector<const char*>& missing) {
    void* p = load(name);
    if (!p)
        missing.push_back(name);
    fn = reinterpret_cast<Fn>(p);
}

// Turns GL's byte string into a std::string. GetString gives null on an error, and building a
// std::string from null is undefined, so null becomes an empty string.
std::string Text(const GLubyte* s) {
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

}  // namespace

// The lookups come first because the queries below them go through GetString, GetIntegerv and
// GetStringi. If names are missing it throws before those queries, with the pointers it did find
// already stored but the version, renderer and shader fields untouched.
void GlFunctions::Load(ProcLoader load) {
    std::vector<const char*> missing;
    Resolve(GetError, "glGetError", load, missing);
    Resolve(GetString, "glGetString", load, missing);
    Resolve(GetStringi, "glGetStringi", load, missing);
    Resolve(GetIntegerv, "glGetIntegerv", load, missing);
    Resolve(Enable, "glEnable", load, missing);
    Resolve(Disable, "glDisable", load, missing);
    Resolve(Viewport, "glViewport", load, missing);
    Resolve(Scissor, "glScissor", load, missing);
    Resolve(Clear, "glClear", load, missing);
    Resolve(ClearColor, "glClearColor", load, missing);
    Resolve(ColorMask, "glColorMask", load, missing);
    Resolve(DepthFunc, "glDepthFunc", load, missing);
    Resolve(DepthMask, "glDepthMask", load, missing);
    Resolve(CullFace, "glCullFace", load, missing);
    Resolve(FrontFace, "glFrontFace", load, missing);
    Resolve(PolygonOffset, "glPolygonOffset", load, missing);
    Resolve(BlendFunc, "glBlendFunc", load, missing);
    Resolve(BlendFuncSeparate, "glBlendFuncSeparate", load, missing);
    Resolve(BlendEquation, "glBlendEquation", load, missing);
    Resolve(PixelStorei, "glPixelStorei", load, missing);
    Resolve(Finish, "glFinish", load, missing);
    Resolve(FenceSync, "glFenceSync", load, missing);
    Resolve(ClientWaitSync, "glClientWaitSync", load, missing);
    Resolve(DeleteSync, "glDeleteSync", load, missing);
    Resolve(Flush, "glFlush", load, missing);
    Resolve(GenBuffers, "glGenBuffers", load, missing);
    Resolve(DeleteBuffers, "glDeleteBuffers", load, missing);
    Resolve(BindBuffer, "glBindBuffer", load, missing);
    Resolve(BindBufferBase, "glBindBufferBase", load, missing);
    Resolve(BindBufferRange, "glBindBufferRange", load, missing);
    Resolve(BufferData, "glBufferData", load, missing);
    Resolve(BufferSubData, "glBufferSubData", load, missing);
    Resolve(MapBufferRange, "glMapBufferRange", load, missing);
    Resolve(UnmapBuffer, "glUnmapBuffer", load, missing);
    Resolve(GenVertexArrays, "glGenVertexArrays", load, missing);
    Resolve(DeleteVertexArrays, "glDeleteVertexArrays", load, missing);
    Resolve(BindVertexArray, "glBindVertexArray", load, missing);
    Resolve(EnableVertexAttribArray, "glEnableVertexAttribArray", load, missing);
    Resolve(DisableVertexAttribArray, "glDisableVertexAttribArray", load, missing);
    Resolve(VertexAttribPointer, "glVertexAttribPointer", load, missing);
    Resolve(VertexAttribIPointer, "glVertexAttribIPointer", load, missing);
    Resolve(VertexAttribDivisor, "glVertexAttribDivisor", load, missing);
    Resolve(VertexAttrib4f, "glVertexAttrib4f", load, missing);
    Resolve(DrawArrays, "glDrawArrays", load, missing);
    Resolve(DrawElements, "glDrawElements", load, missing);
    Resolve(DrawRangeElements, "glDrawRangeElements", load, missing);
    Resolve(DrawArraysInstanced, "glDrawArraysInstanced", load, missing);
    Resolve(DrawElementsInstanced, "glDrawElementsInstanced", load, missing);
    Resolve(CreateShader, "glCreateShader", load, missing);
    Resolve(DeleteShader, "glDeleteShader", load, missing);
    Resolve(ShaderSource, "glShaderSource", load, missing);
    Resolve(CompileShader, "glCompileShader", load, missing);
    Resolve(GetShaderiv, "glGetShaderiv", load, missing);
    Resolve(GetShaderInfoLog, "glGetShaderInfoLog", load, missing);
    Resolve(CreateProgram, "glCreateProgram", load, missing);
    Resolve(DeleteProgram, "glDeleteProgram", load, missing);
    Resolve(AttachShader, "glAttachShader", load, missing);
    Resolve(DetachShader, "glDetachShader", load, missing);
    Resolve(BindAttribLocation, "glBindAttribLocation", load, missing);
    Resolve(LinkProgram, "glLinkProgram", load, missing);
    Resolve(GetProgramiv, "glGetProgramiv", load, missing);
    Resolve(GetProgramInfoLog, "glGetProgramInfoLog", load, missing);
    Resolve(UseProgram, "glUseProgram", load, missing);
    Resolve(GetAttribLocation, "glGetAttribLocation", load, missing);
    Resolve(GetUniformLocation, "glGetUniformLocation", load, missing);
    Resolve(GetUniformBlockIndex, "glGetUniformBlockIndex", load, missing);
    Resolve(UniformBlockBinding, "glUniformBlockBinding", load, missing);
    Resolve(Uniform1i, "glUniform1i", load, missing);
    Resolve(Uniform1f, "glUniform1f", load, missing);
    Resolve(Uniform2f, "glUniform2f", load, missing);
    Resolve(Uniform3f, "glUniform3f", load, missing);
    Resolve(Uniform4f, "glUniform4f", load, missing);
    Resolve(Uniform1fv, "glUniform1fv", load, missing);
    Resolve(Uniform2fv, "glUniform2fv", load, missing);
    Resolve(Uniform3fv, "glUniform3fv", load, missing);
    Resolve(Uniform4fv, "glUniform4fv", load, missing);
    Resolve(UniformMatrix3fv, "glUniformMatrix3fv", load, missing);
    Resolve(UniformMatrix4fv, "glUniformMatrix4fv", load, missing);
    Resolve(GenTextures, "glGenTextures", load, missing);
    Resolve(DeleteTextures, "glDeleteTextures", load, missing);
    Resolve(BindTexture, "glBindTexture", load, missing);
    Resolve(ActiveTexture, "glActiveTexture", load, missing);
    Resolve(TexImage2D, "glTexImage2D", load, missing);
    Resolve(TexSubImage2D, "glTexSubImage2D", load, missing);
    Resolve(CopyTexSubImage2D, "glCopyTexSubImage2D", load, missing);
    Resolve(TexParameteri, "glTexParameteri", load, missing);
    Resolve(GenerateMipmap, "glGenerateMipmap", load, missing);
    Resolve(GenFramebuffers, "glGenFramebuffers", load, missing);
    Resolve(DeleteFramebuffers, "glDeleteFramebuffers", load, missing);
    Resolve(BindFramebuffer, "glBindFramebuffer", load, missing);
    Resolve(FramebufferTexture2D, "glFramebufferTexture2D", load, missing);
    Resolve(FramebufferRenderbuffer, "glFramebufferRenderbuffer", load, missing);
    Resolve(CheckFramebufferStatus, "glCheckFramebufferStatus", load, missing);
    Resolve(GenRenderbuffers, "glGenRenderbuffers", load, missing);
    Resolve(DeleteRenderbuffers, "glDeleteRenderbuffers", load, missing);
    Resolve(BindRenderbuffer, "glBindRenderbuffer", load, missing);
    Resolve(RenderbufferStorage, "glRenderbufferStorage", load, missing);
    Resolve(RenderbufferStorageMultisample, "glRenderbufferStorageMultisample", load, missing);
    Resolve(BlitFramebuffer, "glBlitFramebuffer", load, missing);
    Resolve(DrawBuffers, "glDrawBuffers", load, missing);
    Resolve(ReadBuffer, "glReadBuffer", load, missing);
    Resolve(ReadPixels, "glReadPixels", load, missing);
    if (!missing.empty()) {
        // Joins the names in lookup order with a comma between them: without glFinish and glFlush
        // the message ends in "lacks glFinish, glFlush".
        std::string names;
        for (const char* n : missing)
            names += std::string(names.empty() ? "" : ", ") + n;
        throw std::runtime_error("the GL context lacks " + names);
    }

    versionText_ = Text(GetString(GL_VERSION));
    rendererText_ = Text(GetString(GL_RENDERER));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // ES contexts must begin their version string with "OpenGL ES", while desktop ones begin with
    // the number: "OpenGL ES 3.2" gives true and "4.5 (Core Profile)" false.
    es_ = versionText_.rfind("OpenGL ES", 0) == 0;
    // Starting from zero gives a defined value if GL rejects the query, as a failed query leaves
    // its output alone.
    GLint major = 0;
    GLint minor = 0;
    GetIntegerv(GL_MAJOR_VERSION, &major);
    GetIntegerv(GL_MINOR_VERSION, &minor);
    major_ = major;
    minor_ = minor;
    // ES 3 shader support became part of desktop GL in 4.3, so 4.3, 4.6 and ES contexts are
    // settled here, while 3.3 or 4.2 must still look for the extension.
    nativeEsShaders_ = es_ || major_ > 4 || (major_ == 4 && minor_ >= 3);
    if (!nativeEsShaders_) {
        GLint count = 0;
        GetIntegerv(GL_NUM_EXTENSIONS, &count);
        // Core contexts no longer give the extensions as one string, so they are read by index.
        // Each step overwrites nativeEsShaders_, and the loop condition stops at the first match,
        // so a later extension can't reset it to false.
        for (GLint i = 0; i < count && !nativeEsShaders_; ++i) {
            const GLubyte* ext = GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
            nativeEsShaders_ = ext && std::strcmp(reinterpret_cast<const char*>(ext),
                                                  "GL_ARB_ES3_compatibility") == 0;
        }
    }
}

// Works on a copy and reads no object state, so both outcomes can be had without a context by
// passing `nativeEs` directly.
std::string GlFunctions::AdaptShader(std::string_view source, bool nativeEs) {
    static constexpr std::string_view kEs = "#version 300 es";
    std::string out(source);
    if (nativeEs)
        return out;
    // The position found must also be that of the first non-blank character. "\n#version 300 es"
    // gives 1 for both and is rewritten; with "// x\n" in front the values are 5 and 0, and the
    // source is returned unchanged.
    const std::size_t at = out.find(kEs);
    // Only a version line at the top counts: leading blank lines are allowed, nothing else.
    if (at == std::string::npos || out.find_first_not_of(" \t\r\n") != at)
        return out;
    // Replaces just these 15 characters. No line is added or removed, so line numbers in a compile
    // log still match the source.
    out.replace(at, kEs.size(), "#version 330 core");
    return out;
}

}  // namespace engine
