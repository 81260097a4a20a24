// The retained user interface's engine system: it knows the enabled canvases and event systems,
// lists the graphics in drawing order for the renderer, and routes the primary pointer to the
// controls at the start of every frame (before any component's Update), front to back.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"

namespace platform {

class Canvas;
class EventSystem;
class Graphic;
class Selectable;
class Transform;
class World;

class UISystem final : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Interface; }
    explicit UISystem(World& world);

    /// The world's UI system, added on first use.
    static UISystem& Of(World& world);

    /// Every active, enabled graphic on an enabled root canvas, in drawing order: canvases by
    /// ascending sorting order (ties: the one enabled first), each depth first, parents before
    /// children, siblings in order. out is cleared first; its capacity is reused.
    void CollectDrawList(std::vector<Graphic*>& out);
    /// The topmost graphic that takes the pointer at a screen point (pixels), or null.
    Graphic* RaycastTopmost(Vector2 screen);
    /// The first enabled event system, or null.
    EventSystem* currentEventSystem() const;
    /// The control holding the current press, or null.
    Selectable* pressedControl() const;

    void FrameBegin() override;

    // Registration by the components themselves.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddEventSystem(EventSystem* system);
    void RemoveEventSystem(EventSystem* system);

private:
    void Collect(Transform* node, std::vector<Graphic*>& out) const;
    Selectable* ControlAt(Vector2 screen);

    World& world_;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<EventSystem>> eventSystems_;
    std::vector<Canvas*> sorted_;    // reused by every walk
    std::vector<Graphic*> scratch_;  // reused by hit tests
    Handle<Selectable> pressed_;
};

}  // namespace platform
