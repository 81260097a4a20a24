// Prefab documents: the input is read as a prefab, instantiated twice (the second time under
// the first instance) and run for a frame.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzComponents.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/LoadError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto world = brelka::fuzz::MakeWorld({BRELKA_FUZZ_SCENE_ASSETS});
    world->CreateScene("Fuzz");
    platform::LoadError error;
    const auto prefab = platform::Prefab::FromText(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.prefab.json", &error);
    if (!prefab) {
        if (error.ToString().empty()) {
            std::abort();
        }
        return 0;
    }
    platform::GameObject* first = platform::Instantiate(*world, *prefab, nullptr, &error);
    if (first != nullptr) {
        platform::Instantiate(*world, *prefab, first->transform(), &error);
    } else if (error.ToString().empty()) {
        std::abort();
    }
    world->Step();
    return 0;
}
