/*
 * Condenses the game's state after a frame into one plain sample. Whatever cannot be found keeps
 * the sample's default value, so a sample can be taken while scenes load. Between calls the
 * sampler remembers which enemies it has seen broken, which turns their momentary state into a
 * running kill count.
 */
#include "app/game/GameSampler.h"

#include <algorithm>

#include "app/game/Peek.h"
#include "data/GameConsts.h"
#include "flow/GameController.h"
#include "flow/GameLevelManager.h"
#include "gameplay/character/Character.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/guns/GunSystem.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/core/World.h"
#include "save/GameSaver.h"

LevelSample GameSampler::Sample() {
    LevelSample s;
    s.time = world_.time().time();
    if (GameController* controller = Peek(world_, controller_))
        s.state = controller->GameState();
    if (GameLevelManager* levels = Peek(world_, levels_))
        s.levelId = levels->currentLevel() ? levels->currentLevel()->ID : 0;
    GameSaver& saver = GameSaver::Instance();
    if (ObjItem* coins = saver.IsLoaded() ? saver.Record().bag.GetItem(GameConsts::Coin) : nullptr)
        s.coins = coins->count;
    // Outside these three states the core is not asked for, and the character and wave figures
    // stay at zero.
    const bool inLevel = s.state == EGameState::GamePlaying || s.state == EGameState::GameWin ||
                         s.state == EGameState::GameLose;
    Core* core = inLevel ? Core::Instance() : nullptr;
    if (Character* character = core ? core->Character() : nullptr) {
        s.hasCharacter = true;
        s.characterHealth = character->Health();
        if (GunSystem* guns = character->GunSystem(); guns && guns->GetGun())
            s.gun = guns->GunIndex() + 1;
    }
    EnemyManager* waves = core ? core->EnemyManager() : nullptr;
    if (waves && waves->pool) {
        for (Enemy* enemy : waves->pool->ActiveList()) {
            // A broken enemy can stay in the active list for several frames but counts once, when
            // first seen. If it later turns up unbroken it is forgotten here, so breaking again is
            // a new kill. The remembered pointers are only compared.
            auto seen = std::find(fallen_.begin(), fallen_.end(), enemy);
            if (!enemy->IsBreak()) {
                ++s.enemiesAlive;
                if (seen != fallen_.end())
                    fallen_.erase(seen);  // back from the pool
            } else if (seen == fallen_.end()) {
                fallen_.push_back(enemy);
                ++kills_;
            }
        }
        // While the wave at index 0 spawns this gives 1; LevelTracker takes a rise as a new wave.
        s.wavesStarted = waves->CurrentIndex() + (waves->Spawning() ? 1 : 0);
        s.spawning = waves->Spawning();
    }
    // The total runs on across levels; LevelTracker subtracts its value at the level's start.
    s.kills = kills_;
    return s;
}
