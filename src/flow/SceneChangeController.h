// Replaces every open scene by a new set behind the loading screen, as one routine stepped by
// the frame loop: the loading scene comes up over what is open, everything else is unloaded,
// the new scenes load with their activation held back until all are ready, are activated
// together (the first becomes the active scene), the loading screen runs out and is unloaded,
// and the caller's finish callback runs. The controller outlives the scenes it unloads, so its
// routine does too.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MonoSingleton.h"
#include "platform/core/Routine.h"

class ChangeSceneLoading;
namespace platform {
class AsyncOperation;
}

class SceneChangeController : public BK::MonoSingleton<SceneChangeController> {
public:
    SceneChangeController() = default;

    /// The loading scene's name.
    std::string m_loadingSceneName = "GameLoading";
    /// Called once the old scenes are unloaded, before the new ones load; stays set.
    std::function<void()> m_loadSceneMidAction;
    /// Called when the new scenes are active, as the loading screen starts to run out; cleared.
    std::function<void()> m_loadSceneFinish;
    /// Run to its end at the same point, after m_loadSceneFinish; cleared.
    std::function<platform::Routine()> m_asyncLoadSceneFinish;
    /// Called at the very end of the change; cleared. The level manager sets it for each change.
    std::function<void()> m_finish;

    /// Starts the change to these scenes and returns at once; the first becomes the active scene.
    /// The change waits without limit: a scene that cannot load keeps it waiting.
    void StartChange(std::vector<std::string> sceneNames);

    /// Changes running now.
    int runningChanges() const { return m_running; }
    /// Whether a scene of a change failed to load (the change then never completes).
    bool loadFailed() const { return m_loadFailed; }

private:
    platform::Routine ChangeRoutine(std::vector<std::string> sceneNames);
    /// Notes a failed load.
    void NoteFailure(const std::shared_ptr<platform::AsyncOperation>& op);

    int m_running = 0;
    bool m_loadFailed = false;
};
