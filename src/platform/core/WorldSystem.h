// An engine facility that the frame loop drives (physics, navigation, tweens, rendering).
// Systems are owned by the world and run, in every phase, in the declared order below,
// whenever and by whom they were first asked for.
#pragma once

namespace platform {

class Scene;

/// Where a system runs among the others; lower first, equal ranks in the order added. Agents
/// move before tweens play, animators step after both, and the camera brain follows its
/// targets once all of them have moved; drawing comes last, the debug GUI on top.
enum class SystemOrder : int {
    Scenes = 100,      ///< scene loading (FrameBegin)
    Interface = 200,   ///< user-interface input (FrameBegin)
    Physics = 300,     ///< FixedStep
    Navigation = 400,  ///< agents (AfterUpdate)
    Tweens = 500,      ///< AfterUpdate
    Animation = 600,   ///< AfterUpdate
    Camera = 700,      ///< camera brain (AfterUpdate)
    Default = 800,     ///< systems that declare nothing
    Trails = 850,      ///< trails record where their carriers ended the frame (Render)
    Rendering = 900,   ///< Render
    DebugGui = 1000,   ///< Render, over the frame
};

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// This system's place in the declared order.
    virtual SystemOrder order() const { return SystemOrder::Default; }
    /// Start of a frame, after input.
    virtual void FrameBegin() {}
    /// One fixed step of dt seconds of game time, after components' FixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
    /// After every-frame calls and routines, before LateUpdate.
    virtual void AfterUpdate() {}
    /// Drawing, windowed builds only (headless worlds call it too; it may do nothing).
    virtual void Render() {}
    /// End of a frame, after pending destroys.
    virtual void FrameEnd() {}
    /// A scene has been activated (its objects are running now).
    virtual void SceneActivated(Scene& /*scene*/) {}
};

}  // namespace platform
