// One gun upgrade of the shop: its picture and the payments that together buy it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/Image.h"

namespace platform {
class FieldVisitor;
}

struct GunData {
    /// Picture shown on the card.
    platform::SpriteName sprite;
    /// The payments that buy the next gun, in the order they are paid.
    std::vector<std::int32_t> costs;
    /// How many costs have been paid, 0..costs.size(); taken from the record at every refresh.
    std::int32_t costIndex = 0;

    /// The sum of all costs.
    std::int64_t GetAllCost() const;
    /// The sum of the costs paid so far (the first costIndex).
    std::int64_t GetElapsedCost() const;
    /// The next payment: the cost at min(costIndex, last); the last again once all are paid;
    /// 0 for an upgrade without costs.
    std::int32_t GetCurrentCost() const;
};

/// Documents write {"sprite": {"atlas": ..., "name": ...}, "costs": [100, 200]}.
void VisitFields(GunData& data, platform::FieldVisitor& v);
