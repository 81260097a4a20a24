// A world set up as the game sets it up for a level: the engine and the game's component types
// registered, the shipped assets on the resource path. Loads a level scene by name and answers
// questions about its navigation mesh.
#pragma once

#include <string>
#include <vector>

#include "gameplay/waves/SpawnArea.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshPathStatus.h"
#include "platform/scene/LoadError.h"
#include "support/WorldTest.h"

class Character;

namespace brelka::test {

class LevelFixture : public WorldTest {
protected:
    LevelFixture();

    /// Loads and activates a level scene; false (with lastError() set) when it fails.
    bool LoadLevel(const std::string& scene);
    const platform::LoadError& lastError() const { return error_; }
    /// Error, assert and exception messages written to the console so far.
    std::vector<std::string> Errors() const;
    /// Whether a point of the navigation mesh lies within maxDistance metres of point.
    bool OnMesh(platform::Vector3 point, float maxDistance = 0.6f);
    /// The loaded level's character, given health enough that no test sees it beaten (the tests
    /// that use it watch something else than its end); null when the level has none.
    Character* UnbeatableCharacter();
    /// Announces that play begins, as the prepare panel's first press does.
    void StartPlay();
    /// Status of the path between two points of the mesh.
    platform::NavMeshPathStatus PathStatus(platform::Vector3 from, platform::Vector3 to);
    /// The scene of every row of the level table the game loads, in table order.
    static std::vector<std::string> ShippedLevelScenes();

private:
    platform::LoadError error_;
};

/// Points where an area may put an enemy, at the spawner's height: the centre and rings inside
/// a disc area, the ring and both edges of its band for a ring area.
std::vector<platform::Vector3> SpawnSamples(const SpawnArea& area, float height);

/// The scene names of the level table's source file, read without a world (for listing
/// parameterised tests before any world exists).
std::vector<std::string> ShippedLevelScenesForListing();

}  // namespace brelka::test
