// A breakable barricade. It flashes its hit colour when hit and, when its health runs out, is
// replaced by its broken version, which dissolves away after a while. The character pushes it
// by walking into it; an obstacle place may snap it in and freeze it.
#pragma once

#include <memory>

#include "gameplay/level/Entity.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace Utility {
class Timer;
}

namespace platform {
class FieldVisitor;
class Collider;
class Renderer;
}  // namespace platform

class Obstacle : public Entity {
public:
    /// The editable fields of documents.
    static void EditableFields(Obstacle& c, platform::FieldVisitor& v);

    /// "_BaseColor" shown for 0.05 s after a hit.
    platform::Color hitColor{1, 0, 0, 1};
    /// The broken version: a child, inactive until the break, then detached.
    platform::Handle<platform::GameObject> destroy;
    /// Dissolve material of the broken version ("_Threshold"); replaced on creation by a copy.
    platform::MaterialPtr breakMat;

    /// Seconds the broken version lies before it dissolves, and how long the dissolve takes.
    static constexpr float kBrokenSeconds = 5;
    static constexpr float kDissolveSeconds = 3;

    /// The intact obstacle's renderer (first in the hierarchy).
    platform::Renderer* renderer() const;
    /// The normal "_BaseColor", read on creation.
    platform::Color DefaultColor() const { return defalutColor_; }

    /// Locks every position and rotation axis of the obstacle's rigid body, if it has one.
    void Freeze();

    /// An enemy leaving the obstacle's trigger volume walks on (its agent is enabled again).
    void OnTriggerExit(platform::Collider* other) override;

protected:
    void OnInit() override;
    void OnHit() override;
    void OnBreak() override;

private:
    void FlashDone();

    platform::Handle<platform::Renderer> renderer_;
    platform::Color defalutColor_{1};
    std::shared_ptr<Utility::Timer> flash_;  // the hit flash, restarted by every hit
};
