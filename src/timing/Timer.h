// A delayed or repeating callback, stepped once per frame by the TimerUpdater. A timer counts
// game time (following the time scale) or real time since start; it may carry an id, so that
// every timer of one id can be restarted, killed, paused, resumed or completed in one call,
// and an owner scene object, whose destruction kills it. Main thread only.
//
// Shared by reference: the updater holds a running timer, and whoever started it may keep it.
// A timer the updater has dropped still answers its queries, and Restart brings it back.
#pragma once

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
    platform::MulticastDelegate<void(float)> onUpdate;

private:
    struct Token {};

public:
    /// Use Start.
    Timer(Token, float duration);

private:
    friend class TimerUpdater;
    friend class TimerPool;

    /// The one updater, made (and kept across scene loads) when missing.
    static TimerUpdater& Updater();
    /// The updater if one has been made in the current world.
    static TimerUpdater* ExistingUpdater();
    /// Kills the timer when its bound owner has been destroyed; returns whether it did.
    bool AssertOwner();
    /// One step, run by the updater's pass. A callback that throws is reported on the console
    /// and the step goes on.
    void Update();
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
};

}  // namespace Utility
