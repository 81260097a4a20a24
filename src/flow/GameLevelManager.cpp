#include "flow/GameLevelManager.h"

#include "data/DICT_LEVEL.h"
#include "diagnostics/Debugger.h"
#include "flow/GameController.h"
#include "flow/SceneChangeController.h"
#include "platform/core/Handle.h"
#include "save/GameSaver.h"

using BK::Debugger;

void GameLevelManager::LoadLevel(int id) {
    const LEVEL_DATA* row = DICT_LEVEL::Para().Find(id);
    m_currentLevel = row ? std::optional<LEVEL_DATA>(*row) : std::nullopt;
    if (!row) {
        Debugger::LogError("[Brelka] 没有这一关 id={0}", id);
        return;
    }
    SceneChangeController* change = SceneChangeController::Instance();
    if (!change)
        return;
    platform::Handle<GameLevelManager> self(this);
    change->m_finish = [self] {
        if (GameLevelManager* levels = self.Get())
            levels->OnChangeFinished();
    };
    change->StartChange({row->SCENE.value_or(""), m_uiScene});
}

void GameLevelManager::LoadCurrentLevel() {
    GameSaver& saver = GameSaver::Instance();
    saver.Load();
    LoadLevel(saver.Record().levels.currentLevelID);
}

void GameLevelManager::UnlockLevel() {
    GameSaver& saver = GameSaver::Instance();
    saver.Load();
    saver.Record().levels.LevelPassed(0);
    if (GameLevelManager* levels = Instance())
        levels->LoadCurrentLevel();
}

void GameLevelManager::OnChangeFinished() {
    Debugger::Log("[Brelka] 加载{0}场景成功",
                  m_currentLevel ? m_currentLevel->SCENE.value_or("") : std::string());
    if (GameController* controller = GameController::Instance())
        controller->GamePrepare();
}

std::string GameLevelManager::GetCurLevelName() const {
    if (!m_currentLevel)
        return "无";
    return m_currentLevel->NAME.value_or("");
}
