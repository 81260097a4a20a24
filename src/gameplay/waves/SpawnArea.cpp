/*
 * Hands the visitor the centre, the two distances and the inside flag by name.
 */
#include "gameplay/waves/SpawnArea.h"

#include "platform/scene/Fields.h"

void VisitFields(SpawnArea& a, platform::FieldVisitor& v) {
    platform::Field(v, "position", a.position);
    platform::Field(v, "range", a.range);
    platform::Field(v, "tolerance", a.tolerance);
    platform::Field(v, "inside", a.inside);
}
