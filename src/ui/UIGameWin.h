// The panel shown when a level is won; its button passes the level and loads the next one.
// After the last level there is no next one (the last is played again), so the panel says so.
#pragma once

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/UIBasePanel.h"

class UIGameWin : public UIBasePanel {
public:
    platform::Handle<platform::Button> m_nextBtn;
    /// The panel's title and the button's caption; optional. After the last level they read
    /// lastTitle and lastCaption, after any other level what the scene gave them.
    platform::Handle<platform::Text> m_title;
    platform::Handle<platform::Text> m_nextCaption;
    std::string lastTitle = "全部通关";
    std::string lastCaption = "再玩一次";

    /// Marks the level passed and loads the next current level.
    void NextLevel();

    void Start() override;

protected:
    void OnShowed(const IEvent& evt) override;

private:
    std::string title_;
    std::string caption_;
    bool captured_ = false;
};
