// Subscribing a component's member function to a button that a scene document may leave unset.
#pragma once

#include "platform/core/Delegate.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"

/// Adds obj->method to the button's clicks; nothing when the button is missing.
template <class T>
void SubscribeClick(const platform::Handle<platform::Button>& button, T* obj, void (T::*method)()) {
    if (platform::Button* b = button.Get())
        b->onClick.Add(platform::Delegate<void()>::Bind(obj, method));
}
