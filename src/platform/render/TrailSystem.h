// Records every trail of a world once a frame, after the late updates and before drawing, from
// a flat list of the trails that are due (started, enabled, on active objects). The trails are
// independent of one another, so the list keeps no order, and the pass asks for the memory of
// trails a few places ahead while it records the current one: each trail's own state, its
// transform and its carrier's, and the places of its ring it will read and write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/WorldSystem.h"

namespace platform {

class TrailRenderer;
class Transform;
class World;

class TrailSystem final : public WorldSystem {
public:
    explicit TrailSystem(World& world) : world_(world) {}
    /// The world's trail system, made on first use.
    static TrailSystem& Of(World& world);

    SystemOrder order() const override { return SystemOrder::Trails; }
    /// Records every listed trail at the current game time.
    void Render() override;

    /// Lists a trail for recording (no effect when it is listed).
    void Add(TrailRenderer* trail);
    /// Takes a trail off the list (no effect when it is not listed).
    void Remove(TrailRenderer* trail);
    /// Trails listed (tests).
    std::size_t size() const { return trails_.size(); }

    /// The list place of a trail that is not listed.
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

private:
    struct Entry {
        TrailRenderer* trail;
        const Transform* own;  // the trail's transform
    };
    World& world_;
    std::vector<Entry> trails_;
    std::uint64_t marksSeen_ = 0;  // DestroyMarks() at the last pass
};

}  // namespace platform
