/*
 * Switches a panel's root object on or off and then calls OnShowed or OnHided, where a subclass
 * can react. Follow ties either action to a game event.
 */
#include "ui/UIBasePanel.h"

#include "diagnostics/Debugger.h"
#include "events/EventManager.h"
#include "platform/core/GameObject.h"

bool UIBasePanel::Show(const IEvent& evt) {
    if (platform::GameObject* root = m_uiRoot.Get())
        root->SetActive(true);
    else
        BK::Debugger::LogWarning("[Brelka] ui root is null!");
    // Runs after the root is switched on, and also when there is no root, so an override can't
    // assume visible content.
    OnShowed(evt);
    return true;
}

bool UIBasePanel::Hide(const IEvent& evt) {
    if (platform::GameObject* root = m_uiRoot.Get())
        root->SetActive(false);
    else
        BK::Debugger::LogWarning("[UIBase] ui root is null!");
    OnHided(evt);
    return true;
}

bool UIBasePanel::IsShow() const {
    platform::GameObject* root = m_uiRoot.Get();
    return root && root->activeSelf();
}

// Sets the starting state directly, so neither OnHided nor the warning runs.
void UIBasePanel::Awake() {
    if (platform::GameObject* root = m_uiRoot.Get())
        root->SetActive(false);
}

void UIBasePanel::Follow(EEventType key, bool show) {
    if (EventManager* events = EventManager::Instance())
        events->AddListener(
            key,
            show ? EventHandle::Bind(this, &UIBasePanel::Show) : EventHandle::Bind(this, &UIBasePanel::Hide),
            gameObject());
}
