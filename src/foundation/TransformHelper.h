#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

namespace BK {

/// Scene-tree and plane-geometry helpers. A null transform counts as absent: searches give
/// none, operations on it do nothing.
class TransformHelper {
public:
    TransformHelper() = delete;

    /// The first node named `name` in a depth-first pre-order walk of tf's subtree, tf first.
    static platform::Transform* FindChildWithName(platform::Transform* tf, std::string_view name);
    /// Object names from the root down to tf, joined with "/".
    static std::string GetPath(const platform::Transform* tf);
    /// Destroys every child's object, last child first, at the end of the frame.
    static void DestroyChildren(platform::Transform* tf);
    /// The same, destroying at once (not from inside the children's own hooks).
    static void DestroyChildrenImmediate(platform::Transform* tf);
    /// Sets the layer (0..31) of tr's object and of all its descendants.
    static void SetLayer(platform::Transform* tr, int layer);
    /// The same as SetLayer, walking with an explicit stack (no recursion depth limit).
    static void MoveToLayer(platform::Transform* tf, int layer);
    /// Walking from tf up through its parents, the camera of the first UI canvas that has one;
    /// null when none does (overlay canvases have none).
    static platform::Camera* FindUICamera(const platform::Transform* tf);
    /// The point of the UI camera's world over worldPos as worldCam sees it, moved by
    /// screenOffset pixels on the screen (at depth 0 of the UI camera); zero when a camera is
    /// missing.
    static platform::Vector3 WorldToUIPoint(const platform::Camera* worldCam, const platform::Camera* uiCam,
                                            platform::Vector3 worldPos, platform::Vector2 screenOffset);
    /// Signed angle in degrees from `from` to `to`: counter-clockwise negative, clockwise
    /// positive; 0 when either is (nearly) zero.
    static float VectorAngle(platform::Vector2 from, platform::Vector2 to);
    /// Where the line from the origin through pos meets the plane z = destZ.
    static platform::Vector3 GetCastPosition(platform::Vector3 pos, float destZ);
    /// The objects within `distance` metres of tf, tagged with one of targetTags (exact match),
    /// whose direction from tf is less than angle / 2 degrees off tf's forward. Found with an
    /// overlap sphere (trigger colliders included), in the order it returns them; an object
    /// appears once per matching collider and tag.
    static std::vector<platform::Transform*> CalculateAroundObject(platform::Transform* tf, float distance,
                                                                   float angle,
                                                                   std::span<const std::string> targetTags);
    /// The target nearest to tf (the earlier one on equal distances); null targets are
    /// skipped; none for no targets.
    static platform::Transform* GetMinDistance(const platform::Transform* tf,
                                               std::span<platform::Transform* const> targets);
};

}  // namespace BK
