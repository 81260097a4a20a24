// A world with the engine installed and helpers that build small canvases in code and drive
// the primary pointer through the scripted input.
#pragma once

#include <string>

#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/WorldTest.h"

namespace brelka::test {

class UiTest : public WorldTest {
public:
    UiTest() { platform::InstallEngine(world()); }

    platform::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        platform::GameObject* go = Make(name);
        go->AddComponent<platform::RectTransform>();
        auto* canvas = go->AddComponent<platform::Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
    platform::EventSystem* MakeEventSystem() {
        return Make("EventSystem")->AddComponent<platform::EventSystem>();
    }

    /// A rectangle under parent, anchored at a point (anchorMin == anchorMax) with a centre pivot.
    platform::RectTransform* MakeRect(platform::Component* parent, const std::string& name,
                                      platform::Vector2 anchor, platform::Vector2 position,
                                      platform::Vector2 size) {
        platform::GameObject* go = Make(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rect = go->AddComponent<platform::RectTransform>();
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return rect;
    }
    /// A button with an image over the given rectangle, counting its clicks into clicks.
    platform::Button* MakeButton(platform::Component* parent, const std::string& name,
                                 platform::Vector2 position, platform::Vector2 size, int& clicks) {
        platform::RectTransform* rect = MakeRect(parent, name, {0, 0}, position, size);
        rect->SetPivot({0, 0});
        rect->gameObject()->AddComponent<platform::Image>();
        auto* button = rect->gameObject()->AddComponent<platform::Button>();
        button->onClick.Add([&clicks] { ++clicks; });
        return button;
    }

    void PointerAt(platform::Vector2 screen, bool held) {
        world().scriptedInput().SetMouse(screen, held);
        Frames(1);
    }
    /// Press at one point, release at another, one frame each.
    void Tap(platform::Vector2 down, platform::Vector2 up) {
        PointerAt(down, true);
        PointerAt(up, false);
    }
    void Tap(platform::Vector2 at) { Tap(at, at); }
};

}  // namespace brelka::test
