#include "platform/core/World.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "brelka/BuildSettings.h"
#include "platform/core/Assert.h"
#include "platform/core/DestroyMarks.h"

namespace platform {

namespace {
// One world is current for the whole process (singletons may be asked for from any thread):
// the most recently made one that still exists, whatever order worlds are destroyed in.
std::atomic<World*> g_current{nullptr};
std::mutex g_worldsLock;
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

// Objects whose hooks are running on this thread, innermost last (the world is used from the
// main thread only), for the rule that an object is not destroyed at once from its own hooks.
thread_local std::vector<const GameObject*> t_hookObjects;

struct HookScope {
    explicit HookScope(const Component* c) { t_hookObjects.push_back(c->gameObject()); }
    ~HookScope() { t_hookObjects.pop_back(); }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;
};

bool InHookOf(const GameObject* object) {
    for (const GameObject* go : t_hookObjects)
        for (const Transform* t = go->transform(); t; t = t->parent())
            if (t->gameObject() == object)
                return true;
    return false;
}

std::vector<GameObject*> Subtree(GameObject* root) {
    std::vector<GameObject*> out{root};
    for (std::size_t i = 0; i < out.size(); ++i)
        for (Transform* c : out[i]->transform()->children())
            out.push_back(c->gameObject());
    return out;
}
}  // namespace

World::World(WorldOptions options) : options_(std::move(options)), random_(options_.seed) {
    {
        std::lock_guard lock(g_worldsLock);
        LiveWorlds().push_back(this);
        g_current.store(this);
    }
    console_.SetEcho(options_.consoleEcho);
    if (!options_.dataDir.empty())
        application_.SetPersistentDataPath(options_.dataDir);
    application_.SetDevelopmentBuild(brelka::settings::kDevelopmentBuild);
}

World::~World() {
    tearingDown_ = true;
    routines_.DestroyAll();
    // Objects go first (their OnDestroy may still use systems and class-wide state).
    ++sweepDepth_;
    for (auto it = scenes_.loaded().rbegin(); it != scenes_.loaded().rend(); ++it)
        for (GameObject* root : (*it)->GetRootGameObjects())
            DestroyNow(root);
    for (GameObject* root : scenes_.persistent().GetRootGameObjects())
        DestroyNow(root);
    for (auto& h : pendingDestroy_)
        if (GameObject* go = h.GetEvenIfDestroying(); go && !go->released_ && !go->transform()->parent())
            DestroyNow(go);
    --sweepDepth_;
    SweepReleased();
    scenes_.Clear();
    while (!systems_.empty())
        systems_.pop_back();
    state_.Clear();
    std::lock_guard lock(g_worldsLock);
    auto& worlds = LiveWorlds();
    std::erase(worlds, this);
    g_current.store(worlds.empty() ? nullptr : worlds.back());
}

World& World::Current() {
    World* w = g_current.load();
    if (!w)
        throw std::logic_error("no World exists");
    return *w;
}

World* World::CurrentOrNull() {
    return g_current.load();
}

// Objects --------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Scene* scene) {
    Scene* target = scene ? scene : (scenes_.active() ? scenes_.active() : &scenes_.persistent());
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = go.get();
    raw->scene_ = target;
    raw->activeInHierarchy_ = target->activated_;
    NoteLayerChange(raw->layer_);
    target->objects_.push_back(std::move(go));
    return raw;
}

void World::RegisterComponent(Component* c) {
    c->worldIndex_ = components_.size();
    components_.push_back(c);
    index_.Add(c);
}

void World::ReportException(const char* where, const std::exception& e) {
    console_.LogException(std::string(where) + ": " + e.what());
}

void World::Wake(Component* c) {
    HookScope scope(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        try {
            c->Awake();
        } catch (const std::exception& e) {
            ReportException("Awake", e);
        }
        NoteLayerChange(c->gameObject_->layer());
    }
    if (c->gameObject_->activeInHierarchy() && !c->IsDestroyPending())
        DeliverEnable(c);
}

void World::DeliverEnable(Component* c) {
    if (c->enabledCalled_ || !c->enabled_ || !c->awoken_) {
        if (!c->awoken_ && c->gameObject_->activeInHierarchy())
            Wake(c);
        return;
    }
    c->enabledCalled_ = true;
    if (c->started_)
        Track(c);
    else if (!c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.emplace_back(c);
    }
    try {
        c->OnEnable();
    } catch (const std::exception& e) {
        ReportException("OnEnable", e);
    }
}

