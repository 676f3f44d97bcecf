#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Types.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine {

class Canvas;
class GameObject;
class Image;
class RectTransform;
class TextAtlas;
class UISystem;
struct RectPlacement;

// A corner of a UI quad as the UI shader reads it.
struct UiVertex {
    Vector2 position;  // window pixels
    Vector2 uv;        // shares of the rectangle, or atlas coordinates for text
    std::uint8_t color[4];
    Vector2 size;    // the rectangle in pixels
    Vector4 shape;   // kind, corner radius in pixels, thickness, inner ratio
    Vector2 shape2;  // points, angle in radians
    Vector4 fill;  // method (0 none, 1 horizontal, 2 vertical, 3 radial), origin, clockwise, amount
};

// Which fragment program draws a quad (see GlShaders.h).
enum class UiProgram : std::uint8_t { Shape, Plain, Text, Blur };

// Consecutive quads drawn by the same program: indices [firstIndex, firstIndex + indexCount).
struct UiRun {
    UiProgram program = UiProgram::Shape;
    int shape = 0;  // for Shape: the sprite shape number (or glsl::kUiPlain)
    bool filled = false;
    int firstIndex = 0;
    int indexCount = 0;
};

// The screen overlays as one list of quads in drawing order: canvases by sorting order (then
// the order they were enabled), each drawn parent before child, later siblings on top. Images
// become one quad each (none when their alpha rounds to nothing: touch blockers draw nothing)
// (their sprite shapes are drawn by the shader), labels one quad per glyph; canvas-group alpha
// multiplies in and fully faded subtrees are left out. Text lines are set in the real font: a line
// wider than its rectangle is scaled down to fit.
class UiBatcher {
public:
    // `atlas` may be null (or not loaded): labels are then left out. Without `blur`, images
    // that would blur the frame behind them dim it instead (and need no frame copy).
    void Build(const UISystem& ui, TextAtlas* atlas, bool blur = true);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    int quadCount() const { return static_cast<int>(vertices_.size() / 4); }
    // The quads in drawing order, cut where the program (or shape, or fill) changes.
    const std::vector<UiRun>& runs() const { return runs_; }
    // The strongest "_Size" of the images that show the blurred frame behind; 0 when none do.
    float backdropBlur() const { return backdropBlur_; }
    // How dark a blur panel drawn without the blur makes the frame behind it.
    static constexpr float kDimInsteadOfBlur = 0.55f;

private:
    // A label's layout as last computed, with everything it was computed from: labels that do
    // not change are not laid out again (and allocate nothing).
    struct CachedLayout {
        std::string text;
        Vector2 box{-1, -1};
        float fontSize = 0, minFontSize = 0, lineSpacing = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = false, bestFit = false;
        long long usedOn = 0;
        Text::Layout layout;
    };

    const Text::Layout& LayoutOf(const Text& text, Vector2 box);
    void Visit(const GameObject& go, const RectTransform& rt, const RectPlacement& placement,
               CanvasGroup::State state);
    void AddImage(const Image& image, const RectPlacement& placement, float alpha);
    void AddText(const Text& text, const RectPlacement& placement, float alpha);
    // A quad over local corners lo..hi of the placement's space.
    void AddQuad(const RectPlacement& p, Vector2 lo, Vector2 hi, Vector2 uv0, Vector2 uv1,
                 const UiVertex& look);

    TextAtlas* atlas_ = nullptr;
    std::vector<const Canvas*> canvases_;
    std::vector<char32_t> codepoints_;
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiRun> runs_;
    std::unordered_map<const Text*, CachedLayout> layouts_;
    long long builds_ = 0;
    bool blur_ = true;
    float backdropBlur_ = 0;
};

}  // namespace engine
