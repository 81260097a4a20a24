/*
 * Each showing picks the texts again from the current level, so the choice is made before
 * NextLevel moves on.
 */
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

void UIGameWin::OnShowed(const IEvent& /*evt*/) {
    // The scene's own texts, kept before the first change.
    if (!captured_) {
        // Without this flag, a showing after the last level's would store lastTitle and
        // lastCaption as the scene's own texts.
        captured_ = true;
        if (const platform::Text* title = m_title.Get())
            title_ = title->text();
        if (const platform::Text* caption = m_nextCaption.Get())
            caption_ = caption->text();
    }
    const GameLevelManager* levels = GameLevelManager::Instance();
    // A NEXT_ID of 0 marks the last level. Without a manager or a current level, the scene's texts
    // are used.
    const bool last = levels && levels->currentLevel() && levels->currentLevel()->NEXT_ID == 0;
    if (platform::Text* title = m_title.Get())
        title->SetText(last ? lastTitle : title_);
    if (platform::Text* caption = m_nextCaption.Get())
        caption->SetText(last ? lastCaption : caption_);
}

void UIGameWin::NextLevel() {
    if (GameLevelManager* levels = GameLevelManager::Instance())
        levels->UnlockLevel();
}
