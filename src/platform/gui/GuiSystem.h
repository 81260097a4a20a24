#pragma once

#include <vector>

#include "platform/core/WorldSystem.h"

namespace platform {

class Gui;
class GuiClient;
class World;

/// Runs the GUI pass in the render phase: every enabled GuiClient component on an active
/// object draws, in creation order, into the backend. Without a backend nothing is drawn.
class GuiSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::DebugGui; }
    explicit GuiSystem(World& world) : world_(world) {}

    /// The backend to draw into; not owned, must outlive its use. Null turns drawing off.
    void SetBackend(Gui* gui) { gui_ = gui; }
    /// The backend drawn into, or null.
    Gui* backend() const { return gui_; }

    /// One pass now (the frame loop calls it through Render()).
    void RunPass();
    void Render() override { RunPass(); }

private:
    World& world_;
    Gui* gui_ = nullptr;
    std::vector<GuiClient*> clients_;  // kept so a pass allocates nothing
};

}  // namespace platform
