// Headless game speed: frames of an autoplayed level per second of wall time, against the 60
// frames per second of real time a phone shows ("x_realtime"; the aim is 300 or more with 30
// enemies about). The level is the first shipped one, booted from the start scene as the game
// does and played by the bot.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/game/AutoplayBot.h"
#include "app/game/BootGame.h"
#include "app/game/InstallGame.h"
#include "flow/GameController.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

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
        int mask = world->layers().GetMask({"Enemy"});
        return static_cast<int>(platform::Physics::OverlapSphere({0, 0, 0}, 100, mask).size());
    }
};

void BM_AutoplayedLevel(benchmark::State& state) {
    Session session;
    if (!session.Playing()) {
        state.SkipWithError("the first level did not start");
        return;
    }
    // Let the waves come in before measuring.
    for (int i = 0; i < 600; ++i)
        session.world->Step();
    long long frames = 0;
    for (auto _ : state) {
        session.world->Step();
        ++frames;
    }
    state.SetItemsProcessed(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
    state.counters["enemies"] = session.Enemies();
}
BENCHMARK(BM_AutoplayedLevel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
