#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

// Glyphs of the DejaVu faces as signed distance fields in one single-channel texture image, so
// one bake serves every text size. Glyphs are baked on first use (with stb_truetype) and packed
// in rows; the rows changed since the last upload are reported for the renderer to send.
// Metrics are in pixels of the bake size, y up from the baseline.
class TextAtlas {
public:
    static constexpr int kSize = 1024;
    static constexpr float kBakeSize = 42;  // pixels per em
    static constexpr int kPadding = 5;      // distance field reach around each glyph
    enum Face { kRegular = 0, kBold = 1 };

    struct Glyph {
        int index = 0;  // in the face
        float advance = 0;
        Vector2 offset{0, 0};  // bottom-left of the quad from the pen on the baseline
        Vector2 size{0, 0};
        Vector2 uv0{0, 0};  // bottom-left texture coordinate
        Vector2 uv1{0, 0};  // top-right
        bool visible = false;
    };

    TextAtlas();
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // Reads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `folder`. False, with the reason, when
    // the regular face cannot be read; a missing bold face falls back to the regular one.
    bool Load(const std::string& folder, std::string& error);
    bool loaded() const { return faces_[kRegular] != nullptr; }

    // The glyph of a code point (the face's missing-glyph box when it has none). Copy what you
    // keep: finding a new glyph may clear a full atlas.
    const Glyph& Find(Face face, char32_t codepoint);
    float Kerning(Face face, const Glyph& left, const Glyph& right) const;
    float ascent(Face face) const;
    float descent(Face face) const;  // negative: below the baseline

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Rows [dirtyBegin, dirtyEnd) changed since MarkUploaded; equal when nothing did.
    int dirtyBegin() const { return dirtyBegin_; }
    int dirtyEnd() const { return dirtyEnd_; }
    void MarkUploaded();
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }
    // Bumped each time a full atlas is cleared to make room.
    int generation() const { return generation_; }

private:
    struct FaceData;

    static std::unique_ptr<FaceData> ReadFace(const std::string& path);
    Glyph Bake(Face face, char32_t codepoint);
    bool Place(int width, int height, int& x, int& y);
    void Clear();

    std::array<std::unique_ptr<FaceData>, 2> faces_;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    int rowHeight_ = 0;
    int dirtyBegin_ = 0;
    int dirtyEnd_ = 0;
    int generation_ = 0;
};

}  // namespace engine
