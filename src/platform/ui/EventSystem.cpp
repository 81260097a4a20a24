#include "platform/ui/EventSystem.h"

#include "platform/core/World.h"
#include "platform/ui/UISystem.h"

namespace platform {

EventSystem* EventSystem::current(World& world) {
    auto* ui = world.GetSystem<UISystem>();
    return ui ? ui->currentEventSystem() : nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    Vector3 p = gameObject()->world().input().mousePosition();
    return RaycastTopmost(Vector2(p.x, p.y)) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    for (const Touch& t : gameObject()->world().input().touches())
        if (t.fingerId == fingerId)
            return RaycastTopmost(t.position) != nullptr;
    return false;
}

Graphic* EventSystem::RaycastTopmost(Vector2 screen) const {
    auto* ui = gameObject()->world().GetSystem<UISystem>();
    return ui ? ui->RaycastTopmost(screen) : nullptr;
}

void EventSystem::OnEnable() {
    UISystem::Of(world()).AddEventSystem(this);
}

void EventSystem::OnDisable() {
    if (auto* ui = world().GetSystem<UISystem>())
        ui->RemoveEventSystem(this);
}

}  // namespace platform
