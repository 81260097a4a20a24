// Relays the named events that animation clips fire ("OnAttack") to whoever registered for
// them. Clips call the message "CallBack" with the event's name as its argument.
#pragma once

#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Delegate.h"

class AnimationCallback : public platform::Component {
public:
    using Action = platform::Delegate<void()>;

    /// Event name to action; an event without an entry does nothing.
    std::map<std::string, Action, std::less<>> Events;

    /// Stores action under name unless the name already has one (the first registration wins).
    void Add(const std::string& name, Action action);
    /// Runs the action registered under method, if there is one and it is set.
    void CallBack(const std::string& method);

    void Awake() override;
};
