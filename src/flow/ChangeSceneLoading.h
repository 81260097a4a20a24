// The loading screen of the loading scene: a small state machine that the scene change waits
// on, and the progress it shows. Coming in takes two frames (StartIn, InFinish, Stay); going
// out waits until the progress has reached 1.
#pragma once

#include "flow/ELoadingSceneState.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Slider.h"

class ChangeSceneLoading : public platform::Component {
public:
    /// The progress slider (0 to 1); may be absent.
    platform::Handle<platform::Slider> m_loadSlider;
    ELoadingSceneState m_loadingSceneState = ELoadingSceneState::None;

    /// The slider starts empty.
    void Awake() override;
    void StartIn() { m_loadingSceneState = ELoadingSceneState::StartIn; }
    void StartOut() { m_loadingSceneState = ELoadingSceneState::StartOut; }
    /// Shows v (0 to 1) on the slider, when there is one.
    void SetSliderValue(float v);
    void Update() override;
};
