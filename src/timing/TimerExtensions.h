// Timers owned by a component: bound to its scene object (destroying it kills them) and
// grouped under the component, so Timer::Kill(component) cancels all of them.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "timing/Timer.h"

namespace Utility {

class TimerExtensions {
public:
    /// Timer::Start, then SetOwner(component's scene object), then SetId(component).
    static std::shared_ptr<Timer> StartTimer(platform::Component& component, float duration,
                                             Timer::CompleteCallback onComplete = {},
                                             Timer::UpdateCallback onUpdate = {});
    /// Timer::Make bound and grouped as StartTimer binds them: not started until Restart, which
    /// runs it as StartTimer would have. For the timers a component reuses, made with it.
    static std::shared_ptr<Timer> MakeTimer(platform::Component& component, float duration,
                                            Timer::CompleteCallback onComplete = {},
                                            Timer::UpdateCallback onUpdate = {});
};

/// Shorthand for TimerExtensions::StartTimer.
inline std::shared_ptr<Timer> StartTimer(platform::Component& component, float duration,
                                         Timer::CompleteCallback onComplete = {},
                                         Timer::UpdateCallback onUpdate = {}) {
    return TimerExtensions::StartTimer(component, duration, std::move(onComplete), std::move(onUpdate));
}

/// Shorthand for TimerExtensions::MakeTimer.
inline std::shared_ptr<Timer> MakeTimer(platform::Component& component, float duration,
                                        Timer::CompleteCallback onComplete = {},
                                        Timer::UpdateCallback onUpdate = {}) {
    return TimerExtensions::MakeTimer(component, duration, std::move(onComplete), std::move(onUpdate));
}

}  // namespace Utility
