#include "gameplay/GameplayComponents.h"

#include "gameplay/character/Character.h"
#include "gameplay/character/CharacterAnimator.h"
#include "gameplay/character/HealthBar.h"
#include "gameplay/character/LookAtCamera.h"
#include "gameplay/character/RigidbodyMovement.h"
#include "gameplay/enemy/AnimationCallback.h"
#include "gameplay/enemy/AttackBehaviour.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/enemy/EnemyAnimator.h"
#include "gameplay/guns/AimIndicator.h"
#include "gameplay/guns/Bullet.h"
#include "gameplay/guns/Gun.h"
#include "gameplay/guns/GunSystem.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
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

void VisitBullet(Bullet& b, FieldVisitor& v) {
    platform::LayerMaskField(v, "ignoreMask", b.ignoreMask);
    Field(v, "attack", b.attack);
    Field(v, "speed", b.speed);
}

}  // namespace

// One line per type; each type's field walk is its EditableFields, or one above.
void RegisterGameplayComponents(platform::ComponentRegistry& registry) {
    registry.Register<Core>();
    registry.Register<CameraController>(VisitCameraController);
    registry.Register<Character>(&Character::EditableFields);
    registry.Register<RigidbodyMovement>(&RigidbodyMovement::EditableFields);
    registry.Register<CharacterAnimator>();
    registry.Register<LookAtCamera>(&LookAtCamera::EditableFields);
    registry.Register<HealthBar>();
    registry.Register<GunSystem>(&GunSystem::EditableFields);
    registry.Register<Gun>(&Gun::EditableFields);
    registry.Register<Bullet>(VisitBullet);
    registry.Register<AimIndicator>(&AimIndicator::EditableFields);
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
