// The panel shown when a level is won; its button passes the level and loads the next one.
#pragma once

#include "platform/ui/Button.h"
#include "ui/UIBasePanel.h"

class UIGameWin : public UIBasePanel {
public:
    platform::Handle<platform::Button> m_nextBtn;

    /// Marks the level passed and loads the next current level.
    void NextLevel();

    void Start() override;
};