void World::DeliverDisable(Component* c) {
    if (!c->enabledCalled_)
        return;
    c->enabledCalled_ = false;
    // Before the hook: OnDisable may enable it again.
    Untrack(c);
    try {
        c->OnDisable();
    } catch (const std::exception& e) {
        ReportException("OnDisable", e);
    }
}

void World::ObjectDeactivated(GameObject* go) {
    // Most objects run no routine (pooled shots never do): only their owners look further.
    for (auto& c : go->components_)
        if (c->routineCount_ > 0)
            StopAllRoutines(*c);
}

void World::MarkDestroy(GameObject* go) {
    NoteDestroyMark();
    for (GameObject* o : Subtree(go)) {
        o->destroyPending_ = true;
        NoteLayerChange(o->layer_);
        for (auto& c : o->components_)
            c->destroyPending_ = true;
    }
}

void World::Destroy(GameObject* object) {
    if (!object || object->IsDestroyPending())
        return;
    MarkDestroy(object);
    pendingDestroy_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->IsDestroyPending())
        return;
    if (dynamic_cast<Transform*>(component)) {
        console_.LogError("Destroying a Transform is not allowed; destroy its scene object instead.");
        return;
    }
    NoteDestroyMark();
    component->destroyPending_ = true;
    if (component->gameObject_)
        NoteLayerChange(component->gameObject_->layer());
    pendingComponentDestroy_.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (!object)
        return;
    // Its hooks would go on running on freed memory.
    BRELKA_ASSERT(!InHookOf(object),
                  "DestroyImmediate from a hook of the object or its hierarchy; use Destroy");
    DestroyNow(object);
}

void World::DestroyComponentNow(Component* c) {
    DeliverDisable(c);
    if (c->routineCount_ > 0)
        StopAllRoutines(*c);
    if (c->awoken_) {
        HookScope scope(c);
        try {
            c->OnDestroy();
        } catch (const std::exception& e) {
            ReportException("OnDestroy", e);
        }
    }
    Untrack(c, true);
    if (c->worldIndex_ < components_.size() && components_[c->worldIndex_] == c) {
        components_[c->worldIndex_] = nullptr;
        ++componentHoles_;
    }
    index_.Remove(c);
}

void World::Track(Component* c) {
    if (!c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy() || c->IsDestroyPending())
        return;
    if (c->IsCalled(Component::Call::FixedUpdate))
        fixedCalls_.Join(c);
    if (c->IsCalled(Component::Call::Update))
        updateCalls_.Join(c);
    if (c->IsCalled(Component::Call::LateUpdate))
        lateCalls_.Join(c);
}

void World::Untrack(Component* c, bool forGood) {
    if (forGood) {
        fixedCalls_.Drop(c);
        updateCalls_.Drop(c);
        lateCalls_.Drop(c);
    } else {
        fixedCalls_.Leave(c);
        updateCalls_.Leave(c);
        lateCalls_.Leave(c);
    }
}

void World::DestroyNow(GameObject* go) {
    std::vector<GameObject*> all = Subtree(go);
    std::vector<Handle<GameObject>> alive(all.begin(), all.end());
    NoteDestroyMark();
    for (GameObject* o : all) {
        o->destroyPending_ = true;
        NoteLayerChange(o->layer_);
        for (auto& c : o->components_)
            c->destroyPending_ = true;
    }
    for (GameObject* o : all)
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i].get() != o->transform_)
                DestroyComponentNow(o->components_[i].get());
    if (Transform* p = go->transform_->parent_)
        std::erase(p->children_, go->transform_);
    go->transform_->parent_ = nullptr;
    go->transform_->Changed();
    // The memory goes in one pass over each scene's list (SweepReleased), so destroying many
    // objects, or a whole scene, costs one walk instead of one per object.
    for (auto& h : alive)
        if (GameObject* o = h.GetEvenIfDestroying()) {
            o->released_ = true;
            o->transform_->children_.clear();  // released together with them
            if (!o->scene_->hasReleased_) {
                o->scene_->hasReleased_ = true;
                scenesToSweep_.push_back(o->scene_);
            }
        }
    if (sweepDepth_ == 0)
        SweepReleased();
}

