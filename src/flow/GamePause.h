// Pauses play when the application goes to the background: game time stops and the pause
// overlay shows, and play stays paused until the player resumes (or restarts the level) from
// the overlay, even after the application is back in front. It lives on the application object
// so that it hears the application's notifications for the whole run.
#pragma once

#include "foundation/MonoSingleton.h"
#include "platform/core/Delegate.h"

class GamePause : public BK::MonoSingleton<GamePause> {
public:
    GamePause() = default;

    /// Called with true when play pauses and false when it resumes (the overlay listens).
    /// Class-wide: it outlives scenes and instances.
    static platform::MulticastDelegate<void(bool)>& OnPauseChanged();

    bool IsPaused() const { return m_paused; }
    /// Pauses when the game is playing; the return to the foreground does not resume.
    void OnApplicationPause(bool paused) override;
    /// Stops game time and shows the overlay; nothing when not playing or already paused.
    void Pause();
    /// Game time runs again at the speed it had; nothing when not paused.
    void Resume();
    /// Resumes and loads the current level again.
    void Restart();

private:
    bool m_paused = false;
    float m_timeScale = 1;
};
