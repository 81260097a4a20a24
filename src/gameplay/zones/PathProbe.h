// Tells, for every spawn area of the level's enemy waves, whether an enemy starting there could
// still walk to the home zone: "open" while a complete navigation path exists, "sealed" once
// pushed obstacles have cut every such path. Levels without a gun show it and are won by it.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshPath.h"

class EnemyManager;
class HomePlace;

namespace platform {
class FieldVisitor;
}

class PathProbe : public platform::Component {
public:
    /// The editable fields of documents.
    static void EditableFields(PathProbe& c, platform::FieldVisitor& v);

    /// The waves whose spawn areas are probed; the first EnemyManager of the level when unset.
    platform::Handle<EnemyManager> enemyManager;
    /// Where the paths lead; the first HomePlace of the level when unset.
    platform::Handle<HomePlace> home;
    /// Seconds of game time between two probes (0: every frame).
    float interval = 0.25f;
    /// Points probed on the ring of an area that spawns on its ring (at least 1).
    int ringSamples = 8;
    /// How far (metres) a probe point may lie from the navigation mesh and still count.
    float sampleDistance = 2;

    /// Number of spawn areas probed (those of the enemy waves when probing began).
    int AreaCount() const { return static_cast<int>(sealed_.size()); }
    /// No probe point of the area has a complete path to the home zone; false outside the range.
    bool IsSealed(int area) const;
    /// "sealed" or "open" (also "open" outside the range).
    std::string_view State(int area) const { return IsSealed(area) ? "sealed" : "open"; }
    /// Every area is sealed (false without areas).
    bool AllSealed() const;
    /// Probes every area now.
    void Refresh();
    /// Called after a probe that changed some area's state.
    platform::MulticastDelegate<void()> OnChanged;

    void Start() override;
    void Update() override;

private:
    bool AreaOpen(std::size_t area, platform::Vector3 to);
    bool PointOpen(platform::Vector3 from, platform::Vector3 to);

    std::vector<char> sealed_;  // per area; char, so the flags are plain bytes
    platform::NavMeshPath path_;
    double nextProbe_ = 0;
};
