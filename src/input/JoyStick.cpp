/*
 * Draws the touch stick from the state of a shared touch input. Registration records the handle's
 * rest position, passes the stick's settings to the input and subscribes to its press, release and
 * hold events. From then on those events drive everything: a press places both parts, a hold moves
 * them according to the stick type, and a release puts them back. Positions read from the input
 * are screen points and go through one conversion into the root canvas's space before they reach a
 * part.
 */
#include "input/JoyStick.h"

#include "input/InputTouch.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace {

using Callback = platform::Delegate<void()>;

// The strict comparison also keeps a zero vector away from the division. With length 100, (120,
// 160) has squared length 40000, above 10000, so it is divided by 200 and becomes (60, 80).
platform::Vector2 ClampMagnitude(platform::Vector2 v, float length) {
    float sq = platform::SqrMagnitude(v);
    return sq > length * length ? v / std::sqrt(sq) * length : v;
}

}  // namespace

void JoyStick::Awake() {
    Register();
}

void JoyStick::OnDestroy() {
    Cancel();
}

void JoyStick::Register() {
    if (initialized_)
        return;
    initialized_ = true;
    if (auto* canvas = gameObject()->GetComponentInParent<platform::Canvas>())
        rootRect_ = canvas->rootCanvas()->gameObject()->GetComponent<platform::RectTransform>();
    // Must be read before the reset at the end, which writes this point to both parts.
    if (platform::RectTransform* h = handle.Get())
        defalutPoint_ = h->anchoredPosition();
    input_ = InputTouch::Instance();
    if (InputTouch* input = input_.Get()) {
        // Copied only here: a radius changed later still limits the knob in UpdateCoordinate, but
        // reaches the input only after Cancel and another Register.
        input->radius = radius;
        input->isFixed = type == JoyType::Fixed;
    }
    InputTouch::OnDown().Add(Callback::Bind(this, &JoyStick::SetCoordinate));
    InputTouch::OnUp().Add(Callback::Bind(this, &JoyStick::ResetCoordinate));
    InputTouch::OnClicking().Add(Callback::Bind(this, &JoyStick::UpdateCoordinate));
    // Starts in the released state. Without spring this deactivates the object, and the press
    // subscription made above is what activates it again.
    ResetCoordinate();
}

void JoyStick::Cancel() {
    if (!initialized_)
        return;
    InputTouch::OnDown().Remove(Callback::Bind(this, &JoyStick::SetCoordinate));
    InputTouch::OnUp().Remove(Callback::Bind(this, &JoyStick::ResetCoordinate));
    InputTouch::OnClicking().Remove(Callback::Bind(this, &JoyStick::UpdateCoordinate));
    initialized_ = false;
}

void JoyStick::SetCoordinate() {
    if (!spring)
        gameObject()->SetActive(true);
    InputTouch* input = input_.Get();
    if (!input)
        return;
    if (platform::RectTransform* b = background.Get())
        b->SetAnchoredPosition(Screen2UGUI(input->Center()));
    if (platform::RectTransform* h = handle.Get())
        h->SetAnchoredPosition(Screen2UGUI(input->TouchPoint()));
}

void JoyStick::ResetCoordinate() {
    if (!spring)
        gameObject()->SetActive(false);
    if (platform::RectTransform* b = background.Get())
        b->SetAnchoredPosition(defalutPoint_);
    if (platform::RectTransform* h = handle.Get())
        h->SetAnchoredPosition(defalutPoint_);
}

void JoyStick::UpdateCoordinate() {
    InputTouch* input = input_.Get();
    if (!input)
        return;
    switch (type) {
        // The base stays where the press put it; only the knob moves, at most radius from the
        // centre.
        case JoyType::Fixed:
            if (platform::RectTransform* h = handle.Get())
                h->SetAnchoredPosition(
                    Screen2UGUI(input->Center() + ClampMagnitude(input->Direction(), radius)));
            break;
        case JoyType::Follow:
            if (platform::RectTransform* b = background.Get())
                b->SetAnchoredPosition(Screen2UGUI(input->Center()));
            if (platform::RectTransform* h = handle.Get())
                h->SetAnchoredPosition(Screen2UGUI(input->TouchPoint()));
            break;
    }
}

platform::Vector2 JoyStick::Screen2UGUI(platform::Vector2 screen) const {
    auto local = platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(rootRect_.Get(), screen,
                                                                                    uiCamera.Get());
    return local.value_or(platform::Vector2(0));
}

void JoyStick::EditableFields(JoyStick& j, platform::FieldVisitor& v) {
    platform::Field(v, "uiCamera", j.uiCamera);
    platform::Field(v, "background", j.background);
    platform::Field(v, "handle", j.handle);
    platform::Field(v, "radius", j.radius);
    platform::Field(v, "spring", j.spring);
    // These numbers must match the values of JoyType.
    platform::EnumField(v, "type", j.type, {{"Follow", 0}, {"Fixed", 1}});
}
