#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Console.h"
#include "platform/core/Time.h"

namespace platform {

RoutineScheduler::~RoutineScheduler() {
    DestroyAll();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = &owner;
    e->ownerAlive = owner.Liveness();
    e->top = routine.Release();
    ++owner.routineCount_;
    Entry& ref = *e;
    byId_.emplace(ref.id, &ref);
    routines_.push_back(std::move(e));
    Resume(ref);
    return RoutineId{ref.done ? 0 : ref.id};
}

void RoutineScheduler::Stop(Component& owner, RoutineId id) {
    auto it = byId_.find(id.value);
    if (it == byId_.end())
        return;
    Entry& e = *it->second;
    if (e.owner == &owner && !e.done) {
        e.stopped = true;
        if (!e.running)
            Destroy(e);
    }
}

void RoutineScheduler::StopAll(Component& owner) {
    if (owner.routineCount_ == 0)
        return;
    for (auto& e : routines_)
        if (e->owner == &owner && !e->done) {
            e->stopped = true;
            if (!e->running)
                Destroy(*e);
        }
}

int RoutineScheduler::RunningCount() const {
    return static_cast<int>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->done; }));
}

void RoutineScheduler::Sweep() {
    if (ended_ == 0)
        return;
    ended_ = 0;
    std::erase_if(routines_, [this](auto& e) {
        if (e->done)
            byId_.erase(e->id);
        return e->done;
    });
}

void RoutineScheduler::DestroyAll() {
    for (auto& e : routines_)
        Destroy(*e);
    routines_.clear();
    byId_.clear();
    ended_ = 0;
}

void RoutineScheduler::Destroy(Entry& e) {
    if (!e.done) {
        ++ended_;
        if (!e.ownerAlive.expired())
            --e.owner->routineCount_;
    }
    // Free the nested chain from the innermost routine outwards.
    std::vector<Routine::Handle> chain;
    for (Routine::Handle h = e.top; h; h = h.promise().child)
        chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        it->destroy();
    e.top = {};
    e.done = true;
}

bool RoutineScheduler::Ready(const RoutineWait& w) const {
    switch (w.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::NextFrame:
            return time_.frameCount() > w.frame;
        case RoutineWait::Kind::Seconds:
            return time_.frameCount() > w.frame && time_.time() >= w.until - 1e-9;
        case RoutineWait::Kind::RealSeconds:
            return time_.frameCount() > w.frame && time_.realtimeSinceStartup() >= w.until - 1e-9;
        case RoutineWait::Kind::Until:
            return time_.frameCount() > w.frame && w.condition && w.condition();
        case RoutineWait::Kind::EndOfFrame:
            return true;
        case RoutineWait::Kind::Nested:
            return false;
    }
    return false;
}

void RoutineScheduler::Resume(Entry& e) {
    Routine::Handle h = e.top;
    while (h.promise().child)
        h = h.promise().child;
    e.running = true;
    for (;;) {
        h.promise().wait = {};
        h.resume();
        if (e.stopped)
            break;
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                console_.LogException(std::string("routine: ") + ex.what());
            } catch (...) {
                console_.LogException("routine: unknown error");
            }
            e.stopped = true;
            break;
        }
        if (!h.done())
            break;
        Routine::Handle parent = h.promise().parent;
        if (!parent) {
            e.stopped = true;  // finished
            break;
        }
        h.destroy();
        parent.promise().child = {};
        h = parent;
    }
    e.running = false;
    if (e.stopped) {
        Destroy(e);
        return;
    }
    Routine::Handle leaf = e.top;
    while (leaf.promise().child)
        leaf = leaf.promise().child;
    Stamp(leaf.promise().wait);
}

void RoutineScheduler::Stamp(RoutineWait& w) const {
    if (w.stamped)
        return;
    w.stamped = true;
    w.frame = time_.frameCount();
    if (w.kind == RoutineWait::Kind::Seconds)
        w.until = time_.time() + w.seconds;
    else if (w.kind == RoutineWait::Kind::RealSeconds)
        w.until = time_.realtimeSinceStartup() + w.seconds;
}

void RoutineScheduler::Run(bool endOfFrame) {
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *routines_[i];
        if (e.done)
            continue;
        if (e.ownerAlive.expired() || e.owner->IsDestroyPending()) {
            Destroy(e);
            continue;
        }
        Routine::Handle leaf = e.top;
        while (leaf.promise().child)
            leaf = leaf.promise().child;
        const RoutineWait& w = leaf.promise().wait;
        bool isEnd = w.kind == RoutineWait::Kind::EndOfFrame;
        if (isEnd != endOfFrame)
            continue;
        if (Ready(w))
            Resume(e);
    }
}

}  // namespace platform
