/*
 * Tests at intervals whether each spawn area still has a complete path to the home zone. Start
 * resolves the two references, sizes the flags and probes once; Update repeats Refresh when its
 * time has come. Refresh asks AreaOpen for each area, which turns the area into one or more points
 * and passes them to PointOpen for the navigation query. The results stay in sealed_, which the
 * query methods read without probing again.
 */
#include "gameplay/zones/PathProbe.h"

#include <algorithm>

#include "diagnostics/Debugger.h"
#include "foundation/MathFunction.h"
#include "gameplay/waves/EnemyManager.h"
#include "gameplay/zones/HomePlace.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/Fields.h"

using platform::Vector3;

void PathProbe::Start() {
    if (!enemyManager)
        enemyManager = world().FindObjectOfType<EnemyManager>();
    if (!home)
        home = world().FindObjectOfType<HomePlace>();
    if (!enemyManager || !home)
        BK::Debugger::LogError("[Brelka] PathProbe '" + name() + "' needs an EnemyManager and a HomePlace");
    // Areas start as open, so the first Refresh calls OnChanged only if it finds a sealed one. The
    // size is fixed here and does not follow later changes to the area list.
    sealed_.assign(enemyManager ? enemyManager->areas.size() : 0, 0);
    Refresh();
}

void PathProbe::Update() {
    double now = world().time().time();
    if (now < nextProbe_)
        return;
    Refresh();
}

bool PathProbe::IsSealed(int area) const {
    return area >= 0 && area < AreaCount() && sealed_[static_cast<std::size_t>(area)] != 0;
}

bool PathProbe::AllSealed() const {
    // all_of is true for an empty range, so the empty case is excluded first.
    return !sealed_.empty() && std::all_of(sealed_.begin(), sealed_.end(), [](char s) { return s != 0; });
}

void PathProbe::Refresh() {
    // A negative interval counts as 0. With 0.25, a probe at 10 s puts the next at 10.25 s, and a
    // direct call to Refresh postpones the timed one too.
    nextProbe_ = world().time().time() + std::max(interval, 0.0f);
    EnemyManager* manager = enemyManager.Get();
    HomePlace* target = home.Get();
    // Without both ends nothing can be probed, and the flags keep their last values.
    if (!manager || !target)
        return;
    const Vector3 to = target->transform()->position();
    bool changed = false;
    // The area list may have shrunk or grown since Start; the smaller size keeps both index reads
    // in range.
    std::size_t count = std::min(sealed_.size(), manager->areas.size());
    for (std::size_t i = 0; i < count; ++i) {
        char sealed = AreaOpen(i, to) ? 0 : 1;
        if (sealed != sealed_[i]) {
            sealed_[i] = sealed;
            changed = true;
        }
    }
    // One call per probe, after the flags are updated, so a handler reads a consistent state
    // however many areas changed.
    if (changed)
        OnChanged();
}

bool PathProbe::AreaOpen(std::size_t area, Vector3 to) {
    const SpawnArea& a = enemyManager->areas[area];
    // Enemies appear at the spawner's height, so the probe starts there too.
    const float height = enemyManager->transform()->position().y;
    // An area that spawns anywhere inside its circle is judged by its centre alone.
    if (a.inside)
        return PointOpen(Vector3(a.position.x, height, a.position.z), to);
    const int samples = std::max(ringSamples, 1);
    for (int s = 0; s < samples; ++s) {
        // Points are spread evenly by angle: 8 samples give 0, 45, 90 and so on up to 315 degrees.
        // One open point is enough to open the area.
        Vector3 p =
            BK::MathFunction::GetVectorTF(a.position, a.range, 360.0f * static_cast<float>(s) / samples);
        p.y = height;
        if (PointOpen(p, to))
            return true;
    }
    return false;
}

bool PathProbe::PointOpen(Vector3 from, Vector3 to) {
    platform::NavigationSystem& nav = platform::NavigationSystem::Of(world());
    Vector3 start, end;
    // Both ends are moved onto the mesh first. An end with no mesh within sampleDistance counts as
    // having no path.
    if (!nav.SamplePosition(from, sampleDistance, start) || !nav.SamplePosition(to, sampleDistance, end))
        return false;
    nav.CalculatePath(start, end, path_);
    // A partial path, which stops short of the home zone, does not count as open.
    return path_.status() == platform::NavMeshPathStatus::PathComplete;
}

void PathProbe::EditableFields(PathProbe& c, platform::FieldVisitor& v) {
    using platform::Field;
    Field(v, "enemyManager", c.enemyManager);
    Field(v, "home", c.home);
    Field(v, "interval", c.interval);
    Field(v, "ringSamples", c.ringSamples);
    Field(v, "sampleDistance", c.sampleDistance);
}
