/*
 * The lose event shows the panel and prepare, playing or win hides it; RestartLevel only requests
 * the load and leaves hiding to those events.
 */
#include "ui/UIGameLose.h"

#include "flow/GameLevelManager.h"
#include "ui/ButtonClick.h"

void UIGameLose::Start() {
    Follow(EEventType::Game_Prepare, false);
    Follow(EEventType::Game_Playing, false);
    Follow(EEventType::Game_Win, false);
    Follow(EEventType::Game_Lose, true);
    SubscribeClick(m_restartBtn, this, &UIGameLose::RestartLevel);
}

void UIGameLose::RestartLevel() {
    if (GameLevelManager* levels = GameLevelManager::Instance())
        levels->LoadCurrentLevel();
}
