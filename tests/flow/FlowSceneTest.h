// Fixture for the game flow: a World whose assets folder starts with a temporary one holding
// small scene documents written by the test (the shipped data tables are found behind it), and
// with the flow and services components registered.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "flow/FlowComponents.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "services/ServicesComponents.h"
#include "support/WorldTest.h"

namespace brelka::test {

class FlowSceneTest : public WorldTest {
protected:
    FlowSceneTest() {
        // Only the scenes a test opens are open.
        if (platform::Scene* scene = world().GetSceneAt(0))
            world().UnloadSceneImmediate(*scene);
        assets_ = dataDir() / "assets";
        std::filesystem::create_directories(assets_ / "scenes");
        std::vector<std::filesystem::path> roots = world().application().assetRoots();
        roots.insert(roots.begin(), assets_);
        world().application().SetAssetRoots(roots);
        platform::InstallEngine(world());
        RegisterFlowComponents(platform::ComponentRegistry::Of(world()));
        RegisterServicesComponents(platform::ComponentRegistry::Of(world()));
        WriteScene("GameLoading", R"([
            {"name": "Bar", "id": "bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
            {"name": "Loading", "components": [{"type": "ChangeSceneLoading", "fields": {"loadSlider": "bar"}}]}])");
        WriteScene("GameUI", R"([{"name": "UIRoot"}])");
        for (int i = 1; i <= 5; ++i)
            WriteScene("Level" + std::to_string(i), R"([{"name": "Arena)" + std::to_string(i) + R"("}])");
    }

    /// Writes scenes/<name>.scene.json with the given object list.
    void WriteScene(const std::string& name, const std::string& objects) {
        std::ofstream(assets_ / "scenes" / (name + ".scene.json")) << R"({"objects": )" << objects << "}";
    }
    platform::SceneManager& scenes() { return platform::SceneManager::Of(world()); }
    /// The names of the loaded scenes, in load order.
    std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        for (int i = 0; i < world().SceneCount(); ++i)
            names.push_back(world().GetSceneAt(i)->name());
        return names;
    }
    /// Messages without their time stamps.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& e : console().entries()) {
            std::size_t cut = e.message.find("]: ");
            out.push_back(cut == std::string::npos ? e.message : e.message.substr(cut + 3));
        }
        return out;
    }
    /// Steps frames until the condition holds; false when it did not within the limit.
    template <class F>
    bool FramesUntil(F condition, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            Frames(1);
        }
        return condition();
    }

private:
    std::filesystem::path assets_;
};

}  // namespace brelka::test
