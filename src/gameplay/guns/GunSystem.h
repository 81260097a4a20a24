// The character's guns in upgrade order, one shown and used at a time, and the target search:
// the nearest object with the target tag inside the current gun's range and in line of sight.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gameplay/guns/Gun.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Prefab.h"

namespace platform {
class FieldVisitor;
}

class GunSystem : public platform::Component {
public:
    std::string targetTag = "Enemy";  ///< the tag a target's object carries
    /// The gun models in upgrade order; the position is the gun index.
    std::vector<std::shared_ptr<platform::Prefab>> gunSources;

    /// The nearest target in range and sight, or null (no gun, no tag, nothing found).
    platform::Transform* Search();
    /// Shows or hides the current gun; nothing without a gun.
    void SetGunState(bool show);
    /// The current gun back to its rest orientation; nothing without a gun.
    void ResetGun();
    /// Switches to the instance at id (clamped to the list).
    void ChangeGun(int id);
    /// Switches to the next gun; the last stays; without a gun selects the first.
    void Upgrade();

    /// The current gun; absent when the level gives the character none.
    Gun* GetGun() const { return gun.Get(); }
    void SetGun(Gun* value) { gun = value; }
    const std::vector<platform::Handle<Gun>>& GunInstances() const { return gunInstances; }
    int GunIndex() const { return gunIndex; }
    /// Stores clamp(value, 0, gun count - 1) here and in the player record.
    void SetGunIndex(int value);

    /// What the last Search found, and the frame it ran on (-1 before the first).
    platform::Transform* LastTarget() const { return lastTarget.Get(); }
    long long LastSearchFrame() const { return lastSearchFrame; }

    static void EditableFields(GunSystem& g, platform::FieldVisitor& v);

    void Awake() override;

private:
    int IndexOf(const Gun* g) const;
    /// Casts the sight rays of the candidates nearer than best, nearest first; returns the
    /// nearest target in sight so far (target when none is nearer) and lowers best to its distance.
    platform::Transform* NearestInSight(const Gun& g, platform::Vector3 pos, float& best,
                                        platform::Transform* target);

    std::vector<platform::Handle<Gun>> gunInstances;
    platform::Handle<platform::Transform> gunPoint;
    int gunIndex = 0;
    platform::Handle<Gun> gun;
    std::vector<platform::Collider*> candidates;  // reused by every search
    std::vector<float> candidateDistances;        // metres from the character, per candidate
    std::vector<platform::Collider*> others;      // the target layers' colliders near enough
    std::vector<platform::Collider*> tried;       // candidates whose sight ray this search cast
    platform::Handle<platform::Transform> lastTarget;
    platform::PhysicsSystem* physics = nullptr;  // this world's, found on creation
    long long lastSearchFrame = -1;
};
