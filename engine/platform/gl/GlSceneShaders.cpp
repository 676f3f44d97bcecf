/*
 * Builds GLSL source as strings for the scene's programs; nothing is compiled here. A mesh source
 * is a block of #defines made from a MeshShading, followed by a body that those switches cut down,
 * so both stages must be made from the same MeshShading or their in and out variables will not
 * match. Shadows, particles and trails have fixed sources that pick the fog mode at run time from
 * a uniform. Every vertex stage hands on either the world position or the depth along the view,
 * and the fragment stage fogs by that depth.
 */
#include "engine/platform/gl/GlShaders.h"

#include <algorithm>

#include "engine/platform/gl/GlShaderParts.h"

// The scene pass's programs: meshes, the shadows under cars, particles and trails.
namespace engine::glsl {
using parts::Join;
using parts::JoinWithFog;
using parts::kVersion;

namespace {

// The version line comes first because GLSL ES accepts #version only at the very start of a
// source; the macros must then precede the code that tests them.
std::string MeshDefines(const MeshShading& s) {
    // Rounds the count up to a size the light code is written for: 3 becomes 4, more than 4 is
    // held at 4 and a negative count becomes 0. POINTS sets both the vector type and the length of
    // u_pointColor.
    const int n = s.points <= 0 ? 0 : s.points == 1 ? 1 : s.points == 2 ? 2 : 4;
    // Each switch is written out as 0 or 1 because the bodies test them with #if, where GLSL ES
    // treats an undefined name as an error. A fog mode out of range is clamped, so 7 compiles as
    // mode 3.
    return std::string(kVersion) + "#define POINTS " + std::to_string(n) + "\n#define SPECULAR " +
           (s.specular ? "1" : "0") + "\n#define FOG_MODE " +
           std::to_string(std::clamp(s.fogMode, 0, 3)) + "\n#define VERTEX_LIT " +
           (s.vertexLit ? "1" : "0") + "\n#define DOUBLE_SIDED " + (s.doubleSided ? "1" : "0") +
           "\n";
}

// The point lights and the highlight, in whichever stage computes them.
constexpr const char* kLocalLights = R"(
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;    // the way the light travels
uniform vec3 u_lightColor;  // colour times intensity
#if POINTS > 0
#if POINTS == 1
#define LIGHTS float
#elif POINTS == 2
#define LIGHTS vec2
#else
#define LIGHTS vec4
#endif
// The batch's point lights side by side, so one vector step serves all of them.
uniform LIGHTS u_pointX;
uniform LIGHTS u_pointY;
uniform LIGHTS u_pointZ;
uniform LIGHTS u_pointReach;  // 1 / range squared
uniform vec3 u_pointColor[POINTS];
vec3 PointLight(vec3 world, vec3 n) {
    LIGHTS dx = u_pointX - world.x;
    LIGHTS dy = u_pointY - world.y;
    LIGHTS dz = u_pointZ - world.z;
    LIGHTS d2 = max(dx * dx + dy * dy + dz * dz, 1e-4);
    LIGHTS fade = max(1.0 - d2 * u_pointReach, 0.0);
    LIGHTS facing = max(n.x * dx + n.y * dy + n.z * dz, 0.0) * inversesqrt(d2);
    LIGHTS w = fade * fade * facing;
#if POINTS == 1
    return u_pointColor[0] * w;
#elif POINTS == 2
    return u_pointColor[0] * w.x + u_pointColor[1] * w.y;
#else
    return u_pointColor[0] * w.x + u_pointColor[1] * w.y + u_pointColor[2] * w.z +
           u_pointColor[3] * w.w;
#endif
}
#endif
#if SPECULAR
// Blinn-Phong with Schlick's stand-in for the power: sharper as it gets glossier.
float Shine(vec3 world, vec3 n, float smoothness) {
    float ndl = dot(n, -u_lightDir);
    vec3 h = normalize(normalize(u_cameraPos - world) - u_lightDir);
    float ndh = max(dot(n, h), 0.0);
    float e = mix(6.0, 96.0, smoothness);
    float shine = ndh / (e - (e - 1.0) * ndh) * smoothness * 0.5;
    return ndl > 0.0 ? shine : 0.0;
}
#endif
)";

}  // namespace

