#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

/// The `Para` map of a data table: int key to an optional row (an entry of a table file may
/// carry a key without a row). Iterates in insertion order, which is the order of the rows in
/// the file; lookups by key are hash lookups. Keys are unique.
///
/// The index is an open-addressing table of entry positions, so a table costs two allocations
/// however many rows it has (once reserved), rather than one per row.
template <class Row>
class DataMap {
public:
    using Entry = std::pair<int, std::optional<Row>>;

    /// Adds an entry at the end; false (and nothing changes) when the key is already present.
    bool Add(int key, std::optional<Row> row) {
        if (Contains(key)) {
            return false;
        }
        Entry& entry = m_entries.emplace_back();
        entry.first = key;
        entry.second = std::move(row);
        Index(m_entries.size() - 1);
        return true;
    }

    /// Appends an entry with key 0 and no row for the caller to fill in place (the table-file
    /// reader reads straight into it); CommitAppended then indexes it. No other call between.
    Entry& Append() { return m_entries.emplace_back(); }
    /// Indexes the entry that Append made; false, and the entry is removed, when its key is
    /// already present.
    bool CommitAppended() {
        if (Contains(m_entries.back().first)) {
            m_entries.pop_back();
            return false;
        }
        Index(m_entries.size() - 1);
        return true;
    }

    /// Removes the entry that Append made, unindexed (a read that failed half-way).
    void DiscardAppended() { m_entries.pop_back(); }

    /// Room for `count` entries without growing.
    void Reserve(std::size_t count) {
        m_entries.reserve(count);
        if (SlotsFor(count) > m_slots.size()) {
            Rehash(SlotsFor(count));
        }
    }

    /// The row of `key`, or nullptr when the key is absent or its entry has no row.
    const Row* Find(int key) const {
        const std::int32_t at = Position(key);
        if (at < 0 || !m_entries[static_cast<std::size_t>(at)].second) {
            return nullptr;
        }
        return &*m_entries[static_cast<std::size_t>(at)].second;
    }
    Row* Find(int key) { return const_cast<Row*>(std::as_const(*this).Find(key)); }

    /// Whether the key has an entry, with or without a row.
    bool Contains(int key) const { return Position(key) >= 0; }
    /// Number of entries.
    std::size_t size() const { return m_entries.size(); }
    /// Whether there are no entries.
    bool empty() const { return m_entries.empty(); }

    /// The entries in file order.
    auto begin() const { return m_entries.begin(); }
    /// End of the entries.
    auto end() const { return m_entries.end(); }
    /// The entries in file order.
    const std::vector<Entry>& entries() const { return m_entries; }

    friend bool operator==(const DataMap& a, const DataMap& b) { return a.m_entries == b.m_entries; }

private:
    // Slots hold an entry's position + 1; 0 is an empty slot. At most half the slots are used.
    static std::size_t SlotsFor(std::size_t count) {
        std::size_t slots = 16;
        while (slots < 2 * count) {
            slots *= 2;
        }
        return slots;
    }

    std::size_t Home(int key) const {
        // Fibonacci hashing spreads the consecutive ids that tables use.
        return static_cast<std::size_t>((static_cast<std::uint32_t>(key) * 0x9E3779B9u) >> m_shift);
    }

    std::int32_t Position(int key) const {
        if (m_slots.empty()) {
            return -1;
        }
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = Home(key);; i = (i + 1) & mask) {
            const std::uint32_t slot = m_slots[i];
            if (slot == 0) {
                return -1;
            }
            if (m_entries[slot - 1].first == key) {
                return static_cast<std::int32_t>(slot - 1);
            }
        }
    }

    void Index(std::size_t position) {
        if (2 * m_entries.size() > m_slots.size()) {
            Rehash(SlotsFor(m_entries.size()));
            return;  // the rehash indexed every entry, this one too
        }
        Place(position);
    }

    void Place(std::size_t position) {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = Home(m_entries[position].first);
        while (m_slots[i] != 0) {
            i = (i + 1) & mask;
        }
        m_slots[i] = static_cast<std::uint32_t>(position + 1);
    }

    void Rehash(std::size_t slots) {
        m_slots.assign(slots, 0);
        m_shift = 32;
        for (std::size_t s = slots; s > 1; s /= 2) {
            --m_shift;
        }
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            Place(i);
        }
    }

    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_slots;
    int m_shift = 32;
};
