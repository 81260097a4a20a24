// The character's guns in upgrade order, one shown and used at a time, and the target search:
// the nearest object with the target tag inside the current gun's range and in line of sight.
#pragma once

#include <cstdint>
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

class Enemy;

namespace platform {
class FieldVisitor;
}

namespace Utility {
template <class T>
class Pool;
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
    /// Brings the pool's targetable enemies (collider on, solid, object active, on the layers
    /// of mask) and the count of their own bodies up to date: weighed again only when the
    /// pool's list, the mask or anything on those layers but positions has changed since.
    void Weigh(const Utility::Pool<Enemy*>& pool, int mask);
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
    // What the last weighing of the pool found (see Weigh).
    struct Targetable {
        platform::Collider* collider;
        platform::Transform* transform;
    };
    const Utility::Pool<Enemy*>* weighedPool = nullptr;
    std::vector<Enemy*> weighedList;     // the pool's active list then
    std::vector<Targetable> targetable;  // in the pool's order
    std::size_t weighedBodies = 0;       // targetable enemies whose body is theirs alone
    int weighedMask = 0;
    std::uint64_t weighedChanges = 0;            // the world's layer changes on weighedMask then
    platform::PhysicsSystem* physics = nullptr;  // this world's, found on creation
    long long lastSearchFrame = -1;
};
