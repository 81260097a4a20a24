/*
 * Buttons and Escape only send requests to GamePause; the overlay changes when GamePause announces
 * the new state. That keeps it in step with pauses that start elsewhere.
 */
#include "ui/UIGamePause.h"

#include "events/GameEvent.h"
#include "flow/GamePause.h"
#include "platform/core/World.h"
#include "ui/ButtonClick.h"

void UIGamePause::Start() {
    SubscribeClick(m_resumeBtn, this, &UIGamePause::Resume);
    SubscribeClick(m_restartBtn, this, &UIGamePause::Restart);
    SubscribeClick(m_pauseBtn, this, &UIGamePause::Pause);
    GamePause::OnPauseChanged().Add(platform::Delegate<void(bool)>::Bind(this, &UIGamePause::OnPauseChanged));
    // A pause announced before this subscription would be missed, so the current state is checked
    // once.
    if (GamePause* pause = GamePause::Instance(); pause && pause->IsPaused())
        OnPauseChanged(true);
}

void UIGamePause::OnDestroy() {
    GamePause::OnPauseChanged().Remove(
        platform::Delegate<void(bool)>::Bind(this, &UIGamePause::OnPauseChanged));
}

void UIGamePause::OnPauseChanged(bool paused) {
    // The announcement carries no event, but Show and Hide require one; this panel overrides
    // neither hook, so its content isn't read.
    const GameEvent none(0);
    paused ? Show(none) : Hide(none);
}

void UIGamePause::Update() {
    if (!world().input().GetKeyDown(platform::KeyCode::Escape))
        return;
    if (GamePause* pause = GamePause::Instance())
        pause->IsPaused() ? pause->Resume() : pause->Pause();
}

void UIGamePause::Pause() {
    if (GamePause* pause = GamePause::Instance())
        pause->Pause();
}

void UIGamePause::Resume() {
    if (GamePause* pause = GamePause::Instance())
        pause->Resume();
}

void UIGamePause::Restart() {
    if (GamePause* pause = GamePause::Instance())
        pause->Restart();
}
