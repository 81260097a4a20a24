#pragma once

#include "platform/core/Handle.h"
#include "platform/core/World.h"

/// The live T, found once and then held: tools that watch the game must not make the game's
/// singletons themselves, and must not search the world every frame. includeInactive finds
/// objects that are hidden now (panels and overlays that show later).
template <class T>
T* Peek(platform::World& world, platform::Handle<T>& cache, bool includeInactive = false) {
    if (T* t = cache.Get())
        return t;
    cache = world.FindObjectOfType<T>(includeInactive);
    return cache.Get();
}
