#pragma once

#include "engine/platform/gl/GlFunctions.h"
#include "engine/platform/gl/GlProgram.h"

namespace engine {

// The frame drawn so far, copied, shrunk and blurred for UI images that show the scene behind
// them. Copying (rather than blitting) keeps to what GL ES 3.0 and WebGL 2 allow from the
// window's framebuffer.
class GlBackdropBlur {
public:
    static constexpr int kDownsample = 8;
    // Gaussian passes never space their taps wider than this (texels of the shrunk frame): a
    // wider blur takes more rounds instead, as spaced-out taps leave a beat pattern.
    static constexpr float kMaxTapSpacing = 1.25f;
    static constexpr int kMaxRounds = 4;

    explicit GlBackdropBlur(const GlFunctions& gl);
    GlBackdropBlur(const GlBackdropBlur&) = delete;
    GlBackdropBlur& operator=(const GlBackdropBlur&) = delete;
    ~GlBackdropBlur();

    // Blurs framebuffer 0 of width × height by `size` (the "_Size" of the blur material);
    // framebuffer 0 is bound again on return with its viewport. Returns the draw calls made.
    // `last` stops after the copy or the shrink: a first run of the steps one at a time (a
    // software rasterizer compiles each on its first run).
    enum class Stage { Copy, Shrink, Blur };
    int Capture(int x, int y, int width, int height, float size, Stage last = Stage::Blur);
    // The blurred frame, valid after Capture.
    GLuint texture() const { return textures_[0]; }

    // Lets the frame copy and the shrunk targets go; the next Capture makes them again.
    void Release();
    // Whether the copy and targets are held.
    bool holding() const { return frameCopy_ != 0; }

    // Rounds of the two Gaussian passes for a "_Size", and the tap spacing in each.
    static int Rounds(float size);
    static float TapSpacing(float size);

private:
    void Ensure(int width, int height);
    void Pass(GLuint source, GLuint target, float stepX, float stepY);

    const GlFunctions& gl_;
    GlProgram shrink_;
    GlProgram blur_;
    GLint shrinkSource_ = -1;
    GLint shrinkTexel_ = -1;
    GLint blurSource_ = -1;
    GLint step_ = -1;
    GLuint emptyArray_ = 0;
    GLuint frameCopy_ = 0;
    GLuint textures_[2] = {0, 0};
    GLuint frames_[2] = {0, 0};
    int width_ = 0, height_ = 0;
    int lowWidth_ = 0, lowHeight_ = 0;
};

}  // namespace engine
