// The pause overlay: shown while play is paused, because the application went to the
// background or the player asked for it (the pause button during play, or Escape); its buttons
// resume play or restart the level. Escape while paused resumes.
#pragma once

#include "platform/ui/Button.h"
#include "ui/UIBasePanel.h"

class UIGamePause : public UIBasePanel {
public:
    platform::Handle<platform::Button> m_resumeBtn;
    platform::Handle<platform::Button> m_restartBtn;
    /// Pauses play; optional, it belongs on the playing panel.
    platform::Handle<platform::Button> m_pauseBtn;

    void Pause();
    void Resume();
    void Restart();

    void Start() override;
    /// Escape pauses during play and resumes while paused.
    void Update() override;
    /// The pause announcements outlive the panel's scene: stop listening with it.
    void OnDestroy() override;

private:
    void OnPauseChanged(bool paused);
};
