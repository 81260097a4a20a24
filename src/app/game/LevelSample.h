#pragma once

#include "flow/EGameState.h"

/// What a run watches of the game after each frame.
struct LevelSample {
    double time = 0;  ///< game seconds
    EGameState state = EGameState::None;
    int levelId = 0;  ///< the level manager's current level, 0 for none
    // The level being played; zero values when there is no level controller.
    bool hasCharacter = false;
    float characterHealth = 0;
    int enemiesAlive = 0;
    int kills = 0;          ///< enemies killed since the level scene loaded
    int wavesStarted = 0;   ///< waves whose spawning has begun
    bool spawning = false;  ///< a wave is spawning
    int coins = 0;          ///< the player's coins
    int gun = 0;            ///< the character's gun level from 1, 0 without a gun
};
