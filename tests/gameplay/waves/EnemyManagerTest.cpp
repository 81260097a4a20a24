// Waves: countdowns, spawn intervals, one wave after another, spawn areas, weights and fever.
#include "gameplay/waves/EnemyManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "events/EventCenter.h"
#include "foundation/PoolManager.h"
#include "gameplay/LevelTest.h"
#include "gameplay/enemy/Enemy.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"

namespace brelka::test {
namespace {

using platform::Vector3;

// SetUp runs no frame, so a test can still change the manager's areas, weights and position before
// its first one. The pool is not to be used until Play has run that frame.
class EnemyManagerTest : public LevelTest {
protected:
    void SetUp() override {
        ASSERT_NE(Load("EnemyArena"), nullptr);
        manager = world().FindObjectOfType<EnemyManager>();
        ASSERT_NE(manager, nullptr);
        // Registered before any wave can start, so that the first countdown is caught as well.
        Utility::EventCenter::Register<float>("CountDown", [this](float s) { countdowns.push_back(s); });
    }

    // Plays from now with these waves; records the game time of every spawn since play began.
    void Play(std::vector<SpawnSetting> waves) {
        // The order matters. The waves go in before the manager's first frame. The start time and
        // the hook on the pool come after it, when the pool exists, but before StartPlaying,
        // because a wave with no delay and no interval spawns before this function returns.
        manager->settings = std::move(waves);
        Frames(1);
        begin = world().time().time();
        manager->pool->OnGet = [this] { spawns.push_back(world().time().time() - begin); };
        StartPlaying();
    }
    // Kills every active enemy; they go back to the pool 3 s later.
    void KillAll() {
        // Walking by index works because a killed enemy keeps its place in the active list until
        // it is recycled, so no hit shifts the entries still to come.
        for (int i = 0; i < manager->pool->ActiveCount(); ++i) {
            Enemy* e = manager->pool->ActiveList()[static_cast<std::size_t>(i)];
            e->Hit(e->Health());
        }
    }
    static SpawnSetting Wave(float delay, float interval, int count, EnemyWeight weight = {}) {
        return SpawnSetting{delay, interval, count, weight};
    }

