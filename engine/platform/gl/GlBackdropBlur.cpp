/*
 * Copies the window's frame into a texture, shrinks it to an eighth per side, then blurs it by
 * drawing back and forth between two small targets. Capture drives it all: Ensure makes the
 * textures when the size changes, and Pass does one blur direction at a time. The result always
 * ends in the first small texture, which texture() returns. The constructor, Capture, Release and
 * the destructor all call GL, so the context must be current for them.
 */
#include "engine/platform/gl/GlBackdropBlur.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/gl/GlShaders.h"

namespace engine {

namespace {

// Tap spacing in texels of the shrunk frame per unit of "_Size", for one round: 2.8 window
// pixels, so "_Size" 3 spreads the frame over about 15 pixels either way.
constexpr float kSpreadPerSize = 2.8f / GlBackdropBlur::kDownsample;

// Acts on the texture bound at the moment. GL's default minifying filter expects mipmaps, which
// these textures lack, and clamping stops taps past one edge from picking up colour from the
// opposite one.
void LinearClamp(const GlFunctions& gl) {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlBackdropBlur::GlBackdropBlur(const GlFunctions& gl)
    : gl_(gl),
      shrink_(gl, "backdrop shrink", glsl::PresentVertex(), glsl::ShrinkFragment()),
      blur_(gl, "backdrop blur", glsl::PresentVertex(), glsl::BlurFragment()) {
    shrinkSource_ = shrink_.Uniform("u_source");
    shrinkTexel_ = shrink_.Uniform("u_texel");
    blurSource_ = blur_.Uniform("u_source");
    step_ = blur_.Uniform("u_step");
    // The vertex shader works from gl_VertexID and reads no attributes, but a desktop core context
    // still needs some vertex array bound to draw.
    gl_.GenVertexArrays(1, &emptyArray_);
}

GlBackdropBlur::~GlBackdropBlur() {
    Release();
    gl_.DeleteVertexArrays(1, &emptyArray_);
}

int GlBackdropBlur::Rounds(float size) {
    // Rounds add up as variances: n rounds at spacing s / sqrt(n) blur as one round at s.
    const float spacing = std::max(size, 0.0f) * kSpreadPerSize;
    // Size 6 gives a spacing of 2.1, and 4.41 / 1.5625 = 2.82 rounds up to 3 rounds. Size 0 needs
    // none but is clamped to 1, which also keeps TapSpacing from dividing by zero.
    const float needed = std::ceil(spacing * spacing / (kMaxTapSpacing * kMaxTapSpacing));
    return std::clamp(static_cast<int>(needed), 1, kMaxRounds);
}

float GlBackdropBlur::TapSpacing(float size) {
    // Spreads the blur over the rounds: for size 6 it is 2.1 / sqrt(3), about 1.21 texels.
    return std::max(size, 0.0f) * kSpreadPerSize / std::sqrt(static_cast<float>(Rounds(size)));
}

void GlBackdropBlur::Release() {
    if (frameCopy_)
        gl_.DeleteTextures(1, &frameCopy_);
    // GL ignores the name 0, so this also works before the first Ensure or after an earlier
    // Release.
    gl_.DeleteTextures(2, textures_);
    gl_.DeleteFramebuffers(2, frames_);
    frameCopy_ = 0;
    textures_[0] = textures_[1] = 0;
    frames_[0] = frames_[1] = 0;
    // Forgetting the size makes the next Ensure build everything again instead of returning early.
    width_ = height_ = 0;
}

void GlBackdropBlur::Ensure(int width, int height) {
    if (width == width_ && height == height_)
        return;
    // Must come before the new size is stored, since it resets width_ and height_.
    Release();
    width_ = width;
    height_ = height;
    // A 1920 × 1080 frame shrinks to 240 × 135; a side under 8 pixels would divide to 0, so it is
    // held at 1.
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

// Relies on Capture having set the blur program, the empty vertex array and the small viewport.
// Source must not be the texture attached to target, as GL leaves reading and writing the same
// image undefined.
void GlBackdropBlur::Pass(GLuint source, GLuint target, float stepX, float stepY) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target);
    gl_.BindTexture(GL_TEXTURE_2D, source);
    gl_.Uniform2f(step_, stepX, stepY);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
}

int GlBackdropBlur::Capture(int x, int y, int width, int height, float size, Stage last) {
    Ensure(width, height);
    // Making the targets binds them: the copy must read the window's frame again.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, frameCopy_);
    // The region at x, y in the window lands at the texture's origin, so the shaders can sample it
    // from 0 to 1.
    gl_.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    if (last == Stage::Copy) {
        gl_.BindTexture(GL_TEXTURE_2D, 0);
        return 0;
    }

    // These three stay off on return, and the blur program stays in use; whatever draws next must
    // set the state it needs.
    gl_.Disable(GL_BLEND);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Viewport(0, 0, lowWidth_, lowHeight_);
    gl_.BindVertexArray(emptyArray_);
    shrink_.Use();
    gl_.Uniform1i(shrinkSource_, 0);
    // One pixel of the full-size copy, which is still bound from above, not one of the small
    // target.
    gl_.Uniform2f(shrinkTexel_, 1.0f / static_cast<float>(width),
                  1.0f / static_cast<float>(height));
    gl_.BindFramebuffer(GL_FRAMEBUFFER, frames_[0]);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);

    blur_.Use();
    gl_.Uniform1i(blurSource_, 0);
    // Stopping at the shrink runs no rounds, leaving the unblurred small frame in textures_[0].
    const int rounds = last == Stage::Shrink ? 0 : Rounds(size);
    const float spacing = TapSpacing(size);
    for (int i = 0; i < rounds; ++i) {
        // Across into the second target, then down back into the first, so every round ends in
        // textures_[0]. Dividing by the small size turns texels into texture coordinates.
        Pass(textures_[0], frames_[1], spacing / static_cast<float>(lowWidth_), 0);
        Pass(textures_[1], frames_[0], 0, spacing / static_cast<float>(lowHeight_));
    }
    gl_.BindVertexArray(0);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(x, y, width, height);
    return 1 + 2 * rounds;
}

}  // namespace engine