// Normals go through cofactors so that uneven scaling keeps them square to the surface: with x
// scaled by 2, the normal (1, 1, 0) becomes (1, 2, 0) before normalizing. The determinant's sign
// turns them back outward on mirrored instances. The foot's shade uses the height in model space:
// with i_params.z at 0.4 the factor is 0.6 at y = 0, 0.8 at y = 0.5 and 1 from y = 1 up. The
// highlight travels in v_shine, apart from v_front, because the surface colour must not tint it.
std::string MeshVertex(const MeshShading& shading) {
    // kLocalLights is joined even when lamps are summed per pixel, since Light and the depth use
    // its uniforms. In PointLight a range of 10 gives a reach of 0.01, so at distance 5 the fade
    // is 0.75, squared to 0.5625, and it is 0 from 10 on; the 1e-4 floor avoids dividing by zero
    // at the lamp itself. Shine peaks at half the smoothness: at smoothness 1 it is 0.5 for ndh =
    // 1 but about 0.04 for ndh = 0.9.
    return MeshDefines(shading) + kLocalLights + R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 i_row0;
layout(location = 4) in vec4 i_row1;
layout(location = 5) in vec4 i_row2;
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec4 i_emission;  // rgb, smoothness in a
layout(location = 8) in vec4 i_params;    // x: 1 lit, 0 unlit; z: the foot's shade
uniform mat4 u_viewProj;
uniform vec3 u_cameraForward;
uniform vec3 u_ambient;
uniform vec3 u_skyColor;
#if !VERTEX_LIT
out vec3 v_world;
out vec3 v_normal;
out float v_foot;
#elif SPECULAR
out vec2 v_shine;  // the highlight on the front face and on the back
#endif
out float v_depth;
out vec3 v_front;  // the light on the front face
#if DOUBLE_SIDED
out vec3 v_back;  // the same seen from behind (culled unless double-sided)
#endif
flat out vec4 v_color;
flat out vec4 v_emission;
flat out float v_lit;
vec3 Light(vec3 n) {
    // A gentle fill: a little more ambient from the sky than from the ground.
    float up = 0.5 + 0.5 * n.y;
    return u_ambient * mix(0.7, 1.1, up) + u_skyColor * (0.06 * up) +
           u_lightColor * max(dot(n, -u_lightDir), 0.0);
}
void main() {
    vec4 p = vec4(a_position, 1.0);
    vec3 world = vec3(dot(i_row0, p), dot(i_row1, p), dot(i_row2, p));
    vec3 c0 = vec3(i_row0.x, i_row1.x, i_row2.x);
    vec3 c1 = vec3(i_row0.y, i_row1.y, i_row2.y);
    vec3 c2 = vec3(i_row0.z, i_row1.z, i_row2.z);
    // The cofactors carry normals like the inverse transpose, up to the determinant's size.
    vec3 x = cross(c1, c2);
    vec3 y = cross(c2, c0);
    vec3 z = cross(c0, c1);
    vec3 n = normalize((a_normal.x * x + a_normal.y * y + a_normal.z * z) * sign(dot(c0, x)));
    // Lighting that only depends on the normal is smooth enough to interpolate; low-poly faces
    // are flat, so it is exact there.
    v_front = Light(n);
#if DOUBLE_SIDED
    v_back = Light(-n);
#endif
    // Darker toward the model's foot, whatever lights it.
    float foot = 1.0 - i_params.z * (1.0 - clamp(a_position.y, 0.0, 1.0));
#if VERTEX_LIT
    // Small parts take their lamps and highlight per corner too: across a car or a crate the
    // lamps' light changes slowly, and software rasterizers pay for every pixel's sum.
#if POINTS > 0
    v_front += PointLight(world, n);
#if DOUBLE_SIDED
    v_back += PointLight(world, -n);
#endif
#endif
#if SPECULAR && DOUBLE_SIDED
    v_shine = vec2(Shine(world, n, i_emission.a), Shine(world, -n, i_emission.a));
#elif SPECULAR
    v_shine = vec2(Shine(world, n, i_emission.a), 0.0);
#endif
    v_front *= foot;
#if DOUBLE_SIDED
    v_back *= foot;
#endif
#else
    v_world = world;
    v_normal = n;
    v_foot = foot;
#endif
    v_depth = dot(world - u_cameraPos, u_cameraForward);
    v_color = i_color;
    v_emission = i_emission;
    v_lit = i_params.x;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";
}

// The order of the sums matters: light multiplies the surface colour, then highlight and emission
// are added untinted, and fog covers the result while alpha stays as it was. Unlit instances skip
// the light and highlight but still get emission and fog. Linear fog from 20 to 100 leaves 0.75 of
// the colour at depth 40; an end at or before the start becomes a hard edge instead of a division
// by zero.
std::string MeshFragment(const MeshShading& shading) {
    // The string is split so that kLocalLights lands in the per-pixel branch. A vertex-lit program
    // needs only u_lightColor from it, to scale the interpolated highlight, and declares that
    // itself.
    return MeshDefines(shading) + R"(
// Only the work the batch needs is compiled in: software rasterizers run every side of a
// branch, so a skipped branch would cost as much as a taken one.
uniform vec4 u_fog;  // mode, density, start, end
uniform vec3 u_fogColor;
float FogVisibility(float d) {
#if FOG_MODE == 0
    return 1.0;
#elif FOG_MODE == 1
    if (u_fog.w <= u_fog.z) return d < u_fog.z ? 1.0 : 0.0;
    return clamp((u_fog.w - d) / (u_fog.w - u_fog.z), 0.0, 1.0);
#elif FOG_MODE == 2
    return exp(-u_fog.y * d);
#else
    float x = u_fog.y * d;
    return exp(-x * x);
#endif
}
#if VERTEX_LIT
#if SPECULAR
uniform vec3 u_lightColor;
in vec2 v_shine;
#endif
#else
)" + kLocalLights +
           R"(
in vec3 v_world;
in vec3 v_normal;
in float v_foot;
#endif
in float v_depth;
in vec3 v_front;
#if DOUBLE_SIDED
in vec3 v_back;
#else
// Back faces are culled: every pixel drawn faces the eye.
#define v_back v_front
#endif
flat in vec4 v_color;
flat in vec4 v_emission;
flat in float v_lit;
out vec4 o_color;
void main() {
    vec3 color = v_color.rgb;
    if (v_lit > 0.5) {
        vec3 light = gl_FrontFacing ? v_front : v_back;
#if VERTEX_LIT
        color *= light;
#if SPECULAR
        color += u_lightColor * (gl_FrontFacing ? v_shine.x : v_shine.y);
#endif
#else
#if POINTS > 0 || SPECULAR
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
#endif
#if POINTS > 0
        light += PointLight(v_world, n);
#endif
        color *= light * v_foot;
#if SPECULAR
        color += u_lightColor * Shine(v_world, n, v_emission.a);
#endif
#endif
    }
    color += v_emission.rgb;
    color = mix(u_fogColor, color, FogVisibility(v_depth));
    o_color = vec4(color, v_color.a);
}
)";
}

