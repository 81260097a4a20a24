/*
 * Reads an atlas document into a map of named pixel rectangles and hands out sprites from it.
 * Parse checks the image path, then the size, then each rectangle against that size, and returns
 * at the first error, so a caller gets either a complete atlas or none. A sprite shares ownership
 * of its atlas, which therefore lives at least as long as the sprites taken from it.
 */
#include "platform/ui/SpriteAtlas.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace platform {

namespace {

bool ReadInt(const nlohmann::json& v, int& out) {
    if (!v.is_number())
        return false;
    double d = v.get<double>();
    // Accepts 64.0 as well as 64 but refuses 1.5, negatives and anything too large for int, so the
    // cast below cannot overflow; out is untouched on failure.
    if (!std::isfinite(d) || d != std::floor(d) || d < 0 || d > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(d);
    return true;
}

}  // namespace

SpriteAtlas::LoadResult SpriteAtlas::Load(World& world, const std::string& path) {
    std::optional<std::string> text = world.resources().LoadText(path);
    if (!text)
        return {nullptr, path + ": no atlas document at this path"};
    return Parse(*text, path);
}

SpriteAtlas::LoadResult SpriteAtlas::Parse(std::string_view text, const std::string& file) {
    auto fail = [&](const std::string& field, const std::string& message) {
        return LoadResult{nullptr, file + ": field '" + field + "': " + message};
    };
    // With exceptions turned off, malformed text yields a discarded value, which is tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded())
        return {nullptr, file + ": not a JSON document"};
    if (!doc.is_object())
        return {nullptr, file + ": expected a record with image, size and sprites"};
    auto atlas = std::make_shared<SpriteAtlas>();

    auto image = doc.find("image");
    if (image == doc.end() || !image->is_string() || image->get<std::string>().empty())
        return fail("image", "expected the resource path of the atlas image");
    atlas->imagePath_ = image->get<std::string>();

    auto size = doc.find("size");
    if (size == doc.end() || !size->is_array() || size->size() != 2 || !ReadInt((*size)[0], atlas->width_) ||
        !ReadInt((*size)[1], atlas->height_) || atlas->width_ == 0 || atlas->height_ == 0)
        return fail("size", "expected [width, height] in whole pixels above zero");

    auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_object())
        return fail("sprites", "expected a record of named rectangles");
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        const std::string field = "sprites." + it.key();
        int r[4] = {};
        const auto& v = it.value();
        if (!v.is_array() || v.size() != 4 || !ReadInt(v[0], r[0]) || !ReadInt(v[1], r[1]) ||
            !ReadInt(v[2], r[2]) || !ReadInt(v[3], r[3]))
            return fail(field, "expected [x, y, width, height] in whole pixels");
        // Subtracting avoids the overflow that x + width could cause. In a 256 wide image a 64
        // wide sprite may start at 192 but not at 193.
        if (r[2] == 0 || r[3] == 0 || r[0] > atlas->width_ - r[2] || r[1] > atlas->height_ - r[3])
            return fail(field, "the rectangle is empty or reaches outside the " +
                                   std::to_string(atlas->width_) + " x " + std::to_string(atlas->height_) +
                                   " image");
        atlas->rects_[it.key()] = Rect{static_cast<float>(r[0]), static_cast<float>(r[1]),
                                       static_cast<float>(r[2]), static_cast<float>(r[3])};
    }
    return {atlas, {}};
}

std::optional<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = rects_.find(name);
    if (it == rects_.end())
        return std::nullopt;
    const Rect& r = it->second;
    float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // shared_from_this needs the atlas to be owned by a shared_ptr, as Parse arranges. In a 256 x
    // 128 image, [64, 0, 64, 64] gets uv (0.25, 0, 0.25, 0.5).
    return Sprite{shared_from_this(), it->first, r, Rect{r.x / w, r.y / h, r.width / w, r.height / h}};
}

}  // namespace platform
