#pragma once

#include <memory>

#include "engine/platform/gl/GlFunctions.h"
#include "engine/platform/gl/GlProgram.h"

namespace engine {

// An offscreen frame for drawing at another size than the window's, or multisampled: colour
// and depth, plus a single-sample copy to resolve into when multisampled. Presenting scales
// the picture into framebuffer 0 with linear filtering, as a draw rather than a blit: software
// GL queues a draw behind the frame's others, while a blit waits for them to finish.
class GlRenderTarget {
public:
    explicit GlRenderTarget(const GlFunctions& gl);
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;
    ~GlRenderTarget();

    // Makes the buffers width × height with `samples` per pixel (0 or 1: none), unless they are
    // already so. `samples` is lowered to what the context offers. False when the context
    // cannot make the frame.
    bool Ensure(int width, int height, int samples);
    void Bind() const;
    // Resolves and scales the frame into framebuffer 0 of windowWidth × windowHeight (bound
    // on return, viewport set). Returns the number of draw calls made.
    int PresentTo(int x, int y, int width, int height) const;

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void Release();

    const GlFunctions& gl_;
    mutable std::unique_ptr<GlProgram> present_;  // made on the first PresentTo
    mutable GLint frameUnit_ = -1;
    GLuint emptyArray_ = 0;  // drawing needs a vertex array bound, even with no inputs
    GLuint frame_ = 0;       // drawn into: multisampled renderbuffers, or the texture
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    GLuint resolveFrame_ = 0;
    GLuint resolveTexture_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    int askedSamples_ = -1;
};

}  // namespace engine
