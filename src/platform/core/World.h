// One World per run and per test: the loaded scenes, the persistent scene, time, input, the
// console, the resources, the engine systems, and the system's class-wide state in a
// type-indexed store (so the engine layer knows no game type and a new World is a clean start).
// The world is the facade over its parts (SceneList, RoutineScheduler, StateStore,
// ComponentIndex) and runs the frame.
//
// A world is used from the thread that made it (the main thread) only; nothing in it is
// locked. The one exception is SharedState, for the plain singletons other threads may ask for.
//
// The frame (Step); in each step the systems run in their declared order (SystemOrder):
//   1. input backend fills the input state
//   2. fixed steps of 0.02 s game time: components' FixedUpdate, then systems' FixedStep
//      (the physics step, then its trigger calls)
//   3. Start for components that have not had theirs
//   4. Update, in creation order
//   5. routines whose wait is over
//   6. systems' AfterUpdate (navigation, tweens, animation, camera brain), then LateUpdate
//   7. systems' Render
//   8. end of frame: routines waiting for it, then pending destroys; systems' FrameEnd
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "platform/core/CallList.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Console.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Input.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneList.h"
#include "platform/core/Screen.h"
#include "platform/core/StateStore.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSystem.h"

namespace platform {

struct WorldOptions {
    /// Seconds per frame in a headless world; 0 asks the world to measure real time.
    double fixedFrameDelta = 1.0 / 60.0;
    /// Persistent data folder; empty keeps the default (see Application).
    std::filesystem::path dataDir;
    std::uint32_t seed = 5489u;
    /// Echo console messages to standard error.
    bool consoleEcho = true;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of this run: the most recently made one that still exists (worlds may be
    /// destroyed in any order; the current one is never a destroyed one).
    static World& Current();
    static World* CurrentOrNull();

    // Scene objects -------------------------------------------------------------------------
    /// Creates an active root object in the active scene (the persistent scene if none).
    GameObject* CreateGameObject(std::string name = "GameObject", Scene* scene = nullptr);
    /// Destroys at the end of this frame; from now on handles to it test as absent.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Destroys at once (tools and tests). Not from inside the object's own hooks.
    void DestroyImmediate(GameObject* object);
    /// Moves a root object (and its children) to the persistent scene.
    void DontDestroyOnLoad(GameObject* object);

    /// Grows whenever an object on one of the layers of mask may come to answer a search
    /// differently: it is made, activated or deactivated, joins or leaves the layer, or is
    /// destroyed, or one of its components is woken or destroyed, or a collider on it is turned
    /// on or off or made a trigger or solid (the collider counts those itself). Moves do not
    /// count, nor other components turned on or off. Equal answers mean none of these happened
    /// in between, so a per-frame search may keep what it learnt of those objects.
    std::uint64_t LayerChanges(std::uint32_t mask) const {
        std::uint64_t sum = 0;
        for (std::size_t layer = 0; layer < layerChanges_.size(); ++layer)
            if (mask & (1u << layer))
                sum += layerChanges_[layer];
        return sum;
    }
    /// Counts one such change on layer (0..31).
    void NoteLayerChange(int layer) { ++layerChanges_[static_cast<std::size_t>(layer) & 31u]; }

    /// The first component of type T (or derived from it, or implementing it) on an active
    /// object of the running scenes, in creation order, or null. Walks only the components
    /// that are a T, so it costs the same however many other objects the world holds.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        Component* first =
            index_.First<T>([includeInactive](Component* c) { return Found(c, includeInactive); });
        return first ? dynamic_cast<T*>(first) : nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    /// The same into a caller's list (emptied first): allocates nothing once the list has
    /// grown to the number found, so engine systems can ask every frame. Returns the count.
    template <class T>
    std::size_t FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        index_.ForEach<T>([&out, includeInactive](Component* c) {
            if (Found(c, includeInactive))
                out.push_back(dynamic_cast<T*>(c));
        });
        return out.size();
    }
    /// An active object by name, or by a path "Parent/Child" from a root; null if none.
    GameObject* Find(std::string_view nameOrPath) const;

    // Scenes -----------------------------------------------------------------------------
    /// Creates an empty loaded scene. Activated at once unless activate is false.
    Scene& CreateScene(std::string name, bool activate = true, int buildIndex = -1);
    /// Creates an empty scene that is being loaded: counted and found by name at once, but not
    /// loaded (isLoaded false) and not running until ActivateScene. The active scene is kept.
    Scene& BeginSceneLoad(std::string name, int buildIndex = -1);
    /// Activates a scene: it counts as loaded, its objects wake up and the systems hear of it.
    void ActivateScene(Scene& scene);
    /// Destroys a scene's objects (OnDisable, OnDestroy) and removes the scene.
    void UnloadSceneImmediate(Scene& scene);
    Scene* ActiveScene() const { return scenes_.active(); }
    bool SetActiveScene(Scene& scene);
    /// Loaded scenes, not counting the persistent one.
    int SceneCount() const { return scenes_.Count(); }
    Scene* GetSceneAt(int index) const { return scenes_.At(index); }
    Scene* GetSceneByName(std::string_view name) const { return scenes_.ByName(name); }
    Scene& PersistentScene() { return scenes_.persistent(); }

    // Services ---------------------------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Console& console() { return console_; }
    Application& application() { return application_; }
    const Application& application() const { return application_; }
    Resources& resources() { return resources_; }
    Screen& screen() { return screen_; }
    Random& random() { return random_; }
    Layers& layers() { return layers_; }
    void SetInputBackend(InputBackend* backend) { inputBackend_ = backend; }
    /// The scripted backend headless worlds start with.
    ScriptedInput& scriptedInput() { return scriptedInput_; }

