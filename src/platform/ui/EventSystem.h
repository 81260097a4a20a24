// The user interface's pointer input: while an event system is active, the pointer router
// delivers the primary pointer to the controls, and "is the pointer over a control" can be
// asked. Without one, controls take no pointer input and the pointer is over nothing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Graphic;
class World;

class EventSystem : public Component {
public:
    /// The first active event system of the world, or null.
    static EventSystem* current(World& world);

    /// Whether the primary mouse pointer is over a graphic that takes the pointer.
    bool IsPointerOverGameObject() const;
    /// Whether the touch with this finger id is over such a graphic; false for an unknown finger.
    bool IsPointerOverGameObject(int fingerId) const;
    /// The topmost graphic that takes the pointer at a screen point (pixels), or null.
    Graphic* RaycastTopmost(Vector2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
