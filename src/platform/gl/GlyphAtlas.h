// Glyphs of one TrueType font (face 0 of a .ttf or .ttc) rasterised on demand into one GL
// texture, so any text the game shows, Chinese included, costs only the glyphs it uses. When
// the texture is full it is emptied and refilled from the glyphs asked for next.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class GlyphAtlas {
public:
    /// A glyph at one pixel size: its quad relative to the pen on the baseline (y up) and where
    /// it lies in the texture (uv, origin at the texture's first row).
    struct Glyph {
        float advance = 0;  ///< Pixels to the next pen position.
        Rect quad;          ///< Pixels from the pen; empty for blanks.
        Rect uv;            ///< Fractions of the texture.
    };

    /// Null with a reason when the font cannot be read. Needs a current GL context.
    static std::unique_ptr<GlyphAtlas> Open(const std::filesystem::path& font, std::string& error,
                                            int textureSize = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// The glyph of a code point at a pixel height (rounded to whole pixels, at least 4).
    const Glyph& Get(char32_t codepoint, float pixelHeight);
    /// Pixels from the baseline up to the top of a line, and down to its bottom (positive).
    float Ascent(float pixelHeight) const;
    float Descent(float pixelHeight) const;
    /// Pixels between the baselines of two lines.
    float LineHeight(float pixelHeight) const;

    unsigned texture() const { return texture_; }
    /// Times the texture was emptied because it was full (diagnostics).
    int resets() const { return resets_; }

private:
    GlyphAtlas() = default;
    bool Bake(char32_t codepoint, int pixels, Glyph& out);
    void Reset();

    struct Font;
    std::unique_ptr<Font> font_;
    unsigned texture_ = 0;
    int size_ = 0;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<std::uint8_t> scratch_;
    int resets_ = 0;
};

}  // namespace platform
