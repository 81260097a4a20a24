/*
 * Keeps an image's sprite and the name it was asked for in step. A sprite given directly has its
 * name looked up from its atlas; a sprite given by name is loaded through the asset loaders and
 * taken from the atlas, with failures logged against the object's path and scene document.
 */
#include "platform/ui/Image.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/AssetLoaders.h"
#include "platform/scene/SceneManager.h"

namespace platform {

namespace {

std::string ObjectPath(const GameObject& go) {
    std::string path = go.name();
    // Walks up to the root, putting each parent in front, which gives paths such as
    // Canvas/Panel/Icon.
    for (Transform* t = go.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// The document the object came from, when its scene was loaded from one.
std::string DocumentOf(const GameObject& go) {
    World& world = go.world();
    Scene* scene = go.scene();
    auto* scenes = world.GetSystem<SceneManager>();
    if (!scene || !scenes || scene->isPersistent())
        return {};
    return scenes->ScenePath(scene->name());
}

}  // namespace

std::string_view ToString(ImageType type) {
    return type == ImageType::Filled ? "Filled" : "Simple";
}

std::string_view ToString(FillMethod method) {
    switch (method) {
        case FillMethod::Vertical:
            return "Vertical";
        case FillMethod::Radial360:
            return "Radial360";
        default:
            return "Horizontal";
    }
}

void Image::SetSprite(std::optional<Sprite> sprite) {
    // The name has to be taken before the sprite is moved from below.
    spriteName_ = sprite ? SpriteName{AssetLoaders::Of(world()).PathOf(sprite->atlas.get()), sprite->name}
                         : SpriteName{};
    sprite_ = std::move(sprite);
}

bool Image::SetSprite(const std::string& atlasPath, const std::string& spriteName) {
    // Stored before anything can fail, so the name survives a missing atlas or sprite; clearing
    // the old sprite next means that a failure leaves no stale picture.
    spriteName_ = SpriteName{atlasPath, spriteName};
    sprite_.reset();
    if (atlasPath.empty() && spriteName.empty())
        return true;
    World& w = world();
    const std::string document = DocumentOf(*gameObject());
    const std::string where =
        (document.empty() ? std::string() : document + ": ") + "object '" + ObjectPath(*gameObject()) + "': ";
    std::string error;
    // An empty atlas path skips the loader and gets its own message below, since there is nothing
    // to load.
    std::shared_ptr<SpriteAtlas> atlas =
        atlasPath.empty() ? nullptr : AssetLoaders::Of(w).Load<SpriteAtlas>(w, atlasPath, error);
    if (!atlas) {
        w.console().LogError(where + (atlasPath.empty()
                                          ? "no atlas named for sprite '" + spriteName + "'"
                                          : "atlas '" + atlasPath + "' did not load: " + error));
        return false;
    }
    sprite_ = atlas->GetSprite(spriteName);
    if (!sprite_) {
        w.console().LogWarning(where + "the atlas '" + atlasPath + "' has no sprite '" + spriteName +
                               "'; the image stays blank");
        return false;
    }
    return true;
}

}  // namespace platform
