// The shipped levels played headless: enemies of the first wave spawn, chase the character and
// die to its gun, and the level without a gun is won once its obstacles sit in their places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/LevelFixture.h"
#include "foundation/Pool.h"
#include "gameplay/character/Character.h"
#include "gameplay/character/CoinManager.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "gameplay/zones/HomePlace.h"
#include "gameplay/zones/Obstacle.h"
#include "gameplay/zones/ObstaclePlace.h"
#include "gameplay/zones/PathProbe.h"
#include "input/InputTouch.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavigationSystem.h"

namespace brelka::test {
namespace {

using namespace platform;

class LevelPlayTest : public LevelFixture, public ::testing::WithParamInterface<std::string> {};

// A level where the character's gun meets the first wave: enemies appear, walk at the
// character and fall to its shots; their coins reach the character.
TEST_P(LevelPlayTest, TheFirstWaveSpawnsChasesAndDies) {
    ASSERT_TRUE(LoadLevel(GetParam()));
    Frames(2);
    Character* hero = UnbeatableCharacter();  // the test watches the enemies
    ASSERT_NE(hero, nullptr);
    Core* core = Core::Instance();
    if (!core->CanShot())
        GTEST_SKIP() << "a level without a gun is won by its obstacles";
    StartPlay();

    EnemyManager* waves = core->EnemyManager();
    const Vector3 at = hero->transform()->position();
    auto distance = [&](Enemy* e) {
        Vector3 d = e->transform()->position() - at;
        return std::sqrt(d.x * d.x + d.z * d.z);
    };
    // How far each enemy stood from the character when first seen, and the least since.
    std::unordered_map<Enemy*, std::pair<float, float>> seen;
    int mostActive = 0;
    for (int frame = 0; frame < 60 * 40 && waves->CurrentIndex() < 1; ++frame) {
        Frames(1);
        mostActive = std::max(mostActive, waves->pool->ActiveCount());
        for (Enemy* e : waves->pool->ActiveList())
            if (!e->IsBreak()) {
                auto [it, fresh] = seen.try_emplace(e, distance(e), distance(e));
                it->second.second = std::min(it->second.second, distance(e));
            }
    }
    ASSERT_GE(waves->CurrentIndex(), 1) << "the first wave never finished spawning";
    Seconds(6);  // the last enemies of the wave walk in and die
    EXPECT_GE(mostActive, 1);
    float walked = 0;
    for (const auto& [e, d] : seen)
        walked = std::max(walked, d.first - d.second);
    EXPECT_GT(walked, 3.0f) << "no enemy walked toward the character";
    EXPECT_GT(hero->CoinManager().SenceCoin(), 0) << "no enemy died to the gun";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlayTest, ::testing::ValuesIn(ShippedLevelScenesForListing()),
                         [](const auto& info) { return info.param; });

// A crowd can shove the character into a wall further than the physics would let it walk
// (a kinematic enemy moved into it pushes without limit). Put it well into each outer wall, as
// such a shove leaves it: it must stay on the floor and come back out on the arena's side.
class LevelWallTest : public LevelFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelWallTest, ACharacterShovedIntoAnOuterWallStaysOnTheFloorAndComesBackOut) {
    ASSERT_TRUE(LoadLevel(GetParam()));
    Frames(2);
    Character* hero = UnbeatableCharacter();
    ASSERT_NE(hero, nullptr);
    for (const char* name : {"Wall North", "Wall South", "Wall East", "Wall West"}) {
        SCOPED_TRACE(name);
        GameObject* wall = world().Find(name);
        ASSERT_NE(wall, nullptr);
        const Vector3 centre = wall->transform()->position();
        const Vector3 size = wall->transform()->localScale();
        // The wall's inner face, toward the arena's middle, and the way into the wall.
        const bool alongX = size.x < size.z;
        Vector3 into = alongX ? Vector3(centre.x > 0 ? 1 : -1, 0, 0) : Vector3(0, 0, centre.z > 0 ? 1 : -1);
        const float half = alongX ? size.x / 2 : size.z / 2;
        Vector3 face =
            alongX ? Vector3(centre.x - into.x * half, 0, 3) : Vector3(3, 0, centre.z - into.z * half);
        // The capsule (0.4 m) wholly past the wall's face, held there for a quarter of a second as a
        // crowd keeps leaning on it, then let go.
        for (int frame = 0; frame < 15; ++frame) {
            Vector3 at = hero->transform()->position();
            hero->transform()->SetPosition(Vector3(face.x, at.y, face.z) + into * 0.5f);
            Frames(1);
        }
        float lowest = hero->transform()->position().y;
        for (int frame = 0; frame < 60 * 2; ++frame) {
            Frames(1);
            lowest = std::min(lowest, hero->transform()->position().y);
        }
        const Vector3 end = hero->transform()->position();
        EXPECT_GT(lowest, -0.5f) << "the character fell; it ended at " << end.x << ", " << end.y << ", "
                                 << end.z;
        EXPECT_LT(glm::dot(end - face, into), 0.05f) << "the character was not pushed back out of the wall";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelWallTest, ::testing::ValuesIn(ShippedLevelScenesForListing()),
                         [](const auto& info) { return info.param; });

class GunlessLevelTest : public LevelFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLevel("Level3"));
        Frames(2);
        core_ = Core::Instance();
        probe_ = world().FindObjectOfType<PathProbe>();
        ASSERT_NE(probe_, nullptr);
    }
    /// The obstacle nearest each place, moved just inside the place's snapping rectangle.
    void SlideObstaclesIntoPlaces() {
        auto obstacles = world().FindObjectsOfType<Obstacle>();
        for (ObstaclePlace* place : world().FindObjectsOfType<ObstaclePlace>()) {
            Vector3 p = place->transform()->position();
            Obstacle* nearest = nullptr;
            for (Obstacle* o : obstacles)
                if (!nearest || glm::length(o->transform()->position() - p) <
                                    glm::length(nearest->transform()->position() - p))
                    nearest = o;
            ASSERT_NE(nearest, nullptr);
            nearest->transform()->SetPosition(p + Vector3(0.2f, 0, 0.2f));
        }
    }
    Core* core_ = nullptr;
    PathProbe* probe_ = nullptr;
};

