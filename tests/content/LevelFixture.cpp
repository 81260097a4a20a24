/*
 * Drives one test world through the steps the level tests share. The constructor installs the game
 * into that world, and LoadLevel must succeed before the character, path and mesh helpers have a
 * level to work on. SpawnSamples is plain geometry and touches no world. Scene names come by two
 * routes, the game's loaded table and its JSON source, which a test compares entry by entry.
 */
#include "content/LevelFixture.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/game/InstallGame.h"
#include "data/DICT_LEVEL.h"
#include "events/EEventType.h"
#include "events/EventManager.h"
#include "events/GameEvent.h"
#include "gameplay/character/Character.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/SceneManager.h"

namespace brelka::test {

using namespace platform;

LevelFixture::LevelFixture() {
    InstallGame(world());
}

bool LevelFixture::LoadLevel(const std::string& scene) {
    // Cleared first, so that after a success lastError() does not still report an earlier failed
    // load.
    error_ = LoadError{};
    bool ok = SceneManager::Of(world()).LoadScene(scene, &error_) != nullptr;
    // EXPECT records the failure yet lets the function return its bool; callers wrap the call in
    // ASSERT_TRUE to stop there.
    EXPECT_TRUE(ok) << error_.ToString();
    return ok;
}

std::vector<std::string> LevelFixture::Errors() const {
    std::vector<std::string> out;
    for (const auto& e : const_cast<LevelFixture*>(this)->console().entries())
        if (e.type == LogType::Error || e.type == LogType::Exception || e.type == LogType::Assert)
            out.push_back(e.message);
    return out;
}

bool LevelFixture::OnMesh(Vector3 point, float maxDistance) {
    // Required by the call but discarded: only whether a point was found matters.
    Vector3 hit;
    return NavigationSystem::Of(world()).SamplePosition(point, maxDistance, hit);
}

Character* LevelFixture::UnbeatableCharacter() {
    Core* core = Core::Instance();
    Character* hero = core ? core->Character() : nullptr;
    if (hero) {
        hero->SetMaxHealth(1e6f);
        hero->ResetHealth();
    }
    return hero;
}

void LevelFixture::StartPlay() {
    EventManager::Instance()->TriggerEvent(GameEvent(EEventType::Game_Playing));
}

NavMeshPathStatus LevelFixture::PathStatus(Vector3 from, Vector3 to) {
    NavMeshPath path;
    NavigationSystem::Of(world()).CalculatePath(from, to, path);
    return path.status();
}

std::vector<Vector3> SpawnSamples(const SpawnArea& area, float height) {
    std::vector<Vector3> out;
    // Angles run from +z toward +x: 0 degrees lands at z + radius, 90 degrees at x + radius.
    auto at = [&](float radius, float degrees) {
        float a = glm::radians(degrees);
        out.push_back(
            Vector3(area.position.x + radius * std::sin(a), height, area.position.z + radius * std::cos(a)));
    };
    // A disc gives 25 points, the centre and two rings of 12; with range 4 the rings have radii 2
    // and 4.
    if (area.inside) {
        at(0, 0);
        for (float r : {area.range * 0.5f, area.range})
            for (int d = 0; d < 360; d += 30)
                at(r, static_cast<float>(d));
    } else {
        // A ring gives 72 points, 24 on each circle; range 10 with tolerance 1 samples radii 9, 10
        // and 11.
        for (float r : {area.range - area.tolerance, area.range, area.range + area.tolerance})
            for (int d = 0; d < 360; d += 15)
                at(r, static_cast<float>(d));
    }
    return out;
}

std::vector<std::string> LevelFixture::ShippedLevelScenes() {
    std::vector<std::string> out;
    // A null row or one without a scene adds an empty string instead of being skipped, so entries
    // stay aligned with the table's rows.
    for (const auto& [id, row] : DICT_LEVEL::Para())
        out.push_back(row ? row->SCENE.value_or("") : "");
    return out;
}

std::vector<std::string> ShippedLevelScenesForListing() {
    std::vector<std::string> out;
    std::ifstream in(std::string(BRELKA_SOURCE_ASSETS_DIR) + "/tables/LEVEL.json");
    // With exceptions off, a missing or malformed file yields a discarded value, which fails the
    // array check below.
    auto rows = nlohmann::json::parse(in, nullptr, false);
    if (!rows.is_array())
        return {"(unreadable level table)"};
    for (const auto& entry : rows)
        out.push_back(entry.value("row", nlohmann::json::object()).value("SCENE", ""));
    return out;
}

}  // namespace brelka::test
