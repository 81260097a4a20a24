#include "flow/ChangeSceneLoading.h"

void ChangeSceneLoading::Awake() {
    SetSliderValue(0);
}

void ChangeSceneLoading::SetSliderValue(float v) {
    if (platform::Slider* slider = m_loadSlider.Get())
        slider->SetValue(v);
}

void ChangeSceneLoading::Update() {
    switch (m_loadingSceneState) {
        case ELoadingSceneState::StartIn:
            m_loadingSceneState = ELoadingSceneState::InFinish;
            break;
        case ELoadingSceneState::InFinish:
            m_loadingSceneState = ELoadingSceneState::Stay;
            break;
        case ELoadingSceneState::StartOut: {
            platform::Slider* slider = m_loadSlider.Get();
            if (!slider || slider->value() >= 1.0f)
                m_loadingSceneState = ELoadingSceneState::OutFinish;
            break;
        }
        default:
            break;
    }
}
