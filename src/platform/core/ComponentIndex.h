// The world's components grouped by their concrete type, each group in creation order, so a
// find for a type walks only the components that are one (or derive from it, or implement it)
// instead of every component of the world. A find for a type matches the groups once, when it
// is first asked and when a new concrete type appears; after that it costs nothing in the
// number of unrelated objects, and it never allocates once the type has been asked for.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class ComponentIndex {
public:
    ComponentIndex() = default;
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;

    /// Adds a component once it is fully made (its concrete type decides its group).
    void Add(Component* c);
    /// Takes a component out; its slot stays empty until Compact.
    void Remove(Component* c);
    /// Closes the slots left by removals in the groups where they have become a quarter of it
    /// (the world calls it at the end of a frame).
    void Compact();
    /// Remembers for c's type the per-frame hooks c was found not to override, so the next
    /// components of that type are not called for them at all.
    void LearnCalls(const Component* c) {
        if (c->indexGroup_ < groups_.size())
            groups_[c->indexGroup_]->calls &= c->calls_;
    }

    /// The first component in creation order that is a T and passes keep, or null.
    template <class T, class Keep>
    Component* First(Keep&& keep) {
        Query& q = QueryFor<T>();
        Component* best = nullptr;
        for (Group* g : q.groups)
            for (Component* c : g->items) {
                if (!c)
                    continue;
                if (best && c->indexSerial_ > best->indexSerial_)
                    break;  // the rest of this group came later still
                if (keep(c)) {
                    best = c;
                    break;
                }
            }
        return best;
    }

    /// Calls visit(c) for every component that is a T, in creation order. visit must not add,
    /// remove or find components (the walk keeps cursors into the groups).
    template <class T, class Visit>
    void ForEach(Visit&& visit) {
        Query& q = QueryFor<T>();
        if (q.groups.size() == 1) {
            for (Component* c : q.groups.front()->items)
                if (c)
                    visit(c);
            return;
        }
        // Several concrete types: merge their groups by creation order.
        q.cursors.assign(q.groups.size(), 0);
        for (;;) {
            std::size_t pick = q.groups.size();
            Component* next = nullptr;
            for (std::size_t i = 0; i < q.groups.size(); ++i) {
                auto& items = q.groups[i]->items;
                std::size_t& at = q.cursors[i];
                while (at < items.size() && !items[at])
                    ++at;
                if (at < items.size() && (!next || items[at]->indexSerial_ < next->indexSerial_)) {
                    next = items[at];
                    pick = i;
                }
            }
            if (!next)
                return;
            ++q.cursors[pick];
            visit(next);
        }
    }

private:
    struct Query;
    struct Group {
        std::vector<Component*> items;  // creation order; null where one was removed
        std::vector<Query*> untested;   // asked for while this group was empty
        std::size_t holes = 0;          // null slots
        std::uint8_t calls = 0b111;     // per-frame hooks the type may override (Component::calls_)
    };
    struct Query {
        bool (*matches)(const Component*) = nullptr;
        std::vector<Group*> groups;
        std::vector<std::size_t> cursors;  // scratch of ForEach
    };

    template <class T>
    static bool Is(const Component* c) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
    /// A small number per type asked for, the same in every world.
    static std::size_t NextQueryId();
    template <class T>
    static std::size_t QueryId() {
        static const std::size_t id = NextQueryId();
        return id;
    }
    template <class T>
    Query& QueryFor() {
        const std::size_t id = QueryId<T>();
        if (id < queries_.size() && queries_[id])
            return *queries_[id];
        return MakeQuery(id, &Is<T>);
    }
    Query& MakeQuery(std::size_t id, bool (*matches)(const Component*));
    static Component* AnyLive(const Group& g);

    std::unordered_map<std::type_index, std::uint32_t> groupOfType_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<std::unique_ptr<Query>> queries_;  // by QueryId
    std::vector<Group*> withHoles_;
    unsigned long long nextSerial_ = 1;
};

}  // namespace platform
