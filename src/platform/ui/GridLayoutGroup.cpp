/*
 * Turns the sibling order of the active children into cell positions and remembers a fingerprint
 * of that order. LateUpdate compares it with the current one and lays out again only when they
 * differ, so a change of cell size, spacing, columns or padding alone does not trigger it.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
bool Placed(const Transform* child) {
    const GameObject* go = child->gameObject();
    return go->activeSelf() && !go->IsDestroyPending();
}
}  // namespace

std::uint64_t GridLayoutGroup::Signature() const {
    // Cheap fingerprint of which children take a cell, in order.
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* child : transform()->children())
        if (Placed(child))
            h = (h ^ static_cast<std::uint64_t>(child->GetInstanceID())) * 1099511628211ull;
    return h;
}

void GridLayoutGroup::Arrange() {
    const int perRow = std::max(1, columns);
    int index = 0;
    for (Transform* child : transform()->children()) {
        if (!Placed(child))
            continue;
        auto* rect = child->gameObject()->GetComponent<RectTransform>();
        if (!rect)
            continue;
        // With 3 columns, index 4 falls in column 1 of row 1. The y below is negated because
        // canvas y grows upwards while rows run down.
        const int column = index % perRow, row = index / perRow;
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta(cellSize);
        rect->SetAnchoredPosition({padding.x + static_cast<float>(column) * (cellSize.x + spacing.x),
                                   -padding.y - static_cast<float>(row) * (cellSize.y + spacing.y)});
        // Counted only for placed children, so a skipped one leaves no gap.
        ++index;
    }
    arranged_ = Signature();
}

void GridLayoutGroup::OnEnable() {
    Arrange();
}

void GridLayoutGroup::LateUpdate() {
    if (Signature() != arranged_)
        Arrange();
}

}  // namespace platform
