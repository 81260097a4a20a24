/*
 * Writes RGBA pixels through stb_image_write and turns both kinds of failure into a message naming
 * the file.
 */
#include "platform/gl/PngFile.h"

#include <stb_image_write.h>

namespace platform {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    // Widening each side before multiplying avoids int overflow in the product; a 2 x 3 image
    // needs 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no pixels to write to " + file.string();
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace platform
