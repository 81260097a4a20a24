#include "flow/SceneEventRegister.h"

void SceneEventRegister::Awake() {
    for (std::size_t i = 0; i < calls.size(); ++i) {
        gameEvent.emplace_back([this, i] {
            const EventRegisterCall& call = calls[i];
            // A target destroyed since the scene loaded counts as absent.
            if (platform::GameObject* target = call.target.Get())
                target->SendMessage(call.message, call.argument);
        });
    }
    EventRegister::Awake();
}
