#pragma once

#include "platform/core/Handle.h"
#include "platform/core/World.h"

/// The live T, found once and then held: tools that watch the game must not make the game's
/// singletons themselves, and must not search the world every frame.
template <class T>
T* Peek(platform::World& world, platform::Handle<T>& cache) {
    if (T* t = cache.Get())
        return t;
    cache = world.FindObjectOfType<T>();
    return cache.Get();
}
