// The pause overlay: shown while play is paused because the application went to the
// background; its buttons resume play or restart the level.
#pragma once

#include "platform/ui/Button.h"
#include "ui/UIBasePanel.h"

class UIGamePause : public UIBasePanel {
public:
    platform::Handle<platform::Button> m_resumeBtn;
    platform::Handle<platform::Button> m_restartBtn;

    void Resume();
    void Restart();

    void Start() override;
    /// The pause announcements outlive the panel's scene: stop listening with it.
    void OnDestroy() override;

private:
    void OnPauseChanged(bool paused);
};
