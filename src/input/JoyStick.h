// The on-screen picture of the touch stick: a background disc and a handle on a canvas that
// follow the finger, shown only while pressed unless `spring` keeps them visible. It also sets
// the touch input's radius and whether its centre stays where the press began.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {
class Camera;
class FieldVisitor;
class RectTransform;
}  // namespace platform

class InputTouch;

class JoyStick : public platform::Component {
public:
    enum class JoyType : std::int32_t { Follow = 0, Fixed = 1 };

    /// The canvas's camera, used to convert screen points (none for an overlay canvas).
    platform::Handle<platform::Camera> uiCamera;
    /// The stick's base and knob; both sit at the centre of a rectangle that covers the canvas.
    platform::Handle<platform::RectTransform> background;
    platform::Handle<platform::RectTransform> handle;
    /// Stick radius in screen pixels, copied into the touch input (default 100).
    float radius = 100;
    /// True: always visible; false: shown only from press to release.
    bool spring = false;
    /// Fixed keeps the touch input's centre where the press began.
    JoyType type = JoyType::Follow;

    /// Whether the stick is registered with the touch input.
    bool Initialized() const { return initialized_; }
    /// Takes the touch input, configures it and subscribes to its press, hold and release;
    /// nothing when already registered.
    void Register();
    /// Removes the three subscriptions, so that a later Register subscribes again.
    void Cancel();

    /// On press: shows the stick with the base at the centre and the knob at the finger.
    void SetCoordinate();
    /// On release: hides the stick (unless `spring`) and puts both parts at their rest position.
    void ResetCoordinate();
    /// While held: follows the touch input's centre and finger.
    void UpdateCoordinate();
    /// The point of the canvas's own space under a screen point; (0, 0) when there is none.
    platform::Vector2 Screen2UGUI(platform::Vector2 screen) const;

    /// The handle's anchored position at registration.
    platform::Vector2 defalutPoint() const { return defalutPoint_; }

    static void EditableFields(JoyStick& j, platform::FieldVisitor& v);

    void Awake() override;
    void OnDestroy() override;

private:
    platform::Handle<InputTouch> input_;
    platform::Handle<platform::RectTransform> rootRect_;
    platform::Vector2 defalutPoint_{0};
    bool initialized_ = false;
};
