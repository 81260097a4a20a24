// A headless world set up as the game sets it up for a level, with one shipped level scene
// loaded and woken. Shared by the level benchmark and the playtest.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/World.h"

namespace bench_level {

class LevelWorld {
public:
    /// Loads the scene (a name from the level table); exits the program when it fails.
    explicit LevelWorld(const std::string& scene);
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    platform::World& world() { return *world_; }
    /// Announces that play begins, as the prepare panel's first press does.
    void StartPlay();

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<platform::World> world_;
};

}  // namespace bench_level
