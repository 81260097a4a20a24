#include "platform/navigation/NavAgentMotion.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kMaxCorridor = 1024;
constexpr int kMaxCorners = 8;
// Points closer than this count as reached.
constexpr float kArrived = 1e-3f;
// A destination this close (metres) to the one an agent arrived at is the same spot.
constexpr float kSameSpot = 0.1f;

float Distance(const float* a, glm::vec3 b) {
    return glm::length(glm::vec3(a[0], a[1], a[2]) - b);
}

}  // namespace

NavAgentMotion::NavAgentMotion() : m_corridor(std::make_unique<dtPathCorridor>()) {
    m_corridor->init(kMaxCorridor);
}
NavAgentMotion::~NavAgentMotion() = default;
NavAgentMotion::NavAgentMotion(NavAgentMotion&&) noexcept = default;
NavAgentMotion& NavAgentMotion::operator=(NavAgentMotion&&) noexcept = default;

bool NavAgentMotion::Resnap(TiledNavMesh& mesh) {
    TiledNavMesh::Location here;
    // A carve can swallow the agent's spot: look wider than a query does before giving up.
    const glm::vec3 wide = mesh.settings().queryHalfExtents * glm::vec3(4.0f, 1.0f, 4.0f);
    if (!mesh.FindNearest(m_position, here) && !mesh.FindNearest(m_position, wide, here)) {
        m_onMesh = false;
        m_hasPath = false;
        m_status = NavMeshPathStatus::PathInvalid;
        return false;
    }
    const float p[3] = {here.position.x, here.position.y, here.position.z};
    m_corridor->reset(here.poly, p);
    m_position = here.position;
    m_revision = mesh.revision();
    m_buildRevision = mesh.buildRevision();
    m_onMesh = true;
    return true;
}

void NavAgentMotion::Replan(TiledNavMesh& mesh) {
    m_corridorBroken = false;
    ++m_planCount;
    TiledNavMesh::Location from{m_corridor->getFirstPoly(), m_position}, to;
    glm::vec3 end;
    int count = 0;
    m_status = mesh.FindNearest(m_destination, to) ? mesh.FindCorridor(from, to, m_polys, count, end)
                                                   : NavMeshPathStatus::PathInvalid;
    if (m_status == NavMeshPathStatus::PathInvalid) {
        m_hasPath = false;
        m_remaining = 0.0f;
        const float p[3] = {m_position.x, m_position.y, m_position.z};
        m_corridor->reset(from.poly, p);
        return;
    }
    const float e[3] = {end.x, end.y, end.z};
    m_corridor->setCorridor(e, m_polys.data(), count);
    m_hasPath = true;
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    int ncorners = 0;
    m_remaining = MeasureRemaining(mesh, corners, flags, ncorners);
}

void NavAgentMotion::Refresh(TiledNavMesh& mesh) {
    mesh.Update();
    if (!m_onMesh || m_revision == mesh.revision()) {
        return;
    }
    const bool rebuilt = m_buildRevision != mesh.buildRevision();
    m_revision = mesh.revision();
    m_buildRevision = mesh.buildRevision();
    dtNavMeshQuery* query = mesh.detourQuery();
    // After a whole build every ref is stale; after a carve only those of the rebuilt tiles
    // are. An agent whose own polygon is gone is located afresh; one whose corridor is cut
    // replans; the rest walk on with their corridors, as one pushed obstacle must not make
    // every agent replan.
    if (rebuilt || !query->isValidPolyRef(m_corridor->getFirstPoly(), &mesh.detourFilter())) {
        if (Resnap(mesh) && m_hasPath) {
            Replan(mesh);
        }
        return;
    }
    if (m_hasPath && !m_corridor->isValid(m_corridor->getPathCount(), query, &mesh.detourFilter())) {
        m_corridorBroken = true;
    }
}

bool NavAgentMotion::Warp(TiledNavMesh& mesh, glm::vec3 position) {
    TiledNavMesh::Location here;
    if (!mesh.FindNearest(position, here)) {
        return false;
    }
    const float p[3] = {here.position.x, here.position.y, here.position.z};
    m_corridor->reset(here.poly, p);
    m_position = here.position;
    m_velocity = glm::vec3(0.0f);
    m_speed = 0.0f;
    m_hasPath = false;
    m_arrived = false;
    m_status = NavMeshPathStatus::PathInvalid;
    m_revision = mesh.revision();
    m_buildRevision = mesh.buildRevision();
    m_corridorBroken = false;
    m_onMesh = true;
    return true;
}

void NavAgentMotion::Remove() {
    m_onMesh = false;
    m_hasPath = false;
    m_status = NavMeshPathStatus::PathInvalid;
    m_velocity = glm::vec3(0.0f);
    m_speed = 0.0f;
}

bool NavAgentMotion::SetDestination(TiledNavMesh& mesh, glm::vec3 target) {
    Refresh(mesh);
    if (!m_onMesh) {
        return false;
    }
    // Re-asking for the spot it came to rest at keeps an arrived agent at rest. The spot is
    // the one of the arrival, not the last request, so a target that creeps away a little at
    // every request still gets followed; a new spot within the stopping distance arrives again
    // in the next step without moving.
    const bool keepArrived = m_arrived && m_hasPath && glm::length(target - m_restDestination) < kSameSpot;
    m_destination = target;
    Replan(mesh);
    m_arrived = keepArrived && m_hasPath;
    return m_hasPath;
}

