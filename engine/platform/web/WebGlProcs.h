#pragma once

namespace engine {

// The GL functions of the page's WebGL 2 context by name, for GlFunctions::Load. WebGL has no
// buffer mapping (emscripten emulates it only in its full ES 3 mode, with client-side arrays
// and all); nothing draws through it, so those two answer as a failed mapping does.
void* WebGlProc(const char* name);

}  // namespace engine
