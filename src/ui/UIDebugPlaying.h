// The debug play controls: force a win or a loss, add coins, and three switches: the
// frame-rate readout, a letterboxed view of a set aspect, and the touch stick.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

class UIDebugPlaying : public platform::Component {
public:
    platform::Handle<platform::Button> m_winBtn;
    platform::Handle<platform::Button> m_loseBtn;
    platform::Handle<platform::Button> m_addCoinBtn;
    platform::Handle<platform::Toggle> m_showInfoTog;
    platform::Handle<platform::Toggle> m_screenScaleTog;
    platform::Handle<platform::Toggle> m_joystickTog;
    /// The letterboxed view's aspect, width : height (default 4 : 5).
    float m_screenW = 4;
    float m_screenH = 5;

    void OnGameWin();
    void OnGameLose();
    /// The record's coins gain 1000.
    void OnAddCoin();
    /// Shows or hides the frame-rate readout through the Debug_Info event.
    void OnShowInfo(bool check);
    /// Flips every camera between the full screen and a centred band of the set aspect (the
    /// toggle's value is not read: each change flips).
    void OnScreenScaleChanged(bool check);
    /// Switches the scene's touch stick on (registered) or off (cancelled and hidden).
    void OnJoyStickChanged(bool isOn);

    void Start() override;
};
