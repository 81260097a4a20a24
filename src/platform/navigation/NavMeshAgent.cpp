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
            autoBraking, 4.0f * radius, m_system ? m_system->replanBudget() : nullptr};
}

void NavMeshAgent::OnEnable() {
    m_system = &NavigationSystem::Of(world());
    m_system->AddAgent(this);
    Place();
}

void NavMeshAgent::OnDisable() {
    if (m_system) {
        m_system->RemoveAgent(this);
    }
    m_motion.Remove();
}

void NavMeshAgent::OnDestroy() {
    if (m_system) {
        m_system->RemoveAgent(this);
        m_system = nullptr;
    }
}

bool NavMeshAgent::Place() {
    if (!m_system) {
        return false;
    }
    const Vector3 at = transform()->position() - Vector3(0.0f, baseOffset, 0.0f);
    if (!m_motion.Warp(m_system->mesh(), at)) {
        return false;
    }
    WriteTransform();
    return true;
}

void NavMeshAgent::WriteTransform() {
    if (!updatePosition) {
        m_written = Vector3(std::numeric_limits<float>::quiet_NaN());
        return;
    }
    m_written = m_motion.position() + Vector3(0.0f, baseOffset, 0.0f);
    transform()->SetPosition(m_written);
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!m_system || !isActiveAndEnabled()) {
        // Off the mesh there is nothing to warp; move the transform so that enabling the agent
        // (or activating its object, as a spawn does next) places it here.
        if (std::isfinite(position.x + position.y + position.z)) {
            transform()->SetPosition(position + Vector3(0.0f, baseOffset, 0.0f));
        }
        return false;
    }
    if (!m_motion.Warp(m_system->mesh(), position)) {
        return false;
    }
    WriteTransform();
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!m_system || !isActiveAndEnabled()) {
        return false;
    }
    return m_motion.SetDestination(m_system->mesh(), target);
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) {
    if (!m_system || !isActiveAndEnabled()) {
        path.ClearCorners();
        return false;
    }
    return m_motion.CalculatePath(m_system->mesh(), target, path);
}

void NavMeshAgent::ResetPath() {
    m_motion.ResetPath();
}

void NavMeshAgent::Step(float dt) {
    if (!m_motion.isOnNavMesh() || !isActiveAndEnabled()) {
        return;
    }
    TiledNavMesh& mesh = m_system->mesh();
    if (updatePosition && !std::isnan(m_written.x) &&
        Distance(transform()->position(), m_written) > kMovedElsewhere) {
        // Moved by a script, a parent or a physics body. A small shift slides the agent along
        // the mesh and keeps its corridor; a jump puts it down afresh and replans.
        const Vector3 at = transform()->position() - Vector3(0.0f, baseOffset, 0.0f);
        const Vector3 shift = at - m_motion.position();
        if (Magnitude(Vector2(shift.x, shift.z)) < kSlideLimit) {
            m_motion.Nudge(mesh, shift);
        } else {
            const bool hadPath = m_motion.hasPath();
            const Vector3 target = m_motion.destination();
            if (m_motion.Warp(mesh, at) && hadPath) {
                m_motion.SetDestination(mesh, target);
            }
        }
    }
    m_motion.Step(mesh, dt, Params());
    WriteTransform();
    const Vector3 v = m_motion.velocity();
    const Vector3 flat(v.x, 0.0f, v.z);
    if (updateRotation && SqrMagnitude(flat) > 1e-6f) {
        const Quaternion facing = LookRotation(Normalized(flat));
        transform()->SetRotation(RotateTowards(transform()->rotation(), facing, angularSpeed * dt));
    }
}

void NavMeshAgent::Nudge(Vector3 offset) {
    m_motion.Nudge(m_system->mesh(), offset);
    WriteTransform();
}

}  // namespace platform
