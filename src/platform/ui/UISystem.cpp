#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace platform {

UISystem::UISystem(World& world) : world_(world) {}

UISystem& UISystem::Of(World& world) {
    if (auto* s = world.GetSystem<UISystem>())
        return *s;
    return world.AddSystem<UISystem>(world);
}

void UISystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.emplace_back(canvas);
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases_, Handle<Canvas>(canvas));
}

void UISystem::AddEventSystem(EventSystem* system) {
    if (std::find(eventSystems_.begin(), eventSystems_.end(), system) == eventSystems_.end())
        eventSystems_.emplace_back(system);
}

void UISystem::RemoveEventSystem(EventSystem* system) {
    std::erase(eventSystems_, Handle<EventSystem>(system));
}

Selectable* UISystem::pressedControl() const {
    return pressed_.Get();
}

EventSystem* UISystem::currentEventSystem() const {
    for (const auto& e : eventSystems_)
        if (EventSystem* s = e.Get(); s && s->isActiveAndEnabled())
            return s;
    return nullptr;
}

void UISystem::Collect(Transform* node, std::vector<Graphic*>& out) const {
    GameObject* go = node->gameObject();
    if (!go->activeInHierarchy())
        return;
    for (const auto& c : go->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->IsDestroyPending())
            out.push_back(g);
    for (Transform* child : node->children())
        Collect(child, out);
}

void UISystem::CollectDrawList(std::vector<Graphic*>& out) {
    out.clear();
    sorted_.clear();
    for (const auto& h : canvases_)
        if (Canvas* c = h.Get(); c && c->isActiveAndEnabled() && c->isRootCanvas())
            sorted_.push_back(c);
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : sorted_)
        Collect(c->transform(), out);
}

Graphic* UISystem::RaycastTopmost(Vector2 screen) {
    CollectDrawList(scratch_);
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it)
        if ((*it)->Raycast(screen))
            return *it;
    return nullptr;
}

Selectable* UISystem::ControlAt(Vector2 screen) {
    Graphic* hit = RaycastTopmost(screen);
    return hit ? hit->gameObject()->GetComponentInParent<Selectable>() : nullptr;
}

void UISystem::FrameBegin() {
    Input& input = world_.input();
    Vector3 p3 = input.mousePosition();
    Vector2 p(p3.x, p3.y);
    if (!currentEventSystem()) {
        pressed_.Reset();
        return;
    }
    if (input.GetMouseButtonDown(0)) {
        Selectable* target = ControlAt(p);
        pressed_ = target && target->IsInteractable() ? target : nullptr;
        if (Selectable* s = pressed_.Get())
            s->OnPointerDown(p);
    }
    if (Selectable* s = pressed_.Get(); s && input.GetMouseButton(0))
        s->OnPointerDrag(p);
    if (input.GetMouseButtonUp(0)) {
        Selectable* s = pressed_.Get();
        pressed_.Reset();
        if (s) {
            s->OnPointerUp(p);
            // A click needs the release on the control that took the press, still interactable.
            if (ControlAt(p) == s && s->IsInteractable())
                s->OnPointerClick();
        }
    }
}

}  // namespace platform
