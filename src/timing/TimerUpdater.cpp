#include "timing/TimerUpdater.h"

#include <algorithm>

#include "platform/core/DestroyMarks.h"
#include "platform/core/World.h"

namespace Utility {

TimerUpdater::~TimerUpdater() {
    // The timers may outlive this updater; they must not report to it any more.
    for (const Entry& e : entries_)
        if (e.timer && e.timer->listedIn_ == this)
            e.timer->listedIn_ = nullptr;
    for (const std::shared_ptr<Timer>& timer : pending_)
        if (timer->listedIn_ == this)
            timer->listedIn_ = nullptr;
}

bool TimerUpdater::Lists(const Timer* timer) const {
    for (const Entry& e : entries_)
        if (e.timer.get() == timer)
            return true;
    for (const std::shared_ptr<Timer>& p : pending_)
        if (p.get() == timer)
            return true;
    return false;
}

void TimerUpdater::AddTimer(const std::shared_ptr<Timer>& timer) {
    if (!timer || timer->listedIn_ == this)
        return;
    if (timer->listedIn_) {
        // Another updater lists it (one whose object was destroyed, normally). This one may
        // still list it from before; the other's entry stops being kept up to date.
        if (Lists(timer.get()))
            return;
        if (timer->slot_ != Timer::kQueued)
            timer->listedIn_->Detach(timer->slot_);
    }
    timer->listedIn_ = this;
    timer->slot_ = Timer::kQueued;
    pending_.push_back(timer);
}

void TimerUpdater::Reserve(std::size_t timers) {
    // Doubling at least, as the lists' own growth would: Start calls this for each timer.
    auto grow = [timers](auto& list) {
        if (list.capacity() < timers)
            list.reserve(std::max(timers, 2 * list.capacity()));
    };
    grow(entries_);
    grow(pending_);
}

void TimerUpdater::Refresh(std::uint32_t index, const Timer& timer) {
    Entry& e = entries_[index];
    if (timer.isComplete_ || timer.IsKilled())
        e.state = State::Done;
    else if (timer.IsPaused() || !timer.onUpdate.Empty())
        e.state = State::Busy;
    else
        e.state = State::Quiet;
    e.fireTime = timer.FireTime();
    e.realTime = timer._isRealTime;
    e.hasOwner = timer._hasOwner;
}

void TimerUpdater::CloseUp() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].state == State::Gone)
            continue;
        if (kept != i) {
            entries_[kept] = std::move(entries_[i]);
            Timer* timer = entries_[kept].timer.get();
            if (timer->listedIn_ == this && timer->slot_ == i)
                timer->slot_ = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    entries_.resize(kept);
    holes_ = 0;
}

void TimerUpdater::MoveToUpdateList() {
    if (pending_.empty())
        return;
    // Closing up first keeps the list within the room made for it; the indices may move only
    // while nothing walks the list.
    if (holes_ > 0 && walks_ == 0 && entries_.size() + pending_.size() > entries_.capacity())
        CloseUp();
    for (std::shared_ptr<Timer>& p : pending_) {
        const auto index = static_cast<std::uint32_t>(entries_.size());
        Timer& timer = *p;
        entries_.push_back(Entry{});
        entries_.back().timer = std::move(p);
        if (timer.listedIn_ == this && timer.slot_ == Timer::kQueued) {
            timer.slot_ = index;
            Refresh(index, timer);
        }
    }
    pending_.clear();
}

// Callbacks run inside these walks may call a bulk operation, which appends the queued timers
// to the active list. The walk goes by index over the timers listed when it began, so it stays
// valid and is not cut short; the timers appended meanwhile are first stepped on the next pass.
// Nothing removes from the active list during a walk: only the pass drops timers, after its
// walk.
int TimerUpdater::ForEach(const std::function<void(Timer&)>& action) {
    MoveToUpdateList();
    ++walks_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Timer* timer = entries_[i].timer.get())  // the list keeps it alive for the whole walk
            action(*timer);
    --walks_;
    return static_cast<int>(ActiveCount());
}

int TimerUpdater::ForEach(const TimerId& id, const std::function<void(Timer&)>& action) {
    if (!id.HasValue())
        return 0;
    MoveToUpdateList();
    ++walks_;
    const std::size_t count = entries_.size();
    int matched = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Timer* timer = entries_[i].timer.get();
        if (timer && timer->Id().HasValue() && timer->Id() == id) {
            ++matched;
            action(*timer);
        }
    }
    --walks_;
    return matched;
}

bool TimerUpdater::Skips(std::size_t index, double gameNow, double realNow) {
    const Entry& e = entries_[index];
    switch (e.state) {
        case State::Done:
        case State::Gone:
            return true;
        case State::Quiet:
            break;
        default:
            return false;
    }
    // A quiet timer's step only compares the time with its fire time, after the owner check.
    if (!((e.realTime ? realNow : gameNow) < e.fireTime))
        return false;
    if (e.hasOwner && e.ownerSeen != platform::DestroyMarks())
        e.timer->AssertOwner();  // kills it if its owner went; either way nothing else runs
    return true;
}

bool TimerUpdater::Done(std::size_t index) {
    const Entry& e = entries_[index];
    switch (e.state) {
        case State::Done:
            return true;
        case State::Detached:
            return e.timer->IsDone();
        default:
            // Neither complete nor killed: done only if its owner has gone.
            return e.hasOwner && e.ownerSeen != platform::DestroyMarks() && e.timer->AssertOwner();
    }
}

void TimerUpdater::Update() {
    MoveToUpdateList();
    ++walks_;
    const platform::Time* time = &platform::World::Current().time();
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (stepEvery_ ? entries_[i].state == State::Gone
                       : Skips(i, time->time(), time->realtimeSinceStartup()))
            continue;
        const Entry& e = entries_[i];
        Timer* timer = e.timer.get();
        // The plain pass, and an entry the timer does not report to, look at the owner anew.
        timer->Update(stepEvery_ || e.state == State::Detached ? kNeverSeen : e.ownerSeen);
        if (timer->listedIn_ == this && timer->slot_ == i)
            Refresh(static_cast<std::uint32_t>(i), *timer);
        // Its callbacks may have made or destroyed a world.
        time = &platform::World::Current().time();
    }
    // Drops the done timers; the others keep their order.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.state == State::Gone || !(stepEvery_ ? e.timer->IsDone() : Done(i)))
            continue;
        if (e.timer->listedIn_ == this && e.timer->slot_ == i)
            e.timer->listedIn_ = nullptr;
        e.state = State::Gone;
        ++holes_;
        e.timer.reset();
    }
    --walks_;
    // Closing up moves every later timer's entry, so it waits until the holes are many.
    if (holes_ > 0 && 2 * holes_ >= entries_.size())
        CloseUp();
}

}  // namespace Utility
