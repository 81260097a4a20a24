// Multipliers of a template enemy's values for one wave (or for fever).
#pragma once

namespace platform {
class FieldVisitor;
}

struct EnemyWeight {
    float mass = 1;
    float health = 1;
    float speed = 1;
    float attack = 1;
};

/// The editable fields "mass", "health", "speed", "attack".
void VisitFields(EnemyWeight& w, platform::FieldVisitor& v);
