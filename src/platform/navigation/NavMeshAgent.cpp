#include "platform/navigation/NavMeshAgent.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace platform {

namespace {

// A transform that moved further than this since the agent wrote it was moved by someone else.
constexpr float kMovedElsewhere = 1e-3f;
// Outside moves shorter than this (metres) slide the agent; longer ones re-place it.
constexpr float kSlideLimit = 1.0f;

}  // namespace

NavAgentMotionParams NavMeshAgent::Params() const {
    return {speed,       acceleration,  stoppingDistance,
            autoBraking, 4.0f * radius, system_ ? system_->replanBudget() : nullptr};
}

void NavMeshAgent::OnEnable() {
    system_ = &NavigationSystem::Of(world());
    system_->AddAgent(this);
    Place();
}

void NavMeshAgent::OnDisable() {
    PlanRequested();
    if (system_) {
        system_->RemoveAgent(this);
    }
    motion_.Remove();
}

void NavMeshAgent::OnDestroy() {
    requested_ = false;
    if (system_) {
        system_->RemoveAgent(this);
        system_ = nullptr;
    }
}

bool NavMeshAgent::Place() {
    if (!system_) {
        return false;
    }
    PlanRequested();
    const Vector3 at = transform()->position() - Vector3(0.0f, baseOffset, 0.0f);
    if (!motion_.Warp(system_->mesh(), at)) {
        return false;
    }
    WriteTransform();
    return true;
}

void NavMeshAgent::WriteTransform() {
    if (!updatePosition) {
        written_ = Vector3(std::numeric_limits<float>::quiet_NaN());
        return;
    }
    written_ = motion_.position() + Vector3(0.0f, baseOffset, 0.0f);
    transform()->SetPosition(written_);
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!system_ || !isActiveAndEnabled()) {
        // Off the mesh there is nothing to warp; move the transform so that enabling the agent
        // (or activating its object, as a spawn does next) places it here.
        if (std::isfinite(position.x + position.y + position.z)) {
            transform()->SetPosition(position + Vector3(0.0f, baseOffset, 0.0f));
        }
        return false;
    }
    PlanRequested();
    if (!motion_.Warp(system_->mesh(), position)) {
        return false;
    }
    WriteTransform();
    return true;
}

float NavMeshAgent::remainingDistance() const {
    PlanRequested();
    return system_ ? motion_.remainingDistance(system_->mesh()) : std::numeric_limits<float>::infinity();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!system_ || !isActiveAndEnabled()) {
        return false;
    }
    // Searching is the navigation system's work: chasers ask every frame, and the system plans
    // the corridors together before it moves obstacles and agents, as the asking did before.
    const bool found = motion_.RequestDestination(system_->mesh(), target);
    requested_ = motion_.isOnNavMesh();
    return found;
}

void NavMeshAgent::PlanRequested() const {
    if (!requested_) {
        return;
    }
    requested_ = false;
    if (system_) {
        motion_.PlanRequested(system_->mesh());
    }
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) {
    if (!system_ || !isActiveAndEnabled()) {
        path.ClearCorners();
        return false;
    }
    PlanRequested();
    return motion_.CalculatePath(system_->mesh(), target, path);
}

void NavMeshAgent::ResetPath() {
    PlanRequested();
    motion_.ResetPath();
}

void NavMeshAgent::Step(float dt) {
    PlanRequested();
    if (!motion_.isOnNavMesh() || !isActiveAndEnabled()) {
        return;
    }
    TiledNavMesh& mesh = system_->mesh();
    if (updatePosition && !std::isnan(written_.x) &&
        Distance(transform()->position(), written_) > kMovedElsewhere) {
        // Moved by a script, a parent or a physics body. A small shift slides the agent along
        // the mesh and keeps its corridor; a jump puts it down afresh and replans.
        const Vector3 at = transform()->position() - Vector3(0.0f, baseOffset, 0.0f);
        const Vector3 shift = at - motion_.position();
        if (Magnitude(Vector2(shift.x, shift.z)) < kSlideLimit) {
            motion_.Nudge(mesh, shift);
        } else {
            const bool hadPath = motion_.hasPath();
            const Vector3 target = motion_.destination();
            if (motion_.Warp(mesh, at) && hadPath) {
                motion_.SetDestination(mesh, target);
            }
        }
    }
    motion_.Step(mesh, dt, Params());
    WriteTransform();
    const Vector3 v = motion_.velocity();
    const Vector3 flat(v.x, 0.0f, v.z);
    if (updateRotation && SqrMagnitude(flat) > 1e-6f) {
        const Quaternion facing = LookRotation(Normalized(flat));
        transform()->SetRotation(RotateTowards(transform()->rotation(), facing, angularSpeed * dt));
    }
}

void NavMeshAgent::Nudge(Vector3 offset) {
    PlanRequested();
    motion_.Nudge(system_->mesh(), offset);
    WriteTransform();
}

}  // namespace platform
