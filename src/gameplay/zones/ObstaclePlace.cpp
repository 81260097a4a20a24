/*
 * Tracks one obstacle at a time and pulls it onto the place's pose. Entering the trigger stores
 * the obstacle, staying tests its position against the rectangle and calls Snap, and leaving
 * forgets it and allows the next snap. The reset flag links these steps: Snap clears it, and the
 * held obstacle's exit sets it again.
 */
#include "gameplay/zones/ObstaclePlace.h"

#include "foundation/MathFunction.h"
#include "gameplay/zones/Obstacle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Fields.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Tweens.h"

using platform::Vector3;

Obstacle* ObstaclePlace::obstacle() const {
    return obstacle_.Get();
}

void ObstaclePlace::Awake() {
    meshObstacle = gameObject()->GetComponent<platform::NavMeshObstacle>();
    if (platform::NavMeshObstacle* nav = meshObstacle.Get())
        nav->SetEnabled(false);
}

void ObstaclePlace::OnTriggerEnter(platform::Collider* other) {
    // The first obstacle keeps the place; a second one that enters meanwhile is not stored, even
    // after the first has left, until it enters again.
    if (obstacle_ || !enabled())
        return;
    obstacle_ = other->GetComponentInParent<Obstacle>();
}

void ObstaclePlace::OnTriggerExit(platform::Collider* other) {
    if (!obstacle_ || !enabled())
        return;
    // Another obstacle's exit must not release the one being held.
    if (other->GetComponentInParent<Obstacle>() == obstacle_.Get()) {
        reset = true;
        obstacle_.Reset();
    }
}

void ObstaclePlace::OnTriggerStay(platform::Collider*) {
    Obstacle* held = obstacle_.Get();
    // The size test protects the four index reads below, since points can be edited.
    if (!held || !enabled() || !reset || points.size() < 4)
        return;
    const platform::Transform* t = transform();
    // Stored order is A, C, B, D, so points[1] is the corner opposite points[0]. Transforming on
    // each call keeps the rectangle right if the place moves.
    const Vector3 a = t->TransformPoint(points[0]), c = t->TransformPoint(points[1]);
    const Vector3 b = t->TransformPoint(points[2]), d = t->TransformPoint(points[3]);
    if (!BK::MathFunction::IsPointInRectangle(held->transform()->position(), a, c, b, d))
        return;
    Snap(*held);
}

void ObstaclePlace::Snap(Obstacle& target) {
    // Freezing the body's constraints comes before the tween, which moves the transform itself.
    if (meshObstacle)
        target.Freeze();
    platform::Transform* moved = target.transform();
    // The callbacks run after the tween, so they hold handles and check them in case either object
    // has been destroyed by then.
    platform::Handle<platform::GameObject> snapped = target.gameObject();
    platform::Handle<platform::NavMeshObstacle> nav = meshObstacle;
    auto sequence = platform::Tweens::Sequence(world());
    sequence->Append(platform::Tweens::Move(moved, transform()->position(), kSnapSeconds));
    // Join runs the turn alongside the move, so the snap takes one second rather than two.
    sequence->Join(platform::Tweens::Rotate(moved, transform()->rotation(), kSnapSeconds));
    sequence->AppendCallback([snapped] {
        if (platform::GameObject* go = snapped.Get())
            if (auto* animation = go->GetComponentInChildren<platform::TweenAnimation>(true))
                animation->Restart();
    });
    // Enabled only once the obstacle has arrived, so the mesh is not blocked during the slide.
    sequence->AppendCallback([nav] {
        if (platform::NavMeshObstacle* obstacle = nav.Get())
            obstacle->SetEnabled(true);
    });
    // OnTriggerStay keeps being called while the obstacle is inside; without this, each call would
    // start another sequence.
    reset = false;
}

void ObstaclePlace::EditableFields(ObstaclePlace& c, platform::FieldVisitor& v) {
    using platform::Field;
    Field(v, "points", c.points);
    Field(v, "reset", c.reset);
}
