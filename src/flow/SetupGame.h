// The start scene's bootstrap. On its first frame it makes the application object "_AppObject"
// live for the whole run, fixes the frame rate, starts analytics and advertising, and loads the
// player's current level, which replaces the start scene. Without "_AppObject" nothing starts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class SetupGame : public platform::Component {
public:
    /// The application object's name.
    static constexpr const char* m_gameObjName = "_AppObject";
    /// Frames per second the game aims for.
    static constexpr int kFrameRate = 60;

    void Start() override;

    /// The application object once found (none before, or when it was missing).
    static platform::GameObject* gameObj();
};
