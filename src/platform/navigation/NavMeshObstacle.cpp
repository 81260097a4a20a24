#include "platform/navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace platform {

bool NavMeshObstacle::isCarved() const {
    return system_ && id_ != 0 && system_->mesh().built() && system_->mesh().hasObstacle(id_);
}

void NavMeshObstacle::OnEnable() {
    system_ = &NavigationSystem::Of(world());
    system_->AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
    if (system_) {
        system_->RemoveObstacle(this);
    }
}

void NavMeshObstacle::OnDestroy() {
    if (system_) {
        system_->RemoveObstacle(this);
        system_ = nullptr;
    }
}

void NavMeshObstacle::Uncarve(TiledNavMesh& mesh) {
    if (id_ != 0) {
        mesh.RemoveObstacle(id_);
        id_ = 0;
    }
}

void NavMeshObstacle::Sync(TiledNavMesh& mesh, bool force) {
    if (!carving) {
        Uncarve(mesh);
        carvedCarving_ = false;
        return;
    }
    const Transform* t = transform();
    const Vector3 c = t->TransformPoint(center);
    const Vector3 half = glm::abs(size * t->lossyScale()) * 0.5f;
    const Vector3 right = t->rotation() * Vector3(1.0f, 0.0f, 0.0f);
    // Detour turns boxes right-handed about +y; read the angle off the transformed x axis.
    const float yaw = std::atan2(-right.z, right.x);
    if (id_ != 0 && !mesh.hasObstacle(id_)) {
        // The mesh could not carve a queued move and dropped the obstacle: add it afresh.
        id_ = 0;
        force = true;
    }
    if (!force && carvedCarving_) {
        const Vector3 dh = glm::abs(half - carvedHalf_);
        const float turn = std::fabs(std::remainder(yaw - carvedYaw_, 2.0f * glm::pi<float>()));
        const float threshold = std::max(carvingMoveThreshold, 0.0f);
        if (Distance(c, carvedCenter_) < threshold && std::max({dh.x, dh.y, dh.z}) < threshold &&
            turn < 1.0f * kDeg2Rad) {
            return;
        }
    }
    carvedCenter_ = c;
    carvedHalf_ = half;
    carvedYaw_ = yaw;
    carvedCarving_ = true;
    if (id_ != 0 && (force ? mesh.MoveBoxObstacle(id_, c, half, yaw) : mesh.QueueMove(id_, c, half, yaw))) {
        return;
    }
    id_ = mesh.AddBoxObstacle(c, half, yaw);
    if (id_ == 0) {
        world().console().LogError(
            "NavMeshObstacle on " + name() +
            ": the mesh has no obstacle slot left; raise maxObstacles in the build settings");
    }
}

}  // namespace platform
