// A scene object that walks the navigation mesh: placed on it while enabled, moved along its
// path once per frame by the NavigationSystem.
#pragma once

#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavAgentMotion.h"
#include "platform/navigation/NavMeshPath.h"

namespace platform {

class NavigationSystem;

/// Navigation agent. While enabled it stands on the mesh (at the point nearest its transform)
/// and, with a destination, walks there at `speed`, writing its transform each frame after the
/// every-frame calls. A transform moved from outside moves the agent with it. Disabled, it is off the mesh:
/// no path, no movement, and the path calls refuse.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;             ///< Top speed, m/s.
    float angularSpeed = 120.0f;    ///< Turning toward the direction of travel, degrees/s.
    float acceleration = 8.0f;      ///< m/s^2.
    float stoppingDistance = 0.0f;  ///< Stops this far (along the path) from the destination, metres.
    bool autoBraking = true;        ///< Slows down before the destination.
    float baseOffset = 0.0f;        ///< Height of the transform above the mesh point, metres.
    float radius = 0.5f;            ///< Room the agent keeps from other agents, metres.
    /// Push apart from other separating agents closer than the sum of their radii (a simple
    /// stand-in for local avoidance: no velocity planning).
    bool separation = true;
    bool updatePosition = true;  ///< Write the transform's position each frame.
    bool updateRotation = true;  ///< Turn the transform toward the direction of travel.

    /// Moves the agent to the mesh point nearest position and forgets its path. False when no
    /// mesh is near (nothing changes), and when the agent is disabled or its object inactive:
    /// then only the transform moves there, to be placed on the mesh when the agent is enabled.
    bool Warp(Vector3 position);
    /// Plans a path to target and starts walking it. False when the agent is disabled or off
    /// the mesh, or the target is not near the mesh. A partial path is walked to its end.
    /// The corridor is searched in the navigation system's step of this frame, or at once when
    /// the path is read or changed before then; either way the path is the same.
    bool SetDestination(Vector3 target);
    /// Path from the agent to target into path. False, with path invalid, when the agent is
    /// disabled or off the mesh or the target is not near the mesh; true for complete and
    /// partial paths (read path.status()).
    bool CalculatePath(Vector3 target, NavMeshPath& path);
    /// Forgets the path; the agent stops.
    void ResetPath();

    /// The last destination set.
    Vector3 destination() const { return Planned().destination(); }
    /// Whether the agent has a path to walk (complete or partial).
    bool hasPath() const { return Planned().hasPath(); }
    /// Status of the path being walked; invalid with none.
    NavMeshPathStatus pathStatus() const { return Planned().pathStatus(); }
    /// Metres left along the path; infinity with no path.
    float remainingDistance() const;
    /// Velocity of the last frame, m/s.
    Vector3 velocity() const { return motion_.velocity(); }
    /// The agent's point on the mesh (its transform is this plus baseOffset up).
    Vector3 nextPosition() const { return motion_.position(); }
    /// Enabled, active and standing on the mesh.
    bool isOnNavMesh() const { return isActiveAndEnabled() && motion_.isOnNavMesh(); }
    /// A stopped agent keeps its path but stands still.
    bool isStopped() const { return motion_.isStopped(); }
    void SetIsStopped(bool stopped) { motion_.SetStopped(stopped); }

    /// Enabling places the agent on the mesh at its transform; disabling takes it off.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;
    /// One frame of movement; dt in seconds of game time.
    void Step(float dt);
    /// Puts the agent on the mesh at its transform (after enabling or a rebuild).
    bool Place();
    void WriteTransform();
    /// Shifts the agent along the mesh (separation) and rewrites its transform.
    void Nudge(Vector3 offset);
    NavAgentMotionParams Params() const;
    /// Plans the corridor a SetDestination of this frame asked for, if it is still to plan.
    void PlanRequested() const;
    const NavAgentMotion& Planned() const {
        PlanRequested();
        return motion_;
    }

    NavigationSystem* system_ = nullptr;
    // Planned lazily (see SetDestination), also from the const readers of the path.
    mutable NavAgentMotion motion_;
    mutable bool requested_ = false;
    Vector3 written_{std::numeric_limits<float>::quiet_NaN()};
};

}  // namespace platform
