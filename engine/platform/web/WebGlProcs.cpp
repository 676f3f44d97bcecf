/*
 * Resolves GL function names for the page's context, answering the two buffer mapping calls with
 * local stubs and passing other names on to emscripten.
 */
#include "engine/platform/web/WebGlProcs.h"

#include <GLES3/gl3.h>
#include <emscripten/html5_webgl.h>

#include <cstring>

namespace engine {

namespace {

void* GL_APIENTRY NoMapBufferRange(GLenum, GLintptr, GLsizeiptr, GLbitfield) {
    return nullptr;
}

GLboolean GL_APIENTRY NoUnmapBuffer(GLenum) {
    return GL_FALSE;
}

}  // namespace

void* WebGlProc(const char* name) {
    // Tested before the lookup, so the stubs win whatever emscripten would return.
    if (std::strcmp(name, "glMapBufferRange") == 0)
        return reinterpret_cast<void*>(&NoMapBufferRange);
    if (std::strcmp(name, "glUnmapBuffer") == 0)
        return reinterpret_cast<void*>(&NoUnmapBuffer);
    return emscripten_webgl_get_proc_address(name);
}

}  // namespace engine
