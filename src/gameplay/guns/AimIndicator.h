// Makes the auto-aim readable: a ring on the floor around the character at the current gun's
// range, and a marker over the enemy the gun system is aiming at (hidden when there is none).
// Both are scene objects with renderers; this only places, scales and shows them.
#pragma once

#include "gameplay/guns/GunSystem.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class Entity;

namespace platform {
class FieldVisitor;
}

class AimIndicator : public platform::Component {
public:
    /// The gun system whose range and target are shown (default: the one on this object).
    platform::Handle<GunSystem> gunSystem;
    /// A flat disc or ring of diameter 1 at scale 1; scaled to the gun's range.
    platform::Handle<platform::GameObject> ring;
    /// Shown over the current target.
    platform::Handle<platform::GameObject> marker;
    float ringHeight = 0.02f;     ///< metres above the character's feet
    float ringThickness = 0.02f;  ///< the ring's scale along up
    float markerHeight = 2.2f;    ///< metres above the target's position

    static void EditableFields(AimIndicator& a, platform::FieldVisitor& v);

    void Awake() override;
    void LateUpdate() override;

private:
    // The entity carrying the shown gun system, looked up once per gun system rather than per frame.
    platform::Handle<Entity> owner_;
    platform::Handle<GunSystem> ownerOf_;
};
