// Sphere overlaps and rays against Bullet's sphere, capsule and box shapes (and sphere overlaps
// against compounds of them), worked out from the shapes' own dimensions instead of Bullet's
// iterative convex searches, and agreeing with what those report. A capsule and a sphere are
// their core (segment, point) grown by the margin, which is their radius. For overlaps a box is
// its core (half extents less the margin) grown by the margin, so its edges are rounded by it;
// Bullet's ray search sees the sharp box. Bullet's ray search stops within a centimetre of the
// surface (less but near a tangent); the closed forms give the surface itself.
#pragma once

#include <LinearMath/btScalar.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cstdint>

class btCollisionObject;
class btCollisionShape;

namespace platform {

class ClosedFormQueries {
public:
    /// What a closed form concluded: no, yes, or that Bullet's own algorithm must decide
    /// (another kind of shape).
    enum class Answer { No, Yes, AskBullet };

    /// Whether the sphere (world centre, radius in metres) overlaps the object's shape, touching
    /// included. On Yes, children has bit i set for each child of a compound shape the sphere
    /// overlaps (bit 0 for a single shape). A compound is settled when it has at most 32
    /// children, all of the three kinds, and no tree of its own (Bullet's order among its
    /// children is then their index order).
    static Answer SphereOverlaps(const btCollisionObject& object, const btVector3& center, btScalar radius,
                                 uint32_t& children);

    /// The same for one shape placed at pose (world).
    static Answer SphereOverlaps(const btCollisionShape& shape, const btTransform& pose,
                                 const btVector3& center, btScalar radius);

    /// Whether the ray from -> to (world) enters the object's shape; on Yes, fraction (0..1 of
    /// the way) is where, and normal the unit world surface normal there. A ray that starts
    /// inside the shape does not hit it, and neither does one that reaches it only at its end.
    static Answer RayHits(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                          btScalar& fraction, btVector3& normal);
};

}  // namespace platform
