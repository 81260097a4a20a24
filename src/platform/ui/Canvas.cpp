#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform {

std::string_view ToString(CanvasRenderMode mode) {
    return mode == CanvasRenderMode::ScreenSpaceCamera ? "ScreenSpaceCamera" : "ScreenSpaceOverlay";
}

std::string_view ToString(ScreenMatchMode mode) {
    switch (mode) {
        case ScreenMatchMode::Expand:
            return "Expand";
        case ScreenMatchMode::Shrink:
            return "Shrink";
        default:
            return "MatchWidthOrHeight";
    }
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>())
            return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>())
            root = c;
    return root;
}

Camera* Canvas::camera() const {
    return renderMode == CanvasRenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
}

Rect Canvas::pixelRect() const {
    if (const Camera* cam = camera())
        return cam->pixelRect();
    const Screen& screen = gameObject()->world().screen();
    return Rect{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    Rect area = pixelRect();
    if (area.width <= 0 || area.height <= 0)
        return 0;
    const float byWidth = area.width / referenceResolution.x;
    const float byHeight = area.height / referenceResolution.y;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(byWidth, byHeight);
    if (screenMatchMode == ScreenMatchMode::Shrink)
        return std::max(byWidth, byHeight);
    float match = Clamp01(matchWidthOrHeight);
    float logWidth = std::log2(byWidth);
    float logHeight = std::log2(byHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::size() const {
    float scale = scaleFactor();
    Rect area = pixelRect();
    return scale > 0 ? Vector2(area.width / scale, area.height / scale) : Vector2(0);
}

std::uint64_t Canvas::layoutStamp() const {
    Rect pixels = pixelRect();
    float scale = scaleFactor();
    if (stamp_ == 0 || !(pixels == lastPixels_) || scale != lastScale_ ||
        referenceResolution != lastReference_) {
        lastPixels_ = pixels;
        lastScale_ = scale;
        lastReference_ = referenceResolution;
        stamp_ = RectTransform::NextLayoutStamp();
    }
    return stamp_;
}

void Canvas::OnEnable() {
    UISystem::Of(world()).AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* ui = world().GetSystem<UISystem>())
        ui->RemoveCanvas(this);
}

}  // namespace platform
