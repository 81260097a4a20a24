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

NavAgentMotion::NavAgentMotion() : corridor_(std::make_unique<dtPathCorridor>()) {
    corridor_->init(kMaxCorridor);
}
NavAgentMotion::~NavAgentMotion() = default;
NavAgentMotion::NavAgentMotion(NavAgentMotion&&) noexcept = default;
NavAgentMotion& NavAgentMotion::operator=(NavAgentMotion&&) noexcept = default;

bool NavAgentMotion::Resnap(TiledNavMesh& mesh) {
    TiledNavMesh::Location here;
    // A carve can swallow the agent's spot: look wider than a query does before giving up.
    const glm::vec3 wide = mesh.settings().queryHalfExtents * glm::vec3(4.0f, 1.0f, 4.0f);
    if (!mesh.FindNearest(position_, here) && !mesh.FindNearest(position_, wide, here)) {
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

void NavAgentMotion::Replan(TiledNavMesh& mesh) {
    corridorBroken_ = false;
    ++planCount_;
    TiledNavMesh::Location from{corridor_->getFirstPoly(), position_}, to;
    glm::vec3 end;
    int count = 0;
    status_ = mesh.FindNearest(destination_, to) ? mesh.FindCorridor(from, to, polys_, count, end)
                                                 : NavMeshPathStatus::PathInvalid;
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
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    int ncorners = 0;
    remaining_ = MeasureRemaining(mesh, corners, flags, ncorners);
}

void NavAgentMotion::Refresh(TiledNavMesh& mesh) {
    mesh.Update();
    if (!onMesh_ || revision_ == mesh.revision()) {
        return;
    }
    const bool rebuilt = buildRevision_ != mesh.buildRevision();
    revision_ = mesh.revision();
    buildRevision_ = mesh.buildRevision();
    dtNavMeshQuery* query = mesh.detourQuery();
    // After a whole build every ref is stale; after a carve only those of the rebuilt tiles
    // are. An agent whose own polygon is gone is located afresh; one whose corridor is cut
    // replans; the rest walk on with their corridors, as one pushed obstacle must not make
    // every agent replan.
    if (rebuilt || !query->isValidPolyRef(corridor_->getFirstPoly(), &mesh.detourFilter())) {
        if (Resnap(mesh) && hasPath_) {
            Replan(mesh);
        }
        return;
    }
    if (hasPath_ && !corridor_->isValid(corridor_->getPathCount(), query, &mesh.detourFilter())) {
        corridorBroken_ = true;
    }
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
    Refresh(mesh);
    if (!onMesh_) {
        return false;
    }
    // Re-asking for the spot it came to rest at keeps an arrived agent at rest. The spot is
    // the one of the arrival, not the last request, so a target that creeps away a little at
    // every request still gets followed; a new spot within the stopping distance arrives again
    // in the next step without moving.
    const bool keepArrived = arrived_ && hasPath_ && glm::length(target - restDestination_) < kSameSpot;
    destination_ = target;
    Replan(mesh);
    arrived_ = keepArrived && hasPath_;
    return hasPath_;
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

float NavAgentMotion::MeasureRemaining(TiledNavMesh& mesh, float* corners, unsigned char* flags, int& count) {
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
    Refresh(mesh);
    if (corridorBroken_ && hasPath_ && (!params.replanBudget || *params.replanBudget > 0)) {
        if (params.replanBudget)
            --*params.replanBudget;
        Replan(mesh);
    }
    if (!onMesh_ || !hasPath_ || stopped_ || !(dt > 0.0f)) {
        velocity_ = glm::vec3(0.0f);
        speed_ = 0.0f;
        return;
    }
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    int count = 0;
    remaining_ = MeasureRemaining(mesh, corners, flags, count);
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
