// The panel shown during play, with development buttons that force the end of the level and
// change the player's coins in the record directly.
#pragma once

#include "platform/ui/Button.h"
#include "ui/UIBasePanel.h"

class UIGamePlaying : public UIBasePanel {
public:
    platform::Handle<platform::Button> m_winBtn;
    platform::Handle<platform::Button> m_loseBtn;
    platform::Handle<platform::Button> m_addCoinBtn;
    platform::Handle<platform::Button> m_reduceCoinBtn;

    void Win();
    void Lose();
    /// The record's coins gain 2000.
    void OnAddCoin();
    /// The record's coins lose 500 (nothing when fewer are held).
    void OnReduceCoin();

    void Start() override;
};
