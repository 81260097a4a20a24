/*
 * Debug_Info switches the root through the base panel's Show and Hide, and Update refreshes the
 * text only while that root is active in the hierarchy.
 */
#include "ui/UIDebugInfo.h"

#include <any>

#include "events/EventManager.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void UIDebugInfo::Start() {
    if (EventManager* events = EventManager::Instance())
        events->AddListener(EEventType::Debug_Info, EventHandle::Bind(this, &UIDebugInfo::ToggleInfo),
                            gameObject());
}

bool UIDebugInfo::ToggleInfo(const IEvent& evt) {
    // The pointer form of any_cast gives null when the parameter isn't a bool; such an event
    // changes nothing.
    const bool* show = std::any_cast<bool>(&evt.GetParam1());
    if (show && *show)
        Show(evt);
    else if (show)
        Hide(evt);
    return true;
}

void UIDebugInfo::Update() {
    platform::GameObject* root = m_uiRoot.Get();
    if (!root || !root->activeInHierarchy())
        return;
    const platform::Time& time = world().time();
    if (time.time() <= 0)
        return;  // no game time yet: no average to show
    // For example, 600 frames in 10 seconds give 60. Dividing as double delays rounding to float
    // until the end.
    m_fps = static_cast<float>(static_cast<double>(time.frameCount()) / time.time());
    if (platform::Text* text = m_fpsTxt.Get())
        text->SetText(platform::Format("{0}", m_fps));
}
