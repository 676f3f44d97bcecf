/*
 * Bakes glyphs on demand as signed distance fields into one square image in memory, one byte per
 * pixel. Load comes first, since it reads the faces and sizes the image. Find then answers from
 * its cache or has Bake draw the glyph where Place finds room, and the touched rows widen a dirty
 * range until MarkUploaded empties it. When the image is full everything is dropped and
 * generation_ goes up, so texture coordinates taken earlier no longer hold.
 */
#include "engine/platform/gl/TextAtlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

// info points into the bytes of file, so file must not change or be freed while info is in use.
// scale turns font units into pixels at the bake size.
struct TextAtlas::FaceData {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale = 1;
    float ascent = 0;
    float descent = 0;
};

namespace {

constexpr unsigned char kOnEdge = 128;
// The field falls from kOnEdge at the outline to 0 at kPadding pixels outside it, so it fades out
// just within the padding.
constexpr float kDistanceScale = static_cast<float>(kOnEdge) / TextAtlas::kPadding;

}  // namespace

std::unique_ptr<TextAtlas::FaceData> TextAtlas::ReadFace(const std::string& path) {
    // Opening at the end lets tellg give the size; seekg goes back before the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr;
    // Read at its exact size: the faces stay in memory for baking, and growing the buffer while
    // reading would leave it up to twice as large.
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return nullptr;
    auto face = std::make_unique<TextAtlas::FaceData>();
    face->file.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(face->file.data()), size))
        return nullptr;
    if (face->file.empty() || !stbtt_InitFont(&face->info, face->file.data(),
                                              stbtt_GetFontOffsetForIndex(face->file.data(), 0)))
        return nullptr;
    face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, TextAtlas::kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    face->ascent = static_cast<float>(ascent) * face->scale;
    face->descent = static_cast<float>(descent) * face->scale;
    return face;
}

TextAtlas::TextAtlas() = default;
TextAtlas::~TextAtlas() = default;

bool TextAtlas::Load(const std::string& folder, std::string& error) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    auto regular = ReadFace(base + "DejaVuSans.ttf");
    if (!regular) {
        error = "cannot read the font " + base + "DejaVuSans.ttf";
        return false;
    }
    faces_[kRegular] = std::move(regular);
    // The bold face is optional: when it cannot be read the slot stays null and lookups use the
    // regular one.
    faces_[kBold] = ReadFace(base + "DejaVuSans-Bold.ttf");
    pixels_.assign(static_cast<std::size_t>(kSize) * kSize, 0);
    Clear();
    return true;
}

const TextAtlas::Glyph& TextAtlas::Find(Face face, char32_t codepoint) {
    // The face is swapped before the key is made, so bold requests without a bold font share the
    // regular glyphs' entries.
    if (!faces_[face])
        face = kRegular;
    // The face fills the top byte and the codepoint the lower 24 bits, enough for Unicode's
    // highest, 0x10FFFF. Face value 1 with 'A' (0x41) gives 0x01000041.
    const std::uint32_t key = static_cast<std::uint32_t>(face) << 24 | (codepoint & 0xffffffu);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end())
        return it->second;
    // Baking may clear a full atlas (and every glyph found before); this one is then the first
    // of the fresh atlas.
    const Glyph glyph = Bake(face, codepoint);
    // The reference lasts only until a later Find clears the map, so a glyph kept across lookups
    // must be copied.
    return glyphs_.emplace(key, glyph).first->second;
}

