/*
 * Shows the panel for the playing state and hides it for prepare, win and lose. The buttons change
 * the game state or the coin count and leave the panel alone; a forced result hides it through the
 * matching event.
 */
#include "ui/UIGamePlaying.h"

#include "data/GameConsts.h"
#include "flow/GameController.h"
#include "save/GameSaver.h"
#include "ui/ButtonClick.h"

namespace {
void ChangeState(EGameState state) {
    if (GameController* game = GameController::Instance())
        game->ChangeState(state);
}
// Looked up again on each click instead of being kept. The result may be null, in which case the
// callers do nothing.
ObjItem* Coins() {
    return GameSaver::Instance().Record().bag.GetItem(GameConsts::Coin);
}
}  // namespace

void UIGamePlaying::Start() {
    Follow(EEventType::Game_Prepare, false);
    Follow(EEventType::Game_Playing, true);
    Follow(EEventType::Game_Win, false);
    Follow(EEventType::Game_Lose, false);
    SubscribeClick(m_winBtn, this, &UIGamePlaying::Win);
    SubscribeClick(m_loseBtn, this, &UIGamePlaying::Lose);
    SubscribeClick(m_addCoinBtn, this, &UIGamePlaying::OnAddCoin);
    SubscribeClick(m_reduceCoinBtn, this, &UIGamePlaying::OnReduceCoin);
}

void UIGamePlaying::Win() {
    ChangeState(EGameState::GameWin);
}

void UIGamePlaying::Lose() {
    ChangeState(EGameState::GameLose);
}

void UIGamePlaying::OnAddCoin() {
    if (ObjItem* coins = Coins())
        coins->Add(2000);
}

void UIGamePlaying::OnReduceCoin() {
    if (ObjItem* coins = Coins())
        coins->Reduce(500);
}
