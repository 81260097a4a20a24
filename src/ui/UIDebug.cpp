/*
 * Keeps two separate switches: game events show and hide the root through Follow, while the button
 * flips only the debug panel.
 */
#include "ui/UIDebug.h"

#include "platform/core/GameObject.h"
#include "ui/ButtonClick.h"

void UIDebug::Start() {
    Follow(EEventType::Game_Prepare, true);
    Follow(EEventType::Game_Playing, false);
    Follow(EEventType::Game_Lose, false);
    Follow(EEventType::Game_Win, false);
    Follow(EEventType::System_Shop, false);
    SubscribeClick(m_debugBtn, this, &UIDebug::OnToggleDebugPanel);
    // The panel starts closed. Hiding the root later leaves the panel's own active flag as it was.
    HideDebugPanel();
}

void UIDebug::OnToggleDebugPanel() {
    platform::GameObject* panel = m_debugPanel.Get();
    if (panel)
        panel->SetActive(!panel->activeSelf());
}

void UIDebug::ShowDebugPanel() {
    if (platform::GameObject* panel = m_debugPanel.Get())
        panel->SetActive(true);
}

void UIDebug::HideDebugPanel() {
    if (platform::GameObject* panel = m_debugPanel.Get())
        panel->SetActive(false);
}
