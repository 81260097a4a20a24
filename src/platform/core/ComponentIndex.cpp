#include "platform/core/ComponentIndex.h"

#include <algorithm>
#include <typeinfo>

namespace platform {

std::size_t ComponentIndex::NextQueryId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Component* ComponentIndex::AnyLive(const Group& g) {
    for (Component* c : g.items)
        if (c)
            return c;
    return nullptr;
}

void ComponentIndex::Add(Component* c) {
    auto [it, isNew] = groupOfType_.try_emplace(std::type_index(typeid(*c)), 0);
    if (isNew) {
        it->second = static_cast<std::uint32_t>(groups_.size());
        groups_.push_back(std::make_unique<Group>());
    }
    Group& g = *groups_[it->second];
    c->indexSerial_ = nextSerial_++;
    c->indexGroup_ = it->second;
    c->indexSlot_ = g.items.size();
    c->calls_ = g.calls;
    g.items.push_back(c);
    if (isNew) {
        for (auto& q : queries_)
            if (q && q->matches(c))
                q->groups.push_back(&g);
    } else if (!g.untested.empty()) {
        for (Query* q : g.untested)
            if (q->matches(c))
                q->groups.push_back(&g);
        g.untested.clear();
    }
}

void ComponentIndex::Remove(Component* c) {
    if (c->indexGroup_ >= groups_.size())
        return;
    Group& g = *groups_[c->indexGroup_];
    if (c->indexSlot_ >= g.items.size() || g.items[c->indexSlot_] != c)
        return;
    g.items[c->indexSlot_] = nullptr;
    if (g.holes++ == 0)
        withHoles_.push_back(&g);
}

void ComponentIndex::Compact() {
    std::size_t kept = 0;
    for (Group* g : withHoles_) {
        if (g->holes * 4 < g->items.size()) {
            withHoles_[kept++] = g;
            continue;
        }
        g->holes = 0;
        auto first = std::find(g->items.begin(), g->items.end(), nullptr);
        const std::size_t from = static_cast<std::size_t>(first - g->items.begin());
        g->items.erase(std::remove(first, g->items.end(), nullptr), g->items.end());
        for (std::size_t i = from; i < g->items.size(); ++i)
            g->items[i]->indexSlot_ = i;
    }
    withHoles_.resize(kept);
}

ComponentIndex::Query& ComponentIndex::MakeQuery(std::size_t id, bool (*matches)(const Component*)) {
    if (queries_.size() <= id)
        queries_.resize(id + 1);
    queries_[id] = std::make_unique<Query>();
    Query& q = *queries_[id];
    q.matches = matches;
    // Whether a group is a T can only be asked of one of its components; a group emptied by
    // destroys is asked when it gets its next one.
    for (auto& g : groups_) {
        if (Component* sample = AnyLive(*g)) {
            if (matches(sample))
                q.groups.push_back(g.get());
        } else {
            g->untested.push_back(&q);
        }
    }
    return q;
}

}  // namespace platform
