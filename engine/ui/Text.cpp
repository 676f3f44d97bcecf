/*
 * Breaks a label's text into lines and places them in a box. Characters are counted as UTF-8 code
 * points with one shared advance, so widths come from counts alone. ComputeLayout() picks a font
 * size, with best fit by trying BreakLines() at several, then breaks the text at the chosen size
 * and aligns the lines. Lines hold byte offsets into `text`, so a layout is out of date once the
 * text changes.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// UTF-8 bytes after the first of a code point have the form 10xxxxxx.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte after the code point that starts at `i`.
std::size_t NextCharacter(std::string_view s, std::size_t i) {
    ++i;
    while (i < s.size() && IsContinuation(s[i]))
        ++i;
    return i;
}

constexpr float kSlack = 1e-3f;  // so a box sized to the text exactly still holds it

}  // namespace

Text::Text() {
    raycastTarget = false;
}

int Text::CountCharacters(std::string_view s) {
    int n = 0;
    for (char c : s)
        n += IsContinuation(c) ? 0 : 1;
    return n;
}

float Text::MeasureWidth(std::string_view s, float fontSize) {
    int widest = 0;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find('\n', start);
        if (end == std::string_view::npos)
            end = s.size();
        widest = std::max(widest, CountCharacters(s.substr(start, end - start)));
        start = end + 1;
    }
    return static_cast<float>(widest) * kAdvance * fontSize;
}

void Text::BreakLines(Vector2 box, float size, std::vector<Line>& out) const {
    out.clear();
    const std::string_view s = text;
    if (s.empty())
        return;
    const float advance = kAdvance * size;
    int maxChars = INT_MAX;
    // At least one character per line, or a narrow box would never get through the text. A box 100
    // wide with an advance of 12 takes 8.
    if (wrap && advance > 0)
        maxChars = std::max(1, static_cast<int>(std::floor((box.x + kSlack) / advance)));
    auto push = [&](std::size_t b, std::size_t e, int chars) {
        Line line;
        line.begin = b;
        line.end = e;
        line.width = static_cast<float>(chars) * advance;
        out.push_back(line);
    };

    std::size_t paragraph = 0;
    // With `<=`, text ending in a newline gets an empty last line.
    while (paragraph <= s.size()) {
        std::size_t stop = s.find('\n', paragraph);
        if (stop == std::string_view::npos)
            stop = s.size();
        std::size_t i = paragraph;
        bool first = true;
        for (;;) {
            // Leading spaces of a paragraph are kept; only continued lines skip them.
            if (!first) {
                // A line broken at spaces drops them.
                while (i < stop && s[i] == ' ')
                    ++i;
                if (i >= stop)
                    break;
            }
            first = false;
            const std::size_t begin = i;
            std::size_t end = i;
            int chars = 0;
            while (end < stop) {
                std::size_t wordStart = end;
                int spaces = 0;
                while (wordStart < stop && s[wordStart] == ' ') {
                    ++wordStart;
                    ++spaces;
                }
                std::size_t wordEnd = wordStart;
                int wordChars = 0;
                while (wordEnd < stop && s[wordEnd] != ' ') {
                    wordEnd = NextCharacter(s, wordEnd);
                    ++wordChars;
                }
                if (wordChars == 0)
                    break;  // trailing spaces
                // The spaces before a word count only if the word fits too. With 7 characters
                // allowed, "aa bbb cc" takes 2, then 2 + 1 + 3 = 6, but 6 + 1 + 2 = 9 is too many,
                // so "cc" starts the next line.
                if (chars + spaces + wordChars <= maxChars) {
                    chars += spaces + wordChars;
                    end = wordEnd;
                    continue;
                }
                if (chars == 0) {
                    // A word longer than a line: as many characters as fit.
                    while (chars < maxChars && end < stop) {
                        end = NextCharacter(s, end);
                        ++chars;
                    }
                }
                break;
            }
            push(begin, end, chars);
            i = end;
            if (i >= stop)
                break;
        }
        paragraph = stop + 1;
    }
}

Text::Layout Text::ComputeLayout(Vector2 box) const {
    Layout layout;
    auto fits = [&](float size) {
        BreakLines(box, size, layout.lines);
        const float height =
            static_cast<float>(layout.lines.size()) * kLineHeight * lineSpacing * size;
        if (height > box.y + kSlack)
            return false;
        for (const Line& line : layout.lines) {
            // Too wide is still possible here: wrapping may be off, or a single character may be
            // wider than the box.
            if (line.width > box.x + kSlack)
                return false;
        }
        return true;
    };

    float size = fontSize;
    if (bestFit && !fits(fontSize)) {
        // The largest whole size that fits; the smallest allowed when none does.
        int lo = static_cast<int>(std::ceil(minFontSize));
        int hi = static_cast<int>(std::floor(fontSize));
        size = minFontSize;
        // Binary search, which counts on smaller sizes fitting whenever a larger one does. From 10
        // to 40 it tries 25, then 33 if that fits or 17 if not.
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (fits(static_cast<float>(mid))) {
                size = static_cast<float>(mid);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    // The last size tried need not be the one chosen, so the lines are rebuilt.
    BreakLines(box, size, layout.lines);

    layout.fontSize = size;
    layout.lineHeight = kLineHeight * lineSpacing * size;
    float widest = 0;
    for (const Line& line : layout.lines)
        widest = std::max(widest, line.width);
    layout.size = {widest, layout.lineHeight * static_cast<float>(layout.lines.size())};

    // The alignment's number is read as row * 3 + column: 5 gives column 2 and row 1, right and
    // middle.
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    // y grows upwards from the box's bottom. A block 40 high centred in 100 has its top at 70,
    // with 30 free above and below.
    float top = box.y;
    if (row == 1)
        top = (box.y + layout.size.y) * 0.5f;
    else if (row == 2)
        top = layout.size.y;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        Line& line = layout.lines[i];
        const float x = column == 0   ? 0
                        : column == 1 ? (box.x - line.width) * 0.5f
                                      : box.x - line.width;
        // The origin is the line's lower-left corner, hence i + 1: the first line's origin is one
        // line height below the top.
        line.origin = {x, top - layout.lineHeight * static_cast<float>(i + 1)};
    }
    return layout;
}

Text::Layout Text::ComputeLayout() const {
    const RectTransform* rt = rectTransform();
    return ComputeLayout(rt ? rt->rect().size() : Vector2(0));
}

}  // namespace engine
