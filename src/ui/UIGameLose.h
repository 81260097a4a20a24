// The panel shown when a level is lost; its button loads the same level again.
#pragma once

#include "platform/ui/Button.h"
#include "ui/UIBasePanel.h"

class UIGameLose : public UIBasePanel {
public:
    platform::Handle<platform::Button> m_restartBtn;

    /// Loads the current level again.
    void RestartLevel();

    void Start() override;
};
