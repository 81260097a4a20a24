/*
 * Computes rectangles lazily, parents before children. Setters only mark the rectangle dirty; the
 * geometry getters go through Ensure, which first brings the parent up to date and then recomputes
 * only if something differs from what the cached result was built from. Each recomputation takes a
 * new stamp, and children notice a changed ancestor by comparing stamps, so a parent never has to
 * know or notify its children. Pixel results are derived from the cached canvas rectangle on each
 * call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
std::atomic<std::uint64_t> g_nextStamp{1};
}  // namespace

std::uint64_t RectTransform::NextLayoutStamp() {
    // Counting starts at 1, which leaves 0 for a layout not yet computed or without a source.
    // Relaxed order is enough because only uniqueness matters.
    return g_nextStamp.fetch_add(1, std::memory_order_relaxed);
}

// Setting an equal value keeps the cached layout, so callers may set the same anchors every frame
// without causing a recomputation here or in descendants.
void RectTransform::SetAnchorMin(Vector2 v) {
    if (v != anchorMin_)
        anchorMin_ = v, MarkDirty();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (v != anchorMax_)
        anchorMax_ = v, MarkDirty();
}
void RectTransform::SetPivot(Vector2 v) {
    if (v != pivot_)
        pivot_ = v, MarkDirty();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v != anchoredPosition_)
        anchoredPosition_ = v, MarkDirty();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (v != sizeDelta_)
        sizeDelta_ = v, MarkDirty();
}

std::uint64_t RectTransform::Ensure() const {
    const Transform* parent = transform()->parent();
    if (parent != parentTransform_ || !ownCanvasLooked_) {
        // Reparented (or first use): find the parent's rectangle and whether this object holds
        // a canvas again. Only here, so a settled layout does no component lookups.
        parentTransform_ = parent;
        parentRect_ = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
        ownCanvas_ = gameObject()->GetComponent<Canvas>();
        ownCanvasLooked_ = true;
        dirty_ = true;
    }
    RectTransform* parentRect = parentRect_.Get();
    Canvas* ownCanvas = ownCanvas_.Get();
    // A canvas whose parent object has a rectangle is laid out like an ordinary element and takes
    // its root from that parent.
    if (!parentRect && ownCanvas) {
        // The canvas object: its rectangle is the whole canvas.
        std::uint64_t source = ownCanvas->layoutStamp();
        if (dirty_ || source != sourceStamp_ || stamp_ == 0) {
            Vector2 size = ownCanvas->size();
            canvasRect_ = Rect{0, 0, size.x, size.y};
            root_ = ownCanvas;
            sourceStamp_ = source;
            dirty_ = false;
            stamp_ = NextLayoutStamp();
        }
        return stamp_;
    }
    Rect p{};
    Canvas* root = nullptr;
    std::uint64_t source = 0;
    if (parentRect) {
        // The parent must be current before its rectangle and root are read.
        source = parentRect->Ensure();
        p = parentRect->canvasRect_;
        root = parentRect->root_.Get();
    }
    if (dirty_ || source != sourceStamp_ || stamp_ == 0) {
        Vector2 origin(p.x, p.y), extent(p.width, p.height);
        // In an 800 x 600 parent at the origin, anchors of 0 and 1 with sizeDelta (-20, -20), a
        // centred pivot and no offset give a size of 780 x 580 and a corner at (10, 10).
        Vector2 lo = origin + anchorMin_ * extent;
        Vector2 hi = origin + anchorMax_ * extent;
        Vector2 size = hi - lo + sizeDelta_;
        Vector2 pivotAt = lo + (hi - lo) * pivot_ + anchoredPosition_;
        Vector2 corner = pivotAt - pivot_ * size;
        canvasRect_ = Rect{corner.x, corner.y, size.x, size.y};
        root_ = root;
        sourceStamp_ = source;
        dirty_ = false;
        stamp_ = NextLayoutStamp();
    }
    return stamp_;
}

Rect RectTransform::rect() const {
    Ensure();
    return Rect{-pivot_.x * canvasRect_.width, -pivot_.y * canvasRect_.height, canvasRect_.width,
                canvasRect_.height};
}

Rect RectTransform::canvasRect() const {
    Ensure();
    return canvasRect_;
}

Canvas* RectTransform::rootCanvas() const {
    Ensure();
    return root_.Get();
}

float RectTransform::scaleFactor() const {
    Canvas* root = rootCanvas();
    return root ? root->scaleFactor() : 0.0f;
}

Rect RectTransform::pixelRect() const {
    Ensure();
    Canvas* root = root_.Get();
    if (!root)
        return Rect{};
    float s = root->scaleFactor();
    Rect area = root->pixelRect();
    return Rect{area.x + canvasRect_.x * s, area.y + canvasRect_.y * s, canvasRect_.width * s,
                canvasRect_.height * s};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = pixelRect();
    return {Vector3(r.x, r.y, 0), Vector3(r.x, r.y + r.height, 0), Vector3(r.x + r.width, r.y + r.height, 0),
            Vector3(r.x + r.width, r.y, 0)};
}

Vector2 RectTransform::pixelPivot() const {
    Rect r = pixelRect();
    return Vector2(r.x, r.y) + pivot_ * Vector2(r.width, r.height);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    if (!rootCanvas())
        return false;
    Rect r = pixelRect();
    // Negative sizes (anchors pulled past each other) still cover the area between the edges.
    float x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
    float y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
    // Right and top edges are out, so two rectangles that meet at an edge do not both claim a
    // point on it.
    return screen.x >= x0 && screen.x < x1 && screen.y >= y0 && screen.y < y1;
}

}  // namespace platform
