// The engine system that steps every active and enabled Animator once per frame, after the
// frame's updates and routines, by the game delta (or the unscaled delta, when asked).
#pragma once

#include <vector>

#include "platform/core/WorldSystem.h"

namespace platform {

class Animator;
class World;

class AnimatorSystem final : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Animation; }
    explicit AnimatorSystem(World& world) : world_(world) {}
    /// The world's system, added on first use.
    static AnimatorSystem& Of(World& world);

    /// Steps the animator from the next AfterUpdate on; the same animator twice counts once.
    void Register(Animator* animator);
    /// Stops stepping it. Every animator registered calls it on destroy (an awoken component
    /// always hears OnDestroy before its memory goes), so the list never holds a freed one.
    void Unregister(Animator* animator);
    void AfterUpdate() override;

private:
    World& world_;
    // Plain pointers: a handle's liveness check would cost each animator's step one more
    // memory fetch, for what Unregister already guarantees.
    std::vector<Animator*> animators_;
    bool stepping_ = false;  // inside AfterUpdate's loop
};

}  // namespace platform
