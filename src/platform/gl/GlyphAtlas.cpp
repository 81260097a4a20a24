/*
 * Rasterises glyphs on first use and packs them in rows into a one-channel texture. Get looks a
 * glyph up by code point and pixel size; on a miss, Bake draws it at the pen position and moves
 * the pen on. When Bake finds no room, Reset forgets every glyph and packing restarts at the first
 * row. Open creates both the font and the texture, which the other methods rely on.
 */
#include "platform/gl/GlyphAtlas.h"

#include <epoxy/gl.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Resources.h"

namespace platform {

// info keeps pointers into data, so data must not be changed or reallocated once stbtt_InitFont
// has run.
struct GlyphAtlas::Font {
    std::vector<std::uint8_t> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

std::unique_ptr<GlyphAtlas> GlyphAtlas::Open(const std::filesystem::path& font, std::string& error,
                                             int textureSize) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(font);
    if (!bytes || bytes->empty()) {
        error = "the font " + font.string() + " is missing";
        return nullptr;
    }
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->font_ = std::make_unique<Font>();
    Font& f = *atlas->font_;
    f.data = std::move(*bytes);
    const int offset = stbtt_GetFontOffsetForIndex(f.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f.info, f.data.data(), offset)) {
        error = "the font " + font.string() + " is not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
    atlas->size_ = textureSize;
    glGenTextures(1, &atlas->texture_);
    glBindTexture(GL_TEXTURE_2D, atlas->texture_);
    // Zeros make texels that no glyph has covered yet read as transparent.
    std::vector<std::uint8_t> zero(
        static_cast<std::size_t>(textureSize) * static_cast<std::size_t>(textureSize), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, textureSize, textureSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // One channel of coverage read as white with that opacity.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    atlas->glyphs_.reserve(1024);
    return atlas;
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_)
        glDeleteTextures(1, &texture_);
}

float GlyphAtlas::Ascent(float pixelHeight) const {
    return stbtt_ScaleForPixelHeight(&font_->info, pixelHeight) * static_cast<float>(font_->ascent);
}

// Fonts usually store descent as a negative number, below the baseline; the minus sign turns it
// into a distance.
float GlyphAtlas::Descent(float pixelHeight) const {
    return -stbtt_ScaleForPixelHeight(&font_->info, pixelHeight) * static_cast<float>(font_->descent);
}

float GlyphAtlas::LineHeight(float pixelHeight) const {
    const Font& f = *font_;
    return stbtt_ScaleForPixelHeight(&f.info, pixelHeight) *
           static_cast<float>(f.ascent - f.descent + f.lineGap);
}

// The texels stay as they are; later bakes write over them.
void GlyphAtlas::Reset() {
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    ++resets_;
}

// The reference survives the adding of other glyphs, since unordered_map does not move its
// elements, but a Reset inside a later Get destroys it. Sizes share an entry after rounding: 'A'
// at 23.6 and at 24.4 both use the key (24 << 32) | 65.
const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codepoint, float pixelHeight) {
    const int pixels = std::max(4, static_cast<int>(std::lround(pixelHeight)));
    const std::uint64_t key = (static_cast<std::uint64_t>(pixels) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return it->second;
    Glyph g;
    if (!Bake(codepoint, pixels, g)) {
        // Full: start over. Glyphs handed out earlier this frame point at stale texels for one
        // frame; the next frame bakes them again.
        Reset();
        // This one finds room: Bake places only glyphs of at most size_ - 2 texels a side, and
        // those fit from pen 1, 1.
        Bake(codepoint, pixels, g);
    }
    return glyphs_.emplace(key, g).first->second;
}

// False means only that the texture has no room left; out.advance is set by then, but nothing is
// drawn.
bool GlyphAtlas::Bake(char32_t codepoint, int pixels, Glyph& out) {
    const Font& f = *font_;
    const float scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(pixels));
    const int index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f.info, index, &advance, &bearing);
    out.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // Blanks such as the space take no texture room but still carry their advance.
    if (w <= 0 || h <= 0) {
        out.quad = {};
        out.uv = {};
        return true;
    }
    if (w + 2 > size_ || h + 2 > size_)
        return true;  // larger than the whole texture: drawn as a blank
    // One texel is left between glyphs so that linear filtering does not pick up a neighbour. In a
    // 1024 texture, pen x 1000 and width 30 give 1031, so a new row starts; below a row 20 high at
    // y 1 it lies at y 22.
    if (penX_ + w + 1 > size_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > size_)
        return false;
    scratch_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    stbtt_MakeGlyphBitmap(&f.info, scratch_.data(), w, h, w, scale, scale, index);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, w, h, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
    const float s = static_cast<float>(size_);
    // stb's boxes grow downward from the baseline; ours grow upward.
    out.quad = {static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(w),
                static_cast<float>(h)};
    out.uv = {static_cast<float>(penX_) / s, static_cast<float>(penY_) / s, static_cast<float>(w) / s,
              static_cast<float>(h) / s};
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

}  // namespace platform
