#include "gameplay/GameplayComponents.h"

#include "gameplay/enemy/AnimationCallback.h"
#include "gameplay/enemy/AttackBehaviour.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/enemy/EnemyAnimator.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/waves/EnemyManager.h"
#include "gameplay/zones/HomePlace.h"
#include "gameplay/zones/Obstacle.h"
#include "gameplay/zones/ObstaclePlace.h"
#include "gameplay/zones/PathProbe.h"
#include "gameplay/zones/Shop.h"
#include "gameplay/zones/TriggerCallback.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

using platform::Field;
using platform::FieldVisitor;

namespace {

void VisitCameraController(CameraController& c, FieldVisitor& v) {
    Field(v, "cart", c.cart);
    Field(v, "cm1", c.cm1);
    Field(v, "cm2", c.cm2);
    Field(v, "cm3", c.cm3);
}

}  // namespace

// One line per type; the field walks sit above (or in the type, as T::EditableFields).
void RegisterGameplayComponents(platform::ComponentRegistry& registry) {
    registry.Register<CameraController>(VisitCameraController);
    registry.Register<Enemy>(Enemy::EditableFields);
    registry.Register<AttackBehaviour>(AttackBehaviour::EditableFields);
    registry.Register<EnemyAnimator>();
    registry.Register<AnimationCallback>();
    registry.Register<EnemyManager>(EnemyManager::EditableFields);
    registry.Register<Obstacle>(Obstacle::EditableFields);
    registry.Register<ObstaclePlace>(ObstaclePlace::EditableFields);
    registry.Register<HomePlace>();
    registry.Register<Shop>();
    registry.Register<TriggerCallback>();
    registry.Register<PathProbe>(PathProbe::EditableFields);
}
