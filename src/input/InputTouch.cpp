/*
 * Turns the primary pointer into press, drag and release calls. Update reads the pointer, compares
 * it with the previous frame's held state and runs the three stages in that order, so an accepted
 * press calls OnDown and then OnClicking in the same frame. clicking_ lets the last two stages run
 * only for a press that began outside the UI. Centre, touch point and direction belong to the
 * instance, while the delegates and the UI query sit in state shared through the current world.
 */
#include "input/InputTouch.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/scene/Fields.h"
#include "platform/ui/EventSystem.h"

namespace {

struct Callbacks {
    platform::MulticastDelegate<void()> onDown;
    platform::MulticastDelegate<void()> onClicking;
    platform::MulticastDelegate<void()> onUp;
    InputTouch::PointerOverUI pointerOverUI;
};

Callbacks& Shared() {
    return platform::World::Current().State<Callbacks>();
}

bool TouchHeld(const platform::Touch& t) {
    // A finger can still be listed on the frame it ends or is cancelled; treating it as not held
    // produces the release.
    return t.phase != platform::TouchPhase::Ended && t.phase != platform::TouchPhase::Canceled;
}

}  // namespace

platform::MulticastDelegate<void()>& InputTouch::OnDown() {
    return Shared().onDown;
}
platform::MulticastDelegate<void()>& InputTouch::OnClicking() {
    return Shared().onClicking;
}
platform::MulticastDelegate<void()>& InputTouch::OnUp() {
    return Shared().onUp;
}

void InputTouch::SetPointerOverUI(PointerOverUI query) {
    Shared().pointerOverUI = std::move(query);
}

void InputTouch::ResetInput() {
    center_ = {0, 0};
    direction_ = {0, 0};
    clicking_ = false;
}

// The user interface's own answer, used unless another one is installed.
static bool EventSystemPointerOverUI(int pointerId) {
    platform::EventSystem* events = platform::EventSystem::current(platform::World::Current());
    if (!events)
        return false;
    return pointerId == InputTouch::kMousePointer ? events->IsPointerOverGameObject()
                                                  : events->IsPointerOverGameObject(pointerId);
}

bool InputTouch::IsTouchUI() const {
    const PointerOverUI& installed = Shared().pointerOverUI;
    auto query = [&installed](int id) { return installed ? installed(id) : EventSystemPointerOverUI(id); };
    const platform::Input& input = world().input();
    // A finger is asked about by its id only on the frame it lands, which is when Update needs the
    // answer; otherwise the mouse pointer is asked about.
    if (input.touchCount() > 0 && input.touches().front().phase == platform::TouchPhase::Began)
        return query(input.touches().front().fingerId);
    return query(kMousePointer);
}

InputTouch::Pointer InputTouch::ReadPointer() const {
    const platform::Input& input = world().input();
    // Platforms that mirror the first touch into the mouse report the same pointer twice; the
    // touch wins so that a backend reporting touches only is read as well.
    if (input.touchCount() > 0) {
        const platform::Touch& t = input.touches().front();
        return {TouchHeld(t), t.position};
    }
    platform::Vector3 m = input.mousePosition();
    return {input.GetMouseButton(0), {m.x, m.y}};
}

void InputTouch::Awake() {
    // A placed instance becomes the instance at once instead of on first use.
    Instance();
}

void InputTouch::Update() {
    const Pointer p = ReadPointer();
    const bool down = p.held && !wasHeld_;
    const bool up = !p.held && wasHeld_;
    // Stored before the early return below. A press on a control is then no longer new on the next
    // frame, and with clicking_ still false it stays ignored until released.
    wasHeld_ = p.held;

    if (down) {
        if (IsTouchUI())
            return;
        clicking_ = true;
        center_ = p.position;
        OnDown().Invoke();
    }
    if (p.held && clicking_) {
        touchPoint_ = p.position;
        direction_ = touchPoint_ - center_;
        const float sq = platform::SqrMagnitude(direction_);
        // Squared lengths are compared, so the square root is taken only when the offset has to be
        // shortened.
        if (sq < deadZone * deadZone) {
            direction_ = {0, 0};
        } else if (sq > radius * radius) {
            const platform::Vector2 n = direction_ / std::sqrt(sq);
            // With radius 30, centre (0, 0) and the pointer at (50, 0), the centre is dragged to
            // (20, 0) and the direction becomes (30, 0). A fixed centre stays at (0, 0) with the
            // same direction.
            if (!isFixed)
                center_ = touchPoint_ - n * radius;
            direction_ = n * radius;
        }
        OnClicking().Invoke();
    }
    if (up && clicking_) {
        // OnUp comes before the reset, so its handlers can still read the last centre and
        // direction.
        OnUp().Invoke();
        ResetInput();
    }
}

void InputTouch::EditableFields(InputTouch& t, platform::FieldVisitor& v) {
    platform::Field(v, "deadZone", t.deadZone);
    platform::Field(v, "radius", t.radius);
    platform::Field(v, "isFixed", t.isFixed);
}
