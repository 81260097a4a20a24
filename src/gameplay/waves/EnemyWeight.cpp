/*
 * Hands the visitor the four multipliers, each paired with the name that identifies it.
 */
#include "gameplay/waves/EnemyWeight.h"

#include "platform/scene/Fields.h"

void VisitFields(EnemyWeight& w, platform::FieldVisitor& v) {
    platform::Field(v, "mass", w.mass);
    platform::Field(v, "health", w.health);
    platform::Field(v, "speed", w.speed);
    platform::Field(v, "attack", w.attack);
}
