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
// A destination within this distance (metres) of the last searched one is followed by moving
// the corridor's end along the mesh instead of searching again. The bound keeps a corridor
// bent by many such moves from straying far from the shortest way.
constexpr float kFollowRange = 1.5f;
// Searches again after this many follows in a row: a corridor kept long drifts from the
// shortest way as the agent is pushed about (separation) and can leave it turning back and
// forth at a tile edge, which only a fresh search from where it stands undoes.
constexpr int kMaxFollows = 4;
// A followed corridor end this close (metres, on the ground plane) to the destination reached it.
constexpr float kFollowReached = 0.01f;

// Half width (metres) of the first box searched for an agent's polygon after a carve.
constexpr float kUnderfoot = 0.25f;

// Mend's scratch, shared by the agents of a thread: the corridor being mended, one bridge.
thread_local std::vector<std::uint32_t> g_kept;
thread_local std::vector<std::uint32_t> g_bridge;

float Distance(const float* a, glm::vec3 b) {
    return glm::length(glm::vec3(a[0], a[1], a[2]) - b);
}

}  // namespace

NavAgentMotion::NavAgentMotion() : corridor_(std::make_unique<dtPathCorridor>()) {
    corridor_->init(kMaxCorridor);
}
NavAgentMotion::~NavAgentMotion() = default;
NavAgentMotion::NavAgentMotion(NavAgentMotion&&) noexcept = default;
NavAgentMotion& NavAgentMotion::operator=(NavAgentMotion&&) noexcept = default;

bool NavAgentMotion::Resnap(TiledNavMesh& mesh) {
    TiledNavMesh::Location here;
    // The agent stood on the mesh: its new polygon is almost always right under it, and a
    // small box visits few polygons. A carve can swallow the spot: look wider before giving up.
    const glm::vec3 query = mesh.settings().queryHalfExtents;
    const glm::vec3 under(std::min(query.x, kUnderfoot), query.y, std::min(query.z, kUnderfoot));
    const glm::vec3 wide = query * glm::vec3(4.0f, 1.0f, 4.0f);
    if (!mesh.FindNearest(position_, under, here) && !mesh.FindNearest(position_, here) &&
        !mesh.FindNearest(position_, wide, here)) {
        onMesh_ = false;
        hasPath_ = false;
        status_ = NavMeshPathStatus::PathInvalid;
        return false;
    }
    const float p[3] = {here.position.x, here.position.y, here.position.z};
    corridor_->reset(here.poly, p);
    position_ = here.position;
    revision_ = mesh.revision();
    buildRevision_ = mesh.buildRevision();
    onMesh_ = true;
    return true;
}

void NavAgentMotion::Replan(TiledNavMesh& mesh, const TiledNavMesh::Location* found) {
    corridorBroken_ = false;
    ++planCount_;
    planned_ = destination_;
    follows_ = 0;
    TiledNavMesh::Location from{corridor_->getFirstPoly(), position_}, to;
    const bool near = found ? (to = *found, true) : mesh.FindNearest(destination_, to);
    glm::vec3 end;
    int count = 0;
    status_ = near ? mesh.FindCorridor(from, to, polys_, count, end) : NavMeshPathStatus::PathInvalid;
    if (status_ == NavMeshPathStatus::PathInvalid) {
        hasPath_ = false;
        remaining_ = 0.0f;
        const float p[3] = {position_.x, position_.y, position_.z};
        corridor_->reset(from.poly, p);
        return;
    }
    const float e[3] = {end.x, end.y, end.z};
    corridor_->setCorridor(e, polys_.data(), count);
    hasPath_ = true;
}

float NavAgentMotion::remainingDistance(TiledNavMesh& mesh) const {
    if (!hasPath_) {
        return std::numeric_limits<float>::infinity();
    }
    if (remainingStale_) {
        float corners[kMaxCorners * 3];
        unsigned char flags[kMaxCorners];
        int ncorners = 0;
        remaining_ = MeasureRemaining(mesh, corners, flags, ncorners);
        remainingStale_ = false;
    }
    return remaining_;
}

