#include "platform/gl/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/gl/GlyphAtlas.h"
#include "platform/gl/SpriteBatch.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Utf8.h"

namespace platform {

namespace {

// Texture rectangles are stored from the image's top row; quads are built from the bottom.
Rect FromTop(const Rect& uv) {
    return {uv.x, uv.y + uv.height, uv.width, -uv.height};
}

// Cuts a quad (and the matching part of its texture rectangle) to a clip rectangle.
bool Clip(Rect& quad, Rect& uv, const Rect& clip) {
    const float x0 = std::max(quad.x, clip.x), y0 = std::max(quad.y, clip.y);
    const float x1 = std::min(quad.x + quad.width, clip.x + clip.width);
    const float y1 = std::min(quad.y + quad.height, clip.y + clip.height);
    if (x1 <= x0 || y1 <= y0)
        return false;
    const float su = uv.width / quad.width, sv = uv.height / quad.height;
    uv = {uv.x + (x0 - quad.x) * su, uv.y + (y0 - quad.y) * sv, (x1 - x0) * su, (y1 - y0) * sv};
    quad = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

Color Tint(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

UiPainter::UiPainter(World& world, GlyphAtlas& glyphs, GlTextureCache& textures)
    : world_(world), glyphs_(glyphs), textures_(textures) {
    graphics_.reserve(256);
    codepoints_.reserve(256);
}

void UiPainter::Paint(SpriteBatch& batch) {
    UISystem& ui = UISystem::Of(world_);
    ui.CollectDrawList(graphics_);
    const Selectable* pressed = ui.pressedControl();
    const Graphic* pressedGraphic = pressed ? pressed->targetGraphic.Get() : nullptr;
    for (const Graphic* g : graphics_) {
        Color color = g->color;
        if (g == pressedGraphic)
            color = Tint(color, kPressedTint);
        if (const auto* image = dynamic_cast<const Image*>(g))
            PaintImage(*image, color, batch);
        else if (const auto* text = dynamic_cast<const Text*>(g))
            PaintText(*text, color, batch);
    }
}

void UiPainter::PaintImage(const Image& image, Color color, SpriteBatch& batch) {
    const RectTransform* rt = image.rectTransform();
    if (!rt)
        return;
    Rect quad = rt->pixelRect();
    unsigned texture = 0;
    Rect uv{0, 0, 1, 1};
    if (const std::optional<Sprite>& sprite = image.sprite(); sprite && sprite->atlas) {
        texture = textures_.Get(sprite->atlas->imagePath());
        uv = FromTop(sprite->uv);
    }
    if (image.type == ImageType::Filled) {
        const float f = image.fillAmount();
        switch (image.fillMethod) {
            case FillMethod::Horizontal:
                quad.width *= f;
                uv.width *= f;
                break;
            case FillMethod::Vertical:
                quad.height *= f;
                uv.height *= f;
                break;
            case FillMethod::Radial360:
                if (f < 1) {
                    PaintRadial(quad, uv, f, texture, color, batch);
                    return;
                }
                break;
        }
    }
    batch.Add(texture, quad, uv, color);
}

void UiPainter::PaintRadial(const Rect& quad, const Rect& uv, float fill, unsigned texture, Color color,
                            SpriteBatch& batch) {
    // A pie clockwise from the top: triangles from the centre to the rectangle's edge, broken at
    // its corners and at the end angle.
    const Vector2 c(quad.x + quad.width * 0.5f, quad.y + quad.height * 0.5f);
    const Vector2 half(quad.width * 0.5f, quad.height * 0.5f);
    auto edge = [&](float degrees) {
        const Vector2 d(std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad));
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    auto uvOf = [&](Vector2 p) {
        return Vector2(uv.x + (p.x - quad.x) / quad.width * uv.width,
                       uv.y + (p.y - quad.y) / quad.height * uv.height);
    };
    const float corner = std::atan2(half.y, half.x) * kRad2Deg;
    const float breaks[] = {90, corner, -corner, -180 + corner, -180 - corner, -270};
    const float end = 90 - 360 * fill;
    for (int i = 0; i + 1 < 6 && breaks[i] > end; ++i) {
        const Vector2 a = edge(breaks[i]), b = edge(std::max(breaks[i + 1], end));
        const Vector2 p[3] = {c, a, b};
        const Vector2 t[3] = {uvOf(c), uvOf(a), uvOf(b)};
        batch.AddTriangle(texture, p, t, color);
    }
}

void UiPainter::PaintText(const Text& text, Color color, SpriteBatch& batch) {
    const RectTransform* rt = text.rectTransform();
    if (!rt || text.text().empty())
        return;
    const Rect box = rt->pixelRect();
    const float px = static_cast<float>(text.fontSize) * rt->scaleFactor();
    if (px < 1 || box.width <= 0 || box.height <= 0)
        return;
    codepoints_.clear();
    AppendCodepoints(text.text(), codepoints_);
    const std::size_t n = codepoints_.size();

    // Lines end at a line break or where the next glyph would cross the right edge.
    auto lineEnd = [&](std::size_t start, float& width) {
        width = 0;
        std::size_t i = start;
        for (; i < n && codepoints_[i] != U'\n'; ++i) {
            const float a = glyphs_.Get(codepoints_[i], px).advance;
            if (width + a > box.width && i > start)
                break;
            width += a;
        }
        return i;
    };
    auto next = [&](std::size_t end) { return end < n && codepoints_[end] == U'\n' ? end + 1 : end; };

    int lines = 0;
    for (std::size_t i = 0; i < n; ++lines) {
        float w = 0;
        i = next(lineEnd(i, w));
    }
    const float lineHeight = glyphs_.LineHeight(px);
    const float blockHeight =
        glyphs_.Ascent(px) + glyphs_.Descent(px) + lineHeight * static_cast<float>(lines - 1);
    const int a = static_cast<int>(text.alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = box.y + box.height;
    if (row == 1)
        top = box.y + (box.height + blockHeight) * 0.5f;
    else if (row == 2)
        top = box.y + blockHeight;
    float baseline = top - glyphs_.Ascent(px);

    const unsigned texture = glyphs_.texture();
    for (std::size_t i = 0; i < n;) {
        float width = 0;
        const std::size_t end = lineEnd(i, width);
        float pen = box.x;
        if (column == 1)
            pen = box.x + (box.width - width) * 0.5f;
        else if (column == 2)
            pen = box.x + box.width - width;
        for (std::size_t k = i; k < end; ++k) {
            const GlyphAtlas::Glyph& g = glyphs_.Get(codepoints_[k], px);
            if (g.quad.width > 0) {
                Rect quad{pen + g.quad.x, baseline + g.quad.y, g.quad.width, g.quad.height};
                Rect uv = FromTop(g.uv);
                if (Clip(quad, uv, box))
                    batch.Add(texture, quad, uv, color);
            }
            pen += g.advance;
        }
        baseline -= lineHeight;
        i = next(end);
    }
}

}  // namespace platform
