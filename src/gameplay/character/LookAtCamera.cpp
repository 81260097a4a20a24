/*
 * Turns this object like the main camera on enable, and in each LateUpdate while alwaysUpdate is
 * set.
 */
#include "gameplay/character/LookAtCamera.h"

#include "platform/core/Transform.h"
#include "platform/scene/Fields.h"

void LookAtCamera::EditableFields(LookAtCamera& l, platform::FieldVisitor& v) {
    platform::Field(v, "alwaysUpdate", l.alwaysUpdate);
}

void LookAtCamera::OnEnable() {
    // Looked up only here, so another main camera is picked up at the next enable.
    mainCam = platform::Camera::main(world());
    SetLookToward();
}

void LookAtCamera::LateUpdate() {
    if (alwaysUpdate)
        SetLookToward();
}

void LookAtCamera::SetLookToward() {
    if (platform::Camera* cam = mainCam.Get())
        transform()->SetRotation(cam->transform()->rotation());
}