// The axes already hold half sizes, so corner (1, -1) lands at the centre plus axisX minus axisZ.
// Opacity and softness ride in the spare w components and are the same at all four corners.
std::string ShadowVertex() {
    return Join(R"(
layout(location = 0) in vec2 a_corner;
layout(location = 3) in vec4 i_center;  // position, opacity
layout(location = 4) in vec4 i_axisX;   // half width along the heading's right, softness
layout(location = 5) in vec4 i_axisZ;   // half length along the heading
uniform mat4 u_viewProj;
out vec2 v_local;
out vec3 v_world;
flat out vec2 v_look;  // opacity, softness
void main() {
    v_world = i_center.xyz + i_axisX.xyz * a_corner.x + i_axisZ.xyz * a_corner.y;
    v_local = a_corner;
    v_look = vec2(i_center.w, i_axisX.w);
    gl_Position = u_viewProj * vec4(v_world, 1.0);
}
)");
}

// Softness is the share of the half size that fades. At 0.5 the patch keeps its full opacity out
// to 0.5, has half of it at 0.75 and none at the edge, and taking the length of q rounds the
// corners. The floor of 0.001 keeps a hard-edged shadow from dividing by zero. Fog thins the alpha
// instead of mixing in its colour, so a distant shadow vanishes rather than painting over the
// fogged ground.
std::string ShadowFragment() {
    return JoinWithFog(R"(
in vec2 v_local;
in vec3 v_world;
flat in vec2 v_look;
uniform vec3 u_cameraPos;
uniform vec3 u_cameraForward;
out vec4 o_color;
void main() {
    float soft = max(v_look.y, 0.001);
    vec2 q = max(abs(v_local) - (1.0 - soft), 0.0) / soft;
    float t = clamp(length(q), 0.0, 1.0);
    float alpha = v_look.x * (1.0 - t * t * (3.0 - 2.0 * t));
    alpha *= FogVisibility(dot(v_world - u_cameraPos, u_cameraForward));
    o_color = vec4(0.0, 0.0, 0.0, alpha);
}
)");
}

