#pragma once

#include <string>

// What the per-pass shader files share: the version line every program starts with and the fog
// function the lit programs use. Only the Gl*Shaders.cpp files include this.
namespace engine::glsl::parts {

inline constexpr const char* kVersion =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Matches RenderSettings::FogVisibility; the distance is the depth along the view.
inline constexpr const char* kFog = R"(
uniform vec4 u_fog;  // mode (0 off, 1 linear, 2 exponential, 3 squared), density, start, end
uniform vec3 u_fogColor;
float FogVisibility(float d) {
    if (u_fog.x < 0.5) return 1.0;
    if (u_fog.x < 1.5) {
        if (u_fog.w <= u_fog.z) return d < u_fog.z ? 1.0 : 0.0;
        return clamp((u_fog.w - d) / (u_fog.w - u_fog.z), 0.0, 1.0);
    }
    float x = u_fog.y * d;
    return u_fog.x < 2.5 ? exp(-x) : exp(-x * x);
}
)";

inline std::string Join(const char* body) {
    return std::string(kVersion) + body;
}

inline std::string JoinWithFog(const char* body) {
    return std::string(kVersion) + kFog + body;
}

}  // namespace engine::glsl::parts
