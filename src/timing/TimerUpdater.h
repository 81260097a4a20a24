// Steps every live timer once per frame. One per run, on a scene object of its own named
// "TimerUpdater" that survives scene loads; made by the first timer operation that needs it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "timing/Timer.h"

namespace Utility {

class TimerUpdater final : public platform::Component {
public:
    /// Queues the timer unless it is already active or queued.
    void AddTimer(const std::shared_ptr<Timer>& timer);
    /// Moves the queued timers in, runs action on every active timer in order and returns how
    /// many are listed afterwards.
    int ForEach(const std::function<void(Timer&)>& action);
    /// The same over the timers whose id equals id; returns how many matched (0 for no id,
    /// without touching the lists).
    int ForEach(const TimerId& id, const std::function<void(Timer&)>& action);

    /// Makes room in the lists for this many timers, so that listing up to that many at once
    /// allocates nothing.
    void Reserve(std::size_t timers);

    /// The pass: steps every timer, then drops the done ones.
    void Update() override;

    /// Active and queued timers (diagnostics and tests).
    std::size_t ActiveCount() const { return _timers.size(); }
    std::size_t PendingCount() const { return _tempTimers.size(); }

private:
    void MoveToUpdateList();

    std::vector<std::shared_ptr<Timer>> _timers;
    std::vector<std::shared_ptr<Timer>> _tempTimers;
};

}  // namespace Utility