    /// Class-wide state of type T, made on first use, destroyed with the world (in reverse
    /// order of creation, after every scene object). Main thread only (asserted).
    template <class T>
    T& State() {
        BRELKA_ASSERT(OnMainThread(), "class-wide state asked for off the main thread");
        return state_.Get<T>();
    }
    template <class T>
    T* TryState() {
        BRELKA_ASSERT(OnMainThread(), "class-wide state asked for off the main thread");
        return state_.TryGet<T>();
    }
    /// Class-wide state that any thread may ask for (locked; a value apart from State<T>).
    template <class T>
    T& SharedState() {
        return state_.GetShared<T>();
    }
    /// Whether the caller runs on the thread that made this world.
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

    /// Adds an engine system (one per type) at its declared place (SystemOrder); returns the
    /// existing one when present.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        if (T* s = GetSystem<T>())
            return *s;
        auto sys = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *sys;
        InsertSystem(std::move(sys));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    // Frame loop -------------------------------------------------------------------------
    /// Runs one frame. In a world that measures time, realDelta (seconds) is the frame's
    /// length; in a fixed-delta world it is ignored.
    void Step(double realDelta = -1);
    void StepFrames(int frames);
    /// Steps whole frames until at least this much game time has passed.
    void StepSeconds(double seconds);
    /// Application pause/resume and focus, delivered to every active component.
    void SetPaused(bool paused);
    void SetFocus(bool focused);
    bool isPaused() const { return paused_; }
    /// Application quit: OnApplicationQuit to every active component; afterwards
    /// isQuitting() is true and the frame loop should stop.
    void Quit();
    bool isQuitting() const { return quitting_; }
    /// The phase of the frame now running, for asserts and tests.
    enum class Phase { Idle, Input, Fixed, Start, Update, Routines, LateUpdate, Render, EndOfFrame };
    Phase phase() const { return phase_; }

    // Routines (used by Component) -------------------------------------------------------
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineId id) { routines_.Stop(owner, id); }
    void StopAllRoutines(Component& owner) { routines_.StopAll(owner); }
    int RunningRoutineCount() const { return routines_.RunningCount(); }

    /// Number of live components (diagnostics).
    std::size_t ComponentCount() const;
    /// Number of components a per-frame hook goes to: started, enabled, on an active object,
    /// and of a type that has the hook (diagnostics; a frame's cost follows these).
    std::size_t CalleeCount(Component::Call call) const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    static bool Findable(const GameObject* go, bool includeInactive);
    static bool Found(const Component* c, bool includeInactive) {
        return !c->IsDestroyPending() && Findable(c->gameObject(), includeInactive);
    }
    void RegisterComponent(Component* c);
    void Wake(Component* c);            // Awake and OnEnable as the object's state asks
    void DeliverEnable(Component* c);   // OnEnable when due
    void DeliverDisable(Component* c);  // OnDisable when due
    void ObjectDeactivated(GameObject* go);
    /// Moves a hierarchy (go and its descendants) to another scene's ownership.
    void MoveToScene(GameObject* go, Scene& target);
    void MarkDestroy(GameObject* go);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void FlushDestroys();
    void SweepReleased();
    void RunFixedSteps();
    void RunStarts();
    /// Puts a started, enabled, active component in the lists of the per-frame hooks it has.
    void Track(Component* c);
    /// Takes it out of all of them; forGood when its memory is about to go.
    void Untrack(Component* c, bool forGood = false);
    template <Component::Call call>
    void RunCalls(CallList& list);
    template <class F>
    void ForEachComponent(F&& f);
    void ReportException(const char* where, const std::exception& e);
    void InsertSystem(std::unique_ptr<WorldSystem> system);
    bool systemsUnsorted_ = false;  // a system added during a frame waits for its end

    WorldOptions options_;
    Time time_;
    Input input_;
    ScriptedInput scriptedInput_;
    InputBackend* inputBackend_ = nullptr;
    Console console_;
    Application application_;
    Resources resources_{application_};
    Screen screen_;
    Random random_;
    Layers layers_;

    std::thread::id mainThread_ = std::this_thread::get_id();
    SceneList scenes_{*this};

    std::vector<Component*> components_;  // creation order; null slots closed once they are half
    std::size_t componentHoles_ = 0;      // null slots in components_
    // The components each per-frame hook goes to, so a frame walks only those.
    CallList fixedCalls_{Component::Call::FixedUpdate};
    CallList updateCalls_{Component::Call::Update};
    CallList lateCalls_{Component::Call::LateUpdate};
    // A base per-frame hook ran since the pass last looked (Component::NotCalled): only then
    // does a pass read its callee's hooks again, which lie on another cache line than what
    // the pass itself reads.
    bool baseHookRan_ = false;
    mutable ComponentIndex index_;  // the same by type, for finds (a find updates its cache)
    std::vector<Handle<GameObject>> pendingDestroy_;
    std::vector<Handle<Component>> pendingComponentDestroy_;
    std::vector<Handle<Component>> pendingStart_;
    RoutineScheduler routines_{time_, console_};
    std::vector<Scene*> scenesToSweep_;  // scenes holding released objects
    int sweepDepth_ = 0;                 // > 0: a batch of destroys sweeps once at its end

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    StateStore state_;

    // Per nesting level of GameObject::RefreshActive: the objects whose state changed.
    std::deque<std::vector<std::pair<Handle<GameObject>, bool>>> activationScratch_;  // stable on growth
    std::size_t activationDepth_ = 0;
    std::array<std::uint64_t, 32> layerChanges_{};  // see LayerChanges

    Phase phase_ = Phase::Idle;
    bool paused_ = false;
    bool quitting_ = false;
    bool tearingDown_ = false;
    std::chrono::steady_clock::time_point lastStep_;
};

}  // namespace platform