void World::SweepReleased() {
    // Release may run OnDestroy-free destructors only: every hook has already been called.
    std::vector<Scene*> scenes = std::move(scenesToSweep_);
    scenesToSweep_.clear();
    for (Scene* s : scenes) {
        s->hasReleased_ = false;
        std::erase_if(s->objects_, [](const std::unique_ptr<GameObject>& o) { return o->released_; });
    }
}

void World::FlushDestroys() {
    ++sweepDepth_;
    // Destroys requested by OnDestroy handlers are handled in the same pass.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& h : components) {
            Component* c = h.GetEvenIfDestroying();
            if (!c)
                continue;
            GameObject* go = c->gameObject_;
            DestroyComponentNow(c);
            if (go->lastFound_ == c)
                go->lastAskedType_ = nullptr;
            auto& list = go->components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& h : objects)
            if (GameObject* go = h.GetEvenIfDestroying(); go && !go->released_)
                DestroyNow(go);
    }
    --sweepDepth_;
    SweepReleased();
}

void World::MoveToScene(GameObject* go, Scene& target) {
    for (GameObject* o : Subtree(go)) {
        Scene* from = o->scene_;
        if (from == &target)
            continue;
        auto& list = from->objects_;
        auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
        if (it == list.end())
            continue;
        target.objects_.push_back(std::move(*it));
        list.erase(it);
        o->scene_ = &target;
    }
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // Only whole hierarchies can move between scenes: keep the root alive.
    GameObject* root = object->transform()->root()->gameObject();
    if (root->scene_ == &scenes_.persistent())
        return;
    MoveToScene(root, scenes_.persistent());
    root->RefreshActive();
}

bool World::Findable(const GameObject* go, bool includeInactive) {
    if (!go || !go->scene_ || !go->scene_->activated_ || go->IsDestroyPending())
        return false;
    return includeInactive || go->activeInHierarchy_;
}

GameObject* World::Find(std::string_view nameOrPath) const {
    std::vector<Scene*> order;
    for (auto& s : scenes_.loaded())
        order.push_back(s.get());
    order.push_back(&scenes_.persistent());
    std::size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = nameOrPath.substr(0, slash);
        std::string_view rest = nameOrPath.substr(slash + 1);
        for (Scene* s : order) {
            if (!s->activated_)
                continue;
            for (GameObject* root : s->GetRootGameObjects()) {
                if (root->name() != first || !root->activeInHierarchy())
                    continue;
                if (Transform* t = root->transform()->Find(rest); t && t->gameObject()->activeInHierarchy())
                    return t->gameObject();
            }
        }
        return nullptr;
    }
    for (Scene* s : order)
        for (auto& o : s->objects_)
            if (o->name() == nameOrPath && Findable(o.get(), false))
                return o.get();
    return nullptr;
}

// Scenes -----------------------------------------------------------------------------------

Scene& World::CreateScene(std::string name, bool activate, int buildIndex) {
    Scene& s = scenes_.Add(std::move(name), buildIndex);
    if (!scenes_.active())
        scenes_.SetActive(&s);
    if (activate)
        ActivateScene(s);
    return s;
}

Scene& World::BeginSceneLoad(std::string name, int buildIndex) {
    Scene& s = scenes_.Add(std::move(name), buildIndex);
    s.loaded_ = false;
    return s;
}

void World::ActivateScene(Scene& scene) {
    if (scene.activated_)
        return;
    scene.loaded_ = true;
    if (!scenes_.active() || !scenes_.active()->loaded_)
        scenes_.SetActive(&scene);
    scene.activated_ = true;
    std::vector<GameObject*> roots = scene.GetRootGameObjects();
    GameObject::RefreshActive(roots);
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->SceneActivated(scene);
}

void World::UnloadSceneImmediate(Scene& scene) {
    if (&scene == &scenes_.persistent())
        return;
    ++sweepDepth_;
    for (GameObject* root : scene.GetRootGameObjects())
        DestroyNow(root);
    // Roots already marked for destruction are still owned by the scene.
    for (std::size_t i = 0; i < scene.objects_.size(); ++i)
        if (GameObject* o = scene.objects_[i].get(); !o->released_)
            DestroyNow(o->transform()->root()->gameObject());
    --sweepDepth_;
    SweepReleased();
    scene.loaded_ = false;
    std::unique_ptr<Scene> dying = scenes_.Remove(scene);
}

