#pragma once

#include <cstdint>

namespace platform {
class World;
}

/// FNV-1a over every transform's world pose in the loaded scenes and the persistent one, in
/// creation order, and the game time: two runs that hash alike ended in the same place.
std::uint64_t WorldHash(platform::World& world);
