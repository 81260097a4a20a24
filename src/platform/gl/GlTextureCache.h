// Images uploaded as GL textures once each, by resource path (sprite atlases).
#pragma once

#include <string>
#include <unordered_map>

namespace platform {

class World;

class GlTextureCache {
public:
    explicit GlTextureCache(World& world) : world_(world) {}
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The texture of an image resource (PNG and the other formats stb_image reads), or 0 when it
    /// is missing or unreadable (warned once per path, naming it).
    unsigned Get(const std::string& path);

private:
    World& world_;
    std::unordered_map<std::string, unsigned> textures_;
};

}  // namespace platform