bool World::SetActiveScene(Scene& scene) {
    if (!scene.loaded_ || scene.persistent_)
        return false;
    scenes_.SetActive(&scene);
    return true;
}

// Frame loop -------------------------------------------------------------------------------

void World::InsertSystem(std::unique_ptr<WorldSystem> system) {
    // The passes walk the systems by index, so a system added in a frame (a tween callback
    // making the first animator) goes last until the frame's end puts it in its place.
    if (phase_ != Phase::Idle) {
        systems_.push_back(std::move(system));
        systemsUnsorted_ = true;
        return;
    }
    auto at =
        std::upper_bound(systems_.begin(), systems_.end(), system->order(),
                         [](SystemOrder o, const std::unique_ptr<WorldSystem>& s) { return o < s->order(); });
    systems_.insert(at, std::move(system));
}

template <class F>
void World::ForEachComponent(F&& f) {
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || c->IsDestroyPending())
            continue;
        HookScope scope(c);
        try {
            f(c);
        } catch (const std::exception& e) {
            ReportException("frame", e);
        }
    }
}

void World::Step(double realDelta) {
    double delta = options_.fixedFrameDelta;
    if (delta <= 0) {
        if (realDelta >= 0) {
            delta = realDelta;
        } else {
            auto now = std::chrono::steady_clock::now();
            delta = time_.frameCount_ == 0 ? 0.0 : std::chrono::duration<double>(now - lastStep_).count();
            lastStep_ = now;
        }
    }
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = static_cast<float>(delta);
    time_.realtime_ += delta;
    time_.deltaTime_ = std::min(static_cast<float>(delta), time_.maximumDeltaTime_) * time_.timeScale_;
    time_.time_ += time_.deltaTime_;

    phase_ = Phase::Input;
    InputFrame frame;
    (inputBackend_ ? inputBackend_ : &scriptedInput_)->Poll(frame);
    input_.Advance(frame);
    // Systems by index: a system may be added while another one runs (a tween callback that
    // makes the first animator), which would invalidate iterators.
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->FrameBegin();

    phase_ = Phase::Fixed;
    RunFixedSteps();

    phase_ = Phase::Start;
    RunStarts();

    phase_ = Phase::Update;
    RunCalls<Component::Call::Update>(updateCalls_);

    phase_ = Phase::Routines;
    routines_.Run(false);

    phase_ = Phase::LateUpdate;
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->AfterUpdate();
    RunCalls<Component::Call::LateUpdate>(lateCalls_);

    phase_ = Phase::Render;
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Render();

    phase_ = Phase::EndOfFrame;
    routines_.Run(true);
    FlushDestroys();
    // Once holes are half the list, so a frame that destroys a few objects does not walk all.
    if (componentHoles_ > 0 && componentHoles_ * 2 >= components_.size()) {
        auto first = std::find(components_.begin(), components_.end(), nullptr);
        std::size_t from = static_cast<std::size_t>(first - components_.begin());
        components_.erase(std::remove(first, components_.end(), nullptr), components_.end());
        for (std::size_t i = from; i < components_.size(); ++i)
            components_[i]->worldIndex_ = i;
        componentHoles_ = 0;
    }
    index_.Compact();
    BRELKA_VALIDATE(std::all_of(components_.begin(), components_.end(),
                                [](const Component* c) {
                                    return !c || (c->gameObject() && !c->gameObject()->IsDestroyPending());
                                }),
                    "a destroyed object's component is still stepped");
    routines_.Sweep();
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->FrameEnd();
    if (systemsUnsorted_) {
        std::stable_sort(systems_.begin(), systems_.end(),
                         [](const auto& a, const auto& b) { return a->order() < b->order(); });
        systemsUnsorted_ = false;
    }
    phase_ = Phase::Idle;
}

template <Component::Call call>
void World::RunCalls(CallList& list) {
    list.Run([this, &list](Component* c) {
        // The lists hold started, enabled, active components only (they leave on OnDisable, before
        // the hook runs), but a deferred destroy keeps its place until the end of the frame.
        BRELKA_VALIDATE(c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy(),
                        "a per-frame list holds a component that is off");
        if (c->IsDestroyPending())
            return;
        {
            HookScope scope(c);
            try {
                if constexpr (call == Component::Call::FixedUpdate)
                    c->FixedUpdate();
                else if constexpr (call == Component::Call::Update)
                    c->Update();
                else
                    c->LateUpdate();
            } catch (const std::exception& e) {
                ReportException("frame", e);
            }
        }
        if (baseHookRan_) {
            baseHookRan_ = false;
            if (!c->IsCalled(call)) {
                list.Drop(c);
                index_.LearnCalls(c);
            }
        }
    });
}

