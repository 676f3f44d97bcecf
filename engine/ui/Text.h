#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FontStyle { Normal, Bold };

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A label. Until the real font is in, text is measured with fixed metrics: every character
// (UTF-8 code point) advances 0.55 × the font size and a line is 1.2 × the font size tall,
// times lineSpacing. Labels let touches through unless raycastTarget is set.
class Text : public Graphic {
public:
    static constexpr float kAdvance = 0.55f;
    static constexpr float kLineHeight = 1.2f;

    std::string text;
    float fontSize = 40;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Break lines at spaces to fit the rectangle's width (a word longer than a line is broken
    // between characters); off, each line of the text runs as long as it is.
    bool wrap = true;
    // Shrink the font, down to minFontSize, until the text fits the rectangle.
    bool bestFit = false;
    float minFontSize = 10;
    float lineSpacing = 1;

    Text();

    struct Line {
        std::size_t begin = 0, end = 0;  // bytes of `text`
        float width = 0;
        Vector2 origin{0, 0};  // bottom-left of the line's box, from the box's bottom-left
    };
    struct Layout {
        float fontSize = 0;  // after best fit
        float lineHeight = 0;
        Vector2 size{0, 0};  // of the block of lines
        std::vector<Line> lines;
    };
    // The text laid out in a box of the given size, or in the rectangle.
    Layout ComputeLayout(Vector2 box) const;
    Layout ComputeLayout() const;
    // The widest line without wrapping.
    float preferredWidth() const { return MeasureWidth(text, fontSize); }

    static int CountCharacters(std::string_view s);
    // The widest of the lines of `s`.
    static float MeasureWidth(std::string_view s, float fontSize);

private:
    void BreakLines(Vector2 box, float size, std::vector<Line>& out) const;
};

}  // namespace engine
