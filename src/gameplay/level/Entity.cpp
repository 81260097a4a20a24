#include "gameplay/level/Entity.h"

#include <algorithm>
#include <array>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/Fields.h"

namespace {

// Whether c's class derives from Entity. A bullet that strikes a wall asks it of every component
// of the wall and of its ancestors, and the class hierarchy search of a failing cast is most of
// that cost; a class's answer never changes, so it is kept per class (a level has a few dozen).
bool IsEntity(const platform::Component& c) {
    struct Known {
        const std::type_info* type;
        bool entity;
    };
    static std::array<Known, 64> known;
    static std::size_t count = 0;
    const std::type_info* type = &typeid(c);
    for (std::size_t i = 0; i < count; ++i)
        if (known[i].type == type)
            return known[i].entity;
    const bool entity = dynamic_cast<const Entity*>(&c) != nullptr;
    if (count < known.size())
        known[count++] = Known{type, entity};
    return entity;
}

}  // namespace

Entity* Entity::InParent(const platform::GameObject& object) {
    // As GetComponentInParent<Entity>: the first live entity of the object, then of each ancestor.
    for (const platform::Transform* t = object.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (IsEntity(*c) && !c->IsDestroyPending())
                return static_cast<Entity*>(c.get());
    return nullptr;
}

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
