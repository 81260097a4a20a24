#include "platform/render/CameraBrain.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"

namespace platform {

CameraBrain& CameraBrain::Of(World& world) {
    return world.AddSystem<CameraBrain>(world);
}

void CameraBrain::UpdateCamera() {
    VirtualCamera* best = nullptr;
    world_.FindObjectsOfType(candidates_);
    for (VirtualCamera* v : candidates_) {
        if (!v->enabled())
            continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationOrder() > best->activationOrder()))
            best = v;
    }
    Camera* cam = Camera::main(world_);
    if (!best || !cam) {
        live_ = best;
        blendLeft_ = 0;
        return;
    }
    best->UpdatePose();
    Transform* t = cam->transform();
    VirtualCamera* previous = live_.Get();
    if (best != previous) {
        // From whatever the camera shows now, so a blend interrupted by another one stays smooth.
        if (previous && blendTime > 0) {
            blendLeft_ = blendTime;
            fromPosition_ = t->position();
            fromRotation_ = t->rotation();
            fromFov_ = cam->fieldOfView;
        } else {
            blendLeft_ = 0;
        }
        live_ = best;
    }
    if (blendLeft_ > 0) {
        blendLeft_ -= world_.time().deltaTime();
        if (blendLeft_ < 0)
            blendLeft_ = 0;
    }
    if (blendLeft_ > 0) {
        float u = 1 - blendLeft_ / blendTime;
        float e = u * u * (3 - 2 * u);
        t->SetPosition(Lerp(fromPosition_, best->position(), e));
        t->SetRotation(Slerp(fromRotation_, best->rotation(), e));
        cam->fieldOfView = Lerp(fromFov_, best->fieldOfView, e);
    } else {
        t->SetPosition(best->position());
        t->SetRotation(best->rotation());
        cam->fieldOfView = best->fieldOfView;
    }
}

}  // namespace platform
