// One wave: a countdown, then count enemies, one every interval.
#pragma once

#include "gameplay/waves/EnemyWeight.h"

struct SpawnSetting {
    /// Seconds before the wave's first interval; above 0 it is announced as "CountDown".
    float delay = 0;
    /// Seconds before each enemy (the first one too); 0 spawns the whole wave in one frame.
    float interval = 0;
    /// Enemies in the wave.
    int count = 0;
    /// Scales the template's values while the character is in a home zone.
    EnemyWeight weight;
};

/// The editable fields "delay", "interval", "count", "weight".
void VisitFields(SpawnSetting& s, platform::FieldVisitor& v);
