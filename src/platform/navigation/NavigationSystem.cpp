#include "platform/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSource.h"

namespace platform {

namespace {

float Flat(Vector3 a, Vector3 b) {
    return Magnitude(Vector2(a.x - b.x, a.z - b.z));
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) : world_(world) {}

NavigationSystem::~NavigationSystem() {
    // Components outliving the system (they should not) must not call back into it.
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
    }
    for (NavMeshObstacle* o : obstacles_) {
        o->system_ = nullptr;
    }
}

NavigationSystem& NavigationSystem::Of(World& world) {
    if (NavigationSystem* s = world.GetSystem<NavigationSystem>()) {
        return *s;
    }
    return world.AddSystem<NavigationSystem>(world);
}

bool NavigationSystem::BuildNavMesh() {
    NavMeshInput input = extra_;
    builtFrom_.clear();
    for (NavMeshSource* source : world_.FindObjectsOfType<NavMeshSource>()) {
        source->AddTo(input);
        builtFrom_.emplace_back(source);
    }
    ++buildCount_;
    // Boxes edited since their last frame carve as they are now.
    for (NavMeshObstacle* obstacle : obstacles_) {
        obstacle->Sync(mesh_, false);
    }
    const bool ok = mesh_.Build(input, settings_);
    if (!ok) {
        world_.console().LogError("NavMesh build failed: " + mesh_.error());
    } else if (input.skippedTriangles() > 0) {
        world_.console().LogWarning("NavMesh build: skipped " + std::to_string(input.skippedTriangles()) +
                                    " triangles with indices out of range");
    }
    // Agents enabled before the mesh existed (or off the old one) stand on the new mesh now.
    for (NavMeshAgent* agent : agents_) {
        if (!agent->motion_.isOnNavMesh()) {
            agent->Place();
        }
    }
    return ok;
}

bool NavigationSystem::BuildNavMesh(const NavMeshInput& extraGeometry) {
    extra_ = extraGeometry;
    return BuildNavMesh();
}

void NavigationSystem::SceneActivated(Scene& scene) {
    bool rebuild =
        std::any_of(builtFrom_.begin(), builtFrom_.end(), [](const Handle<NavMeshSource>& h) { return !h; });
    if (!rebuild) {
        for (NavMeshSource* source : world_.FindObjectsOfType<NavMeshSource>()) {
            if (source->gameObject()->scene() == &scene ||
                std::find(builtFrom_.begin(), builtFrom_.end(), source) == builtFrom_.end()) {
                rebuild = true;
                break;
            }
        }
    }
    if (rebuild) {
        BuildNavMesh();
    }
}

bool NavigationSystem::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    return mesh_.CalculatePath(from, to, path) != NavMeshPathStatus::PathInvalid;
}

bool NavigationSystem::SamplePosition(Vector3 point, float maxDistance, Vector3& hit) {
    TiledNavMesh::Location where;
    const float d = std::fabs(maxDistance);
    if (!(d > 0.0f) || !mesh_.FindNearest(point, Vector3(d), where)) {
        return false;
    }
    if (Distance(where.position, point) > d) {
        return false;
    }
    hit = where.position;
    return true;
}

void NavigationSystem::AddAgent(NavMeshAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) {
        agents_.push_back(agent);
    }
}

void NavigationSystem::RemoveAgent(NavMeshAgent* agent) {
    std::erase(agents_, agent);
}

void NavigationSystem::AddObstacle(NavMeshObstacle* obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), obstacle) == obstacles_.end()) {
        obstacles_.push_back(obstacle);
    }
    obstacle->Sync(mesh_, true);
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle* obstacle) {
    obstacle->Uncarve(mesh_);
    std::erase(obstacles_, obstacle);
}

void NavigationSystem::SyncObstacles() {
    for (NavMeshObstacle* obstacle : obstacles_) {
        obstacle->Sync(mesh_, false);
    }
    mesh_.CarveQueuedMoves(kCarveTilesPerFrame, kCarveTilesPerFrame * static_cast<float>(kCarveLagFrames));
}

void NavigationSystem::AfterUpdate() {
    // The paths asked for in this frame's updates, on the mesh they were asked on.
    for (NavMeshAgent* agent : agents_) {
        agent->PlanRequested();
    }
    SyncObstacles();
    const float dt = world_.time().deltaTime();
    replanBudget_ = kReplansPerFrame;
    for (NavMeshAgent* agent : agents_) {
        agent->Step(dt);
    }
    if (dt > 0.0f) {
        SeparateAgents();
    }
}

