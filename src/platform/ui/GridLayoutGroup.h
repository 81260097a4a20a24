// Places the active children of its rectangle in a grid of equal cells, row by row from the top
// left, in sibling order (a list is a grid of one column). It lays out again only when the set
// of children changed, so lists filled in code (the debug level list) arrange themselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class GridLayoutGroup : public Component {
public:
    /// Size of every cell, canvas units.
    Vector2 cellSize{100, 100};
    /// Gaps between cells, canvas units.
    Vector2 spacing{0, 0};
    /// Cells per row (at least 1).
    int columns = 1;
    /// Offset of the first cell from the top left corner, canvas units (x right, y down).
    Vector2 padding{0, 0};

    /// Places the children now.
    void Arrange();
    void OnEnable() override;
    /// Arranges again when a child came, went, or was shown or hidden since the last time.
    void LateUpdate() override;

private:
    std::uint64_t Signature() const;
    std::uint64_t arranged_ = 0;
};

}  // namespace platform
