#pragma once

namespace engine {

class Engine;

// Draws the engine's render data into the window. The window backend owns one and calls Render
// once a frame, after clearing the frame (unless ClearsWindow) and before showing it, with the
// GL context current.
class Renderer {
public:
    virtual ~Renderer() = default;
    // `width` × `height` is the window's drawable size in pixels (touch pixels too); the default
    // framebuffer is bound and its viewport covers it. The finished frame must be in framebuffer
    // 0 on return (a half-size target is scaled up into it), since that is what is shown and what
    // a screenshot reads.
    virtual void Render(Engine& engine, int width, int height) = 0;
    // True when Render clears whatever part of framebuffer 0 it does not draw over, so the
    // backend skips its own clear (a full-window pass a scaled-up picture would only hide).
    virtual bool ClearsWindow() const { return false; }
};

}  // namespace engine
