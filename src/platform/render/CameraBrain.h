// The engine system that drives the main camera from virtual cameras: after the frame's
// updates it picks the live virtual camera and gives the main camera its pose and lens. When
// the live camera changes it blends there over blendTime seconds of game time (ease in and
// out); a blend time of 0 cuts. Without a main camera or an active virtual camera it does
// nothing, so a camera placed by hand stays where it is.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"

namespace platform {

class Camera;
class VirtualCamera;
class World;

class CameraBrain final : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Camera; }
    explicit CameraBrain(World& world) : world_(world) {}
    /// The world's brain, added on first use (virtual cameras add it when enabled).
    static CameraBrain& Of(World& world);

    /// Seconds of a blend between two live virtual cameras (default 2; 0 cuts).
    float blendTime = 2;

    /// The virtual camera now live, or null.
    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blendLeft_ > 0; }

    /// Picks the live camera and places the main camera (AfterUpdate calls it).
    void UpdateCamera();
    void AfterUpdate() override { UpdateCamera(); }

    unsigned long long NextActivation() { return ++activations_; }

private:
    World& world_;
    Handle<VirtualCamera> live_;
    std::vector<VirtualCamera*> candidates_;  // kept so a frame's pick allocates nothing
    float blendLeft_ = 0;
    Vector3 fromPosition_{0};
    Quaternion fromRotation_{1, 0, 0, 0};
    float fromFov_ = 60;
    unsigned long long activations_ = 0;
};

}  // namespace platform
