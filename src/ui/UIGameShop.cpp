/*
 * System_Shop is the only event followed, so CloseShop has to hide the panel itself after
 * requesting the prepare state.
 */
#include "ui/UIGameShop.h"

#include "events/GameEvent.h"
#include "flow/GameController.h"
#include "ui/ButtonClick.h"

void UIGameShop::Start() {
    Follow(EEventType::System_Shop, true);
    SubscribeClick(m_closeBtn, this, &UIGameShop::CloseShop);
}

void UIGameShop::CloseShop() {
    if (GameController* game = GameController::Instance())
        game->ChangeState(EGameState::GamePrepare);
    Hide(GameEvent(EEventType::System_Shop));
}
