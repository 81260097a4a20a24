// The event listener as scenes place it: the callbacks are messages to scene objects, wired in
// the document ("gameEvent": [{"target": id, "message": name, "argument": text}]).
#pragma once

#include <vector>

#include "events/EventRegister.h"
#include "flow/EventRegisterCall.h"

class SceneEventRegister final : public EventRegister {
public:
    /// The wired messages, sent in order on every event of registerType.
    std::vector<EventRegisterCall> calls;

    /// Turns the wired messages into callbacks, then registers as every EventRegister does.
    void Awake() override;
};
