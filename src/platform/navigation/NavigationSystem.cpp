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

NavigationSystem::NavigationSystem(World& world) : m_world(world) {}

NavigationSystem::~NavigationSystem() {
    // Components outliving the system (they should not) must not call back into it.
    for (NavMeshAgent* a : m_agents) {
        a->m_system = nullptr;
    }
    for (NavMeshObstacle* o : m_obstacles) {
        o->m_system = nullptr;
    }
}

NavigationSystem& NavigationSystem::Of(World& world) {
    if (NavigationSystem* s = world.GetSystem<NavigationSystem>()) {
        return *s;
    }
    return world.AddSystem<NavigationSystem>(world);
}

bool NavigationSystem::BuildNavMesh() {
    NavMeshInput input = m_extra;
    m_builtFrom.clear();
    for (NavMeshSource* source : m_world.FindObjectsOfType<NavMeshSource>()) {
        source->AddTo(input);
        m_builtFrom.emplace_back(source);
    }
    ++m_buildCount;
    // Boxes edited since their last frame carve as they are now.
    for (NavMeshObstacle* obstacle : m_obstacles) {
        obstacle->Sync(m_mesh, false);
    }
    const bool ok = m_mesh.Build(input, m_settings);
    if (!ok) {
        m_world.console().LogError("NavMesh build failed: " + m_mesh.error());
    } else if (input.skippedTriangles() > 0) {
        m_world.console().LogWarning("NavMesh build: skipped " + std::to_string(input.skippedTriangles()) +
                                     " triangles with indices out of range");
    }
    // Agents enabled before the mesh existed (or off the old one) stand on the new mesh now.
    for (NavMeshAgent* agent : m_agents) {
        if (!agent->m_motion.isOnNavMesh()) {
            agent->Place();
        }
    }
    return ok;
}

bool NavigationSystem::BuildNavMesh(const NavMeshInput& extraGeometry) {
    m_extra = extraGeometry;
    return BuildNavMesh();
}

void NavigationSystem::SceneActivated(Scene& scene) {
    bool rebuild = std::any_of(m_builtFrom.begin(), m_builtFrom.end(),
                               [](const Handle<NavMeshSource>& h) { return !h; });
    if (!rebuild) {
        for (NavMeshSource* source : m_world.FindObjectsOfType<NavMeshSource>()) {
            if (source->gameObject()->scene() == &scene ||
                std::find(m_builtFrom.begin(), m_builtFrom.end(), source) == m_builtFrom.end()) {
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
    return m_mesh.CalculatePath(from, to, path) != NavMeshPathStatus::PathInvalid;
}

bool NavigationSystem::SamplePosition(Vector3 point, float maxDistance, Vector3& hit) {
    TiledNavMesh::Location where;
    const float d = std::fabs(maxDistance);
    if (!(d > 0.0f) || !m_mesh.FindNearest(point, Vector3(d), where)) {
        return false;
    }
    if (Distance(where.position, point) > d) {
        return false;
    }
    hit = where.position;
    return true;
}

void NavigationSystem::AddAgent(NavMeshAgent* agent) {
    if (std::find(m_agents.begin(), m_agents.end(), agent) == m_agents.end()) {
        m_agents.push_back(agent);
    }
}

void NavigationSystem::RemoveAgent(NavMeshAgent* agent) {
    std::erase(m_agents, agent);
}

void NavigationSystem::AddObstacle(NavMeshObstacle* obstacle) {
    if (std::find(m_obstacles.begin(), m_obstacles.end(), obstacle) == m_obstacles.end()) {
        m_obstacles.push_back(obstacle);
    }
    obstacle->Sync(m_mesh, true);
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle* obstacle) {
    obstacle->Uncarve(m_mesh);
    std::erase(m_obstacles, obstacle);
}

void NavigationSystem::SyncObstacles() {
    for (NavMeshObstacle* obstacle : m_obstacles) {
        obstacle->Sync(m_mesh, false);
    }
    m_mesh.Update();
}

void NavigationSystem::AfterUpdate() {
    SyncObstacles();
    const float dt = m_world.time().deltaTime();
    m_replanBudget = kReplansPerFrame;
    for (NavMeshAgent* agent : m_agents) {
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
    for (const NavMeshAgent* a : m_agents) {
        if (a->separation && a->m_motion.isOnNavMesh()) {
            cell = std::max(cell, 2.0f * a->radius);
        }
    }
    if (!(cell > 0.0f) || !std::isfinite(cell)) {
        return;
    }
    auto keyOf = [](std::int64_t cx, std::int64_t cz) { return (cx << 32) ^ (cz & 0xffffffff); };
    m_cells.clear();
    for (int i = 0; i < static_cast<int>(m_agents.size()); ++i) {
        const NavMeshAgent* a = m_agents[static_cast<size_t>(i)];
        if (!a->separation || !a->m_motion.isOnNavMesh() || !(a->radius > 0.0f)) {
            continue;
        }
        const Vector3 p = a->m_motion.position();
        m_cells.push_back({keyOf(static_cast<std::int64_t>(std::floor(p.x / cell)),
                                 static_cast<std::int64_t>(std::floor(p.z / cell))),
                           i});
    }
    if (m_cells.size() < 2) {
        return;
    }
    std::sort(m_cells.begin(), m_cells.end(), [](const Cell& a, const Cell& b) {
        return a.key < b.key || (a.key == b.key && a.agent < b.agent);
    });
    m_push.assign(m_agents.size(), Vector3(0.0f));
    for (const Cell& c : m_cells) {
        const NavMeshAgent* a = m_agents[static_cast<size_t>(c.agent)];
        const Vector3 pa = a->m_motion.position();
        const std::int64_t cx = static_cast<std::int64_t>(std::floor(pa.x / cell));
        const std::int64_t cz = static_cast<std::int64_t>(std::floor(pa.z / cell));
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                const std::int64_t key = keyOf(cx + dx, cz + dz);
                auto it = std::lower_bound(m_cells.begin(), m_cells.end(), key,
                                           [](const Cell& e, std::int64_t k) { return e.key < k; });
                for (; it != m_cells.end() && it->key == key; ++it) {
                    // Each pair once: the lower index pushes both.
                    if (it->agent <= c.agent) {
                        continue;
                    }
                    const NavMeshAgent* b = m_agents[static_cast<size_t>(it->agent)];
                    const Vector3 pb = b->m_motion.position();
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
                    NavAgentMotion& ma = m_agents[static_cast<size_t>(c.agent)]->m_motion;
                    NavAgentMotion& mb = m_agents[static_cast<size_t>(it->agent)]->m_motion;
                    if (ma.arrived() != mb.arrived() && Flat(ma.destination(), mb.destination()) <= reach) {
                        (ma.arrived() ? mb : ma).MarkArrived();
                    }
                    // Half the overlap each, spread over a few frames to damp jitter.
                    const float share = 0.25f * (reach - std::min(dist, reach));
                    m_push[static_cast<size_t>(c.agent)] += Vector3(dir.x, 0.0f, dir.y) * share;
                    m_push[static_cast<size_t>(it->agent)] -= Vector3(dir.x, 0.0f, dir.y) * share;
                }
            }
        }
    }
    for (size_t i = 0; i < m_agents.size(); ++i) {
        if (SqrMagnitude(m_push[i]) > 1e-10f) {
            m_agents[i]->Nudge(m_push[i]);
        }
    }
}

}  // namespace platform
