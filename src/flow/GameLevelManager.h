// Knows which level is being played and loads levels: a level's scene and the user-interface
// scene go to the scene change together, and once the change has finished the game enters the
// prepare state. It also turns a won level into progress in the player record.
#pragma once

#include <optional>
#include <string>

#include "data/LEVEL_DATA.h"
#include "foundation/MonoSingleton.h"

class GameLevelManager : public BK::MonoSingleton<GameLevelManager> {
public:
    GameLevelManager() = default;

    /// The user-interface scene loaded beside every level scene.
    std::string m_uiScene = "GameUI";

    /// Makes the level current and starts changing to its scene and the user interface; an id
    /// the level table lacks is logged as an error and loads nothing (no current level then).
    void LoadLevel(int id);
    /// Loads the player record if need be, then the record's current level.
    void LoadCurrentLevel();
    /// Passes the current level in the record (which unlocks and saves the next one), then loads
    /// the current level: after the last level, the last level again.
    void UnlockLevel();
    /// The end of a level's scene change: the game enters the prepare state.
    void OnChangeFinished();

    /// The current level's NAME, or "无" without a current level.
    std::string GetCurLevelName() const;
    /// The current level's INDEX in the level table, or 0 without a current level.
    int GetCurLevelIdx() const { return m_currentLevel ? m_currentLevel->INDEX : 0; }
    /// The current level's row, if any.
    const std::optional<LEVEL_DATA>& currentLevel() const { return m_currentLevel; }

private:
    std::optional<LEVEL_DATA> m_currentLevel;
};
