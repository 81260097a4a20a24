// The primary pointer (first touch, else the primary mouse button) as a virtual stick: the
// point where the press began is the centre; the offset of the pointer from it, cut off below
// a dead zone and limited to a radius, is the direction. A press that begins on a UI control is
// ignored until it ends. Positions are screen pixels, origin bottom-left.
#pragma once

#include "foundation/MonoSingleton.h"
#include "platform/core/Delegate.h"
#include "platform/core/Math.h"

namespace platform {
class FieldVisitor;
}

class InputTouch : public BK::MonoSingleton<InputTouch> {
public:
    /// Answers whether a pointer is over a UI control: a finger id, or kMousePointer.
    using PointerOverUI = platform::Delegate<bool(int pointerId)>;
    static constexpr int kMousePointer = -1;

    float deadZone = 1;    ///< pixels; shorter offsets give a zero direction
    float radius = 30;     ///< pixels; the longest direction (a joystick overwrites it)
    bool isFixed = false;  ///< true: the centre stays put; false: it is dragged past the radius

    platform::Vector2 Center() const { return center_; }
    /// The pointer position of the last held frame (kept after the release).
    platform::Vector2 TouchPoint() const { return touchPoint_; }
    /// A press that began outside the UI is in progress.
    bool Clicking() const { return clicking_; }
    /// Zero, or a vector of length in [deadZone, radius].
    platform::Vector2 Direction() const { return direction_; }

    /// Called when a press begins, on every held frame after Direction is updated, and when it
    /// ends. Class-wide: they outlive scenes and instances.
    static platform::MulticastDelegate<void()>& OnDown();
    static platform::MulticastDelegate<void()>& OnClicking();
    static platform::MulticastDelegate<void()>& OnUp();

    /// Replaces the answer to "is this pointer over a control". By default the user interface's
    /// current event system answers; without one no press is taken as a UI press.
    static void SetPointerOverUI(PointerOverUI query);

    /// Centre and direction zero, not clicking; the touch point stays.
    void ResetInput();
    /// Whether the primary pointer is over a UI control (the first touch on the frame it went
    /// down, else the mouse pointer).
    bool IsTouchUI() const;

    static void EditableFields(InputTouch& t, platform::FieldVisitor& v);

    void Awake() override;
    void Update() override;

private:
    struct Pointer {
        bool held = false;
        platform::Vector2 position{0};
    };
    Pointer ReadPointer() const;

    platform::Vector2 center_{0};
    platform::Vector2 touchPoint_{0};
    platform::Vector2 direction_{0};
    bool clicking_ = false;
    bool wasHeld_ = false;  // the primary pointer was held on the previous frame
};