bool NavAgentMotion::Refresh(TiledNavMesh& mesh) {
    mesh.Update();
    if (!onMesh_ || revision_ == mesh.revision()) {
        return false;
    }
    const bool rebuilt = buildRevision_ != mesh.buildRevision();
    revision_ = mesh.revision();
    buildRevision_ = mesh.buildRevision();
    dtNavMeshQuery* query = mesh.detourQuery();
    // After a whole build every ref is stale; after a carve only those of the rebuilt tiles
    // are. An agent whose own polygon is gone is located afresh and mends its corridor; one
    // whose corridor is cut mends it when the budget allows; the rest walk on with their
    // corridors, as one pushed obstacle must not make every agent replan.
    bool replanned = false;
    if (rebuilt) {
        if (Resnap(mesh) && hasPath_) {
            Replan(mesh);
            replanned = true;
        }
    } else if (!query->isValidPolyRef(corridor_->getFirstPoly(), &mesh.detourFilter())) {
        const int kept = KeepCorridor();
        if (Resnap(mesh) && hasPath_) {
            if (!Mend(mesh, kept)) {
                Replan(mesh);
            }
            replanned = true;
        }
    } else if (hasPath_ && !corridor_->isValid(corridor_->getPathCount(), query, &mesh.detourFilter())) {
        corridorBroken_ = true;
    }
    if (replanned) {
        remainingStale_ = true;
    }
    return replanned;
}

int NavAgentMotion::KeepCorridor() {
    const int n = corridor_->getPathCount();
    g_kept.assign(corridor_->getPath(), corridor_->getPath() + n);
    const float* t = corridor_->getTarget();
    keptTarget_ = glm::vec3(t[0], t[1], t[2]);
    return n;
}

bool NavAgentMotion::Mend(TiledNavMesh& mesh, int count) {
    // A partial corridor ends where the way was shut; a carve may have opened it: plan afresh.
    if (status_ != NavMeshPathStatus::PathComplete || count <= 0) {
        return false;
    }
    dtNavMeshQuery* query = mesh.detourQuery();
    const dtQueryFilter* filter = &mesh.detourFilter();
    const glm::vec3 goal = keptTarget_;
    const float target[3] = {goal.x, goal.y, goal.z};
    if (polys_.size() < static_cast<size_t>(kMaxCorridor)) {
        polys_.resize(kMaxCorridor);
    }
    if (g_bridge.size() < static_cast<size_t>(kMaxCorridor)) {
        g_bridge.resize(kMaxCorridor);
    }
    const std::vector<std::uint32_t>& kept = g_kept;
    int m = 0;
    polys_[m++] = corridor_->getFirstPoly();
    // Live polygons that follow each other in the old corridor are still linked (their tiles
    // were not rebuilt); a stale stretch, or the agent's new polygon, is bridged by a search
    // from the last live polygon to the next one.
    bool bridge = kept[0] != polys_[0];
    int i = bridge ? 0 : 1;
    while (i < count || bridge) {
        int k = i;
        while (k < count && !query->isValidPolyRef(kept[static_cast<size_t>(k)], filter)) {
            ++k;
        }
        if (k == i && !bridge) {
            if (m >= kMaxCorridor) {
                return false;
            }
            polys_[static_cast<size_t>(m++)] = kept[static_cast<size_t>(i++)];
            continue;
        }
        TiledNavMesh::Location to;
        if (k < count) {
            to.poly = kept[static_cast<size_t>(k)];
        } else if (!mesh.FindNearest(goal, to)) {
            return false;
        }
        const dtPolyRef from = polys_[static_cast<size_t>(m - 1)];
        const float p[3] = {position_.x, position_.y, position_.z};
        float spos[3], epos[3];
        if (dtStatusFailed(query->closestPointOnPoly(from, p, spos, nullptr)) ||
            dtStatusFailed(query->closestPointOnPoly(to.poly, target, epos, nullptr))) {
            return false;
        }
        int n = 0;
        const dtStatus status =
            query->findPath(from, to.poly, spos, epos, filter, g_bridge.data(), &n, kMaxCorridor);
        if (dtStatusFailed(status) || n <= 0 || g_bridge[static_cast<size_t>(n - 1)] != to.poly ||
            m - 1 + n > kMaxCorridor) {
            return false;
        }
        std::copy(g_bridge.begin() + 1, g_bridge.begin() + n, polys_.begin() + m);
        m += n - 1;
        bridge = false;
        i = k + 1;
    }
    ++planCount_;
    corridor_->setCorridor(target, polys_.data(), m);
    return true;
}

