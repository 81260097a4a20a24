#include "ui/UIGamePrepare.h"

#include "flow/GameController.h"
#include "input/InputTouch.h"
#include "ui/ButtonClick.h"

namespace {
platform::Delegate<void()> StartOf(UIGamePrepare* panel) {
    return platform::Delegate<void()>::Bind(panel, &UIGamePrepare::StartGame);
}
}  // namespace

void UIGamePrepare::Start() {
    Follow(EEventType::Game_Prepare, true);
    Follow(EEventType::Game_Playing, false);
    Follow(EEventType::Game_Win, false);
    Follow(EEventType::Game_Lose, false);
    SubscribeClick(m_shopBtn, this, &UIGamePrepare::OpenShop);
    InputTouch::Instance();
    InputTouch::OnDown().Add(StartOf(this));
}

void UIGamePrepare::OnDestroy() {
    InputTouch::OnDown().Remove(StartOf(this));
}

void UIGamePrepare::StartGame() {
    if (GameController* game = GameController::Instance())
        game->ChangeState(EGameState::GamePlaying);
    InputTouch::OnDown().Remove(StartOf(this));
}

void UIGamePrepare::OpenShop() {
    if (GameController* game = GameController::Instance())
        game->ChangeState(EGameState::Shop);
}
