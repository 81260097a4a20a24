#pragma once

namespace platform {
class World;
}

/// Makes a World ready for the game's documents: the engine's component types and assets, then
/// every game folder's components (gameplay, input, user interface, flow, services) and the
/// autoplay route that level scenes may carry.
void InstallGame(platform::World& world);