    EnemyManager* manager = nullptr;
    std::vector<float> countdowns;
    std::vector<double> spawns;
    double begin = 0;
};

struct WaveCase {
    float delay, interval;
    int count;
    // The values sent with "CountDown": the wave's delay once, or nothing when the delay is 0.
    std::vector<float> countdown;
    // Spawn i, counted from 0, is due at delay + (i + 1) * interval, so the first one waits an
    // interval too. With delay 2 and interval 1 that is 3, 4 and 5.
    std::vector<double> at;  // seconds after play began
};

class WaveTimingTest : public EnemyManagerTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(WaveTimingTest, AWaveCountsDownThenSpawnsOneEnemyPerInterval) {
    const WaveCase& c = GetParam();
    // The second wave gives CurrentIndex somewhere to go and keeps the level from ending. It does
    // not start here, as the first wave's enemies are all alive.
    Play({Wave(c.delay, c.interval, c.count), Wave(0, 0, 1)});
    // No time has passed since Play, so the countdown is announced when the wave begins, not when
    // its delay is over.
    EXPECT_EQ(countdowns, c.countdown);
    Seconds(c.delay + c.interval * static_cast<float>(c.count) + 0.1);
    ASSERT_EQ(spawns.size(), c.at.size());
    // A spawn can happen only on a frame, so each may be one sixtieth of a second off, plus a
    // little for rounding.
    for (std::size_t i = 0; i < spawns.size(); ++i)
        EXPECT_NEAR(spawns[i], c.at[i], 1.0 / 60 + 1e-6) << "spawn " << i;
    EXPECT_EQ(manager->CurrentIndex(), 1) << "the wave ends with its last spawn";
    EXPECT_FALSE(manager->Spawning());
    EXPECT_FALSE(manager->IsEnd());
}

// Delay and interval together, each one alone, and neither. With no interval the whole wave
// appears at one time.
INSTANTIATE_TEST_SUITE_P(Waves, WaveTimingTest,
                         ::testing::Values(WaveCase{2, 1, 3, {2}, {3, 4, 5}},
                                           WaveCase{0, 0.5f, 2, {}, {0.5, 1}},
                                           WaveCase{1.5f, 0, 3, {1.5f}, {1.5, 1.5, 1.5}},
                                           WaveCase{0, 0, 4, {}, {0, 0, 0, 0}}));

TEST_F(EnemyManagerTest, TheNextWaveBeginsOnlyOnceTheLastEnemyOfTheWaveBeforeHasFinishedDying) {
    Play({Wave(0, 0, 2), Wave(1, 0, 1)});
    ASSERT_EQ(manager->pool->ActiveCount(), 2);
    Seconds(2);
    EXPECT_EQ(manager->pool->ActiveCount(), 2) << "a wave waits for the one before it to be dead";
    EXPECT_TRUE(countdowns.empty());

    Enemy* first = manager->pool->ActiveList()[0];
    first->Hit(first->Health());
    // 3.1 s is just past the 3 s a dead enemy needs to get back to the pool.
    Seconds(3.1);  // recycled: one enemy still stands, so nothing starts
    EXPECT_EQ(manager->pool->ActiveCount(), 1);
    EXPECT_TRUE(countdowns.empty());

    KillAll();
    Seconds(3.1);
    // The last recycle starts the second wave, which announces its delay of 1 s.
    EXPECT_EQ(countdowns, std::vector<float>{1});
    Seconds(1.1);
    EXPECT_EQ(manager->pool->ActiveCount(), 1);
    EXPECT_TRUE(manager->IsEnd());
    // AllCount takes in sleeping enemies: two were made for the first wave, and the second wakes
    // one of them.
    EXPECT_EQ(manager->pool->AllCount(), 2) << "the second wave reused a dead enemy";
}

TEST_F(EnemyManagerTest, AnEmptyWaveWaitsItsDelayAndTheNextStartsOnALaterRecycle) {
    Play({Wave(0, 0, 1), Wave(1, 0, 0), Wave(0, 0, 1)});
    KillAll();
    Seconds(3.1);  // the recycle starts the empty wave
    EXPECT_EQ(countdowns, std::vector<float>{1});
    Seconds(1.1);
    // The empty wave is passed once its 1 s delay is over. It leaves no enemy that could die, so
    // no recycle comes to start the third.
    EXPECT_EQ(manager->CurrentIndex(), 2);
    EXPECT_EQ(manager->pool->ActiveCount(), 0);
    Seconds(5);
    EXPECT_EQ(manager->pool->ActiveCount(), 0) << "only a recycle notification starts a wave";
    EXPECT_FALSE(manager->IsEnd());
}

TEST_F(EnemyManagerTest, RecyclesDuringAWaveDoNotStartAnother) {
    Play({Wave(0, 1, 5), Wave(0, 0, 3)});
    Seconds(1.05);
    ASSERT_EQ(manager->pool->ActiveCount(), 1);
    KillAll();
    Seconds(3.1);  // recycled while the first wave is still spawning
    EXPECT_EQ(manager->CurrentIndex(), 0);
    EXPECT_TRUE(manager->Spawning());
    Seconds(1);  // 5.15 s in: one routine spawns at 1, 2, 3, 4 and 5 s; a second would add more
    // Counted at the pool's OnGet and not from the active enemies, because the first one is
    // already back in the pool.
    EXPECT_EQ(spawns.size(), 5u);
    EXPECT_EQ(manager->CurrentIndex(), 1);
}

TEST_F(EnemyManagerTest, WithoutAreasNothingSpawnsAndWithoutWavesTheLevelHasEnded) {
    manager->areas.clear();
    Play({Wave(0, 0, 3)});
    Seconds(1);
    // Not even a sleeping enemy was made. The wave does not count as done either, so the level has
    // not ended until the list itself is empty.
    EXPECT_EQ(manager->pool->AllCount(), 0);
    EXPECT_FALSE(manager->IsEnd());

    manager->settings.clear();
    EXPECT_TRUE(manager->IsEnd());
}

TEST_F(EnemyManagerTest, ARingAreaWithoutToleranceSpawnsOnItsCircleAtTheSpawnersHeight) {
    // The centre's height of 5 differs from the manager's 0 on purpose: the enemies must take the
    // manager's, and a mix-up would show in p.y.
    manager->areas = {SpawnArea{Vector3(2, 5, -3), 6, 0, false}};
    manager->transform()->SetPosition(Vector3(0, 0.0f, 0));
    Play({Wave(0, 0, 12)});
    ASSERT_EQ(manager->pool->ActiveCount(), 12);
    for (int i = 0; i < 12; ++i) {
        Vector3 p = manager->pool->ActiveList()[static_cast<std::size_t>(i)]->transform()->position();
        // The centre is (2, -3) on the floor plane, hence p.x - 2 and p.z + 3. With tolerance 0
        // each enemy is at the radius itself.
        EXPECT_NEAR(glm::length(glm::vec2(p.x - 2, p.z + 3)), 6.0f, 0.05f);
        EXPECT_NEAR(p.y, 0.0f, 0.15f) << "the mesh lies up to a voxel above the floor";
    }
}

TEST_F(EnemyManagerTest, EnemiesTakeTheWavesWeightInAHomeZoneAndTheFeverWeightOutside) {
    manager->feverWeight = EnemyWeight{3, 2, 1.5f, 4};  // mass, health, speed, attack
    const EnemyWeight calm{1, 0.5f, 1, 1};
    // The second wave is there so that the level is not over once the single enemy has spawned.
    Play({Wave(0, 0, 1, calm), Wave(0, 0, 1, calm)});
    ASSERT_EQ(manager->pool->ActiveCount(), 1);
    const EnemyValue base = manager->DefaultEnemyValue();
    EXPECT_FLOAT_EQ(base.health, 10);
    Enemy* e = manager->pool->ActiveList()[0];
    EnemyValue v = e->GetValue();
    EXPECT_FLOAT_EQ(v.health, base.health * 2) << "nobody is in a home zone: fever";
    EXPECT_FLOAT_EQ(v.speed, base.speed * 1.5f);
    EXPECT_FLOAT_EQ(v.attack, base.attack * 4);
    EXPECT_FLOAT_EQ(v.mass, base.mass * 3);

    // Takes the enemy below its maximum, so that the refill by Fever can be seen. Weights apply to
    // the default values, not to the current ones: health goes from 20 to 10 * 0.5 = 5, not to
    // half of 20.
    e->Hit(3);
    manager->Fever(false);
    EXPECT_FLOAT_EQ(e->MaxHealth(), base.health * 0.5f);
    EXPECT_FLOAT_EQ(e->Health(), base.health * 0.5f);

    // A dying enemy is re-weighted too, and comes back to full health.
    e->Hit(e->Health());
    manager->Fever(true);
    EXPECT_FLOAT_EQ(e->MaxHealth(), base.health * 2);
    EXPECT_FLOAT_EQ(e->Health(), base.health * 2);
}

TEST_F(EnemyManagerTest, EnemiesThinkOnlyEveryFourthFrameAndOnlyWhileTheManagerIsEnabled) {
    Play({Wave(0, 0, 1)});
    Enemy* e = manager->pool->ActiveList()[0];
    Frames(4);
    ASSERT_TRUE(e->Agent()->hasPath());
    for (int frame = 0; frame < 8; ++frame) {
        e->Agent()->ResetPath();
        // The + 1 is for the frame about to run. Eight frames in a row hold exactly two that are
        // due, whatever the count starts at.
        const bool due = (world().time().frameCount() + 1) % 4 == 0;
        Frames(1);
        EXPECT_EQ(e->Agent()->hasPath(), due) << "frame " << world().time().frameCount();
    }
    manager->SetEnabled(false);
    // The path is cleared before each check, so having one again proves that a think ran. The
    // eight frames below would hold two thinks if the manager were enabled.
    e->Agent()->ResetPath();
    Frames(8);
    EXPECT_FALSE(e->Agent()->hasPath());
}

TEST_F(EnemyManagerTest, DestroyingTheManagerEmptiesThePoolThatOutlivesIt) {
    Play({Wave(0, 0, 2), Wave(0, 0, 1)});
    // Fetched from PoolManager and kept in a local, since the manager must not be used to reach
    // the pool once it is destroyed.
    auto* pool = Utility::PoolManager::TryGetPool<Enemy*>("Enemy");
    ASSERT_EQ(pool, manager->pool);
    ASSERT_EQ(pool->ActiveCount(), 2);
    world().Destroy(manager->gameObject());
    Frames(1);
    EXPECT_EQ(pool->AllCount(), 0);
    // A recycle handler left behind would call for the next wave of a manager that is gone.
    EXPECT_FALSE(pool->OnRecycle);
}

}  // namespace
}  // namespace brelka::test

