#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/ScreenPixels.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Every label a picture shows is large enough and stands out from what is behind it: a font of
// at least 28 px on the 1080-wide reference screen (14 px at 540) and a contrast of at least
// 4.5:1 (the luminance ratio) between its colour and the colour round its letters, read from
// the picture itself. Labels that do not show (hidden, see-through, under another panel, off
// the screen) are left out.
namespace textcheck {

inline constexpr float kMinReferencePx = 28;
inline constexpr float kMinContrast = 4.5f;

inline double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// Relative luminance of an sRGB colour, 0..1.
inline double Luminance(double r, double g, double b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}
inline double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Reading {
    std::string text;
    float referencePx = 0;  // the laid-out font size on the 1080-wide screen
    double contrast = 0;
    bool shows = false;  // enough of the label's colour inside its lines to be seen
};

// The label as the picture shows it.
inline Reading Read(const engine::Text& label, const Pixels& picture) {
    Reading r;
    r.text = label.text;
    engine::RectTransform* rect = label.rectTransform();
    if (!rect || picture.width <= 0)
        return r;
    const auto corners = rect->GetWorldCorners();
    const engine::Vector2 units = rect->rect().size();
    if (units.x <= 0 || units.y <= 0)
        return r;
    const float ppu = (corners[2].y - corners[0].y) / units.y;  // pixels per canvas unit
    const engine::Text::Layout layout = label.ComputeLayout();
    r.referencePx = layout.fontSize * ppu * 1080.0f / static_cast<float>(picture.width);

    const engine::Color c = label.finalColor();
    const double textLum = Luminance(c.r, c.g, c.b);
    std::vector<double> behind;
    int glyph = 0, all = 0;
    int quarters[4] = {0, 0, 0, 0};  // the label's colour in each quarter of its lines' width
    for (const engine::Text::Line& line : layout.lines) {
        const int x0 = static_cast<int>(corners[0].x + line.origin.x * ppu);
        const int y0 = static_cast<int>(corners[0].y + line.origin.y * ppu);
        const int x1 = static_cast<int>(x0 + line.width * ppu);
        const int y1 = static_cast<int>(y0 + layout.lineHeight * ppu);
        for (int y = std::max(0, y0); y < std::min(picture.height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(picture.width, x1); ++x) {
                const unsigned char* p = picture.At(x, y);
                const double rr = p[0] / 255.0, gg = p[1] / 255.0, bb = p[2] / 255.0;
                ++all;
                if (std::abs(rr - c.r) + std::abs(gg - c.g) + std::abs(bb - c.b) < 0.2) {
                    ++glyph;
                    ++quarters[std::clamp(4 * (x - x0) / std::max(1, x1 - x0), 0, 3)];
                    continue;
                }
                behind.push_back(Luminance(rr, gg, bb));
            }
        }
    }
    // A label under another panel, or fading, has few pixels of its colour left, or only where
    // another label's letters happen to match it: its colour must show along its whole width.
    const int spread =
        (quarters[0] > 0) + (quarters[1] > 0) + (quarters[2] > 0) + (quarters[3] > 0);
    r.shows = all > 0 && glyph >= std::max(6, all / 40) && spread >= 3 && !behind.empty();
    if (!r.shows)
        return r;
    // The middle of what is round the letters: their soft edges do not pull it towards them.
    std::nth_element(behind.begin(), behind.begin() + static_cast<long>(behind.size() / 2),
                     behind.end());
    r.contrast = Contrast(textLum, behind[behind.size() / 2]);
    return r;
}

inline void Collect(engine::GameObject& go, std::vector<const engine::Text*>& out) {
    if (!go.activeSelf())
        return;
    if (const auto* t = go.GetComponent<engine::Text>()) {
        if (t->enabled())
            out.push_back(t);
    }
    const engine::Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i)
        Collect(t.GetChild(i).gameObject(), out);
}

// The labels on screen now: active, drawn, with letters to read and not see-through.
inline std::vector<const engine::Text*> Showing(engine::Engine& engine) {
    std::vector<const engine::Text*> all;
    for (int i = 0; i < engine.scenes.sceneCount(); ++i) {
        for (const auto& root : engine.scenes.GetSceneAt(i).rootObjects())
            Collect(*root, all);
    }
    for (const auto& root : engine.scenes.persistentScene().rootObjects())
        Collect(*root, all);
    std::vector<const engine::Text*> out;
    for (const engine::Text* t : all) {
        if (t->text.find_first_not_of(" \n") == std::string::npos)
            continue;
        const float alpha = t->finalColor().a * engine::CanvasGroup::StateAt(t->gameObject()).alpha;
        if (alpha < 0.95f)
            continue;
        out.push_back(t);
    }
    return out;
}

// Checks every label the picture `name` shows.
inline void ExpectReadable(engine::Engine& engine, const Pixels& picture, const std::string& name) {
    for (const engine::Text* label : Showing(engine)) {
        const Reading r = Read(*label, picture);
        if (!r.shows)
            continue;
        EXPECT_GE(r.referencePx, kMinReferencePx)
            << name << ": \"" << r.text << "\" (" << label->gameObject().name() << ") is "
            << r.referencePx << " px on the 1080-wide screen";
        EXPECT_GE(r.contrast, kMinContrast)
            << name << ": \"" << r.text << "\" (" << label->gameObject().name() << ") stands "
            << r.contrast << ":1 against what is behind it";
    }
}

}  // namespace textcheck