TEST_F(GunlessLevelTest, TheCharacterCarriesNoGunAndThePlacesKeepTheirCarves) {
    ASSERT_NE(core_, nullptr);
    EXPECT_FALSE(core_->CanShot());
    for (ObstaclePlace* place : world().FindObjectsOfType<ObstaclePlace>())
        EXPECT_NE(place->gameObject()->GetComponent<NavMeshObstacle>(), nullptr)
            << place->gameObject()->name();
}

TEST_F(GunlessLevelTest, IsWonOnceEveryObstacleSitsInItsPlaceAndAnEnemyIsOut) {
    ASSERT_NE(core_, nullptr);
    StartPlay();
    SlideObstaclesIntoPlaces();
    Seconds(1.5);  // the places snap their obstacles in over a second
    probe_->Refresh();
    ASSERT_TRUE(probe_->AllSealed());
    EnemyManager* waves = core_->EnemyManager();
    EXPECT_FALSE(core_->IsOver()) << "won with no enemy in the arena";
    for (int frame = 0; frame < 60 * 20 && !core_->IsOver(); ++frame)
        Frames(1);
    ASSERT_TRUE(core_->IsOver());
    EXPECT_GE(waves->pool->ActiveCount(), 1);
    EXPECT_GT(core_->Character()->Health(), 0) << "sealed, yet the character was beaten";
}

// Played as a finger would: the stick walks the character behind each obstacle and pushes it
// through its spot into the nearest place; once all are in, the first enemy out finds no way.
TEST_F(GunlessLevelTest, IsWonByPushingEveryObstacleIntoItsPlaceWithTheStick) {
    ASSERT_NE(core_, nullptr);
    InputTouch::Instance();  // the stick reads the press from its first frame
    Frames(1);
    std::vector<Vector3> route;
    auto obstacles = world().FindObjectsOfType<Obstacle>();
    for (ObstaclePlace* place : world().FindObjectsOfType<ObstaclePlace>()) {
        Vector3 p = place->transform()->position();
        Obstacle* nearest = nullptr;
        for (Obstacle* o : obstacles)
            if (!nearest || glm::length(o->transform()->position() - p) <
                                glm::length(nearest->transform()->position() - p))
                nearest = o;
        ASSERT_NE(nearest, nullptr);
        Vector3 o = nearest->transform()->position();
        Vector3 dir = glm::normalize(Vector3(p.x - o.x, 0, p.z - o.z));
        route.insert(route.end(), {o - dir * 1.3f, p - dir * 0.9f, p - dir * 2.5f});
    }
    StartPlay();
    const Vector2 centre(400, 300);
    const float radius = InputTouch::Instance()->radius;
    world().scriptedInput().SetMouse(centre, true);
    Frames(1);
    Character* hero = core_->Character();
    std::size_t step = 0;
    for (int frame = 0; frame < 60 * 12 && step < route.size(); ++frame) {
        Vector3 at = hero->transform()->position();
        Vector3 d(route[step].x - at.x, 0, route[step].z - at.z);
        if (glm::length(d) < 0.35f) {
            ++step;
            continue;
        }
        d = glm::normalize(d);
        world().scriptedInput().SetMouse(centre + Vector2(d.x, d.z) * radius, true);
        Frames(1);
    }
    world().scriptedInput().SetMouse(centre, false);
    EXPECT_EQ(step, route.size()) << "the character got stuck on its way";
    Seconds(1.5);  // the last snap
    probe_->Refresh();
    EXPECT_TRUE(probe_->AllSealed()) << "a pushed obstacle missed its place";
    for (int frame = 0; frame < 60 * 20 && !core_->IsOver(); ++frame)
        Frames(1);
    EXPECT_TRUE(core_->IsOver());
    EXPECT_GT(hero->Health(), 0);
}

}  // namespace
}  // namespace brelka::test
