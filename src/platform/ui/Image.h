// A picture on a canvas: a sprite from an atlas (or a plain block of colour without one), tinted
// by the colour. A filled image shows only the share fillAmount of itself (bars, countdowns).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteAtlas.h"

namespace platform {

enum class ImageType { Simple, Filled };
std::string_view ToString(ImageType type);
/// Which way a filled image grows: along x from the left, along y from the bottom, or around its
/// centre clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };
std::string_view ToString(FillMethod method);

/// A sprite as documents name it: the atlas's resource path and the sprite's name in it.
struct SpriteName {
    std::string atlas;
    std::string name;
    friend bool operator==(const SpriteName&, const SpriteName&) = default;
};
class FieldVisitor;
/// Documents write a sprite as {"atlas": "ItemAtlas", "name": "coin"}.
void VisitFields(SpriteName& sprite, FieldVisitor& v);

class Image : public Graphic {
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;

    /// The sprite shown, or none for a plain block of colour.
    const std::optional<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::optional<Sprite> sprite);
    /// Shows the named sprite of the atlas at a resource path. A missing atlas logs an error, an
    /// unknown sprite a warning, both naming the object (and its scene document); the image is
    /// then blank. Returns whether the sprite was found. Empty names clear the sprite.
    bool SetSprite(const std::string& atlasPath, const std::string& spriteName);
    /// The name the sprite was last asked for by (kept when it could not be found).
    const SpriteName& spriteName() const { return spriteName_; }

    /// Share shown when filled, 0..1 (clamped).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

private:
    std::optional<Sprite> sprite_;
    SpriteName spriteName_;
    float fillAmount_ = 1;
};

}  // namespace platform
