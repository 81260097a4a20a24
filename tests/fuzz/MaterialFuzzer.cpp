// Material documents. A refused document must say why; an accepted one copies and answers
// for its properties.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/render/Material.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = platform::Material::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  "fuzz.material.json");
    if (!result) {
        if (result.error.empty()) {
            std::abort();
        }
        return 0;
    }
    platform::Material copy(*result.material);
    copy.SetFloat("_Threshold", 0.5f);
    if (copy.GetFloat("_Threshold") != 0.5f) {
        std::abort();
    }
    return 0;
}
