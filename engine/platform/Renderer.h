#pragma once

namespace engine {

class Engine;

// Draws the engine's render data into the window. The window backend owns one and calls Render
// once a frame, after clearing the frame (unless ClearsWindow) and before showing it, with the
// GL context current.
class Renderer {
public:
    virtual ~Renderer() = default;
    // `width` × `height` is the play area's size in pixels (touch pixels too), at origin() in
    // the window; the default framebuffer is bound and its viewport covers the play area. The
    // finished frame must be in framebuffer 0 on return (a half-size target is scaled up into
    // it), since that is what is shown and what a screenshot reads; nothing outside the play
    // area is drawn.
    virtual void Render(Engine& engine, int width, int height) = 0;
    // True when Render clears whatever part of the play area it does not draw over, so the
    // backend skips its own clear (a full-window pass a scaled-up picture would only hide).
    virtual bool ClearsWindow() const { return false; }

    // Where the play area's bottom-left corner sits in framebuffer 0, in pixels: a window wider
    // than the game's play area shows it in its middle.
    void SetOrigin(int x, int y) {
        originX_ = x;
        originY_ = y;
    }
    int originX() const { return originX_; }
    int originY() const { return originY_; }

private:
    int originX_ = 0;
    int originY_ = 0;
};

}  // namespace engine