void NavigationSystem::SeparateAgents() {
    // Bucket the agents in a grid of cells as wide as the largest pair distance, so each agent
    // is compared with the agents of its own and the eight neighbouring cells only.
    float cell = 0.0f;
    for (const NavMeshAgent* a : agents_) {
        if (a->separation && a->motion_.isOnNavMesh()) {
            cell = std::max(cell, 2.0f * a->radius);
        }
    }
    if (!(cell > 0.0f) || !std::isfinite(cell)) {
        return;
    }
    auto keyOf = [](std::int64_t cx, std::int64_t cz) { return (cx << 32) ^ (cz & 0xffffffff); };
    cells_.clear();
    for (int i = 0; i < static_cast<int>(agents_.size()); ++i) {
        const NavMeshAgent* a = agents_[static_cast<size_t>(i)];
        if (!a->separation || !a->motion_.isOnNavMesh() || !(a->radius > 0.0f)) {
            continue;
        }
        const Vector3 p = a->motion_.position();
        cells_.push_back({keyOf(static_cast<std::int64_t>(std::floor(p.x / cell)),
                                static_cast<std::int64_t>(std::floor(p.z / cell))),
                          i});
    }
    if (cells_.size() < 2) {
        return;
    }
    std::sort(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) {
        return a.key < b.key || (a.key == b.key && a.agent < b.agent);
    });
    push_.assign(agents_.size(), Vector3(0.0f));
    for (const Cell& c : cells_) {
        const NavMeshAgent* a = agents_[static_cast<size_t>(c.agent)];
        const Vector3 pa = a->motion_.position();
        const std::int64_t cx = static_cast<std::int64_t>(std::floor(pa.x / cell));
        const std::int64_t cz = static_cast<std::int64_t>(std::floor(pa.z / cell));
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                const std::int64_t key = keyOf(cx + dx, cz + dz);
                auto it = std::lower_bound(cells_.begin(), cells_.end(), key,
                                           [](const Cell& e, std::int64_t k) { return e.key < k; });
                for (; it != cells_.end() && it->key == key; ++it) {
                    // Each pair once: the lower index pushes both.
                    if (it->agent <= c.agent) {
                        continue;
                    }
                    const NavMeshAgent* b = agents_[static_cast<size_t>(it->agent)];
                    const Vector3 pb = b->motion_.position();
                    Vector2 d(pa.x - pb.x, pa.z - pb.z);
                    const float reach = a->radius + b->radius;
                    const float dist2 = glm::dot(d, d);
                    if (dist2 >= reach * reach || std::fabs(pa.y - pb.y) > 1.0f) {
                        continue;
                    }
                    const float dist = std::sqrt(dist2);
                    Vector2 dir;
                    if (dist < 1e-4f) {
                        // Same spot (a wave spawned on one point): part them along a direction
                        // fixed by their order; the overlap is the whole reach.
                        const float angle = 2.399963f * static_cast<float>(c.agent + it->agent);
                        dir = Vector2(std::cos(angle), std::sin(angle));
                    } else {
                        dir = d / dist;
                    }
                    // Touching an agent at rest at the same destination counts as arriving: a
                    // crowd settles round its goal instead of pressing into it.
                    NavAgentMotion& ma = agents_[static_cast<size_t>(c.agent)]->motion_;
                    NavAgentMotion& mb = agents_[static_cast<size_t>(it->agent)]->motion_;
                    if (ma.arrived() != mb.arrived() && Flat(ma.destination(), mb.destination()) <= reach) {
                        (ma.arrived() ? mb : ma).MarkArrived();
                    }
                    // Half the overlap each, spread over a few frames to damp jitter.
                    const float share = 0.25f * (reach - std::min(dist, reach));
                    push_[static_cast<size_t>(c.agent)] += Vector3(dir.x, 0.0f, dir.y) * share;
                    push_[static_cast<size_t>(it->agent)] -= Vector3(dir.x, 0.0f, dir.y) * share;
                }
            }
        }
    }
    for (size_t i = 0; i < agents_.size(); ++i) {
        if (SqrMagnitude(push_[i]) > 1e-10f) {
            agents_[i]->Nudge(push_[i]);
        }
    }
}

}  // namespace platform