void World::RunFixedSteps() {
    const double dt = time_.fixedDeltaTime_;
    // A small tolerance keeps 0.02 steps from slipping a frame through float rounding.
    while (time_.fixedTime_ + dt <= time_.time_ + 1e-9) {
        time_.fixedTime_ += dt;
        // Components set forces and velocities first; the physics step then applies them and
        // delivers the trigger contacts it found.
        RunCalls<Component::Call::FixedUpdate>(fixedCalls_);
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep(static_cast<float>(dt));
    }
}

void World::RunStarts() {
    // Components that become due while Start runs are started in the same pass.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& h : batch) {
            Component* c = h.Get();
            if (!c)
                continue;
            c->startQueued_ = false;
            if (c->started_)
                continue;
            if (!c->enabled_ || !c->gameObject_->activeInHierarchy())
                continue;  // queued again on enable
            c->started_ = true;
            // Before Start, which may disable it again.
            Track(c);
            try {
                c->Start();
            } catch (const std::exception& e) {
                ReportException("Start", e);
            }
        }
    }
}

void World::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

void World::StepSeconds(double seconds) {
    double until = time_.time_ + seconds - 1e-9;
    int guard = 0;
    while (time_.time_ < until && ++guard < 10'000'000)
        Step();
}

void World::SetPaused(bool paused) {
    paused_ = paused;
    ForEachComponent([paused](Component* c) {
        if (c->awoken_ && c->gameObject_->activeInHierarchy())
            c->OnApplicationPause(paused);
    });
}

void World::SetFocus(bool focused) {
    ForEachComponent([focused](Component* c) {
        if (c->awoken_ && c->gameObject_->activeInHierarchy())
            c->OnApplicationFocus(focused);
    });
}

void World::Quit() {
    if (quitting_)
        return;
    quitting_ = true;
    application_.RequestQuit();
    ForEachComponent([](Component* c) {
        if (c->awoken_ && c->gameObject_->activeInHierarchy())
            c->OnApplicationQuit();
    });
}

std::size_t World::ComponentCount() const {
    return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(),
                                                  [](Component* c) { return c && !c->IsDestroyPending(); }));
}

std::size_t World::CalleeCount(Component::Call call) const {
    switch (call) {
        case Component::Call::FixedUpdate:
            return fixedCalls_.size();
        case Component::Call::Update:
            return updateCalls_.size();
        case Component::Call::LateUpdate:
            return lateCalls_.size();
    }
    return 0;
}

// Routines ---------------------------------------------------------------------------------

RoutineId World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid())
        return {};
    BRELKA_ASSERT(!owner.gameObject_ || &owner.gameObject_->world() == this,
                  "a routine started in another world than its owner's");
    if (!owner.gameObject_ || !owner.gameObject_->activeInHierarchy() || owner.IsDestroyPending()) {
        console_.LogWarning("Routine couldn't be started because the game object '" +
                            (owner.gameObject_ ? owner.gameObject_->name() : std::string("?")) +
                            "' is inactive.");
        return {};
    }
    return routines_.Start(owner, std::move(routine));
}

// Wait factories ---------------------------------------------------------------------------
// A wait knows nothing of worlds: the world that runs the routine stamps it with its own frame
// and clock when the routine suspends (RoutineScheduler::Stamp).

namespace {
RoutineWait MakeWait(RoutineWait::Kind kind, double seconds = 0) {
    RoutineWait w;
    w.kind = kind;
    w.seconds = seconds;
    return w;
}
}  // namespace

detail::WaitAwaiter NextFrame() {
    return {MakeWait(RoutineWait::Kind::NextFrame)};
}

detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {MakeWait(RoutineWait::Kind::Seconds, seconds)};
}

detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {MakeWait(RoutineWait::Kind::RealSeconds, seconds)};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineWait w = MakeWait(RoutineWait::Kind::Until);
    w.condition = std::move(condition);
    return {std::move(w)};
}

detail::WaitAwaiter WaitForEndOfFrame() {
    return {MakeWait(RoutineWait::Kind::EndOfFrame)};
}

}  // namespace platform
