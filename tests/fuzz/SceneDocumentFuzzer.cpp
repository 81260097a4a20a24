// Scene documents: the input is a scene's whole document, loaded by name beside the scene test
// fixtures (whose prefabs and materials it may name), then run for a frame and unloaded.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzComponents.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneManager.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("brelka-fuzz-scene-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "scenes");
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(Folder() / "scenes" / "Fuzz.scene.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto world = brelka::fuzz::MakeWorld({Folder(), BRELKA_FUZZ_SCENE_ASSETS});
    platform::LoadError error;
    platform::Scene* scene = platform::SceneManager::Of(*world).LoadScene("Fuzz", &error);
    if (scene == nullptr && error.ToString().empty()) {
        std::abort();  // a refused document must say why
    }
    world->Step();
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The folder's name is made before the clean-up is registered, so that it outlives the
    // clean-up at exit (statics and exit handlers go in the reverse order of their making).
    Folder();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
    return 0;
}
