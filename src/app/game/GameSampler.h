#pragma once

#include <vector>

#include "app/game/LevelSample.h"
#include "platform/core/Handle.h"

class Enemy;
class GameController;
class GameLevelManager;

namespace platform {
class World;
}

/// Reads a LevelSample from the game after a frame; it only reads.
class GameSampler {
public:
    explicit GameSampler(platform::World& world) : world_(world) { fallen_.reserve(256); }
    LevelSample Sample();

private:
    platform::World& world_;
    platform::Handle<GameController> controller_;
    platform::Handle<GameLevelManager> levels_;
    /// Enemies seen broken and not yet back in play (pooled enemies come back).
    std::vector<const Enemy*> fallen_;
    int kills_ = 0;
};
