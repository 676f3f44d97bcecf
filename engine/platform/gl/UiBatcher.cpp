/*
 * Walks the canvases once per Build and turns their images and labels into one vertex and index
 * list, cut into runs by shader program. Build sorts the canvases and hands each root to Visit,
 * which carries placement and group state down the tree and passes graphics to AddImage or
 * AddText. Both fill a template vertex and end in AddQuad, the one place that appends geometry and
 * runs. Append order is drawing order, so nothing is reordered afterwards. Label layouts outlive a
 * build in a cache stamped with the build counter.
 */
#include "engine/platform/gl/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"
#include "engine/platform/gl/GlShaders.h"
#include "engine/platform/gl/TextAtlas.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Layouts of labels not seen for this many frames are let go.
constexpr long long kForgetAfter = 120;

// AddImage passes the enumerator's number straight to the shader, so an enumerator inserted before
// these two shifts them and stops the build here.
static_assert(static_cast<int>(SpriteShape::Vignette) == 19 &&
                  static_cast<int>(SpriteShape::Wrench) == 20,
              "the UI shader numbers the sprite shapes in this order");

// Rounds to nearest, so 0.5 becomes 128 and anything under about 0.002 becomes 0, which the
// callers test to skip invisible quads.
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Code points of UTF-8 text; malformed bytes come out as U+FFFD.
void Decode(const std::string& s, std::size_t begin, std::size_t end, std::vector<char32_t>& out) {
    out.clear();
    std::size_t i = begin;
    while (i < end) {
        // The lead byte tells how many continuation bytes follow and gives the top bits. For 0xC3
        // 0xA9, extra is 1 and cp starts as 3, then 3 << 6 | 0x29 gives U+00E9.
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = c;
        if (c >= 0xf0) {
            extra = 3;
            cp = c & 0x07u;
        } else if (c >= 0xe0) {
            extra = 2;
            cp = c & 0x0fu;
        } else if (c >= 0xc0) {
            extra = 1;
            cp = c & 0x1fu;
        } else if (c >= 0x80) {
            cp = 0xfffd;
        }
        ++i;
        for (int k = 0; k < extra; ++k, ++i) {
            // On a bad or cut-off sequence i stays at the offending byte, so the outer loop
            // decodes that byte afresh instead of swallowing a good character.
            if (i >= end || (static_cast<unsigned char>(s[i]) & 0xc0u) != 0x80u) {
                cp = 0xfffd;
                break;
            }
            cp = cp << 6 | (static_cast<unsigned char>(s[i]) & 0x3fu);
        }
        out.push_back(cp);
    }
}

}  // namespace

void UiBatcher::Build(const UISystem& ui, TextAtlas* atlas, bool blur) {
    // An atlas that is not loaded counts as none, so AddText needs just one null test.
    atlas_ = atlas && atlas->loaded() ? atlas : nullptr;
    blur_ = blur;
    backdropBlur_ = 0;
    // The sweep runs once every 120 builds, so an unused layout lingers for 121 to 240 builds: one
    // last used in build 119 goes at 240, one used in build 120 stays until 360.
    if (++builds_ % kForgetAfter == 0) {
        std::erase_if(layouts_, [this](const auto& entry) {
            return entry.second.usedOn + kForgetAfter < builds_;
        });
    }
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    // The system's list is sorted as of its last layout with later arrivals behind; sorting by
    // order while keeping ties in place finishes the job. Insertion sort: a handful of canvases,
    // nearly always in order, and no scratch memory.
    canvases_.assign(ui.canvases().begin(), ui.canvases().end());
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        const Canvas* c = canvases_[i];
        std::size_t j = i;
        // The strict comparison stops at an equal order. With orders 0, 5, 5, 1 the last canvas
        // shifts both fives up and lands second, and the fives keep their order.
        for (; j > 0 && c->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
            canvases_[j] = canvases_[j - 1];
        canvases_[j] = c;
    }
    for (const Canvas* canvas : canvases_) {
        const GameObject& go = canvas->gameObject();
        const RectTransform* rt = RectTransform::Of(go);
        if (!rt)
            continue;
        const GameObject* parent = go.parent();
        // Visit combines the canvas object's own group, so the starting state is taken from its
        // parent. This is also how a nested canvas, which Visit skips, still gets the groups
        // around it.
        const CanvasGroup::State above =
            parent ? CanvasGroup::StateAt(*parent) : CanvasGroup::State{};
        Visit(go, *rt, canvas->RootPlacement(), above);
    }
}

