// The engine system that plays tweens: after the frame's updates and routines it steps every
// playing top-level tween by game time (or unscaled time, when the tween asks). A tween is
// first stepped in the frame after the one it was made in, so one of 1 s made at time T ends
// at T + 1. Tweens whose target or link is gone are killed without completing.
#pragma once

#include <vector>

#include "platform/core/WorldSystem.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {

class World;

class TweenRunner final : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Tweens; }
    explicit TweenRunner(World& world) : world_(world) {}

    /// The world's runner, added on first use.
    static TweenRunner& Of(World& world);

    /// Takes a new tween into play (the factory functions do this).
    void Add(const TweenPtr& tween);
    /// Kills every tween whose target or link is this object; returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    /// Kills every tween.
    int KillAll(bool complete = false);
    /// Tweens being played or kept (top level, not killed).
    int ActiveCount() const;

    /// Easing for tweens made from now on (sequences still ease linearly).
    Ease defaultEase = kDefaultEase;

    void AfterUpdate() override;

private:
    World& world_;
    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> stepping_;
};

}  // namespace platform
