#include "timing/TimerExtensions.h"

namespace Utility {

std::shared_ptr<Timer> TimerExtensions::StartTimer(platform::Component& component, float duration,
                                                   Timer::CompleteCallback onComplete,
                                                   Timer::UpdateCallback onUpdate) {
    std::shared_ptr<Timer> timer = Timer::Start(duration, std::move(onComplete), std::move(onUpdate));
    timer->SetOwner(component.gameObject()).SetId(TimerId(&component));
    return timer;
}

std::shared_ptr<Timer> TimerExtensions::MakeTimer(platform::Component& component, float duration,
                                                  Timer::CompleteCallback onComplete,
                                                  Timer::UpdateCallback onUpdate) {
    return Timer::Make(duration, std::move(onComplete), std::move(onUpdate), component.gameObject(),
                       TimerId(&component));
}

}  // namespace Utility
