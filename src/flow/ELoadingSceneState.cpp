#include "flow/ELoadingSceneState.h"

const char* ToString(ELoadingSceneState state) {
    switch (state) {
        case ELoadingSceneState::None:
            return "None";
        case ELoadingSceneState::StartIn:
            return "StartIn";
        case ELoadingSceneState::In:
            return "In";
        case ELoadingSceneState::InFinish:
            return "InFinish";
        case ELoadingSceneState::Stay:
            return "Stay";
        case ELoadingSceneState::StartOut:
            return "StartOut";
        case ELoadingSceneState::Outing:
            return "Outing";
        case ELoadingSceneState::OutFinish:
            return "OutFinish";
    }
    return "None";
}
