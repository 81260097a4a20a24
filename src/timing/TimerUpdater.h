// Steps every live timer once per frame. One per run, on a scene object of its own named
// "TimerUpdater" that survives scene loads; made by the first timer operation that needs it.
//
// The updater keeps a small record of each listed timer (its fire time and clock, whether it
// is done, paused or has update subscribers, when its owner was last seen alive) in its list,
// which the timer brings up to date whenever that state changes. The pass reads the records and leaves
// alone a timer with nothing to do this frame (running, no update subscriber, not due, owner
// alive), so a frame costs what its due timers cost. What runs, and in what order, is the
// same as stepping every timer in full.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "timing/Timer.h"

namespace Utility {

class TimerUpdater final : public platform::Component {
public:
    ~TimerUpdater() override;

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
    std::size_t ActiveCount() const { return entries_.size() - holes_; }
    std::size_t PendingCount() const { return pending_.size(); }

    /// With true, the pass steps every listed timer in full and asks each whether it is done,
    /// reading no record: the plain pass, which the skipping one must match (tests). Off by
    /// default.
    void SetStepEveryTimer(bool every) { stepEvery_ = every; }

private:
    friend class Timer;

    enum class State : std::uint8_t {
        Quiet,     // running, not paused, no update subscriber: only its fire time matters
        Busy,      // paused or with update subscribers: stepped in full on every pass
        Done,      // complete or killed: its step does nothing and the pass drops it
        Detached,  // the timer reports to another updater: always asked in full
        Gone,      // dropped: a hole in the list until the list is closed up
    };
    // One listed timer, with what the pass reads of it, so that it touches the timer itself
    // only when there is something to do.
    struct Entry {
        double fireTime = 0;                   // the timer's fire time on its own clock
        std::uint64_t ownerSeen = kNeverSeen;  // DestroyMarks() when its owner was last seen alive
        State state = State::Detached;
        bool realTime = false;
        bool hasOwner = false;
        std::shared_ptr<Timer> timer;
    };
    static constexpr std::uint64_t kNeverSeen = ~std::uint64_t{0};

    void MoveToUpdateList();
    /// Whether the step of the timer at index can be left out: it would do nothing.
    bool Skips(std::size_t index, double gameNow, double realNow);
    /// Whether the timer at index is done, as Timer::IsDone answers (and with its side effect).
    bool Done(std::size_t index);
    /// Called by the timer: its state changed (Timer::Sync), or its owner was found alive.
    void Refresh(std::uint32_t index, const Timer& timer);
    void OwnerSeen(std::uint32_t index, std::uint64_t marks) { entries_[index].ownerSeen = marks; }
    /// The timer at index reports to another updater from now on.
    void Detach(std::uint32_t index) { entries_[index].state = State::Detached; }
    bool Lists(const Timer* timer) const;
    /// Closes up the holes the dropped timers left, keeping the order; not during a walk.
    void CloseUp();

    // The active list, in order. A dropped timer leaves a hole, so that the others keep their
    // index (which the timers hold, to reach their entries) until the list is closed up.
    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
    int walks_ = 0;  // walks over entries_ under way
    // The pending list.
    std::vector<std::shared_ptr<Timer>> pending_;
    bool stepEvery_ = false;
};

}  // namespace Utility
