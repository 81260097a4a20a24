// The player's figure. Each level frame (Think, called by the level controller) it walks from
// the touch stick, lets the gun system look for the nearest enemy, and either turns toward that
// enemy and fires or turns toward its direction of travel. It pushes obstacles it walks into
// while no enemy is in range, and counts the level's coins.
#pragma once

#include <memory>

#include "gameplay/character/CharacterAnimator.h"
#include "gameplay/character/CoinManager.h"
#include "gameplay/character/RigidbodyMovement.h"
#include "gameplay/guns/GunSystem.h"
#include "gameplay/level/BodyBall.h"
#include "gameplay/level/Entity.h"
#include "input/InputTouch.h"
#include "platform/core/Handle.h"

namespace platform {
class Collider;
class PhysicsSystem;
class Rigidbody;
}  // namespace platform

class Character : public Entity {
public:
    platform::Handle<RigidbodyMovement> movement;  ///< on this object
    platform::Handle<CharacterAnimator> anim;      ///< the first one in the children
    platform::Handle<::GunSystem> gunSystem;       ///< on this object

    /// The level's coins (made on creation).
    ::CoinManager& CoinManager() { return *coinManager; }
    /// Guns and targeting; null when the character has no gun system.
    ::GunSystem* GunSystem() const { return gunSystem.Get(); }
    /// The gun system found a target on the last Think.
    bool HasTarget() const { return hasTarget; }

    /// One frame of play; nothing once health is 0.
    void Think();

    /// Whether the character's body is the only body the physics world has on the layers of
    /// mask; if so, sets ball (for mask) to hold its shapes, centred on the body where physics has it (a
    /// turn or move made since the last step changes nothing there). False when anything
    /// else may be on those layers. Holds while the character keeps its layer, scale and
    /// collider sizes within a frame, as play does (its body takes them at the next step).
    bool SoleBodyOn(uint32_t mask, BodyBall& ball) const;

    static void EditableFields(Character& c, platform::FieldVisitor& v);

    /// An obstacle in the trigger volume: pushed (gun hidden) while walking with no target.
    void OnTriggerStay(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;

protected:
    void OnInit() override;
    void OnBreak() override;

private:
    InputTouch* Stick();

    std::unique_ptr<::CoinManager> coinManager;
    platform::Handle<InputTouch> stick;
    // The rigid body and its only solid collider, both on this object (decided on creation;
    // null when the character is built otherwise).
    platform::Handle<platform::Rigidbody> body_;
    platform::Handle<platform::Collider> solid_;
    platform::PhysicsSystem* physics_ = nullptr;
    bool hasTarget = false;
};
