/*
 * Holds GL handles for one offscreen frame and swaps them as a set when the requested size or
 * sample count changes. Ensure has to succeed before Bind and PresentTo mean anything; the world
 * is then drawn between those two calls. Drawing goes to frame_, and PresentTo reads
 * resolveTexture_, which is either frame_'s own colour attachment or the destination of a resolve.
 * Release returns the fields to a state that no Ensure request matches, so it serves for
 * rebuilding, failure and destruction alike.
 */
#include "engine/platform/gl/GlRenderTarget.h"

#include <algorithm>
#include <memory>

#include "engine/platform/gl/GlShaders.h"

namespace engine {

GlRenderTarget::GlRenderTarget(const GlFunctions& gl) : gl_(gl) {
    gl_.GenVertexArrays(1, &emptyArray_);
}

GlRenderTarget::~GlRenderTarget() {
    Release();
    gl_.DeleteVertexArrays(1, &emptyArray_);
}

// The present program and the empty vertex array survive, since neither depends on the frame's
// size. Zeroing the handles keeps a second call from deleting anything twice.
void GlRenderTarget::Release() {
    if (frame_)
        gl_.DeleteFramebuffers(1, &frame_);
    if (resolveFrame_)
        gl_.DeleteFramebuffers(1, &resolveFrame_);
    if (colour_)
        gl_.DeleteRenderbuffers(1, &colour_);
    if (depth_)
        gl_.DeleteRenderbuffers(1, &depth_);
    if (resolveTexture_)
        gl_.DeleteTextures(1, &resolveTexture_);
    frame_ = resolveFrame_ = colour_ = depth_ = resolveTexture_ = 0;
    width_ = height_ = samples_ = 0;
    askedSamples_ = -1;
}

bool GlRenderTarget::Ensure(int width, int height, int samples) {
    // 0 and 1 both become 0, so switching between them does not rebuild the buffers.
    samples = samples > 1 ? samples : 0;
    // Compared with the count asked for, not the count granted. With a limit of 4, asking for 8
    // stores samples_ 4 and askedSamples_ 8; comparing 8 with 4 would rebuild the frame on each
    // call.
    if (frame_ && width == width_ && height == height_ && samples == askedSamples_)
        return true;
    Release();
    const int asked = samples;
    if (samples > 0) {
        GLint most = 0;
        gl_.GetIntegerv(GL_MAX_SAMPLES, &most);
        samples = std::min(samples, static_cast<int>(most));
        if (samples < 2)
            samples = 0;
    }

    // The single-sample picture: drawn into directly, or resolved into from the samples.
    gl_.GenTextures(1, &resolveTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, resolveTexture_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.BindTexture(GL_TEXTURE_2D, 0);

    gl_.GenRenderbuffers(1, &depth_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth has to have the same sample count as colour, or the framebuffer is incomplete.
    if (samples > 0)
        gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width,
                                           height);
    else
        gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);

    gl_.GenFramebuffers(1, &frame_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, frame_);
    if (samples > 0) {
        gl_.GenRenderbuffers(1, &colour_);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, colour_);
        gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    } else {
        gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                 resolveTexture_, 0);
    }
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                depth_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Samples cannot be drawn as an ordinary texture, so a second framebuffer wraps the texture as
    // the target of the resolve.
    if (complete && samples > 0) {
        gl_.GenFramebuffers(1, &resolveFrame_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, resolveFrame_);
        gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                 resolveTexture_, 0);
        complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Whatever was made so far is dropped, and the next call tries again from nothing.
    if (!complete) {
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    askedSamples_ = asked;
    return true;
}

// Leaves the viewport to the caller. Without a successful Ensure frame_ is 0, which is the
// window's framebuffer.
void GlRenderTarget::Bind() const {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, frame_);
}

int GlRenderTarget::PresentTo(int x, int y, int width, int height) const {
    if (samples_ > 0) {
        // The samples resolve into the texture at their own size.
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, frame_);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFrame_);
        // Both rectangles are equal because GL ES 3.0 does not let a multisampled blit scale or
        // shift; the scaling is left to the draw below.
        gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                            GL_NEAREST);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(x, y, width, height);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_BLEND);
    gl_.Disable(GL_CULL_FACE);
    if (!present_) {
        // Each program costs Mesa a megabyte or two; a window drawn at its own size and
        // without multisampling never needs this one.
        present_ = std::make_unique<GlProgram>(gl_, "present", glsl::PresentVertex(),
                                               glsl::PresentFragment());
        frameUnit_ = present_->Uniform("u_frame");
    }
    present_->Use();
    gl_.Uniform1i(frameUnit_, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, resolveTexture_);
    gl_.BindVertexArray(emptyArray_);
    // Three vertices with no attributes: the vertex shader has to place them without vertex input.
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.BindVertexArray(0);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    // The resolve blit is not counted, as it is no draw call.
    return 1;
}

}  // namespace engine
