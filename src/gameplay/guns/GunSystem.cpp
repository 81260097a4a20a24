#include "gameplay/guns/GunSystem.h"

#include <algorithm>
#include <limits>

#include "foundation/Extension.h"
#include "foundation/Pool.h"
#include "gameplay/character/Character.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Instantiate.h"
#include "save/GameSaver.h"

using platform::Vector3;

namespace {
constexpr std::size_t kCandidateCapacity = 256;
}  // namespace

void GunSystem::EditableFields(GunSystem& g, platform::FieldVisitor& v) {
    platform::Field(v, "targetTag", g.targetTag);
    platform::Field(v, "gunSources", g.gunSources);
}

void GunSystem::Awake() {
    candidates.reserve(kCandidateCapacity);
    candidateDistances.reserve(kCandidateCapacity);
    others.reserve(kCandidateCapacity);
    tried.reserve(kCandidateCapacity);
    weighedList.reserve(kCandidateCapacity);
    targetable.reserve(kCandidateCapacity);
    physics = &platform::PhysicsSystem::Of(world());
    GameSaver& saver = GameSaver::Instance();
    saver.Load();
    gunIndex = saver.Record().gun.gunIndex;

    gunPoint = BK::Extension::FindChild(this, "GunPoint");
    if (!gunPoint && !gunSources.empty()) {
        world().console().LogError("[Brelka] GunSystem on \"" + name() +
                                   "\": no child named \"GunPoint\"; the guns are mounted on the character");
        gunPoint = transform();
    }
    for (std::size_t i = 0; i < gunSources.size(); ++i) {
        const auto& source = gunSources[i];
        platform::GameObject* go = source ? platform::Instantiate(world(), *source, gunPoint.Get()) : nullptr;
        Gun* g = go ? go->GetComponent<Gun>() : nullptr;
        if (!g) {
            world().console().LogError("[Brelka] GunSystem on \"" + name() + "\": gunSources[" +
                                       std::to_string(i) + "] is not a gun model");
            if (go)
                world().Destroy(go);
            continue;
        }
        platform::Transform* t = go->transform();
        t->SetLocalPosition(Vector3(0));
        t->SetLocalRotation(platform::IdentityRotation());
        t->SetLocalScale(Vector3(1));
        go->SetActive(false);
        gunInstances.emplace_back(g);
    }
    if (gunInstances.empty())
        return;
    if (gunIndex < 0 || gunIndex >= static_cast<int>(gunInstances.size())) {
        world().console().LogError("[Brelka] The saved gun index " + std::to_string(gunIndex) +
                                   " is outside the character's " + std::to_string(gunInstances.size()) +
                                   " guns; the nearest gun is used");
        gunIndex = std::clamp(gunIndex, 0, static_cast<int>(gunInstances.size()) - 1);
    }
    gun = gunInstances[static_cast<std::size_t>(gunIndex)];
    gun->gameObject()->SetActive(true);
}

platform::Transform* GunSystem::Search() {
    lastSearchFrame = world().time().frameCount();
    lastTarget.Reset();
    Gun* g = gun.Get();
    if (!g || targetTag.empty())
        return nullptr;
    const Vector3 pos = transform()->position();
    float best = std::numeric_limits<float>::max();
    platform::Transform* target = nullptr;
    tried.clear();

    // The level's enemies first, from the list their pool keeps: a query over every enemy in
    // range would test each one's shape against the sphere, a crowd of them every frame.
    candidates.clear();
    candidateDistances.clear();
    const Core* core = Core::Instance();
    const EnemyManager* enemies = core ? core->EnemyManager() : nullptr;
    const Utility::Pool<Enemy*>* pool = enemies ? enemies->pool : nullptr;
    std::size_t bodiesWeighed = 0;  // enemies whose body is theirs alone, in range or not
    if (pool) {
        Weigh(*pool, g->targetMask);
        bodiesWeighed = weighedBodies;
        for (const Targetable& t : targetable) {
            const float d = platform::Distance(t.transform->position(), pos);
            if (d > g->attackRange)
                continue;
            candidates.push_back(t.collider);
            candidateDistances.push_back(d);
        }
        target = NearestInSight(*g, pos, best, target);
        // The query below would return colliders on the target layers overlapping a sphere of
        // the best distance. With a target within range, every enemy of the pool nearer than it
        // has had its ray; when those enemies also own every body on the target layers, the
        // query could bring nothing new: leave it out. (Without a target, or with one whose
        // object stands past the range, an enemy past the range may still reach into it.) The
        // count holds while enemies keep their layer: a body takes a new one at the next step.
        if (target && best <= g->attackRange &&
            physics->world().CountOnLayers(static_cast<uint32_t>(g->targetMask)) == bodiesWeighed) {
            lastTarget = target;
            return target;
        }
    }

    // Then whatever else stands on the target layers near enough to matter (objects of other
    // kinds, enemies outside the pool): the query need only reach as far as the best target,
    // since a collider reaches at least as near as its object's position.
    const float reach = target ? best : g->attackRange;
    const int n = physics->OverlapSphere(pos, reach, static_cast<uint32_t>(g->targetMask), others);
    candidates.clear();
    candidateDistances.clear();
    for (int i = 0; i < n; ++i) {
        platform::Collider* c = others[static_cast<std::size_t>(i)];
        const float d = platform::Distance(c->transform()->position(), pos);
        if (d < best && std::find(tried.begin(), tried.end(), c) == tried.end()) {
            candidates.push_back(c);
            candidateDistances.push_back(d);
        }
    }
    target = NearestInSight(*g, pos, best, target);
    lastTarget = target;
    return target;
}

