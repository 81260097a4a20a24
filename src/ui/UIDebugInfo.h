// The frame-rate readout, switched on and off by the Debug_Info event. It shows the average
// over the whole run (frames since start over game time since start), not the last frame's.
#pragma once

#include "platform/core/Handle.h"
#include "platform/ui/Text.h"
#include "ui/UIBasePanel.h"

class UIDebugInfo : public UIBasePanel {
public:
    platform::Handle<platform::Text> m_fpsTxt;
    /// The frame rate last computed.
    float m_fps = 0;

    /// The event's first parameter (a bool) shows (true) or hides (false) the readout.
    bool ToggleInfo(const IEvent& evt);

    void Start() override;
    void Update() override;
};
