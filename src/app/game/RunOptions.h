#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class World;
}

/// How one run of the game goes (the executable's options).
struct RunOptions {
    bool autoplay = true;
    std::uint32_t seed = 1;
    /// Levels to play, in table order from the first; none: all of them.
    std::optional<int> levelCount;
    /// Frames to run at most; none: until the levels are done.
    std::optional<long long> frames;
    /// Game seconds a level may take before it is given up as unfinished.
    double levelTimeLimit = 600;
    /// The persistent data folder; empty: a fresh temporary one, removed afterwards.
    std::filesystem::path dataDir;
    /// The ad back end ("bridge", "fill", "fail", "skip"); empty: the build setting.
    std::string ads;
    std::filesystem::path report;
    std::filesystem::path record;
    std::filesystem::path replay;
    /// Echo the game's console to standard error.
    bool verbose = false;
    /// Asset folders searched before the game's own (tools and tests with scenes of their own).
    std::vector<std::filesystem::path> extraAssetRoots;
    /// Runs after the game is installed on the run's World (more component types).
    std::function<void(platform::World&)> install;
};