bool NavAgentMotion::Warp(TiledNavMesh& mesh, glm::vec3 position) {
    TiledNavMesh::Location here;
    if (!mesh.FindNearest(position, here)) {
        return false;
    }
    const float p[3] = {here.position.x, here.position.y, here.position.z};
    corridor_->reset(here.poly, p);
    position_ = here.position;
    velocity_ = glm::vec3(0.0f);
    speed_ = 0.0f;
    hasPath_ = false;
    arrived_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    revision_ = mesh.revision();
    buildRevision_ = mesh.buildRevision();
    corridorBroken_ = false;
    onMesh_ = true;
    return true;
}

void NavAgentMotion::Remove() {
    onMesh_ = false;
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    velocity_ = glm::vec3(0.0f);
    speed_ = 0.0f;
}

bool NavAgentMotion::SetDestination(TiledNavMesh& mesh, glm::vec3 target) {
    const bool found = RequestDestination(mesh, target);
    if (onMesh_) {
        PlanRequested(mesh);  // a target off the mesh clears the path
    }
    return found && hasPath_;
}

bool NavAgentMotion::RequestDestination(TiledNavMesh& mesh, glm::vec3 target) {
    Refresh(mesh);
    if (!onMesh_) {
        return false;
    }
    requested_ = target;
    requestRevision_ = mesh.revision();
    requestFound_ = mesh.FindNearest(target, requestedAt_);
    return requestFound_;
}

void NavAgentMotion::PlanRequested(TiledNavMesh& mesh) {
    Refresh(mesh);
    if (!onMesh_) {
        return;
    }
    if (requestRevision_ != mesh.revision()) {
        requestRevision_ = mesh.revision();
        requestFound_ = mesh.FindNearest(requested_, requestedAt_);
    }
    // Re-asking for the spot it came to rest at keeps an arrived agent at rest. The spot is
    // the one of the arrival, not the last request, so a target that creeps away a little at
    // every request still gets followed; a new spot within the stopping distance arrives again
    // in the next step without moving.
    const bool keepArrived = arrived_ && hasPath_ && glm::length(requested_ - restDestination_) < kSameSpot;
    destination_ = requested_;
    if (!FollowDestination(mesh)) {
        Replan(mesh, requestFound_ ? &requestedAt_ : nullptr);
    }
    // The agent's step measures the way anyway; a reader before it has it measured then.
    remainingStale_ = true;
    arrived_ = keepArrived && hasPath_;
}

bool NavAgentMotion::FollowDestination(TiledNavMesh& mesh) {
    if (!hasPath_ || status_ != NavMeshPathStatus::PathComplete || corridorBroken_ ||
        follows_ >= kMaxFollows || !(glm::length(destination_ - planned_) <= kFollowRange)) {
        return false;
    }
    if (!requestFound_) {
        return false;
    }
    const TiledNavMesh::Location& to = requestedAt_;
    const float p[3] = {to.position.x, to.position.y, to.position.z};
    // The corridor's end walks along the surface from where it was: a wall or a carve between
    // the two spots stops it short, and a search finds the way round.
    if (!corridor_->moveTargetPosition(p, mesh.detourQuery(), &mesh.detourFilter())) {
        return false;
    }
    // Reached means in the destination's own polygon (not a floor above or below it) and at it.
    const float* t = corridor_->getTarget();
    if (corridor_->getLastPoly() != to.poly ||
        glm::length(glm::vec2(t[0] - p[0], t[2] - p[2])) > kFollowReached) {
        return false;
    }
    ++follows_;
    return true;
}

void NavAgentMotion::MarkArrived() {
    if (hasPath_) {
        arrived_ = true;
        restDestination_ = destination_;
        velocity_ = glm::vec3(0.0f);
        speed_ = 0.0f;
    }
}

void NavAgentMotion::ResetPath() {
    hasPath_ = false;
    arrived_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    velocity_ = glm::vec3(0.0f);
    speed_ = 0.0f;
}

