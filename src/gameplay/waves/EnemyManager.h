// A level's enemy waves. Sits on the level controller's scene object and owns the "Enemy" pool.
// Each wave announces its countdown, then spawns its enemies one after another at random points
// of the spawn areas; the next wave begins once the last enemy of the previous one has finished
// dying. Enemies get the template's values scaled by the wave's weight while the character is
// in a home zone, and by the fever weight while it is not.
#pragma once

#include <vector>

#include "foundation/Pool.h"
#include "gameplay/enemy/EnemyValue.h"
#include "gameplay/waves/EnemyWeight.h"
#include "gameplay/waves/SpawnArea.h"
#include "gameplay/waves/SpawnSetting.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/scene/Template.h"

class Enemy;
class IEvent;

namespace platform {
class FieldVisitor;
}

class EnemyManager : public platform::Component {
public:
    /// The editable fields of documents.
    static void EditableFields(EnemyManager& c, platform::FieldVisitor& v);

    /// The enemy that the pool copies.
    platform::Template<Enemy> source;
    /// Weight while the character is outside every home zone.
    EnemyWeight feverWeight;
    /// Where enemies appear; spawning needs at least one.
    std::vector<SpawnArea> areas;
    /// The waves, in order.
    std::vector<SpawnSetting> settings;

    /// The "Enemy" pool, registered on creation (reused when an earlier level made it).
    Utility::Pool<Enemy*>* pool = nullptr;

    /// Every wave has finished spawning.
    bool IsEnd() const { return currentIndex_ == static_cast<int>(settings.size()); }
    /// Index of the next wave; also the number of waves that have finished spawning.
    int CurrentIndex() const { return currentIndex_; }
    /// A wave's spawn routine is running.
    bool Spawning() const { return spawning_; }
    /// At least one wave has begun.
    bool Started() const { return start_; }
    /// The running (or last) wave's weight.
    const EnemyWeight& CurrentWeight() const { return currentWeight_; }
    /// The template's own values, read on the first frame.
    const EnemyValue& DefaultEnemyValue() const { return defalutEnemyValue_; }

    /// Lets every active enemy think, on frames whose count is a multiple of 4 and only while
    /// this component is enabled.
    void Think();
    /// Re-weights the active enemies (fever weight when true, the wave's when false) and
    /// refills their health.
    void Fever(bool fever);
    /// Sets the enemy's values to the template's scaled by weight.
    void SetEnemyValueWithWeight(Enemy& enemy, const EnemyWeight& weight);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Enemy* Create();
    bool OnGamePlaying(const IEvent& evt);
    void SpawnNext();
    platform::Routine SpawnRoutine();
    void SpawnOne();
    platform::Vector3 SpawnPoint(const SpawnArea& area);

    EnemyValue defalutEnemyValue_;
    EnemyWeight currentWeight_;
    int currentIndex_ = 0;
    bool spawning_ = false;
    bool start_ = false;
    bool reportedNoSource_ = false;
    bool reportedOffMesh_ = false;
};