TextAtlas::Glyph TextAtlas::Bake(Face face, char32_t codepoint) {
    Glyph g;
    const FaceData* data = faces_[face].get();
    if (!data)
        return g;
    // A codepoint the font lacks gives index 0, the font's missing-glyph shape, which is baked
    // like any other.
    g.index = stbtt_FindGlyphIndex(&data->info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&data->info, g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * data->scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&data->info, data->scale, g.index, kPadding, kOnEdge,
                                           kDistanceScale, &w, &h, &xoff, &yoff);
    if (!sdf)
        return g;  // nothing to draw: a space
    int x = 0, y = 0;
    // A second failure, on an emptied atlas, means the glyph itself is too large. It is returned
    // with its advance alone, and its field is freed first.
    if (!Place(w, h, x, y)) {
        Clear();
        ++generation_;
        if (!Place(w, h, x, y)) {
            stbtt_FreeSDF(sdf, nullptr);
            return g;
        }
    }
    // stb's rows run downwards; the atlas keeps them so, and the quad maps its top to row y.
    for (int row = 0; row < h; ++row)
        std::memcpy(
            &pixels_[static_cast<std::size_t>(y + row) * kSize + static_cast<std::size_t>(x)],
            sdf + static_cast<std::size_t>(row) * static_cast<std::size_t>(w),
            static_cast<std::size_t>(w));
    stbtt_FreeSDF(sdf, nullptr);
    // Equal ends mean an empty range, whose begin of 0 must not enter the minimum. After an
    // upload, a glyph at y = 40 of height 20 gives 40 to 60; one at y = 10 of height 15 then
    // widens it to 10 to 60.
    dirtyBegin_ = dirtyBegin_ == dirtyEnd_ ? y : std::min(dirtyBegin_, y);
    dirtyEnd_ = std::max(dirtyEnd_, y + h);
    g.visible = true;
    // stb measures yoff downwards from the baseline to the top, while offset is the lower left
    // corner with y up. With yoff = -30 and h = 36 the bottom is at -6, below the baseline.
    g.offset = {static_cast<float>(xoff), -static_cast<float>(yoff + h)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    const float inv = 1.0f / kSize;
    // uv0 belongs to that lower left corner, hence the larger y.
    g.uv0 = {static_cast<float>(x) * inv, static_cast<float>(y + h) * inv};
    g.uv1 = {static_cast<float>(x + w) * inv, static_cast<float>(y) * inv};
    return g;
}

bool TextAtlas::Place(int width, int height, int& x, int& y) {
    if (width + 1 > kSize || height + 1 > kSize)
        return false;
    // Glyphs fill rows from left to right with a pixel between them, so filtering does not blend
    // neighbours. A row starting at y = 1 whose tallest glyph is 30 is followed by one at y = 32.
    if (cursorX_ + width + 1 > kSize) {
        cursorX_ = 1;
        cursorY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (cursorY_ + height + 1 > kSize)
        return false;
    x = cursorX_;
    y = cursorY_;
    cursorX_ += width + 1;
    rowHeight_ = std::max(rowHeight_, height);
    return true;
}

void TextAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    glyphs_.clear();
    cursorX_ = 1;
    cursorY_ = 1;
    rowHeight_ = 0;
    // The whole image counts as changed, so the next upload also wipes the old glyphs from the
    // texture.
    dirtyBegin_ = 0;
    dirtyEnd_ = kSize;
}

void TextAtlas::MarkUploaded() {
    dirtyBegin_ = dirtyEnd_ = 0;
}

float TextAtlas::Kerning(Face face, const Glyph& left, const Glyph& right) const {
    // The fallback matches the one in Find, because glyph indices mean something only in the font
    // they came from. Both glyphs must have been found with this same face.
    const FaceData* data = faces_[face] ? faces_[face].get() : faces_[kRegular].get();
    if (!data)
        return 0;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&data->info, left.index, right.index)) *
           data->scale;
}

float TextAtlas::ascent(Face face) const {
    const FaceData* data = faces_[face] ? faces_[face].get() : faces_[kRegular].get();
    return data ? data->ascent : 0;
}

float TextAtlas::descent(Face face) const {
    const FaceData* data = faces_[face] ? faces_[face].get() : faces_[kRegular].get();
    return data ? data->descent : 0;
}

}  // namespace engine
