#include "content/QualityLevels.h"

namespace content {

std::vector<engine::QualityLevel> QualityLevels() {
    using engine::ShadowQuality;
    // Render scale is the share of the rendering resolution the street is drawn at (the text
    // and panels stay sharp); lamps are the street lights lit per pixel; the blur is the one
    // behind the mission brief and the other panels (without it they dim the street); the
    // particle budget thins sparks, smoke and exhaust per camera. Multisampling is skipped on
    // software rasterizers, where it would double the frame time.
    struct Row {
        const char* name;
        float renderScale;
        int samples;
        int lamps;
        ShadowQuality shadows;
        bool blur;
        int particles;
    };
    static constexpr Row kRows[] = {
        // name, render scale, multisampling, lamps, shadows, blur, particles
        {"Very Low", 0.5f, 0, 0, ShadowQuality::Disable, false, 64},
        {"Low", 0.75f, 0, 1, ShadowQuality::Disable, false, 128},
        {"Medium", 1.0f, 0, 2, ShadowQuality::HardOnly, false, 256},
        {"High", 1.0f, 2, 3, ShadowQuality::All, true, 512},
        {"Very High", 1.0f, 4, 4, ShadowQuality::All, true, 2048},
        {"Ultra", 1.0f, 4, 4, ShadowQuality::All, true, 1 << 20},
    };
    std::vector<engine::QualityLevel> levels;
    for (const Row& r : kRows) {
        engine::QualityLevel level;
        level.name = r.name;
        level.shadows = r.shadows;
        level.antiAliasing = r.samples;
        level.pixelLights = r.lamps;
        level.renderScale = r.renderScale;
        level.backdropBlur = r.blur;
        level.maxParticles = r.particles;
        levels.push_back(level);
    }
    return levels;
}

}  // namespace content
