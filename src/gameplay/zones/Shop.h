// The shop zone: the character entering its relayed trigger volume opens the gun shop and plays
// the shop's drop animation; leaving closes the shop again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform {
class Animator;
class Collider;
}  // namespace platform

class Shop : public platform::Component {
public:
    /// The first animation controller in the hierarchy (own scene object first).
    platform::Handle<platform::Animator> anim;

    void Awake() override;

private:
    void Enter(platform::Collider* other);
    void Exit(platform::Collider* other);
    void Show(bool show);
};
