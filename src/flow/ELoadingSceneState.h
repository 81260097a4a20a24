#pragma once

/// The loading screen's states. In and Outing are never entered.
enum class ELoadingSceneState {
    None = 0,
    StartIn = 1,
    In = 2,
    InFinish = 3,
    Stay = 4,
    StartOut = 5,
    Outing = 6,
    OutFinish = 7,
};

/// The value's name ("Stay").
const char* ToString(ELoadingSceneState state);
