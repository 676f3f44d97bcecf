#pragma once

#include <string>

// The renderer's GLSL ES 3.00 programs, each a vertex and a fragment source. Vertex inputs use
// fixed locations (layout qualifiers), so the C++ side sets up vertex arrays without asking.
// The sources live with their pass: GlSceneShaders.cpp (meshes, shadows, particles, trails),
// GlUiShaders.cpp (overlays) and GlBlurShaders.cpp (the backdrop blur and the full-frame copy).
namespace engine::glsl {

// What a mesh program computes, only that being compiled in.
struct MeshShading {
    int points = 0;            // point lights: 0, 1, 2 or 4 (fewer lights take a larger program)
    bool specular = false;     // the sun's highlight
    int fogMode = 0;           // RenderSettings' fog mode number (0 none)
    bool vertexLit = false;    // lamps and highlight summed per vertex, not per pixel
    bool doubleSided = false;  // back faces drawn (and lit from behind)
};
// Lit or unlit meshes, one instance per object: model rows, colour, emission and flags.
std::string MeshVertex(const MeshShading& shading);
std::string MeshFragment(const MeshShading& shading);
// The soft dark patches under cars.
std::string ShadowVertex();
std::string ShadowFragment();
// Camera-facing particle quads.
std::string ParticleVertex();
std::string ParticleFragment();
// Trail ribbons: coloured vertices.
std::string TrailVertex();
std::string TrailFragment();
// Screen overlays, one vertex program for four fragment programs: software rasterizers run
// every side of a branch, so plain rectangles, text and the blurred backdrop each get a program
// of their own, and so do the common rounded panel and the screen-wide vignette, with only their
// own shape's code.
std::string UiVertex();
// One sprite shape (its SpriteShape number, or kUiPlain), or any of them (-1: the quad's own,
// at the cost of running every shape's code), with the fill test or without.
std::string UiFragment(int shape, bool filled);
std::string UiPlainFragment();  // the colour as it is
std::string UiTextFragment();   // glyphs from the atlas
std::string UiBlurFragment();   // the blurred frame behind, tinted

// The backdrop blur: the frame shrunk by 8 with a box filter, then a 9-tap Gaussian along
// u_step (texels of the source) in each direction.
std::string ShrinkFragment();
std::string BlurFragment();

// A texture stretched over the whole frame (the scaled-up world).
std::string PresentVertex();
std::string PresentFragment();

// Vertex input locations.
inline constexpr int kPosition = 0;
inline constexpr int kNormal = 1;
inline constexpr int kUv = 2;
inline constexpr int kInstance0 = 3;  // the first of the per-instance vectors

// UI shape codes beyond the sprite shapes (which use their enum values).
inline constexpr int kUiPlain = 99;
inline constexpr int kUiText = 100;
inline constexpr int kUiBlurBehind = 101;  // the blurred frame behind, tinted

}  // namespace engine::glsl
