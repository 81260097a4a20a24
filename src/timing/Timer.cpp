#include "timing/Timer.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "platform/core/DestroyMarks.h"
#include "platform/core/World.h"
#include "timing/TimerPool.h"
#include "timing/TimerUpdater.h"

namespace Utility {

namespace {
struct TimerState {
    platform::Handle<TimerUpdater> _updater;
};

// A callback that throws inside the updater's pass is reported and the step goes on as if it
// had returned: otherwise every timer after it would miss its step, and a timer whose
// completion throws would fire again on every frame.
template <class Callbacks, class... Args>
void InvokeInPass(const Callbacks& callbacks, Args... args) {
    try {
        callbacks.Invoke(args...);
    } catch (const std::exception& e) {
        platform::World::Current().console().LogException(std::string("Timer callback: ") + e.what());
    }
}
}  // namespace

Timer::Timer(Token, float duration)
    : _duration(duration), _startTime(platform::World::Current().time().time()) {}

TimerUpdater& Timer::Updater() {
    if (TimerUpdater* live = ExistingUpdater())
        return *live;
    platform::World& world = platform::World::Current();
    platform::GameObject* go = world.CreateGameObject("TimerUpdater");
    TimerUpdater* updater = go->AddComponent<TimerUpdater>();
    world.State<TimerState>()._updater = updater;
    world.DontDestroyOnLoad(go);
    updater->Reserve(TimerPool::InUse());
    return *updater;
}

TimerUpdater* Timer::ExistingUpdater() {
    return platform::World::Current().State<TimerState>()._updater.Get();
}

std::shared_ptr<Timer> Timer::Start(float duration, CompleteCallback onComplete, UpdateCallback onUpdate) {
    std::shared_ptr<Timer> timer = TimerPool::Take(duration);
    timer->onComplete.Add(std::move(onComplete));
    timer->onUpdate.Add(std::move(onUpdate));
    TimerUpdater& updater = Updater();
    updater.Reserve(TimerPool::InUse());
    updater.AddTimer(timer);
    return timer;
}

std::shared_ptr<Timer> Timer::Make(float duration, CompleteCallback onComplete, UpdateCallback onUpdate,
                                   platform::GameObject* owner, TimerId id) {
    std::shared_ptr<Timer> timer = TimerPool::Take(duration);
    timer->onComplete.Add(std::move(onComplete));
    timer->onUpdate.Add(std::move(onUpdate));
    timer->SetOwner(owner).SetId(std::move(id)).Kill();
    // Room in the updater's lists now, so that the first Restart lists it without growing them.
    // An updater not made yet makes its room when it is made.
    if (TimerUpdater* updater = ExistingUpdater())
        updater->Reserve(TimerPool::InUse());
    return timer;
}

// Bulk operations ------------------------------------------------------------------------------

int Timer::Restart(const TimerId& id) {
    return Updater().ForEach(id, [](Timer& t) { t.Restart(); });
}
int Timer::Kill(const TimerId& id) {
    return Updater().ForEach(id, [](Timer& t) { t.Kill(); });
}
int Timer::Pause(const TimerId& id) {
    return Updater().ForEach(id, [](Timer& t) { t.Pause(); });
}
int Timer::Resume(const TimerId& id) {
    return Updater().ForEach(id, [](Timer& t) { t.Resume(); });
}
int Timer::Complete(const TimerId& id, bool includeLoops) {
    return Updater().ForEach(id, [includeLoops](Timer& t) { t.Complete(includeLoops); });
}
int Timer::RestartAll() {
    return Updater().ForEach([](Timer& t) { t.Restart(); });
}
int Timer::KillAll() {
    return Updater().ForEach([](Timer& t) { t.Kill(); });
}
int Timer::PauseAll() {
    return Updater().ForEach([](Timer& t) { t.Pause(); });
}
int Timer::ResumeAll() {
    return Updater().ForEach([](Timer& t) { t.Resume(); });
}
int Timer::CompleteAll(bool includeLoops) {
    return Updater().ForEach([includeLoops](Timer& t) { t.Complete(includeLoops); });
}

// One timer ------------------------------------------------------------------------------------

double Timer::WorldTime() const {
    const platform::Time& time = platform::World::Current().time();
    return _isRealTime ? time.realtimeSinceStartup() : time.time();
}

float Timer::TimeDelta() const {
    const platform::Time& time = platform::World::Current().time();
    return _isRealTime ? time.unscaledDeltaTime() : time.deltaTime();
}

bool Timer::IsDone() {
    if (isComplete_)
        return true;
    if (IsKilled())
        return true;
    return AssertOwner();
}

bool Timer::AssertOwner() {
    if (!_hasOwner)
        return false;
    if (_owner) {
        if (listedIn_ && slot_ != kQueued)
            listedIn_->OwnerSeen(slot_, platform::DestroyMarks());
        return false;
    }
    _timeElapsedBeforeKill = ElapsedTime(false);
    _timeElapsedBeforePause.reset();
    Sync();
    return true;
}

void Timer::Sync() {
    if (listedIn_ && slot_ != kQueued)
        listedIn_->Refresh(slot_, *this);
}

bool Timer::DoneSince(std::uint64_t ownerAliveAt) {
    if (isComplete_ || IsKilled())
        return true;
    if (_hasOwner && ownerAliveAt == platform::DestroyMarks())
        return false;
    return AssertOwner();
}

void Timer::Update(std::uint64_t ownerAliveAt) {
    if (DoneSince(ownerAliveAt))
        return;
    if (IsPaused()) {
        // Moving the start keeps the elapsed time where the pause froze it.
        _startTime += TimeDelta();
        return;
    }
    const unsigned generation = generation_;
    if (!onUpdate.Empty()) {
        InvokeInPass(onUpdate, ElapsedTime(false));
        // A timer its own update callback killed, paused, completed or restarted goes no further.
        if (generation != generation_ || DoneSince(ownerAliveAt) || IsPaused())
            return;
    }
    const double now = WorldTime();
    if (now < FireTime())
        return;
    InvokeInPass(onComplete);
    // A restart or a forced completion from inside the callback has already set the state.
    if (generation != generation_ || isComplete_)
        return;
    ++_currentLoops;
    if (_currentLoops == _loops) {
        isComplete_ = true;
        return;
    }
    // The next loop counts from this step, so overshoot is not carried over.
    _startTime = WorldTime();
}

float Timer::Duration(bool includeLoops) const {
    if (!includeLoops)
        return _duration;
    if (_loops == -1)
        return std::numeric_limits<float>::infinity();
    return _duration * static_cast<float>(_loops);
}

float Timer::ElapsedTime(bool includeLoops) const {
    if (isComplete_)
        return Duration(includeLoops);
    float elapsed;
    const double now = WorldTime();
    if (now >= FireTime())
        elapsed = _duration;
    else if (_timeElapsedBeforeKill)
        elapsed = *_timeElapsedBeforeKill;
    else if (_timeElapsedBeforePause)
        elapsed = *_timeElapsedBeforePause;
    else
        elapsed = static_cast<float>(now - _startTime);
    return includeLoops ? elapsed + _duration * static_cast<float>(_currentLoops) : elapsed;
}

float Timer::RemainingTime(bool includeLoops) const {
    return Duration(includeLoops) - ElapsedTime(includeLoops);
}

void Timer::Kill() {
    if (IsDone())
        return;
    _timeElapsedBeforeKill = ElapsedTime(false);
    _timeElapsedBeforePause.reset();
    Sync();
}

Timer& Timer::Pause() {
    if (IsPaused() || IsDone())
        return *this;
    _timeElapsedBeforePause = ElapsedTime(false);
    Sync();
    return *this;
}

Timer& Timer::Resume() {
    if (IsPaused() && !IsDone()) {
        _timeElapsedBeforePause.reset();
        Sync();
    }
    return *this;
}

void Timer::Complete(bool includeLoops) {
    if (_loops == -1 || IsDone())
        return;
    const unsigned generation = generation_;
    if (includeLoops) {
        while (_currentLoops < _loops) {
            ++_currentLoops;
            onComplete.Invoke();
            if (generation != generation_ || isComplete_)
                return;
        }
    } else {
        onComplete.Invoke();
        if (generation != generation_ || isComplete_)
            return;
    }
    isComplete_ = true;
    _timeElapsedBeforePause.reset();
    Sync();
}

void Timer::Reset() {
    _startTime = WorldTime();
    isComplete_ = false;
    _currentLoops = 0;
    _timeElapsedBeforeKill.reset();
    _timeElapsedBeforePause.reset();
    ++generation_;
    Sync();
}

void Timer::Revive(float duration) {
    _duration = duration;
    _isRealTime = false;
    _loops = 1;
    Reset();
}

void Timer::Retire() {
    onComplete.Clear();
    onUpdate.Clear();
    _id = TimerId();
    _owner = {};
    _hasOwner = false;
    Sync();
}

void Timer::Restart() {
    Reset();
    Updater().AddTimer(shared_from_this());
}

Timer& Timer::SetId(TimerId id) {
    if (!id.HasValue() || IsDone())
        return *this;
    _id = std::move(id);
    return *this;
}

Timer& Timer::SetOwner(platform::GameObject* owner) {
    if (IsDone() || platform::IsAbsent(owner))
        return *this;
    _owner = owner;
    _hasOwner = true;
    Sync();
    // Bound just now, so alive at this count.
    if (listedIn_ && slot_ != kQueued)
        listedIn_->OwnerSeen(slot_, platform::DestroyMarks());
    return *this;
}

Timer& Timer::SetLoops(int loops) {
    if (IsDone())
        return *this;
    _loops = loops < -1 ? -1 : (loops == 0 ? 1 : loops);
    _currentLoops = 0;
    Sync();
    return *this;
}

Timer& Timer::SetDuration(float duration, bool cover) {
    if (IsDone())
        return *this;
    if (duration >= 0) {
        _duration = cover ? duration : _duration + duration;
        Sync();
        return *this;
    }
    _duration = std::max(0.0f, _duration + duration);
    if (_timeElapsedBeforePause && _duration < *_timeElapsedBeforePause)
        _timeElapsedBeforePause = _duration;
    Sync();
    return *this;
}

Timer& Timer::SetUpdate(bool isRealTime) {
    _isRealTime = isRealTime;
    Reset();
    return *this;
}

}  // namespace Utility
