/*
 * Maps event names to actions: Awake registers the "CallBack" message, and its argument selects
 * the entry that CallBack runs.
 */
#include "gameplay/enemy/AnimationCallback.h"

void AnimationCallback::Add(const std::string& name, Action action) {
    Events.try_emplace(name, std::move(action));
}

void AnimationCallback::CallBack(const std::string& method) {
    auto it = Events.find(method);
    if (it != Events.end() && it->second)
        it->second();
}

void AnimationCallback::Awake() {
    RegisterMessage("CallBack", [this](const std::string& arg) { CallBack(arg); });
}
