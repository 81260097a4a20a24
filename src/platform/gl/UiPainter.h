// Draws the retained user interface into the sprite batch each frame: every graphic the UI
// system lists, in its drawing order. Images show their atlas sprite (or plain colour), filled
// images only their share (radial fills as a pie clockwise from the top); texts are laid out in their
// rectangle by the alignment, wrapped at its width and clipped to it; a control's target graphic darkens
// while it is pressed.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Graphic;
class GlTextureCache;
class GlyphAtlas;
class Image;
class SpriteBatch;
class Text;
class World;

class UiPainter {
public:
    /// Tint of a pressed control's graphic.
    static constexpr float kPressedTint = 0.78f;

    /// atlas and textures must outlive the painter.
    UiPainter(World& world, GlyphAtlas& glyphs, GlTextureCache& textures);
    void Paint(SpriteBatch& batch);

private:
    void PaintImage(const Image& image, Color color, SpriteBatch& batch);
    void PaintText(const Text& text, Color color, SpriteBatch& batch);
    void PaintRadial(const Rect& quad, const Rect& uv, float fill, unsigned texture, Color color,
                     SpriteBatch& batch);

    World& world_;
    GlyphAtlas& glyphs_;
    GlTextureCache& textures_;
    std::vector<Graphic*> graphics_;
    std::vector<char32_t> codepoints_;
};

}  // namespace platform
