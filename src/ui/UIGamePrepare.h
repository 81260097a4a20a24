// The panel shown while a level waits to start: the first press outside the user interface
// starts play, and its shop button opens the shop.
#pragma once

#include "platform/ui/Button.h"
#include "ui/UIBasePanel.h"

class UIGamePrepare : public UIBasePanel {
public:
    /// Not wired by code; the scene may use it.
    platform::Handle<platform::Button> m_startBtn;
    platform::Handle<platform::Button> m_shopBtn;

    /// Enters the playing state, then stops listening to presses.
    void StartGame();
    /// Enters the shop state.
    void OpenShop();

    void Start() override;
    /// A panel unloaded before the first press must not leave its start behind in the touch
    /// input's class-wide press list.
    void OnDestroy() override;
};
