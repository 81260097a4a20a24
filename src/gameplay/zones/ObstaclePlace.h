// A marked spot an obstacle can be pushed into. Once the obstacle's position is inside the
// place's rectangle, the place moves and turns it onto its own pose over one second. Where the
// place keeps its navigation obstacle (levels without a gun), the snapped obstacle is frozen and
// the place then blocks the navigation mesh.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {
class FieldVisitor;
class Collider;
class NavMeshObstacle;
}  // namespace platform

class Obstacle;

class ObstaclePlace : public platform::Component {
public:
    /// The editable fields of documents.
    static void EditableFields(ObstaclePlace& c, platform::FieldVisitor& v);

    /// Seconds the snap takes.
    static constexpr float kSnapSeconds = 1;

    /// Corners of the snapping rectangle in the place's local space, in this order: A, C
    /// (opposite A), B and D (next to A). All equal (the default) never snaps.
    std::vector<platform::Vector3> points = std::vector<platform::Vector3>(4, platform::Vector3(0));
    /// The navigation obstacle on the place's own object, disabled until a snap enables it; the
    /// level controller destroys it in levels with a gun.
    platform::Handle<platform::NavMeshObstacle> meshObstacle;
    /// The place may snap the obstacle inside it; cleared by a snap, set again when it leaves.
    bool reset = true;

    /// The obstacle inside the place's trigger volume, or null.
    Obstacle* obstacle() const;

    void Awake() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerStay(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;

private:
    void Snap(Obstacle& target);

    platform::Handle<Obstacle> obstacle_;
};
