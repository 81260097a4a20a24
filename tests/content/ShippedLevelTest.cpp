// Every level scene named by the shipped level table loads cleanly and is a playable arena: its
// navigation mesh builds, its home zone stands on the mesh, its walls and cover block the line
// of sight and cut the mesh, and its camera rig is complete.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/LevelFixture.h"
#include "data/DICT_LEVEL.h"
#include "gameplay/character/Character.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/DollyCart.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"

namespace brelka::test {
namespace {

using namespace platform;

class ShippedLevelTest : public LevelFixture, public ::testing::WithParamInterface<std::string> {};

TEST_F(LevelFixture, TheLevelTableNamesAFiveLevelChapterOfDistinctScenes) {
    std::vector<std::string> scenes = ShippedLevelScenes();
    ASSERT_GE(scenes.size(), 5u);
    EXPECT_EQ(scenes, ShippedLevelScenesForListing()) << "the compiled table differs from its source";
    for (std::size_t i = 0; i < scenes.size(); ++i)
        for (std::size_t j = i + 1; j < scenes.size(); ++j)
            EXPECT_NE(scenes[i], scenes[j]) << "two levels share a scene";
}

// The gunless levels' character is the armed one without its guns: any other difference is a
// change made to one prefab and forgotten in the other.
TEST(CharacterPrefabs, TheUnarmedCharacterIsTheCharacterWithoutItsGuns) {
    auto read = [](const char* name) {
        std::ifstream in(std::string(BRELKA_SOURCE_ASSETS_DIR) + "/prefabs/" + name);
        return nlohmann::json::parse(in, nullptr, false);
    };
    nlohmann::json armed = read("Character.prefab.json");
    nlohmann::json unarmed = read("CharacterUnarmed.prefab.json");
    ASSERT_FALSE(armed.is_discarded());
    ASSERT_FALSE(unarmed.is_discarded());
    auto takeGuns = [](nlohmann::json& prefab) {
        nlohmann::json guns;
        for (nlohmann::json& c : prefab["root"]["components"])
            if (c.value("type", "") == "GunSystem") {
                guns = c["fields"]["gunSources"];
                c["fields"].erase("gunSources");
            }
        return guns;
    };
    EXPECT_FALSE(takeGuns(armed).empty());
    EXPECT_TRUE(takeGuns(unarmed).empty());
    EXPECT_EQ(armed, unarmed);
}

TEST_P(ShippedLevelTest, LoadsWithoutAnErrorAndBuildsItsNavigationMesh) {
    ASSERT_TRUE(LoadLevel(GetParam()));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    NavigationSystem& nav = NavigationSystem::Of(world());
    ASSERT_TRUE(nav.mesh().built());
    EXPECT_GT(nav.mesh().polyCount(), 0);

    GameObject* home = world().Find("Home Zone");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(OnMesh(home->transform()->position())) << "the home zone is off the navigation mesh";
}

// The gun's line of sight is a ray one metre above the floor; a blocker that it passes over, or
// that the navigation mesh runs through, is no cover at all.
TEST_P(ShippedLevelTest, EveryWallAndCoverBlocksTheLineOfSightAndCutsTheMesh) {
    ASSERT_TRUE(LoadLevel(GetParam()));
    Frames(2);
    int blockers = 0;
    for (NavMeshSource* source : world().FindObjectsOfType<NavMeshSource>()) {
        if (source->walkable)
            continue;
        ++blockers;
        Transform* t = source->transform();
        const std::string name = source->gameObject()->name();
        auto* box = source->gameObject()->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << name << " has no collider";
        Vector3 scale = t->lossyScale();
        // Across the thinner side, so the ray cannot miss by running along the blocker.
        bool alongX = scale.x < scale.z;
        Vector3 axis = alongX ? t->right() : t->forward();
        float half = (alongX ? scale.x : scale.z) / 2;
        Vector3 origin = t->position() - axis * (half + 1.0f);
        origin.y = 1.0f;
        auto hit = Physics::Raycast(origin, axis, 2 * half + 2.0f);
        ASSERT_TRUE(hit.has_value()) << name << " lets a ray at one metre pass";
        EXPECT_EQ(hit->collider, box) << name;
        Vector3 foot = t->position();
        foot.y = 0;
        EXPECT_FALSE(OnMesh(foot, 0.1f)) << name << " stands on walkable floor";
    }
    EXPECT_GE(blockers, 4) << "an arena has at least its four outer walls";
}

TEST_P(ShippedLevelTest, HasAMainCameraAndACompleteCameraRig) {
    ASSERT_TRUE(LoadLevel(GetParam()));
    Frames(1);
    EXPECT_NE(Camera::main(world()), nullptr);
    for (const char* cm : {"CM1 Follow", "CM2 Orbit", "CM3 Overview"}) {
        GameObject* go = world().Find(cm);
        ASSERT_NE(go, nullptr) << cm;
        EXPECT_NE(go->GetComponent<VirtualCamera>(), nullptr) << cm;
    }
    auto* rig = world().FindObjectOfType<CameraController>();
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->cm1.Get() && rig->cm2.Get() && rig->cm3.Get());
    DollyCart* cart = rig->cart.Get();
    ASSERT_NE(cart, nullptr);
    ASSERT_TRUE(cart->path.Get());
    EXPECT_GT(cart->path->PathLength(), 0);
    // The orbit rides the cart, so it moves.
    Vector3 before = world().Find("CM2 Orbit")->transform()->position();
    Seconds(1);
    Vector3 after = world().Find("CM2 Orbit")->transform()->position();
    EXPECT_GT(glm::length(after - before), 1.0f);
}

// When a level ends the orbit takes over from the view the player had, wherever the cart had
// rolled during play: it starts on the play camera's side of the arena, looking much the same way
// (within 60 degrees: an arena off the track's centre puts the nearest point to one side).
TEST_P(ShippedLevelTest, TheResultViewTurnsAwayFromThePlayView) {
    ASSERT_TRUE(LoadLevel(GetParam()));
    Frames(1);
    StartPlay();
    Seconds(1);
    Core* core = Core::Instance();
    ASSERT_TRUE(core && core->Character() && core->CameraController());
    const Camera* view = Camera::main(world());
    ASSERT_NE(view, nullptr);
    auto flatForward = [&] {
        Vector3 f = view->transform()->forward();
        f.y = 0;
        return glm::normalize(f);
    };
    const Vector3 played = flatForward();
    // The start of every track is its far (north) point, behind the enemies the player faced.
    core->CameraController()->cart->SetCartPosition(0);
    core->Character()->SetHealth(0);
    Seconds(3);  // the blend to the orbit is done
    ASSERT_TRUE(core->IsOver());
    EXPECT_GT(glm::dot(played, flatForward()), 0.5f)
        << ToString(played) << " then " << ToString(flatForward());
}

// Everything a player sees carries a renderer with a mesh and a material.
TEST_P(ShippedLevelTest, EverySeenPieceHasAMeshAndAMaterial) {
    ASSERT_TRUE(LoadLevel(GetParam()));
    auto renderers = world().FindObjectsOfType<Renderer>();
    EXPECT_GE(renderers.size(), 5u);
    for (Renderer* r : renderers) {
        EXPECT_FALSE(r->mesh.empty()) << r->gameObject()->name();
        EXPECT_NE(r->sharedMaterial(), nullptr) << r->gameObject()->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest, ::testing::ValuesIn(ShippedLevelScenesForListing()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace brelka::test
