#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::NotCalled(Call call) {
    calls_ &= static_cast<std::uint8_t>(~Bit(call));
    // The pass that made the call looks at the callee's hooks only after such a report.
    if (world_)
        world_->baseHookRan_ = true;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !IsDestroyPending();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value)
        return;
    enabled_ = value;
    if (!gameObject_ || !gameObject_->activeInHierarchy())
        return;
    if (value)
        world().DeliverEnable(this);
    else
        world().DeliverDisable(this);
}

RoutineId Component::StartRoutine(Routine routine) {
    return world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    world().StopRoutine(*this, id);
}

void Component::StopAllRoutines() {
    world().StopAllRoutines(*this);
}

void Component::RegisterMessage(std::string name, std::function<void(const std::string&)> handler) {
    for (auto& [n, h] : messages_) {
        if (n == name) {
            h = std::move(handler);
            return;
        }
    }
    messages_.emplace_back(std::move(name), std::move(handler));
}

bool Component::ReceiveMessage(const std::string& name, const std::string& arg) {
    for (auto& [n, h] : messages_) {
        if (n == name && h) {
            h(arg);
            return true;
        }
    }
    return false;
}

}  // namespace platform
