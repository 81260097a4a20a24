// The shipped levels' enemy paths: every spawn area of every level leads to the home zone, and
// in the level without a gun each obstacle place is needed to cut those paths and all of them
// together cut every one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/LevelFixture.h"
#include "gameplay/waves/EnemyManager.h"
#include "gameplay/zones/HomePlace.h"
#include "gameplay/zones/Obstacle.h"
#include "gameplay/zones/ObstaclePlace.h"
#include "gameplay/zones/PathProbe.h"
#include "platform/navigation/NavMeshObstacle.h"

namespace brelka::test {
namespace {

using namespace platform;

class LevelNavigationTest : public LevelFixture, public ::testing::WithParamInterface<std::string> {};

// Enemies appear at the spawner's height; a point off the mesh or walled in from the home zone
// is a wave that never arrives.
TEST_P(LevelNavigationTest, EverySpawnAreaLeadsToTheHomeZone) {
    ASSERT_TRUE(LoadLevel(GetParam()));
    Frames(2);
    EnemyManager* waves = world().FindObjectOfType<EnemyManager>();
    ASSERT_NE(waves, nullptr);
    ASSERT_FALSE(waves->areas.empty());
    ASSERT_FALSE(waves->settings.empty());
    HomePlace* home = world().FindObjectOfType<HomePlace>();
    ASSERT_NE(home, nullptr);
    const Vector3 to = home->transform()->position();
    const float height = waves->transform()->position().y;
    for (std::size_t a = 0; a < waves->areas.size(); ++a)
        for (Vector3 from : SpawnSamples(waves->areas[a], height)) {
            EXPECT_TRUE(OnMesh(from))
                << "area " << a << " spawns off the mesh at " << from.x << ", " << from.z;
            EXPECT_EQ(PathStatus(from, to), NavMeshPathStatus::PathComplete)
                << "area " << a << " is cut off from the home zone at " << from.x << ", " << from.z;
        }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelNavigationTest, ::testing::ValuesIn(ShippedLevelScenesForListing()),
                         [](const auto& info) { return info.param; });

class GunlessLevelNavigationTest : public LevelFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLevel("Level3"));
        Frames(2);
        probe_ = world().FindObjectOfType<PathProbe>();
        ASSERT_NE(probe_, nullptr);
        places_ = world().FindObjectsOfType<ObstaclePlace>();
    }
    void Carve(std::size_t skip) {
        for (std::size_t i = 0; i < places_.size(); ++i) {
            auto* carve = places_[i]->gameObject()->GetComponent<NavMeshObstacle>();
            ASSERT_NE(carve, nullptr) << places_[i]->gameObject()->name();
            carve->SetEnabled(i != skip);
        }
        Frames(1);
        probe_->Refresh();
    }
    PathProbe* probe_ = nullptr;
    std::vector<ObstaclePlace*> places_;
};

TEST_F(GunlessLevelNavigationTest, HasAnObstacleForEveryPlaceAndStartsOpen) {
    EXPECT_GE(places_.size(), 2u);
    EXPECT_GE(world().FindObjectsOfType<Obstacle>().size(), places_.size());
    probe_->Refresh();
    EXPECT_FALSE(probe_->AllSealed()) << "the home zone is sealed before anything was pushed";
}

// With every place carved but one, some spawn area still leads home; with all, none does.
TEST_F(GunlessLevelNavigationTest, EveryPlaceIsNeededToSealTheHome) {
    for (std::size_t skip = 0; skip < places_.size(); ++skip) {
        Carve(skip);
        EXPECT_FALSE(probe_->AllSealed()) << places_[skip]->gameObject()->name() << " is not needed";
    }
    Carve(places_.size());
    EXPECT_TRUE(probe_->AllSealed());
}

}  // namespace
}  // namespace brelka::test
