#include "ui/GunData.h"

#include <algorithm>

#include "platform/scene/Fields.h"

std::int64_t GunData::GetAllCost() const {
    std::int64_t sum = 0;
    for (std::int32_t c : costs)
        sum += c;
    return sum;
}

std::int64_t GunData::GetElapsedCost() const {
    const std::size_t paid = static_cast<std::size_t>(std::clamp<std::int64_t>(costIndex, 0, costs.size()));
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < paid; ++i)
        sum += costs[i];
    return sum;
}

std::int32_t GunData::GetCurrentCost() const {
    if (costs.empty())
        return 0;
    const std::int64_t at =
        std::clamp<std::int64_t>(costIndex, 0, static_cast<std::int64_t>(costs.size()) - 1);
    return costs[static_cast<std::size_t>(at)];
}

void VisitFields(GunData& data, platform::FieldVisitor& v) {
    platform::Field(v, "sprite", data.sprite);
    platform::Field(v, "costs", data.costs);
}
