/*
 * Loads each image path once, turns it into an RGBA texture and hands out its GL id from then on.
 */
#include "platform/gl/GlTextureCache.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include "platform/core/World.h"

namespace platform {

GlTextureCache::~GlTextureCache() {
    for (auto& [path, id] : textures_)
        if (id)
            glDeleteTextures(1, &id);
}

unsigned GlTextureCache::Get(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end())
        return it->second;
    unsigned id = 0;
    const auto bytes = world_.resources().LoadBytes(path);
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb_image for four channels whatever the file holds, matching the GL_RGBA
    // upload.
    stbi_uc* pixels =
        bytes && !bytes->empty()
            ? stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &channels, 4)
            : nullptr;
    if (!pixels) {
        world_.console().LogWarning("Image \"" + path + "\" " + (bytes ? "cannot be read" : "not found") +
                                    ": its sprites draw as plain colour");
    } else {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // Only level 0 is uploaded and the default minifying filter needs mipmaps, so without this
        // line the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        stbi_image_free(pixels);
    }
    // A failure is stored as 0 too, so a bad path is neither loaded nor warned about again.
    textures_.emplace(path, id);
    return id;
}

}  // namespace platform
