// brelka: the game. With a display it opens the window; headless, or without a display, the
// autoplay bot plays. The options choose levels, seed, frames, the data folder, a JSON report,
// and recording or replaying the run's input.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/game/AutoplayBot.h"
#include "app/game/BootGame.h"
#include "app/game/GameRun.h"
#include "app/game/InstallGame.h"
#include "platform/core/World.h"
#include "services/AdBackEnd.h"
#if BRELKA_HAS_WINDOW
#include "platform/sdl/WindowedGame.h"
#endif

namespace {

#if BRELKA_HAS_WINDOW
struct WindowRun {
    long long frames = 0;
    std::string screenshot;
    int screenshotEvery = 0;
    int width = 540, height = 960;
    bool autoplay = false;  // the bot plays in view instead of the window's input
};

/// The game in a window (a player at the screen, or the bot), or offscreen frames as PNGs.
int RunInWindow(const RunOptions& run, const WindowRun& window) {
    const long long frames = window.frames;
    const std::string& screenshot = window.screenshot;
    platform::WorldOptions options;
    options.seed = run.seed;
    options.consoleEcho = run.verbose;
    options.dataDir = run.dataDir;
    if (screenshot.empty())
        options.fixedFrameDelta = 0;  // a window runs on measured time
    platform::World world(options);
    InstallGame(world);
    if (!run.ads.empty() && !AdBackEnd::Choose(run.ads)) {
        std::fprintf(stderr, "brelka: --ads %s: not bridge, fill, fail or skip\n", run.ads.c_str());
        return GameRun::kBadOptions;
    }
    std::string error;
    if (!BootGame(world, error)) {
        std::fprintf(stderr, "brelka: %s\n", error.c_str());
        return GameRun::kBadInput;
    }
    AutoplayBot bot(world);
    bot.SetKeepPlaying(true);  // nobody else leads it from one level to the next
    platform::WindowedOptions windowed;
    windowed.window.width = window.width;
    windowed.window.height = window.height;
    windowed.input = window.autoplay ? &bot : nullptr;
    windowed.screenshotEvery = window.screenshotEvery;
    if (!screenshot.empty())
        return platform::RunScreenshot(world, screenshot, static_cast<int>(frames > 0 ? frames : 120),
                                       windowed);
    windowed.frames = static_cast<int>(frames);
    return platform::RunWindowed(world, windowed);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Brelka: a 3D arena action game."};
    RunOptions options;
    bool headless = false;
    bool autoplay = false;
    std::string levels;
    long long frames = 0;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_flag("--autoplay", autoplay, "A bot plays (the default when no input is given)");
    app.add_option("--levels", levels, "Levels to play from the first: a number, or all")->default_str("all");
    app.add_option("--seed", options.seed, "Seed of the world's random source");
    app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::Range(1LL, 1000000000LL));
    app.add_option("--level-time", options.levelTimeLimit,
                   "Game seconds a level may last before it is given up")
        ->check(CLI::Range(1.0, 1e6));
    app.add_option("--data-dir", options.dataDir, "Persistent data folder (default: a fresh temporary one)");
    app.add_option("--report", options.report, "Write the level summaries as JSON to this file");
    auto* record = app.add_option("--record", options.record, "Record the run's input to this file");
    auto* replay = app.add_option("--replay", options.replay, "Replay a recorded run headless");
    record->excludes(replay);
    app.add_option("--ads", options.ads,
                   "Ad back end: bridge, fill, fail or skip (default: the build setting)");
    app.add_flag("--verbose", options.verbose, "Echo the game's log to standard error");
    WindowRun window;
    app.add_option("--screenshot", window.screenshot,
                   "Render --frames frames offscreen and write the last one as a PNG");
    app.add_option("--screenshot-every", window.screenshotEvery,
                   "With --screenshot: also write every N-th frame (FILE-NNNNNN.png)")
        ->check(CLI::Range(1, 1000000));
    std::string size;
    app.add_option("--window-size", size, "Window (or screenshot) size in pixels, WxH (default 540x960)");
    try {
        app.parse(argc, argv);
        if (!levels.empty() && levels != "all") {
            std::size_t used = 0;
            int n = std::stoi(levels, &used);
            if (used != levels.size() || n < 1)
                throw CLI::ValidationError("--levels", "expects a number of at least 1, or all: " + levels);
            options.levelCount = n;
        }
        if (!size.empty()) {
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 ||
                h > 8192)
                throw CLI::ValidationError("--window-size", "expects WxH, 16 to 8192 pixels each: " + size);
            window.width = w;
            window.height = h;
        }
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "brelka: %s (see --help)\n", e.what());
        return GameRun::kBadOptions;
    } catch (const std::exception&) {
        std::fprintf(stderr, "brelka: --levels expects a number of at least 1, or all: %s (see --help)\n",
                     levels.c_str());
        return GameRun::kBadOptions;
    }
    if (frames > 0)
        options.frames = frames;
    window.frames = frames;
    window.autoplay = autoplay;
#if BRELKA_HAS_WINDOW
    // A recording or a replay runs headless; the bot may play in the window (--autoplay).
    const bool scripted = !options.replay.empty() || !options.record.empty();
    if (!window.screenshot.empty() || (!headless && !scripted && platform::HasDisplay()))
        return RunInWindow(options, window);
#else
    if (!window.screenshot.empty()) {
        std::fprintf(stderr, "brelka: --screenshot needs a build with BRELKA_WINDOWED=ON\n");
        return GameRun::kBadOptions;
    }
#endif
    // Headless, or no display: with no recording to replay, the bot plays.
    options.autoplay = autoplay || options.replay.empty();
    (void)headless;
    GameRun run(options);
    return run.Run(stdout, stderr);
}
