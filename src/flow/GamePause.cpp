#include "flow/GamePause.h"

#include "diagnostics/Debugger.h"
#include "flow/GameController.h"
#include "flow/GameLevelManager.h"
#include "platform/core/World.h"

platform::MulticastDelegate<void(bool)>& GamePause::OnPauseChanged() {
    struct Listeners {
        platform::MulticastDelegate<void(bool)> list;
    };
    return platform::World::Current().State<Listeners>().list;
}

void GamePause::OnApplicationPause(bool paused) {
    if (paused)
        Pause();
}

void GamePause::Pause() {
    GameController* game = GameController::Instance();
    if (m_paused || !game || !game->IsPlaying())
        return;
    m_paused = true;
    platform::Time& time = world().time();
    m_timeScale = time.timeScale();
    time.SetTimeScale(0);
    BK::Debugger::LogDebug("[Brelka] 游戏暂停");
    OnPauseChanged().Invoke(true);
}

void GamePause::Resume() {
    if (!m_paused)
        return;
    m_paused = false;
    world().time().SetTimeScale(m_timeScale);
    BK::Debugger::LogDebug("[Brelka] 游戏继续");
    OnPauseChanged().Invoke(false);
}

void GamePause::Restart() {
    Resume();
    if (GameLevelManager* levels = GameLevelManager::Instance())
        levels->LoadCurrentLevel();
}
