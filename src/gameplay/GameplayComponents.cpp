#include "gameplay/GameplayComponents.h"

#include "gameplay/character/Character.h"
#include "gameplay/character/CharacterAnimator.h"
#include "gameplay/character/HealthBar.h"
#include "gameplay/character/LookAtCamera.h"
#include "gameplay/character/RigidbodyMovement.h"
#include "gameplay/guns/AimIndicator.h"
#include "gameplay/guns/Bullet.h"
#include "gameplay/guns/Gun.h"
#include "gameplay/guns/GunSystem.h"
#include "gameplay/level/CameraController.h"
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
}
