#include "app/game/GameSampler.h"

#include "app/game/Peek.h"
#include "data/GameConsts.h"
#include "flow/GameController.h"
#include "flow/GameLevelManager.h"
#include "gameplay/character/Character.h"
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
    if (s.state == EGameState::GamePlaying || s.state == EGameState::GameWin ||
        s.state == EGameState::GameLose) {
        if (Character* character = Peek(world_, character_)) {
            s.hasCharacter = true;
            s.characterHealth = character->Health();
        }
    }
    return s;
}
