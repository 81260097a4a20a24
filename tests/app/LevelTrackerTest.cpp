#include "app/game/LevelTracker.h"

#include <gtest/gtest.h>

#include "support/WorldTest.h"

namespace brelka::test {
namespace {

/// A level scripted as samples: each step sets a few fields and lasts one second.
class LevelTrackerTest : public WorldTest {
protected:
    LevelSample s;
    LevelTracker tracker;
    void Step(std::function<void(LevelSample&)> change = nullptr) {
        if (change)
            change(s);
        tracker.Observe(s);
        s.time += 1;
    }
    /// A wave: begins spawning, spawns `enemies`, loses `damage` health over `seconds`, and
    /// ends with all its enemies dead.
    void Wave(int enemies, float damage, int seconds) {
        Step([&](LevelSample& x) {
            ++x.wavesStarted;
            x.spawning = true;
            x.enemiesAlive = enemies;
        });
        Step([](LevelSample& x) { x.spawning = false; });
        for (int i = 0; i < seconds - 2; ++i)
            Step([&](LevelSample& x) { x.characterHealth -= damage / static_cast<float>(seconds - 2); });
        Step([&](LevelSample& x) {
            x.kills += x.enemiesAlive;
            x.enemiesAlive = 0;
            x.coins += 10;
        });
    }
};

TEST_F(LevelTrackerTest, SummarisesALevelWaveByWaveAndFlagsSpikes) {
    s.levelId = 3010101;
    s.hasCharacter = true;
    s.characterHealth = 100;
    s.coins = 5;
    s.gun = 1;
    Step([](LevelSample& x) { x.state = EGameState::GamePrepare; });
    EXPECT_FALSE(tracker.playing());
    Step([](LevelSample& x) { x.state = EGameState::GamePlaying; });
    Wave(3, 4, 6);   // wave 1: 6 s, 4 damage
    Wave(5, 6, 10);  // wave 2: 10 s (not over twice), 6 damage
    // A payment in the shop zone buys the second gun: coins spent are not taken from coins earned.
    Step([](LevelSample& x) {
        x.coins -= 20;
        x.gun = 2;
    });
    Wave(8, 20, 8);  // wave 3: damage over twice the previous
    Wave(2, 1, 25);  // wave 4: clear time over twice the previous
    Step([](LevelSample& x) { x.state = EGameState::GameWin; });

    ASSERT_EQ(tracker.finished().size(), 1u);
    const LevelSummary& level = tracker.finished()[0];
    EXPECT_EQ(level.result, "won");
    EXPECT_EQ(level.index, 1);
    EXPECT_EQ(level.name, "第一关");
    EXPECT_EQ(level.kills, 18);
    EXPECT_EQ(level.coins, 40);
    EXPECT_EQ(level.coinsSpent, 20);
    EXPECT_EQ(level.gunAtStart, 1);
    EXPECT_EQ(level.gunAtEnd, 2);
    EXPECT_EQ(level.peakEnemiesAlive, 8);
    EXPECT_NEAR(level.damageTaken, 31, 1e-3);
    EXPECT_DOUBLE_EQ(level.gameTime, 55);
    ASSERT_EQ(level.waves.size(), 4u);
    const double times[] = {6, 10, 8, 25};  // first spawn to the sample in which the last died
    const float damage[] = {4, 6, 20, 1};
    const bool spikes[] = {false, false, true, true};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(level.waves[i].cleared);
        EXPECT_DOUBLE_EQ(level.waves[i].clearTime, times[i]);
        EXPECT_NEAR(level.waves[i].damageTaken, damage[i], 1e-3);
        EXPECT_EQ(level.waves[i].spike, spikes[i]);
    }
    EXPECT_NE(level.ToText().find("wave 3: cleared in 8.0 s, damage 20.0  << difficulty spike"),
              std::string::npos)
        << level.ToText();
    EXPECT_EQ(level.ToJson()["waves"][3]["difficultySpike"], true);
    EXPECT_NE(level.ToText().find("coins 40, spent 20, gun 1->2"), std::string::npos) << level.ToText();
}

TEST_F(LevelTrackerTest, ALevelLostMidWaveLeavesThatWaveUncleared) {
    s.levelId = 3010102;
    s.hasCharacter = true;
    s.characterHealth = 10;
    Step([](LevelSample& x) { x.state = EGameState::GamePlaying; });
    Wave(2, 2, 4);
    Step([](LevelSample& x) {
        ++x.wavesStarted;
        x.enemiesAlive = 9;
    });
    Step([](LevelSample& x) { x.characterHealth = 0; });
    Step([](LevelSample& x) { x.state = EGameState::GameLose; });
    ASSERT_EQ(tracker.finished().size(), 1u);
    const LevelSummary& level = tracker.finished()[0];
    EXPECT_EQ(level.result, "lost");
    ASSERT_EQ(level.waves.size(), 2u);
    EXPECT_FALSE(level.waves[1].cleared);
    EXPECT_FALSE(level.waves[1].spike) << "an uncleared wave is not compared";
    EXPECT_NEAR(level.damageTaken, 10, 1e-3);
}

TEST_F(LevelTrackerTest, AbandonedLevelIsUnfinishedAndTheNextOpensOnlyWhenItPlays) {
    Step([](LevelSample& x) { x.state = EGameState::GamePlaying; });
    Step();
    tracker.Abandon(s);
    ASSERT_EQ(tracker.finished().size(), 1u);
    EXPECT_EQ(tracker.finished()[0].result, "unfinished");
    EXPECT_FALSE(tracker.playing());
    Step([](LevelSample& x) { x.levelId = 3010102; });  // still in play while the next level loads
    EXPECT_FALSE(tracker.playing());
    Step([](LevelSample& x) { x.state = EGameState::GamePrepare; });
    Step([](LevelSample& x) { x.state = EGameState::GamePlaying; });
    EXPECT_TRUE(tracker.playing());
}

}  // namespace
}  // namespace brelka::test
