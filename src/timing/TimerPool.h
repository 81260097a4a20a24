// Keeps finished timers for the next Start: a timer nobody refers to any more goes back here
// with its callback lists' storage, and the shared pointer's bookkeeping block comes from a
// free list too, so that starting a timer allocates nothing once as many have run at once
// before. Main thread only, as the timers are.
#pragma once

#include <memory>
#include <vector>

namespace Utility {

class Timer;

class TimerPool {
public:
    /// A timer of duration seconds in its starting state, shared by the returned pointer; it
    /// comes back to the pool when the last pointer to it goes.
    static std::shared_ptr<Timer> Take(float duration);
    /// Timers waiting to be reused (diagnostics and tests).
    static std::size_t IdleCount();
    /// Timers made and not back in the pool: an upper bound on how many the updater can list.
    static std::size_t InUse();

private:
    struct Recycle {
        void operator()(Timer* timer) const;
    };
    /// The pool lives as long as the process: a timer can outlive every world and be released
    /// during static teardown.
    static std::vector<Timer*>& Idle();
    static inline std::size_t made_ = 0;
};

}  // namespace Utility
