// The debug button and the debug panel it opens. The root (with the button) shows while the
// game waits in the prepare state and hides once play, a result or the shop begins.
#pragma once

#include "platform/ui/Button.h"
#include "ui/UIBasePanel.h"

class UIDebug : public UIBasePanel {
public:
    /// The panel holding the level list, the play controls and the frame-rate switch.
    platform::Handle<platform::GameObject> m_debugPanel;
    platform::Handle<platform::Button> m_debugBtn;

    /// Opens the debug panel when it is closed, closes it otherwise.
    void OnToggleDebugPanel();
    void ShowDebugPanel();
    void HideDebugPanel();

    void Start() override;
};
