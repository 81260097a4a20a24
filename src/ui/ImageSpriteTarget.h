// Lets the item tables set a user-interface image: a sprite by atlas and name becomes the
// image's sprite from the loaded atlas.
#pragma once

#include "data/ISpriteTarget.h"

namespace platform {
class Image;
}

class ImageSpriteTarget : public ISpriteTarget {
public:
    explicit ImageSpriteTarget(platform::Image& image) : image_(image) {}
    /// Shows the sprite (a missing one is reported by the image and leaves it blank); none
    /// clears it.
    void SetSprite(const std::optional<BK::Sprite>& sprite) override;

private:
    platform::Image& image_;
};
