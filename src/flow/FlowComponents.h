#pragma once

namespace platform {
class ComponentRegistry;
}

/// The game-flow components that scenes place, with their editable fields: the bootstrap, the
/// loading screen, the flow managers, and the application object's savers and event plumbing
/// (GameSaverApplication, GameItemManager, EventManager, EventRegister).
void RegisterFlowComponents(platform::ComponentRegistry& registry);