// The w of i_positionSize is the full width, halved because corners run from -1 to 1. The camera's
// right and up must have unit length for the quad to come out at that size.
std::string ParticleVertex() {
    return Join(R"(
layout(location = 0) in vec2 a_corner;
layout(location = 3) in vec4 i_positionSize;
layout(location = 4) in vec4 i_color;
uniform mat4 u_viewProj;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_corner;
out vec3 v_world;
flat out vec4 v_color;
void main() {
    float half_size = 0.5 * i_positionSize.w;
    v_world = i_positionSize.xyz + (u_cameraRight * a_corner.x + u_cameraUp * a_corner.y) * half_size;
    v_corner = a_corner;
    v_color = i_color;
    gl_Position = u_viewProj * vec4(v_world, 1.0);
}
)");
}

// Draws a disc inside the quad: full alpha out to radius 0.55, half at 0.775 and none from 1 on,
// where pixels are discarded.
std::string ParticleFragment() {
    return JoinWithFog(R"(
in vec2 v_corner;
in vec3 v_world;
flat in vec4 v_color;
uniform vec3 u_cameraPos;
uniform vec3 u_cameraForward;
out vec4 o_color;
void main() {
    float r = length(v_corner);
    float alpha = v_color.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (alpha <= 0.0) discard;
    vec3 color = mix(u_fogColor, v_color.rgb, FogVisibility(dot(v_world - u_cameraPos, u_cameraForward)));
    o_color = vec4(color, alpha);
}
)");
}

// Positions are already in the world, so there is no instance transform. Location 1 carries the
// colour here, not a normal, and it is interpolated so a ribbon can change colour and fade along
// its length.
std::string TrailVertex() {
    return Join(R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec4 v_color;
void main() {
    v_world = a_position;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)");
}

// Fog changes only the colour; the vertex alpha passes through, so a fogged ribbon blends toward
// the fog colour at its own opacity.
std::string TrailFragment() {
    return JoinWithFog(R"(
in vec3 v_world;
in vec4 v_color;
uniform vec3 u_cameraPos;
uniform vec3 u_cameraForward;
out vec4 o_color;
void main() {
    vec3 color = mix(u_fogColor, v_color.rgb, FogVisibility(dot(v_world - u_cameraPos, u_cameraForward)));
    o_color = vec4(color, v_color.a);
}
)");
}

}  // namespace engine::glsl