// The state is taken by value, so a group combined here affects this object and its descendants
// but not its siblings.
void UiBatcher::Visit(const GameObject& go, const RectTransform& rt, const RectPlacement& placement,
                      CanvasGroup::State state) {
    if (const CanvasGroup* group = rt.group())
        state.Combine(*group);
    if (state.alpha <= 0)
        return;  // nothing below can show
    // The object's own graphic is appended before its children, which puts the children on top.
    if (const Graphic* graphic = rt.graphic()) {
        if (const auto* image = dynamic_cast<const Image*>(graphic))
            AddImage(*image, placement, state.alpha);
        else if (const auto* text = dynamic_cast<const Text*>(graphic))
            AddText(*text, placement, state.alpha);
    }
    for (const auto& child : go.children()) {
        if (!child->activeSelf())
            continue;
        const RectTransform* childRect = RectTransform::Of(*child);
        // Objects without a rect transform are not UI; a canvas inside draws as its own.
        if (!childRect || childRect->canvas())
            continue;
        Visit(*child, *childRect, childRect->PlaceIn(placement), state);
    }
}

void UiBatcher::AddImage(const Image& image, const RectPlacement& p, float alpha) {
    const Color c = image.finalColor();
    if (c.a * alpha <= 0 || p.rect.width <= 0 || p.rect.height <= 0)
        return;
    const bool filled = image.type == Image::Type::Filled;
    if (filled && image.fillAmount() <= 0)
        return;
    // blurPanel says the material asks for a blur; blurBehind says this build also allows it. A
    // panel with the first but not the second is dimmed instead.
    const bool blurPanel = image.material && image.material->uiShader == UiShader::BlurBehind;
    const bool blurBehind = blurPanel && blur_;
    float blur = 0;
    if (blurPanel) {
        blur = image.material->GetFloat("_Size");
        if (blur <= 0)
            return;  // unblurred, the frame behind shows as it is
        if (blurBehind)
            backdropBlur_ = std::max(backdropBlur_, blur);
    }
    // The axis lengths are the scale from canvas units to pixels, needed because the shader takes
    // size and corner radius in pixels.
    const float scaleX = glm::length(p.axisX);
    const float scaleY = glm::length(p.axisY);
    UiVertex look{};
    look.color[0] = Channel(c.r);
    look.color[1] = Channel(c.g);
    look.color[2] = Channel(c.b);
    // A weak blur fades in rather than jumping from the sharp frame to the shrunk one.
    look.color[3] = Channel(c.a * alpha * (blurPanel ? std::min(blur, 1.0f) : 1.0f));
    if (blurPanel && !blurBehind) {
        look.color[0] = look.color[1] = look.color[2] = 0;
        look.color[3] = Channel(c.a * alpha * std::min(blur, 1.0f) * kDimInsteadOfBlur);
    }
    // Tests the rounded byte, not the float: an alpha of 0.001 passes the check at the top but
    // rounds to 0 here.
    if (look.color[3] == 0)
        return;  // it would cost every pixel it covers and change none
    look.size = {p.rect.width * scaleX, p.rect.height * scaleY};
    if (const Sprite* s = image.sprite) {
        look.shape = {static_cast<float>(s->shape), s->cornerRadius * std::min(scaleX, scaleY),
                      s->thickness, s->innerRatio};
        look.shape2 = {static_cast<float>(s->points), s->angle * math::kDeg2Rad};
    } else {
        look.shape = {static_cast<float>(glsl::kUiPlain), 0, 0, 0};
    }
    // Replaces any sprite shape set above, so a blur panel covers its whole rectangle with square
    // corners.
    if (blurBehind)
        look.shape = {static_cast<float>(glsl::kUiBlurBehind), 0, 0, 0};
    // Otherwise fill stays zero, and AddQuad reads a zero method as not filled.
    if (filled) {
        const float method = image.fillMethod == Image::FillMethod::Horizontal ? 1.0f
                             : image.fillMethod == Image::FillMethod::Vertical ? 2.0f
                                                                               : 3.0f;
        look.fill = {method, static_cast<float>(image.fillOrigin),
                     image.fillClockwise ? 1.0f : 0.0f, image.fillAmount()};
    }
    AddQuad(p, p.rect.min(), p.rect.max(), {0, 0}, {1, 1}, look);
}

