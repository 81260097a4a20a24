// The base of everything in a level that has health and can break: the character, the enemies
// and the obstacles. Health stays within [0, maximum]; subclasses hear of creation, hits and the
// breaking hit through the three virtual hooks.
#pragma once

#include "platform/core/Component.h"

namespace platform {
class FieldVisitor;
class GameObject;
}  // namespace platform

class Entity : public platform::Component {
public:
    /// Current health; writing clamps to [0, MaxHealth()].
    float Health() const { return health; }
    void SetHealth(float value);
    /// Maximum health (the editor health at creation); writing stores max(value, 0) and leaves
    /// Health() alone.
    float MaxHealth() const { return maxHealth; }
    void SetMaxHealth(float value);
    /// Health() / MaxHealth() clamped to [0, 1]; 0 when the maximum is 0.
    float NormalizeHealth() const;
    /// Health is 0 (or below).
    bool IsBreak() const { return health <= 0; }

    /// Takes attack points of damage (a negative attack heals, up to the maximum). A broken
    /// entity ignores hits. Calls OnBreak for the hit that brings health to 0, else OnHit.
    void Hit(float attack);
    /// Health back to the maximum.
    void ResetHealth() { health = maxHealth; }

    /// The entity that object or its nearest ancestor carries (object.GetComponentInParent<Entity>()),
    /// or null: what a bullet strikes through a collider.
    static Entity* InParent(const platform::GameObject& object);

    /// The editable fields every entity shares ("health"); subclasses call it from theirs.
    static void EditableFields(Entity& e, platform::FieldVisitor& v);

    /// Sets the maximum from the editor health, then OnInit. Subclasses use OnInit instead.
    void Awake() final;

protected:
    /// Once on creation, after the maximum has been set.
    virtual void OnInit() {}
    /// After a hit that leaves health above 0.
    virtual void OnHit() {}
    /// After the hit that brings health to 0.
    virtual void OnBreak() {}

    float health = 10;    ///< current health; the editor value is also the maximum
    float maxHealth = 1;  ///< replaced on creation
};
