#pragma once

#include "app/game/LevelSample.h"
#include "platform/core/Handle.h"

class Character;
class GameController;
class GameLevelManager;

namespace platform {
class World;
}

/// Reads a LevelSample from the game after a frame; it only reads.
class GameSampler {
public:
    explicit GameSampler(platform::World& world) : world_(world) {}
    LevelSample Sample();

private:
    platform::World& world_;
    platform::Handle<GameController> controller_;
    platform::Handle<GameLevelManager> levels_;
    platform::Handle<Character> character_;
};
