// Fixture for gameplay tests: a world with the engine and the gameplay components registered,
// whose assets are the gameplay test documents first and the shipped assets after them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "brelka/BuildSettings.h"
#include "events/EEventType.h"
#include "events/EventManager.h"
#include "events/GameEvent.h"
#include "gameplay/GameplayComponents.h"
#include "gameplay/character/Character.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "support/WorldTest.h"

namespace brelka::test {

class LevelTest : public WorldTest {
protected:
    LevelTest() {
        world().application().SetAssetRoots(
            {std::filesystem::path(BRELKA_TEST_DATA_DIR) / "gameplay", brelka::settings::kAssetsDir});
        platform::InstallEngine(world());
        RegisterGameplayComponents(platform::ComponentRegistry::Of(world()));
        auto& registry = platform::ComponentRegistry::Of(world());
        if (!registry.Find("Core"))
            registry.Register<Core>();
        if (!registry.Find("Character"))
            registry.Register<Character>(
                [](Character& c, platform::FieldVisitor& v) { Entity::EditableFields(c, v); });
    }

    /// Loads and activates a scene document of tests/data/gameplay/scenes (or the shipped ones).
    platform::Scene* Load(const std::string& scene) {
        platform::LoadError error;
        platform::Scene* s = platform::SceneManager::Of(world()).LoadScene(scene, &error);
        EXPECT_NE(s, nullptr) << error.ToString();
        return s;
    }

    /// An instance of a prefab at a position; null (and a failure) when it cannot be made.
    platform::GameObject* Spawn(const std::string& prefabPath,
                                platform::Vector3 position = platform::Vector3(0)) {
        platform::LoadError error;
        auto prefab = platform::Prefab::Load(world(), prefabPath, &error);
        EXPECT_NE(prefab, nullptr) << error.ToString();
        if (!prefab)
            return nullptr;
        platform::GameObject* go =
            platform::Instantiate(world(), *prefab, position, platform::Quaternion(1, 0, 0, 0));
        EXPECT_NE(go, nullptr) << prefabPath;
        return go;
    }

    /// What the playing state announces.
    void StartPlaying() { EventManager::Instance()->TriggerEvent(GameEvent(EEventType::Game_Playing)); }

    /// Steps frames until pred holds, at most maxSeconds of game time; returns whether it held.
    template <class Pred>
    bool StepUntil(Pred pred, double maxSeconds) {
        const double end = world().time().time() + maxSeconds;
        while (!pred()) {
            if (world().time().time() >= end)
                return false;
            Frames(1);
        }
        return true;
    }
};

}  // namespace brelka::test
