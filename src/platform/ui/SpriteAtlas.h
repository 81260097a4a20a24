// A sprite atlas: one image and named rectangles in it. Atlas documents are JSON:
//   { "image": "atlases/ItemAtlas.png", "size": [256, 128],
//     "sprites": { "coin": [0, 0, 64, 64], "diamond": [64, 0, 64, 64] } }
// Rectangles are [x, y, width, height] in pixels of the image, origin at its top left corner
// (the order in which image files store their rows).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace platform {

class World;
class SpriteAtlas;

/// One sprite of an atlas, ready to draw: the atlas it lives in and where.
struct Sprite {
    std::shared_ptr<const SpriteAtlas> atlas;
    std::string name;
    Rect rect;  ///< Pixels of the atlas image, origin top left.
    Rect uv;    ///< The same rectangle as fractions (0..1) of the image, origin top left.
};

class SpriteAtlas : public std::enable_shared_from_this<SpriteAtlas> {
public:
    struct LoadResult {
        std::shared_ptr<SpriteAtlas> atlas;  ///< Null on failure.
        std::string error;                   ///< Names the file and the field.
    };

    /// Reads an atlas document from the resource at path.
    static LoadResult Load(World& world, const std::string& path);
    /// Parses an atlas document; file names it in errors.
    static LoadResult Parse(std::string_view text, const std::string& file);

    /// Resource path of the atlas image.
    const std::string& imagePath() const { return imagePath_; }
    int width() const { return width_; }    ///< Pixels.
    int height() const { return height_; }  ///< Pixels.
    /// Number of named sprites.
    std::size_t size() const { return rects_.size(); }
    bool Has(std::string_view name) const { return rects_.find(name) != rects_.end(); }
    /// The sprite of that name, or none.
    std::optional<Sprite> GetSprite(std::string_view name) const;

private:
    std::string imagePath_;
    int width_ = 0;
    int height_ = 0;
    std::map<std::string, Rect, std::less<>> rects_;
};

}  // namespace platform