void GunSystem::Weigh(const Utility::Pool<Enemy*>& pool, int mask) {
    // Which enemies can be targets changes a few times a second (spawns, deaths), where they
    // stand changes every frame: a crowd's colliders and objects are read only after a change.
    const std::uint64_t changes = world().LayerChanges(static_cast<uint32_t>(mask));
    const auto list = pool.ActiveList();
    if (&pool == weighedPool && mask == weighedMask && changes == weighedChanges &&
        std::equal(list.begin(), list.end(), weighedList.begin(), weighedList.end()))
        return;
    weighedPool = &pool;
    weighedMask = mask;
    weighedChanges = changes;
    weighedList.assign(list.begin(), list.end());
    targetable.clear();
    weighedBodies = 0;
    for (Enemy* e : list) {
        platform::Collider* c = e ? e->collider() : nullptr;
        if (!c || !c->enabled() || c->isTrigger() || !c->gameObject()->activeInHierarchy() ||
            !(mask & (1 << c->gameObject()->layer())))
            continue;
        if (e->OwnsItsBody())
            ++weighedBodies;
        targetable.push_back({c, c->transform()});
    }
}

platform::Transform* GunSystem::NearestInSight(const Gun& g, Vector3 pos, float& best,
                                               platform::Transform* target) {
    // Rays go out nearest candidate first and stop once the next candidate is no nearer than
    // the best target seen: a target nearer than that is a candidate itself and has had its
    // own ray. In a crowd that is one or two rays instead of one per enemy in range.
    constexpr float kTried = std::numeric_limits<float>::infinity();
    const Vector3 eye = pos + Vector3(0, 1, 0);
    const int n = static_cast<int>(candidates.size());
    for (;;) {
        int next = -1;
        for (int i = 0; i < n; ++i)  // the first of equals, as they came, wins
            if (candidateDistances[static_cast<std::size_t>(i)] < best &&
                (next < 0 || candidateDistances[static_cast<std::size_t>(i)] <
                                 candidateDistances[static_cast<std::size_t>(next)]))
                next = i;
        if (next < 0)
            break;
        const float reach = candidateDistances[static_cast<std::size_t>(next)];
        candidateDistances[static_cast<std::size_t>(next)] = kTried;
        platform::Collider* c = candidates[static_cast<std::size_t>(next)];
        tried.push_back(c);
        const Vector3 toward = c->transform()->position() - pos;
        // The first hit within a stretch of the ray is its first hit over the whole length, so
        // the ray goes as far as the candidate first, through fewer of the crowd's shapes.
        const auto mask = static_cast<uint32_t>(~g.ignoreMask);
        auto hit = reach < g.attackRange ? physics->Raycast(eye, toward, reach, mask) : std::nullopt;
        if (!hit)
            hit = physics->Raycast(eye, toward, g.attackRange, mask);
        if (!hit || !hit->transform || !hit->transform->gameObject()->CompareTag(targetTag))
            continue;
        const float d = platform::Distance(hit->transform->position(), pos);
        if (d < best) {
            best = d;
            target = hit->transform;
        }
    }
    return target;
}

void GunSystem::SetGunState(bool show) {
    if (Gun* g = gun.Get())
        BK::Extension::SetActive(g, show);
}

void GunSystem::ResetGun() {
    if (Gun* g = gun.Get())
        g->transform()->SetLocalRotation(platform::IdentityRotation());
}

int GunSystem::IndexOf(const Gun* g) const {
    for (std::size_t i = 0; i < gunInstances.size(); ++i)
        if (gunInstances[i].Get() == g)
            return static_cast<int>(i);
    return -1;
}

void GunSystem::ChangeGun(int id) {
    if (gunInstances.empty())
        return;
    id = std::clamp(id, 0, static_cast<int>(gunInstances.size()) - 1);
    SetGunState(false);
    gun = gunInstances[static_cast<std::size_t>(id)];
    SetGunState(true);
}

void GunSystem::Upgrade() {
    ChangeGun(IndexOf(gun.Get()) + 1);
}

void GunSystem::SetGunIndex(int value) {
    const int last = std::max(0, static_cast<int>(gunSources.size()) - 1);
    gunIndex = std::clamp(value, 0, last);
    GameSaver::Instance().Record().gun.gunIndex = gunIndex;
}
