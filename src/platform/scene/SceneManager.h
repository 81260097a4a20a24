// Loading and unloading scene documents by name, additively, with the work spread over frames.
// A scene "Level1" is the resource "scenes/Level1.scene.json" unless SetScenePath says
// otherwise; its document is {"objects": [object entries]} (see DocumentBuilder.h). A document
// may add "brokenReferences": "skip" to load with a reference that cannot be set left unset (one
// error each, naming the object and field) instead of failing whole; "fail" is the default.
//
// Each frame, at its start (before Start calls), every pending operation advances in the order
// it was asked for: a load reads its document, then builds up to objectsPerFrame objects per
// frame, then sets references and waits at progress 0.9 until activation is allowed; the
// activation wakes its objects in that frame. An unload removes its scene in the frame after
// it is asked for.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/WorldSystem.h"
#include "platform/scene/AsyncOperation.h"

namespace platform {

class DocumentBuilder;
class Scene;
class World;

class SceneManager final : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Scenes; }
    explicit SceneManager(World& world);
    ~SceneManager() override;

    /// The world's scene manager, added on first use.
    static SceneManager& Of(World& world);

    /// Starts loading a scene beside those open. The scene is in the scene list from now on
    /// (not loaded until activated). An unknown name gives a failed, done operation and no scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    /// Starts unloading the first loaded (or loading) scene with that name; a load still in
    /// progress for it fails. An unknown name gives a failed, done operation.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    /// Loads and activates a scene at once (the first scene, tools, tests); null when it fails
    /// (the error is logged and returned through error), leaving no scene behind.
    Scene* LoadScene(std::string_view name, LoadError* error = nullptr);

    /// Loaded and loading scenes, not counting the persistent one.
    int sceneCount() const;
    /// The scene at index 0..sceneCount()-1 in load order; null outside that range.
    Scene* GetSceneAt(int index) const;
    /// The first loaded or loading scene with that name, or null.
    Scene* GetSceneByName(std::string_view name) const;
    /// The scene new objects go to, or null when none is active.
    Scene* GetActiveScene() const;
    /// False for a scene that is not loaded yet.
    bool SetActiveScene(Scene& scene);

    /// The resource path of a scene's document.
    std::string ScenePath(std::string_view name) const;
    /// Overrides the resource path of one scene's document.
    void SetScenePath(std::string name, std::string path);
    /// Objects a load builds per frame (at least 1; default 200).
    void SetObjectsPerFrame(int count) { objectsPerFrame_ = count < 1 ? 1 : count; }
    int objectsPerFrame() const { return objectsPerFrame_; }
    /// Operations not yet done.
    int PendingCount() const { return static_cast<int>(jobs_.size()); }

    void FrameBegin() override;

private:
    struct Job;
    bool Step(Job& job);
    bool Exists(const Scene* scene) const;
    void Finish(Job& job);
    void Fail(Job& job, LoadError error);

    World& world_;
    std::vector<std::unique_ptr<Job>> jobs_;
    std::unordered_map<std::string, std::string> paths_;
    int objectsPerFrame_ = 200;
};

}  // namespace platform
