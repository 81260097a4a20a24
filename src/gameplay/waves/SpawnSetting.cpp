/*
 * Hands the visitor the wave's timing, its enemy count and its whole nested weight.
 */
#include "gameplay/waves/SpawnSetting.h"

#include "platform/scene/Fields.h"

void VisitFields(SpawnSetting& s, platform::FieldVisitor& v) {
    platform::Field(v, "delay", s.delay);
    platform::Field(v, "interval", s.interval);
    platform::Field(v, "count", s.count);
    platform::Field(v, "weight", s.weight);
}
