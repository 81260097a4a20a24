// Relays the trigger contacts of its own scene object to subscribers elsewhere, so a component
// can react to the trigger volume of a child object.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Delegate.h"

namespace platform {
class Collider;
}

class TriggerCallback : public platform::Component {
public:
    using Callback = platform::MulticastDelegate<void(platform::Collider*)>;

    /// Called with the other collider when it enters, stays in (every physics step) or leaves.
    Callback OnEnter;
    Callback OnStay;
    Callback OnExit;

    void OnTriggerEnter(platform::Collider* other) override { OnEnter(other); }
    void OnTriggerStay(platform::Collider* other) override { OnStay(other); }
    void OnTriggerExit(platform::Collider* other) override { OnExit(other); }
};
