#include "ui/ImageSpriteTarget.h"

#include "platform/ui/Image.h"

void ImageSpriteTarget::SetSprite(const std::optional<BK::Sprite>& sprite) {
    if (sprite)
        image_.SetSprite(sprite->atlas, sprite->name);
    else
        image_.SetSprite(std::nullopt);
}
