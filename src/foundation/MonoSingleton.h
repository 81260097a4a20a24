// One component instance of T for the whole run: found in the loaded scenes or made on a
// scene object of its own named after T, and kept alive across scene loads. Once the
// instance has been destroyed (or the application quits) Instance() answers none for T.
#pragma once

#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/TypeName.h"
#include "platform/core/World.h"

namespace BK {

template <class T>
class MonoSingleton : public platform::Component {
public:
    /// The one T, or null while T is shutting down.
    static T* Instance() {
        platform::World& world = platform::World::Current();
        State& s = world.State<State>();
        if (T* live = s.instance.Get())
            return live;
        // Destroyed in this frame (its OnDestroy comes at the frame's end): already gone for
        // good, unless T handles its own destroy and wants a new instance.
        if (s.instance.GetEvenIfDestroying() && !kOwnDestroyHandler)
            s.shuttingDown = true;
        if (s.shuttingDown || world.isQuitting())
            return nullptr;
        s.instance = world.FindObjectOfType<T>();
        if (!s.instance) {
            platform::GameObject* go = world.CreateGameObject(platform::SimpleTypeName<T>());
            T* created = go->AddComponent<T>();
            if (!s.instance)
                s.instance = created;  // Awake may already have asked
        }
        if (T* t = s.instance.Get())
            world.DontDestroyOnLoad(t->gameObject());
        return s.instance.Get();
    }
    /// Makes the instance exist ahead of its first real use.
    static T* CreateInstance() { return Instance(); }

    /// Override (without calling this) to keep T available after its instance is destroyed.
    void OnDestroy() override { StateOf().shuttingDown = true; }
    /// At quit T answers none from then on.
    void OnApplicationQuit() override {
        State& s = StateOf();
        if (s.instance)
            s.instance.Reset();
        s.shuttingDown = true;
    }

protected:
    MonoSingleton() = default;

private:
    // Whether T replaces OnDestroy (and so keeps T available after its instance is destroyed).
    static constexpr bool kOwnDestroyHandler =
        !std::is_same_v<decltype(&T::OnDestroy), void (MonoSingleton<T>::*)()>;
    struct State {
        platform::Handle<T> instance;
        bool shuttingDown = false;
    };
    State& StateOf() { return world().template State<State>(); }
};

}  // namespace BK
