#include "ui/UIGameWin.h"

#include "flow/GameLevelManager.h"
#include "ui/ButtonClick.h"

void UIGameWin::Start() {
    Follow(EEventType::Game_Prepare, false);
    Follow(EEventType::Game_Playing, false);
    Follow(EEventType::Game_Win, true);
    Follow(EEventType::Game_Lose, false);
    SubscribeClick(m_nextBtn, this, &UIGameWin::NextLevel);
}

void UIGameWin::NextLevel() {
    if (GameLevelManager* levels = GameLevelManager::Instance())
        levels->UnlockLevel();
}
