#include "gameplay/level/Entity.h"

#include <algorithm>

#include "platform/scene/Fields.h"

void Entity::SetHealth(float value) {
    health = std::clamp(value, 0.0f, std::max(maxHealth, 0.0f));
}

void Entity::SetMaxHealth(float value) {
    maxHealth = std::max(value, 0.0f);
}

float Entity::NormalizeHealth() const {
    if (maxHealth == 0)
        return 0;
    return std::clamp(health / maxHealth, 0.0f, 1.0f);
}

void Entity::Hit(float attack) {
    if (health <= 0)
        return;
    SetHealth(health - attack);
    if (health <= 0)
        OnBreak();
    else
        OnHit();
}

void Entity::EditableFields(Entity& e, platform::FieldVisitor& v) {
    platform::Field(v, "health", e.health);
}

void Entity::Awake() {
    maxHealth = std::max(health, 0.0f);
    OnInit();
}