void NavAgentMotion::MarkArrived() {
    if (m_hasPath) {
        m_arrived = true;
        m_restDestination = m_destination;
        m_velocity = glm::vec3(0.0f);
        m_speed = 0.0f;
    }
}

void NavAgentMotion::ResetPath() {
    m_hasPath = false;
    m_arrived = false;
    m_status = NavMeshPathStatus::PathInvalid;
    m_velocity = glm::vec3(0.0f);
    m_speed = 0.0f;
}

bool NavAgentMotion::CalculatePath(TiledNavMesh& mesh, glm::vec3 target, NavMeshPath& path) {
    Refresh(mesh);
    if (!m_onMesh) {
        path.ClearCorners();
        return false;
    }
    TiledNavMesh::Location from{m_corridor->getFirstPoly(), m_position}, to;
    if (!mesh.FindNearest(target, to)) {
        path.ClearCorners();
        return false;
    }
    return mesh.CalculatePath(from, to, path) != NavMeshPathStatus::PathInvalid;
}

float NavAgentMotion::MeasureRemaining(TiledNavMesh& mesh, float* corners, unsigned char* flags, int& count) {
    // findCorners shifts all three buffers when it prunes a reached corner: none may be null.
    dtPolyRef refs[kMaxCorners];
    count =
        m_corridor->findCorners(corners, flags, refs, kMaxCorners, mesh.detourQuery(), &mesh.detourFilter());
    float total = 0.0f;
    glm::vec3 from = m_position;
    for (int i = 0; i < count; ++i) {
        total += Distance(corners + i * 3, from);
        from = glm::vec3(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    }
    if (count == 0 || !(flags[count - 1] & DT_STRAIGHTPATH_END)) {
        // Only the first corners are looked up; the rest of the way is at least the straight line.
        total += Distance(m_corridor->getTarget(), from);
    }
    return total;
}

void NavAgentMotion::Step(TiledNavMesh& mesh, float dt, const NavAgentMotionParams& params) {
    Refresh(mesh);
    if (m_corridorBroken && m_hasPath && (!params.replanBudget || *params.replanBudget > 0)) {
        if (params.replanBudget)
            --*params.replanBudget;
        Replan(mesh);
    }
    if (!m_onMesh || !m_hasPath || m_stopped || !(dt > 0.0f)) {
        m_velocity = glm::vec3(0.0f);
        m_speed = 0.0f;
        return;
    }
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    int count = 0;
    m_remaining = MeasureRemaining(mesh, corners, flags, count);
    const float toGo = m_remaining - std::max(params.stoppingDistance, 0.0f);
    if (m_arrived && toGo > std::max(params.arrivalSlack, 0.0f)) {
        m_arrived = false;
    }
    if (count == 0 || toGo <= kArrived || m_arrived) {
        if (!m_arrived)
            m_restDestination = m_destination;
        m_arrived = true;
        m_velocity = glm::vec3(0.0f);
        m_speed = 0.0f;
        return;
    }

    const float top = std::max(params.speed, 0.0f);
    float speed = params.acceleration > 0.0f ? std::min(top, m_speed + params.acceleration * dt) : top;
    if (params.autoBraking && params.acceleration > 0.0f) {
        // The speed from which braking at the same rate stops exactly at the end.
        speed = std::min(speed, std::sqrt(2.0f * params.acceleration * toGo));
    }
    m_speed = speed;
    float step = std::min(speed * dt, toGo);

    // Walk through as many corners as this step reaches, so a fast agent does not overshoot one.
    glm::vec3 target = m_position;
    for (int i = 0; i < count && step > 0.0f; ++i) {
        const glm::vec3 corner(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        const float d = glm::length(corner - target);
        if (d > step) {
            target += (corner - target) * (step / d);
            step = 0.0f;
            break;
        }
        target = corner;
        step -= d;
    }
    const float t[3] = {target.x, target.y, target.z};
    const glm::vec3 before = m_position;
    if (m_corridor->movePosition(t, mesh.detourQuery(), &mesh.detourFilter())) {
        const float* p = m_corridor->getPos();
        m_position = glm::vec3(p[0], p[1], p[2]);
    }
    m_velocity = (m_position - before) / dt;
    m_remaining = std::max(0.0f, m_remaining - glm::length(m_position - before));
}

void NavAgentMotion::Nudge(TiledNavMesh& mesh, glm::vec3 offset) {
    Refresh(mesh);
    if (!m_onMesh || !std::isfinite(offset.x + offset.y + offset.z)) {
        return;
    }
    const glm::vec3 target = m_position + offset;
    const float t[3] = {target.x, target.y, target.z};
    if (m_corridor->movePosition(t, mesh.detourQuery(), &mesh.detourFilter())) {
        const float* p = m_corridor->getPos();
        m_position = glm::vec3(p[0], p[1], p[2]);
    }
}

}  // namespace platform
