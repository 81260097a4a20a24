// A delayed or repeating callback, stepped once per frame by the TimerUpdater. A timer counts
// game time (following the time scale) or real time since start; it may carry an id, so that
// every timer of one id can be restarted, killed, paused, resumed or completed in one call,
// and an owner scene object, whose destruction kills it. Main thread only.
//
// Shared by reference: the updater holds a running timer, and whoever started it may keep it.
// A timer the updater has dropped still answers its queries, and Restart brings it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Delegate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "timing/TimerId.h"

namespace Utility {

class TimerUpdater;

class Timer : public std::enable_shared_from_this<Timer> {
public:
    /// Called each time a loop ends.
    using CompleteCallback = platform::Delegate<void()>;
    /// Receives the elapsed seconds of the current loop.
    using UpdateCallback = platform::Delegate<void(float)>;

    /// The update subscribers: a multicast list that lets its timer know when it changes, so
    /// that the updater's pass can pass over a timer that has none and is not due.
    class UpdateCallbacks {
    public:
        void Add(UpdateCallback h) {
            list_.Add(std::move(h));
            timer_.Sync();
        }
        /// Removes the last handler equal to h; returns whether one was found.
        bool Remove(const UpdateCallback& h) {
            const bool removed = list_.Remove(h);
            timer_.Sync();
            return removed;
        }
        void Clear() {
            list_.Clear();
            timer_.Sync();
        }
        bool Empty() const { return list_.Empty(); }
        std::size_t Count() const { return list_.Count(); }
        bool Contains(const UpdateCallback& h) const { return list_.Contains(h); }
        void Invoke(float elapsed) const { list_.Invoke(elapsed); }
        void operator()(float elapsed) const { list_.Invoke(elapsed); }

    private:
        friend class Timer;
        explicit UpdateCallbacks(Timer& timer) : timer_(timer) {}
        UpdateCallbacks(const UpdateCallbacks&) = delete;
        UpdateCallbacks& operator=(const UpdateCallbacks&) = delete;

        platform::MulticastDelegate<void(float)> list_;
        Timer& timer_;
    };

    // Bulk operations over the updater's timers (pending ones are moved in first) ------------
    /// Creates a one-loop timer of duration seconds on game time and queues it; it is first
    /// stepped by the updater's next pass.
    static std::shared_ptr<Timer> Start(float duration, CompleteCallback onComplete = {},
                                        UpdateCallback onUpdate = {});
    /// A one-loop timer of duration seconds on game time, bound to owner and id as SetOwner and
    /// SetId bind them (either may be absent), that is not started: it reads as killed and is
    /// listed nowhere until Restart, which starts it as Start would. For timers reused from
    /// then on: made with their owner, nothing is allocated when they first run.
    static std::shared_ptr<Timer> Make(float duration, CompleteCallback onComplete = {},
                                       UpdateCallback onUpdate = {}, platform::GameObject* owner = nullptr,
                                       TimerId id = {});
    /// Each runs the instance operation on every timer whose id equals id; returns how many
    /// matched (0 for no id).
    static int Restart(const TimerId& id);
    static int Kill(const TimerId& id);
    static int Pause(const TimerId& id);
    static int Resume(const TimerId& id);
    static int Complete(const TimerId& id, bool includeLoops = false);
    /// Keeps Complete(component) from binding to the instance operation through bool.
    template <class T>
    static int Complete(const T* id, bool includeLoops = false) {
        return Complete(TimerId(id), includeLoops);
    }
    /// Each runs the instance operation on every timer; returns the number listed afterwards
    /// (done timers not yet dropped count).
    static int RestartAll();
    static int KillAll();
    static int PauseAll();
    static int ResumeAll();
    static int CompleteAll(bool includeLoops = false);

    // One timer ------------------------------------------------------------------------------
    /// Resets the timer and queues it again (never listed twice).
    void Restart();
    /// Stops it without calling onComplete.
    void Kill();
    /// Finishes it now, calling onComplete once, or once per unfinished loop with includeLoops.
    /// No effect on an endless or done timer.
    void Complete(bool includeLoops = false);
    /// Freezes the elapsed time; no callbacks run while paused. No effect when paused or done.
    Timer& Pause();
    /// Carries on from the frozen elapsed time. No effect unless paused, or when done.
    Timer& Resume();

