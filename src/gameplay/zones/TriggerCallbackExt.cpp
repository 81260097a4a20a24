/*
 * Looks up the trigger relay first and adds the handlers only once it is found, so a failed call
 * leaves no partial subscription.
 */
#include "gameplay/zones/TriggerCallbackExt.h"

#include "platform/core/GameObject.h"

bool TriggerCallbackExt::AddTriggerCallback(platform::Component& component, Handler enter, Handler stay,
                                            Handler exit) {
    auto* relay = component.gameObject()->GetComponentInChildren<TriggerCallback>(true);
    if (!relay)
        return false;
    relay->OnEnter.Add(std::move(enter));
    relay->OnStay.Add(std::move(stay));
    relay->OnExit.Add(std::move(exit));
    return true;
}
