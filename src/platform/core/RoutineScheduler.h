// The routines of a world: started by their owning components, resumed when their wait is
// over (once per frame after Update, and at the frame's end for end-of-frame waits), stopped
// with their owner. Waits are stamped with the running world's frame and clock when a routine
// suspends.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

class Component;
class Console;
class Time;

class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Console& console) : time_(time), console_(console) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine at once up to its first wait; an id of 0 when it has already ended.
    RoutineId Start(Component& owner, Routine routine);
    void Stop(Component& owner, RoutineId id);
    void StopAll(Component& owner);
    /// Routines that have not ended.
    int RunningCount() const;

    /// Resumes every routine whose wait is over: the end-of-frame waits or all the others.
    void Run(bool endOfFrame);
    /// Forgets the routines that have ended (the frame's end).
    void Sweep();
    /// Frees every routine (the world's teardown).
    void DestroyAll();

private:
    struct Entry {
        unsigned long long id = 0;
        Component* owner = nullptr;
        std::weak_ptr<const int> ownerAlive;
        Routine::Handle top;
        bool running = false;
        bool stopped = false;
        bool done = false;
    };

    bool Ready(const RoutineWait& w) const;
    void Stamp(RoutineWait& w) const;
    void Resume(Entry& e);
    void Destroy(Entry& e);

    const Time& time_;
    Console& console_;
    std::vector<std::unique_ptr<Entry>> routines_;
    std::size_t ended_ = 0;  // done entries not yet swept
    std::unordered_map<unsigned long long, Entry*> byId_;
    unsigned long long nextId_ = 1;
};

}  // namespace platform
