// Frame-stepped routines as C++20 coroutines. A routine is started on a component, runs at
// once up to its first wait, and is then resumed by the world's frame loop when its wait is
// over. It stops when it ends, when its owner stops it, or when its owner is destroyed or
// its scene object deactivated.
//
//   Routine Blink(float seconds) {
//       co_await WaitForSeconds(seconds);   // game time
//       co_await NextFrame();
//       co_await WaitUntil([&] { return ready; });
//       co_await WaitForEndOfFrame();
//       co_await Other();                    // runs a nested routine to its end
//   }
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

class Routine;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, Nested };
    Kind kind = Kind::None;
    double seconds = 0;               ///< Seconds, RealSeconds: how long to wait.
    double until = 0;                 ///< Seconds: game time; RealSeconds: real time to reach.
    long long frame = 0;              ///< The frame count at which it was asked.
    std::function<bool()> condition;  ///< Until.
    /// Whether the world running the routine has set frame and until (from its own clock).
    bool stamped = false;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;   ///< Nested routine being awaited.
        std::coroutine_handle<promise_type> parent;  ///< Set when this routine is nested.
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }
    Handle Release() { return std::exchange(h_, {}); }

    /// Awaiting a routine runs it nested: it starts at once and the awaiter resumes when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        void await_suspend(std::coroutine_handle<P> parent) noexcept {
            parent.promise().wait.kind = RoutineWait::Kind::Nested;
            parent.promise().child = child;
            child.promise().parent = parent;
        }
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && {
        // The parent owns the nested frame from here on; the scheduler frees it when it ends.
        Handle c = Release();
        if (c) {
            c.resume();  // run up to its first wait, as a freshly started routine does
            if (c.done()) {
                std::exception_ptr error = c.promise().error;
                c.destroy();
                c = {};
                if (error)
                    std::rethrow_exception(error);  // fails the awaiting routine too
            }
        }
        return NestedAwaiter{c};
    }

private:
    void Destroy() {
        if (h_)
            h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
/// Awaiter that records a wait in the routine's promise; the scheduler decides when to resume.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resume on the next frame.
detail::WaitAwaiter NextFrame();
/// Resume once this many seconds of game time (time scale applied) have passed.
detail::WaitAwaiter WaitForSeconds(double seconds);
/// Resume once this many seconds of real time have passed.
detail::WaitAwaiter WaitForSecondsRealtime(double seconds);
/// Resume on the first frame (from the next one on) at which the condition holds.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
/// Resume at the end of this frame, after rendering and before pending destroys.
detail::WaitAwaiter WaitForEndOfFrame();

/// Identifies a started routine so its owner can stop it; compares equal to nothing once done.
struct RoutineId {
    unsigned long long value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

}  // namespace platform
