// Subscribing to the trigger relay of a component's scene object or its children.
#pragma once

#include "gameplay/zones/TriggerCallback.h"

class TriggerCallbackExt {
public:
    using Handler = TriggerCallback::Callback::Handler;

    /// Subscribes the three callbacks (each may be empty) to the first TriggerCallback on the
    /// component's scene object or below it; returns false, subscribing nothing, when there is none.
    static bool AddTriggerCallback(platform::Component& component, Handler enter, Handler stay, Handler exit);
};
