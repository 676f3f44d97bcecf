#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

// How a material's surface is blended into the frame.
enum class RenderMode {
    Opaque,
    Transparent,  // alpha blended by colour.a, drawn after the opaque ones, back to front
    Additive,     // added onto what is behind: glows, sparks
};

// What a UI image with this material draws.
enum class UiShader {
    Sprite,      // its sprite (or plain rectangle) in its colour
    BlurBehind,  // the frame drawn behind it, blurred by the float "_Size", tinted by colour
};

enum class Shading {
    Lit,    // ambient, the directional lights and fog
    Unlit,  // the colour as it is (fog still applies)
};

// The look of a surface. Materials are shared by pointer between renderers; a renderer that
// changes its own look works on a copy (MeshRenderer::material).
class Material {
public:
    Material() = default;
    explicit Material(std::string materialName, Color baseColor = {1, 1, 1, 1})
        : name(std::move(materialName)), color(baseColor) {}

    std::string name;
    Color color{1, 1, 1, 1};
    // Added on top of the lit colour; black is no emission.
    Color emissionColor{0, 0, 0, 1};
    RenderMode renderMode = RenderMode::Opaque;
    Shading shading = Shading::Lit;
    // 0 matte to 1 glossy: the size and strength of the highlight. Matte unless asked for:
    // the highlight costs every pixel of the object.
    float smoothness = 0.0f;
    // Both faces drawn (glass panes, decals, planes seen from below).
    bool doubleSided = false;
    // 0 to 1: how much less light a lit model takes at its foot (its own y = 0) than a metre
    // up, so the flat panels of a low-poly body shade from sill to top.
    float footShade = 0.0f;
    // Texture name resolved by the renderer; empty for a plain colour.
    std::string texture;

    UiShader uiShader = UiShader::Sprite;

    bool isBlended() const { return renderMode != RenderMode::Opaque; }

    // Named float parameters of a shader, such as the UI blur's "_Size"; 0 when never set.
    void SetFloat(std::string_view property, float value) {
        for (auto& [key, v] : floats_) {
            if (key == property) {
                v = value;
                return;
            }
        }
        floats_.emplace_back(std::string(property), value);
    }
    float GetFloat(std::string_view property) const {
        for (const auto& [key, v] : floats_) {
            if (key == property)
                return v;
        }
        return 0;
    }
    bool HasFloat(std::string_view property) const {
        for (const auto& entry : floats_) {
            if (entry.first == property)
                return true;
        }
        return false;
    }

private:
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine
