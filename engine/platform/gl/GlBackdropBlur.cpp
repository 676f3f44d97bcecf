#include "engine/platform/gl/GlBackdropBlur.h"

#include <algorithm>

#include "engine/platform/gl/GlShaders.h"

namespace engine {

namespace {

// Tap spacing in texels of the shrunk frame per unit of "_Size".
constexpr float kSpreadPerSize = 0.7f;

void LinearClamp(const GlFunctions& gl) {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlBackdropBlur::GlBackdropBlur(const GlFunctions& gl)
    : gl_(gl), program_(gl, "backdrop blur", glsl::PresentVertex(), glsl::BlurFragment()) {
    sourceUnit_ = program_.Uniform("u_source");
    step_ = program_.Uniform("u_step");
    gl_.GenVertexArrays(1, &emptyArray_);
}

GlBackdropBlur::~GlBackdropBlur() {
    Release();
    gl_.DeleteVertexArrays(1, &emptyArray_);
}

void GlBackdropBlur::Release() {
    if (frameCopy_)
        gl_.DeleteTextures(1, &frameCopy_);
    gl_.DeleteTextures(2, textures_);
    gl_.DeleteFramebuffers(2, frames_);
    frameCopy_ = 0;
    textures_[0] = textures_[1] = 0;
    frames_[0] = frames_[1] = 0;
    width_ = height_ = 0;
}

void GlBackdropBlur::Ensure(int width, int height) {
    if (width == width_ && height == height_)
        return;
    Release();
    width_ = width;
    height_ = height;
    lowWidth_ = std::max(1, width / kDownsample);
    lowHeight_ = std::max(1, height / kDownsample);
    // Unsized RGB: a copy may drop the window's alpha but never add channels it lacks.
    gl_.GenTextures(1, &frameCopy_);
    gl_.BindTexture(GL_TEXTURE_2D, frameCopy_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    LinearClamp(gl_);
    gl_.GenTextures(2, textures_);
    gl_.GenFramebuffers(2, frames_);
    for (int i = 0; i < 2; ++i) {
        gl_.BindTexture(GL_TEXTURE_2D, textures_[i]);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, lowWidth_, lowHeight_, 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, nullptr);
        LinearClamp(gl_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, frames_[i]);
        gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[i],
                                 0);
    }
    gl_.BindTexture(GL_TEXTURE_2D, 0);
}

void GlBackdropBlur::Pass(GLuint source, GLuint target, float stepX, float stepY) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target);
    gl_.BindTexture(GL_TEXTURE_2D, source);
    gl_.Uniform2f(step_, stepX, stepY);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
}

int GlBackdropBlur::Capture(int width, int height, float size) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    Ensure(width, height);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, frameCopy_);
    gl_.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);

    gl_.Disable(GL_BLEND);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Viewport(0, 0, lowWidth_, lowHeight_);
    program_.Use();
    gl_.Uniform1i(sourceUnit_, 0);
    gl_.BindVertexArray(emptyArray_);
    const float spread = size * kSpreadPerSize;
    // Across from the full copy (linear taps shrink it on the way), then up and down.
    Pass(frameCopy_, frames_[0], spread / static_cast<float>(lowWidth_), 0);
    Pass(textures_[0], frames_[1], 0, spread / static_cast<float>(lowHeight_));
    gl_.BindVertexArray(0);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width, height);
    return 2;
}

}  // namespace engine