namespace brelka::test {
namespace {

// A wave list that cannot spawn gives one clear error naming the manager, and play goes on.
class BadWavesTest : public LevelTest {
protected:
    // Runs no frame, so each test can spoil the manager's setup before its first one.
    EnemyManager* LoadArena() {
        EXPECT_NE(Load("EnemyArena"), nullptr);
        return world().FindObjectOfType<EnemyManager>();
    }
    // Counts the error entries that contain the text. The tests ask for exactly 1, so an error
    // repeated on every frame or for every enemy fails as surely as a missing one.
    int Errors(const std::string& text) {
        int n = 0;
        for (const auto& e : console().entries())
            if (e.type == platform::LogType::Error && e.message.find(text) != std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(BadWavesTest, NoSpawnAreaIsReportedOnce) {
    EnemyManager* m = LoadArena();
    m->areas.clear();
    m->settings = {SpawnSetting{0, 0, 2, {}}};
    Frames(1);
    StartPlaying();
    Frames(2);
    EXPECT_EQ(Errors("EnemyManager 'Level' has waves but no spawn area"), 1);
}

TEST_F(BadWavesTest, AMissingSourceIsReportedAndNothingSpawns) {
    EnemyManager* m = LoadArena();
    m->source = {};
    m->settings = {SpawnSetting{0, 0, 2, {}}};
    Frames(1);
    StartPlaying();
    Frames(2);
    EXPECT_EQ(Errors("EnemyManager 'Level': its source is missing"), 1);
    EXPECT_EQ(m->pool->AllCount(), 0) << "no empty entries are left in the pool";
    // Unlike a wave without areas, this one runs through its count of 2 with nothing to show for
    // it.
    EXPECT_TRUE(m->IsEnd()) << "the wave still ends, so the level can be decided";
}

TEST_F(BadWavesTest, ASpawnPointOffTheMeshIsReportedOnce) {
    EnemyManager* m = LoadArena();
    // All three spawns pick a point that is off the mesh, yet one error is expected. The enemies
    // are still handed out and count as active.
    m->areas = {SpawnArea{platform::Vector3(200, 0, 200), 1, 0, true}};
    m->settings = {SpawnSetting{0, 0, 3, {}}};
    Frames(1);
    StartPlaying();
    Frames(2);
    EXPECT_EQ(Errors("is off the navigation mesh"), 1);
    EXPECT_EQ(m->pool->ActiveCount(), 3);
}

}  // namespace
}  // namespace brelka::test
