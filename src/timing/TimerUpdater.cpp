#include "timing/TimerUpdater.h"

#include <algorithm>

namespace Utility {

void TimerUpdater::AddTimer(const std::shared_ptr<Timer>& timer) {
    if (!timer)
        return;
    if (std::find(_timers.begin(), _timers.end(), timer) != _timers.end())
        return;
    if (std::find(_tempTimers.begin(), _tempTimers.end(), timer) != _tempTimers.end())
        return;
    _tempTimers.push_back(timer);
}

void TimerUpdater::Reserve(std::size_t timers) {
    // Doubling at least, as the lists' own growth would: Start calls this for each timer.
    auto grow = [timers](std::vector<std::shared_ptr<Timer>>& list) {
        if (list.capacity() < timers)
            list.reserve(std::max(timers, 2 * list.capacity()));
    };
    grow(_timers);
    grow(_tempTimers);
}

void TimerUpdater::MoveToUpdateList() {
    if (_tempTimers.empty())
        return;
    _timers.insert(_timers.end(), _tempTimers.begin(), _tempTimers.end());
    _tempTimers.clear();
}

// Callbacks run inside these walks may call a bulk operation, which appends the queued timers
// to _timers. The walk goes by index over the timers listed when it began, so it stays valid
// and is not cut short; the timers appended meanwhile are first stepped on the next pass.
// Nothing removes from _timers during a walk: only the pass drops timers, after its walk.
int TimerUpdater::ForEach(const std::function<void(Timer&)>& action) {
    MoveToUpdateList();
    const std::size_t count = _timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer* timer = _timers[i].get();  // the list keeps it alive for the whole walk
        action(*timer);
    }
    return static_cast<int>(_timers.size());
}

int TimerUpdater::ForEach(const TimerId& id, const std::function<void(Timer&)>& action) {
    if (!id.HasValue())
        return 0;
    MoveToUpdateList();
    const std::size_t count = _timers.size();
    int matched = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Timer* timer = _timers[i].get();
        if (timer->Id().HasValue() && timer->Id() == id) {
            ++matched;
            action(*timer);
        }
    }
    return matched;
}

void TimerUpdater::Update() {
    MoveToUpdateList();
    const std::size_t count = _timers.size();
    for (std::size_t i = 0; i < count; ++i)
        _timers[i]->Update();
    std::erase_if(_timers, [](const std::shared_ptr<Timer>& t) { return t->IsDone(); });
}

}  // namespace Utility
