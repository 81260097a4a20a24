// The level's camera rig. The level controller switches cm1 off when the level ends, so the
// remaining cameras of the arrangement take over.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/DollyCart.h"
#include "platform/render/VirtualCamera.h"

class CameraController : public platform::Component {
public:
    platform::Handle<platform::DollyCart> cart;     ///< the dolly cart of the rig
    platform::Handle<platform::VirtualCamera> cm1;  ///< the play camera, off once the level ends
    platform::Handle<platform::VirtualCamera> cm2;
    platform::Handle<platform::VirtualCamera> cm3;

    /// Switches cm1 off. The cart first moves to the point of its track nearest the camera's
    /// view, so the orbit turns away from what the player saw instead of cutting to wherever
    /// the cart had rolled (often the far side of the arena, upside down to the play view).
    void EndPlay();
};
