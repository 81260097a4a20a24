#include "platform/gl/DrawList.h"

#include <algorithm>

namespace platform {

void DrawList::Clear() {
    items_.clear();
    trail_.clear();
}

void DrawList::Add(DrawPass pass, ShaderKind kind, int meshId, const InstanceData& instance) {
    const std::uint32_t key = (static_cast<std::uint32_t>(pass) << 28) |
                              (static_cast<std::uint32_t>(kind) << 20) |
                              (static_cast<std::uint32_t>(meshId) & 0xffff);
    items_.push_back({key, static_cast<std::uint32_t>(items_.size()), instance});
}

void DrawList::Sort() {
    // Instances of a batch keep the order they were gathered in; std::stable_sort would need a
    // buffer from the heap every frame.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
}

}  // namespace platform
