// brelka: the game. Until the levels exist it runs a headless world for a number of frames
// and says so in one line.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/World.h"
#if BRELKA_HAS_WINDOW
#include "platform/sdl/WindowedGame.h"
#endif

int main(int argc, char** argv) {
    CLI::App app{"Brelka: a 3D arena action game."};
    bool headless = false;
    int frames = 120;
    unsigned seed = 1;
    std::string dataDir;
    std::string screenshot;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--screenshot", screenshot,
                   "Render --frames frames offscreen and write the last one as a PNG");
    app.add_option("--frames", frames, "Number of frames to run, then exit")->check(CLI::Range(1, 100000000));
    app.add_option("--seed", seed, "Seed of the random source");
    app.add_option("--data-dir", dataDir, "Persistent data folder (saves, Debug.log)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "brelka: %s (see --help)\n", e.what());
        return 2;
    }

    platform::WorldOptions options;
    options.seed = seed;
    options.consoleEcho = true;
    if (!dataDir.empty())
        options.dataDir = dataDir;
#if BRELKA_HAS_WINDOW
    const bool framesGiven = app.count("--frames") > 0;
    if (!screenshot.empty()) {
        platform::World world(options);
        world.CreateScene("Start");
        return platform::RunScreenshot(world, screenshot, frames);
    }
    if (!headless && platform::HasDisplay()) {
        options.fixedFrameDelta = 0;  // a window runs on measured time
        platform::World world(options);
        world.CreateScene("Start");
        platform::WindowedOptions windowed;
        windowed.frames = framesGiven ? frames : 0;
        return platform::RunWindowed(world, windowed);
    }
#else
    if (!screenshot.empty()) {
        std::fprintf(stderr, "brelka: --screenshot needs a build with BRELKA_WINDOWED=ON\n");
        return 2;
    }
#endif
    platform::World world(options);
    world.CreateScene("Start");
    world.StepFrames(frames);
    std::printf("brelka: ran %lld headless frames (%.2f s of game time); the levels are not built yet.\n",
                world.time().frameCount(), world.time().time());
    return 0;
}
