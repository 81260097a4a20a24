// Keeps a sprite or label turned the way the main camera looks (billboard).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Camera.h"

namespace platform {
class FieldVisitor;
}

class LookAtCamera : public platform::Component {
public:
    /// Turn again after every frame (for objects that move or a camera that turns).
    bool alwaysUpdate = false;

    /// Copies the main camera's rotation; nothing without a main camera.
    void SetLookToward();

    static void EditableFields(LookAtCamera& l, platform::FieldVisitor& v);

    void OnEnable() override;
    void LateUpdate() override;

private:
    platform::Handle<platform::Camera> mainCam;
};
