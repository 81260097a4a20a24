// The four values of an enemy that waves scale by weight.
#pragma once

struct EnemyValue {
    float health = 0;  ///< maximum health
    float speed = 0;   ///< navigation agent speed, m/s
    float attack = 0;  ///< damage of one blow
    float mass = 0;    ///< rigid body mass, kg
};