bool NavAgentMotion::CalculatePath(TiledNavMesh& mesh, glm::vec3 target, NavMeshPath& path) {
    Refresh(mesh);
    if (!onMesh_) {
        path.ClearCorners();
        return false;
    }
    TiledNavMesh::Location from{corridor_->getFirstPoly(), position_}, to;
    if (!mesh.FindNearest(target, to)) {
        path.ClearCorners();
        return false;
    }
    return mesh.CalculatePath(from, to, path) != NavMeshPathStatus::PathInvalid;
}

float NavAgentMotion::MeasureRemaining(TiledNavMesh& mesh, float* corners, unsigned char* flags,
                                       int& count) const {
    // findCorners shifts all three buffers when it prunes a reached corner: none may be null.
    dtPolyRef refs[kMaxCorners];
    count =
        corridor_->findCorners(corners, flags, refs, kMaxCorners, mesh.detourQuery(), &mesh.detourFilter());
    float total = 0.0f;
    glm::vec3 from = position_;
    for (int i = 0; i < count; ++i) {
        total += Distance(corners + i * 3, from);
        from = glm::vec3(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    }
    if (count == 0 || !(flags[count - 1] & DT_STRAIGHTPATH_END)) {
        // Only the first corners are looked up; the rest of the way is at least the straight line.
        total += Distance(corridor_->getTarget(), from);
    }
    return total;
}

void NavAgentMotion::Step(TiledNavMesh& mesh, float dt, const NavAgentMotionParams& params) {
    bool replanned = Refresh(mesh);
    if (corridorBroken_ && hasPath_ && (!params.replanBudget || *params.replanBudget > 0)) {
        if (params.replanBudget)
            --*params.replanBudget;
        corridorBroken_ = false;
        if (!Mend(mesh, KeepCorridor())) {
            Replan(mesh);
        }
        replanned = true;
    }
    if (!onMesh_ || !hasPath_ || stopped_ || !(dt > 0.0f)) {
        if (replanned) {
            remainingStale_ = true;
        }
        velocity_ = glm::vec3(0.0f);
        speed_ = 0.0f;
        return;
    }
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    int count = 0;
    remaining_ = MeasureRemaining(mesh, corners, flags, count);
    remainingStale_ = false;
    const float toGo = remaining_ - std::max(params.stoppingDistance, 0.0f);
    if (arrived_ && toGo > std::max(params.arrivalSlack, 0.0f)) {
        arrived_ = false;
    }
    if (count == 0 || toGo <= kArrived || arrived_) {
        if (!arrived_)
            restDestination_ = destination_;
        arrived_ = true;
        velocity_ = glm::vec3(0.0f);
        speed_ = 0.0f;
        return;
    }

    const float top = std::max(params.speed, 0.0f);
    float speed = params.acceleration > 0.0f ? std::min(top, speed_ + params.acceleration * dt) : top;
    if (params.autoBraking && params.acceleration > 0.0f) {
        // The speed from which braking at the same rate stops exactly at the end.
        speed = std::min(speed, std::sqrt(2.0f * params.acceleration * toGo));
    }
    speed_ = speed;
    float step = std::min(speed * dt, toGo);

    // Walk through as many corners as this step reaches, so a fast agent does not overshoot one.
    glm::vec3 target = position_;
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
    const glm::vec3 before = position_;
    if (corridor_->movePosition(t, mesh.detourQuery(), &mesh.detourFilter())) {
        const float* p = corridor_->getPos();
        position_ = glm::vec3(p[0], p[1], p[2]);
    }
    velocity_ = (position_ - before) / dt;
    remaining_ = std::max(0.0f, remaining_ - glm::length(position_ - before));
}

void NavAgentMotion::Nudge(TiledNavMesh& mesh, glm::vec3 offset) {
    Refresh(mesh);
    if (!onMesh_ || !std::isfinite(offset.x + offset.y + offset.z)) {
        return;
    }
    const glm::vec3 target = position_ + offset;
    const float t[3] = {target.x, target.y, target.z};
    if (corridor_->movePosition(t, mesh.detourQuery(), &mesh.detourFilter())) {
        const float* p = corridor_->getPos();
        position_ = glm::vec3(p[0], p[1], p[2]);
    }
}

}  // namespace platform
