/*
 * Folds the raw bytes of object positions and rotations, then the game time, into one 64-bit
 * number. The visiting order is part of the result: scenes by index, the persistent scene, the
 * time.
 */
#include "app/game/WorldHash.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

std::uint64_t WorldHash(platform::World& world) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Works on bit patterns, not numeric values, so 0.0 and -0.0 count as different.
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    auto scene = [&mix](platform::Scene& s) {
        for (auto& go : s.objects()) {
            platform::Vector3 p = go->transform()->position();
            platform::Quaternion q = go->transform()->rotation();
            mix(&p, sizeof p);
            mix(&q, sizeof q);
        }
    };
    for (int s = 0; s < world.SceneCount(); ++s)
        scene(*world.GetSceneAt(s));
    scene(world.PersistentScene());
    double t = world.time().time();
    mix(&t, sizeof t);
    return h;
}