void UiBatcher::AddText(const Text& text, const RectPlacement& p, float alpha) {
    const Color c = text.finalColor();
    if (!atlas_ || text.text.empty() || c.a * alpha <= 0)
        return;
    const Text::Layout& layout = LayoutOf(text, p.rect.size());
    const auto face = text.fontStyle == FontStyle::Bold ? TextAtlas::kBold : TextAtlas::kRegular;
    // A font size of 21 gives 0.5, so each glyph is drawn at half its baked size.
    const float em = layout.fontSize / TextAtlas::kBakeSize;  // canvas units per atlas pixel
    const float ascent = atlas_->ascent(face) * em;
    const float descent = atlas_->descent(face) * em;
    UiVertex look{};
    look.color[0] = Channel(c.r);
    look.color[1] = Channel(c.g);
    look.color[2] = Channel(c.b);
    look.color[3] = Channel(c.a * alpha);
    if (look.color[3] == 0)
        return;
    look.shape = {static_cast<float>(glsl::kUiText), 0, 0, 0};
    const float boxWidth = p.rect.width;
    // Relies on the anchors being numbered left, centre, right within each row of three.
    const int column = static_cast<int>(text.alignment) % 3;

    for (const Text::Line& line : layout.lines) {
        Decode(text.text, line.begin, line.end, codepoints_);
        float width = 0;
        TextAtlas::Glyph prev;
        // First pass: measures the line with real advances and kerning, since the alignment and
        // the squeeze need the full width before a glyph is placed.
        for (std::size_t i = 0; i < codepoints_.size(); ++i) {
            // Held by value because the next Find may clear the atlas and prev is still needed for
            // kerning.
            const TextAtlas::Glyph g = atlas_->Find(face, codepoints_[i]);
            width += g.advance + (i > 0 ? atlas_->Kerning(face, prev, g) : 0.0f);
            prev = g;
        }
        width *= em;
        if (width <= 0)
            continue;
        // The layout measured with nominal widths; the real line is placed by the same
        // alignment and shrunk when it would spill out of the rectangle.
        const float squeeze = boxWidth > 0 && width > boxWidth ? boxWidth / width : 1.0f;
        const float real = width * squeeze;
        float pen = column == 0   ? line.origin.x
                    : column == 1 ? line.origin.x + (line.width - real) * 0.5f
                                  : line.origin.x + line.width - real;
        // A squeezed line fills the box exactly, so it starts at the left edge whatever its
        // alignment.
        if (squeeze < 1)
            pen = 0;
        const float k = em * squeeze;
        // Centres the glyph height in the line, y up. With line height 24, ascent 15, descent -5
        // and no squeeze, the baseline is 2 + 5 = 7 above the line's origin, leaving 2 units free
        // above and below.
        const float baseline = line.origin.y +
                               (layout.lineHeight - (ascent - descent) * squeeze) * 0.5f -
                               descent * squeeze;
        const Vector2 origin = p.rect.min();
        for (std::size_t i = 0; i < codepoints_.size(); ++i) {
            const TextAtlas::Glyph g = atlas_->Find(face, codepoints_[i]);
            // prev still holds the last glyph of the measuring pass when i is 0, so the first
            // glyph must skip kerning.
            if (i > 0)
                pen += atlas_->Kerning(face, prev, g) * k;
            // Glyphs with nothing to draw add no quad but still move the pen.
            if (g.visible) {
                const Vector2 lo = origin + Vector2(pen, baseline) + g.offset * k;
                AddQuad(p, lo, lo + g.size * k, g.uv0, g.uv1, look);
            }
            pen += g.advance * k;
            prev = g;
        }
    }
}

