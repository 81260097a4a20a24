#include "ui/UIGamePause.h"

#include "events/GameEvent.h"
#include "flow/GamePause.h"
#include "ui/ButtonClick.h"

void UIGamePause::Start() {
    SubscribeClick(m_resumeBtn, this, &UIGamePause::Resume);
    SubscribeClick(m_restartBtn, this, &UIGamePause::Restart);
    GamePause::OnPauseChanged().Add(platform::Delegate<void(bool)>::Bind(this, &UIGamePause::OnPauseChanged));
    if (GamePause* pause = GamePause::Instance(); pause && pause->IsPaused())
        OnPauseChanged(true);
}

void UIGamePause::OnDestroy() {
    GamePause::OnPauseChanged().Remove(
        platform::Delegate<void(bool)>::Bind(this, &UIGamePause::OnPauseChanged));
}

void UIGamePause::OnPauseChanged(bool paused) {
    const GameEvent none(0);
    paused ? Show(none) : Hide(none);
}

void UIGamePause::Resume() {
    if (GamePause* pause = GamePause::Instance())
        pause->Resume();
}

void UIGamePause::Restart() {
    if (GamePause* pause = GamePause::Instance())
        pause->Restart();
}
