// Headless game speed: frames of an autoplayed level per second of wall time, against the 60
// frames per second of real time a phone shows ("x_realtime", from CPU time; the aim is 300 or
// more with 30 enemies about; "enemies" is the mean alive while measured). The level is the
// first shipped one, booted from the start scene as the game does and played by the bot.
// BM_AutoplayedLevel plays it as shipped (a few enemies at a time); BM_AutoplayedCrowd holds
// 30 enemies alive: its waves are replaced by a crowd that is topped up as the bot's gun kills,
// and the character cannot die, so the measured frames are all full play.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/game/AutoplayBot.h"
#include "app/game/BootGame.h"
#include "app/game/InstallGame.h"
#include "flow/GameController.h"
#include "gameplay/character/Character.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/core/World.h"

namespace {

struct Session {
    std::filesystem::path data;
    std::unique_ptr<platform::World> world;
    std::unique_ptr<AutoplayBot> bot;

    Session() {
        data = std::filesystem::temp_directory_path() /
               ("brelka-bench-" + std::to_string(std::random_device{}()));
        platform::WorldOptions options;
        options.seed = 1;
        options.dataDir = data;
        options.consoleEcho = false;
        world = std::make_unique<platform::World>(options);
        InstallGame(*world);
        bot = std::make_unique<AutoplayBot>(*world);
        world->SetInputBackend(bot.get());
        std::string error;
        if (!BootGame(*world, error))
            throw std::runtime_error(error);
        for (int i = 0; i < 3000 && !Playing(); ++i)
            world->Step();
    }
    ~Session() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    bool Playing() {
        GameController* game = world->FindObjectOfType<GameController>();
        return game && game->IsPlaying();
    }
    int Enemies() {
        Core* core = Core::Instance();
        EnemyManager* waves = core ? core->EnemyManager() : nullptr;
        return waves && waves->pool ? waves->pool->ActiveCount() : 0;
    }
    /// Replaces the level's waves by a crowd of `count` enemies kept whole; the character
    /// cannot die, so the level never ends.
    void HoldCrowd(int count) {
        crowd_ = count;
        Core* core = Core::Instance();
        core->Character()->SetMaxHealth(1e9f);
        core->Character()->ResetHealth();
        core->EnemyManager()->settings.clear();
        TopUp();
    }
    /// New enemies for the ones killed, at the arena's rim (as a spawn area would send them).
    void TopUp() {
        EnemyManager* waves = Core::Instance()->EnemyManager();
        while (waves->pool->ActiveCount() < crowd_) {
            Enemy* e = waves->pool->Get();
            if (!e)
                break;
            const float a = 2.39996f * static_cast<float>(spawned_++);  // golden angle: spread round
            e->OnSpawn({13.0f * std::sin(a), 0.0f, 13.0f * std::cos(a)});
        }
    }

private:
    int crowd_ = 0;
    int spawned_ = 0;
};

void BM_AutoplayedLevel(benchmark::State& state) {
    auto session = std::make_unique<Session>();
    if (!session->Playing()) {
        state.SkipWithError("the first level did not start");
        return;
    }
    long long frames = 0;
    long long enemyFrames = 0;
    for (auto _ : state) {
        // Only play counts: once the level is over, a new session starts it again.
        if (!session->Playing()) {
            state.PauseTiming();
            session.reset();
            session = std::make_unique<Session>();
            state.ResumeTiming();
        }
        session->world->Step();
        ++frames;
        enemyFrames += session->Enemies();
    }
    state.SetItemsProcessed(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
    state.counters["enemies"] = static_cast<double>(enemyFrames) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_AutoplayedLevel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_AutoplayedCrowd(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    Session session;
    if (!session.Playing()) {
        state.SkipWithError("the first level did not start");
        return;
    }
    session.HoldCrowd(crowd);
    for (int i = 0; i < 120; ++i) {  // the crowd walks in before the clock starts
        session.TopUp();
        session.world->Step();
    }
    long long frames = 0;
    long long enemyFrames = 0;
    for (auto _ : state) {
        session.TopUp();
        session.world->Step();
        ++frames;
        enemyFrames += session.Enemies();
    }
    if (!session.Playing())
        state.SkipWithError("the level ended while measured");
    state.SetItemsProcessed(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
    state.counters["enemies"] = static_cast<double>(enemyFrames) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_AutoplayedCrowd)->Arg(30)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
