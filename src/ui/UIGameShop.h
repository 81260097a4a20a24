// The panel of the shop state: shown when the game enters the shop, hidden only by its own
// close button, which returns the game to the prepare state.
#pragma once

#include "platform/ui/Button.h"
#include "ui/UIBasePanel.h"

class UIGameShop : public UIBasePanel {
public:
    platform::Handle<platform::Button> m_closeBtn;

    /// Enters the prepare state, then hides the panel.
    void CloseShop();

    void Start() override;
};
