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
#include "gameplay/level/Entity.h"
#include "input/InputTouch.h"
#include "platform/core/Handle.h"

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
    bool hasTarget = false;
};
