#pragma once

#include <string>

namespace platform {
class World;
}

/// Installs the game on the world and loads the start scene, whose bootstrap then loads the
/// player's current level; development builds get their cheats. False, with one line in error,
/// when the start scene cannot be loaded.
bool BootGame(platform::World& world, std::string& error);
