#include "timing/TimerPool.h"

#include <cstddef>
#include <new>

#include "timing/Timer.h"

namespace Utility {

namespace {

// Hands out blocks of one type from a free list threaded through the blocks themselves, so
// that giving one back never allocates either.
template <class T>
struct RecycledBlocks {
    using value_type = T;
    RecycledBlocks() = default;
    template <class U>
    RecycledBlocks(const RecycledBlocks<U>&) {}  // NOLINT(google-explicit-constructor)

    T* allocate(std::size_t n) {
        if (n == 1 && head) {
            Node* node = head;
            head = node->next;
            return reinterpret_cast<T*>(node);
        }
        return static_cast<T*>(::operator new(n * sizeof(Slot)));
    }
    void deallocate(T* p, std::size_t n) {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        Node* node = reinterpret_cast<Node*>(p);
        node->next = head;
        head = node;
    }
    template <class U>
    bool operator==(const RecycledBlocks<U>&) const {
        return true;
    }

    struct Node {
        Node* next;
    };
    union Slot {
        Node node;
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    static_assert(alignof(Slot) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static inline Node* head = nullptr;
};

}  // namespace

std::vector<Timer*>& TimerPool::Idle() {
    static auto* idle = new std::vector<Timer*>();
    return *idle;
}

std::shared_ptr<Timer> TimerPool::Take(float duration) {
    std::vector<Timer*>& idle = Idle();
    Timer* timer;
    if (idle.empty()) {
        timer = new Timer(Timer::Token{}, duration);
        ++made_;
    } else {
        timer = idle.back();
        idle.pop_back();
        timer->Revive(duration);
    }
    return std::shared_ptr<Timer>(timer, Recycle{}, RecycledBlocks<Timer>{});
}

void TimerPool::Recycle::operator()(Timer* timer) const {
    // Whatever the callbacks hold goes now, not when the timer is next taken.
    timer->Retire();
    Idle().push_back(timer);
}

std::size_t TimerPool::IdleCount() {
    return Idle().size();
}

std::size_t TimerPool::InUse() {
    return made_ - Idle().size();
}

}  // namespace Utility
