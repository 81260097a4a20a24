/*
 * Once per frame this reads the gun system's current gun and last target and places the ring and
 * the marker from them. The two are handled independently, so either may be absent. The marker
 * depends on order: the gun system must have searched earlier in the same frame, or the marker is
 * hidden.
 */
#include "gameplay/guns/AimIndicator.h"

#include "foundation/Extension.h"
#include "gameplay/level/Entity.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/scene/Fields.h"

using platform::Vector3;

void AimIndicator::EditableFields(AimIndicator& a, platform::FieldVisitor& v) {
    platform::Field(v, "gunSystem", a.gunSystem);
    platform::Field(v, "ring", a.ring);
    platform::Field(v, "marker", a.marker);
    platform::Field(v, "ringHeight", a.ringHeight);
    platform::Field(v, "ringThickness", a.ringThickness);
    platform::Field(v, "markerHeight", a.markerHeight);
}

void AimIndicator::Awake() {
    if (!gunSystem)
        gunSystem = gameObject()->GetComponent<GunSystem>();
}

void AimIndicator::LateUpdate() {
    GunSystem* guns = gunSystem.Get();
    Gun* gun = guns ? guns->GetGun() : nullptr;
    // Without a gun system this branch runs every frame and clears both handles, so no entity of
    // an earlier gun system lingers.
    if (!guns || guns != ownerOf_.Get()) {
        ownerOf_ = guns;
        owner_ = guns ? guns->gameObject()->GetComponent<Entity>() : nullptr;
    }
    const Entity* self = owner_.Get();
    // A gun system on an object without an Entity counts as alive, so the indicator still works
    // there.
    const bool alive = !self || !self->IsBreak();

    if (platform::GameObject* r = ring.Get()) {
        // gun is non-null only when guns is, so show also covers the use of guns below.
        const bool show = gun && alive;
        if (r->activeSelf() != show)
            r->SetActive(show);
        if (show) {
            const Vector3 at = guns->transform()->position();
            // The ring model has diameter 1, so its scale is twice the radius: a range of 10 gives
            // 20.
            const float d = gun->attackRange * 2;
            r->transform()->SetPosition(at + Vector3(0, ringHeight, 0));
            // Reset in world space each frame, so the ring stays level however a parent turns.
            r->transform()->SetRotation(platform::IdentityRotation());
            r->transform()->SetLocalScale(Vector3(d, ringThickness, d));
        }
    }
    if (platform::GameObject* m = marker.Get()) {
        // Only a target found on this frame counts: before play and after death nobody aims.
        platform::Transform* target =
            guns && guns->LastSearchFrame() == world().time().frameCount() ? guns->LastTarget() : nullptr;
        const bool show = target && alive;
        if (m->activeSelf() != show)
            m->SetActive(show);
        if (show)
            m->transform()->SetPosition(target->position() + Vector3(0, markerHeight, 0));
    }
}