    /// Seconds of one loop, or of all loops (+infinity when endless).
    float Duration(bool includeLoops = false) const;
    /// Seconds elapsed in the current loop, or since the first loop began.
    float ElapsedTime(bool includeLoops = false) const;
    /// Duration(includeLoops) minus ElapsedTime(includeLoops).
    float RemainingTime(bool includeLoops = false) const;

    /// Ignored for no id or a done timer.
    Timer& SetId(TimerId id);
    /// Binds the owner for good; ignored for a done timer or an absent owner.
    Timer& SetOwner(platform::GameObject* owner);
    /// Below -1 means endless (-1), 0 means 1; restarts the loop count. Ignored when done.
    Timer& SetLoops(int loops);
    /// duration >= 0 replaces (cover) or extends the loop; a negative one shortens it, not
    /// below 0. Ignored when done.
    Timer& SetDuration(float duration, bool cover = true);
    /// Chooses real time (true) or game time (false), and resets the timer without queueing it.
    Timer& SetUpdate(bool isRealTime);

    /// All loops ran, or the timer was completed by force.
    bool IsComplete() const { return isComplete_; }
    /// Paused and not yet resumed.
    bool IsPaused() const { return _timeElapsedBeforePause.has_value(); }
    /// Killed, by Kill or by its owner's destruction.
    bool IsKilled() const { return _timeElapsedBeforeKill.has_value(); }
    /// Complete or killed; a timer whose owner has been destroyed is killed by this query.
    bool IsDone();

    /// Loops to run; -1 is endless.
    int Loops() const { return _loops; }
    /// Loops finished so far.
    int CurrentLoops() const { return _currentLoops; }
    /// Counts real time since start (true) or game time (false).
    bool IsRealTime() const { return _isRealTime; }
    /// The group key of the bulk operations; none until SetId.
    const TimerId& Id() const { return _id; }

    /// Called each time a loop ends; subscribers run in subscription order.
    platform::MulticastDelegate<void()> onComplete;
    /// Called on every running step with ElapsedTime(false).
    UpdateCallbacks onUpdate{*this};

private:
    struct Token {};

public:
    /// Use Start.
    Timer(Token, float duration);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

private:
    friend class TimerUpdater;
    friend class TimerPool;

    /// The one updater, made (and kept across scene loads) when missing.
    static TimerUpdater& Updater();
    /// The updater if one has been made in the current world.
    static TimerUpdater* ExistingUpdater();
    /// Kills the timer when its bound owner has been destroyed; returns whether it did.
    bool AssertOwner();
    /// Hands the state the updater's pass reads to the updater's record of this timer, if it
    /// is listed; every operation that changes that state ends with it.
    void Sync();
    /// One step, run by the updater's pass. ownerAliveAt is a platform::DestroyMarks() count
    /// at which the owner was seen alive (~0 for none): while the count stands, the owner is
    /// not looked at again. A callback that throws is reported on the console and the step
    /// goes on.
    void Update(std::uint64_t ownerAliveAt);
    /// IsDone, trusting that the owner is alive while DestroyMarks() equals ownerAliveAt.
    bool DoneSince(std::uint64_t ownerAliveAt);
    void Reset();
    /// Back to the state Start gives, for a timer taken again from the pool.
    void Revive(float duration);
    /// Drops the callbacks, owner and id of a timer going back to the pool.
    void Retire();
    double WorldTime() const;
    float TimeDelta() const;
    double FireTime() const { return _startTime + _duration; }

    float _duration;
    double _startTime;
    bool _isRealTime = false;
    int _loops = 1;
    int _currentLoops = 0;
    std::optional<float> _timeElapsedBeforeKill;
    std::optional<float> _timeElapsedBeforePause;
    TimerId _id;
    platform::Handle<platform::GameObject> _owner;
    bool _hasOwner = false;
    bool isComplete_ = false;
    // Counts resets, so that a step can tell that its own callback restarted the timer.
    unsigned generation_ = 0;
    // The updater whose lists hold this timer (none when neither does), and its record there;
    // kQueued while it waits in the pending list.
    static constexpr std::uint32_t kQueued = 0xffffffffu;
    TimerUpdater* listedIn_ = nullptr;
    std::uint32_t slot_ = kQueued;
};

}  // namespace Utility