// The returned reference stays good while other labels are added, as unordered_map does not move
// its elements; entries are erased only at the start of Build.
const Text::Layout& UiBatcher::LayoutOf(const Text& text, Vector2 box) {
    // Keyed by address but checked against every input, so a new label at a dead one's address
    // gets its own layout.
    CachedLayout& c = layouts_[&text];
    c.usedOn = builds_;
    // A fresh entry has a box of -1 by -1, which no real rectangle matches, so its first use
    // computes the layout. An input added to ComputeLayout must be compared and stored here too,
    // or labels keep a stale layout.
    if (c.text != text.text || c.box != box || c.fontSize != text.fontSize ||
        c.minFontSize != text.minFontSize || c.lineSpacing != text.lineSpacing ||
        c.alignment != text.alignment || c.wrap != text.wrap || c.bestFit != text.bestFit) {
        c.text = text.text;
        c.box = box;
        c.fontSize = text.fontSize;
        c.minFontSize = text.minFontSize;
        c.lineSpacing = text.lineSpacing;
        c.alignment = text.alignment;
        c.wrap = text.wrap;
        c.bestFit = text.bestFit;
        c.layout = text.ComputeLayout(box);
    }
    return c.layout;
}

void UiBatcher::AddQuad(const RectPlacement& p, Vector2 lo, Vector2 hi, Vector2 uv0, Vector2 uv1,
                        const UiVertex& look) {
    // Taken before the four corners are pushed. They go in as lo, lower right, hi, upper left, so
    // a base of 4 gives triangles 4 5 6 and 4 6 7.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    UiVertex v = look;
    v.position = p.ToScreen(lo);
    v.uv = uv0;
    vertices_.push_back(v);
    v.position = p.ToScreen({hi.x, lo.y});
    v.uv = {uv1.x, uv0.y};
    vertices_.push_back(v);
    v.position = p.ToScreen(hi);
    v.uv = uv1;
    vertices_.push_back(v);
    v.position = p.ToScreen({lo.x, hi.y});
    v.uv = {uv0.x, uv1.y};
    vertices_.push_back(v);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});

    const int kind = static_cast<int>(look.shape.x);
    // The plain program is used only without a fill; a filled image with no sprite goes to Shape.
    const UiProgram program = kind == glsl::kUiText                        ? UiProgram::Text
                              : kind == glsl::kUiBlurBehind                ? UiProgram::Blur
                              : kind == glsl::kUiPlain && look.fill.x == 0 ? UiProgram::Plain
                                                                           : UiProgram::Shape;
    // Shape and fill are zeroed for the other programs so that they cannot split a run, for
    // example between a filled and an unfilled blur panel.
    const int shape = program == UiProgram::Shape ? kind : 0;
    const bool filled = program == UiProgram::Shape && look.fill.x != 0;
    // Only the last run may grow, since joining an earlier one would change the drawing order. The
    // indices are already in, hence the minus 6: one image followed by two glyphs gives a text run
    // with firstIndex 6 and indexCount 12.
    if (runs_.empty() || runs_.back().program != program || runs_.back().shape != shape ||
        runs_.back().filled != filled)
        runs_.push_back({program, shape, filled, static_cast<int>(indices_.size()) - 6, 0});
    runs_.back().indexCount += 6;
}

}  // namespace engine
