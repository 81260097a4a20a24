// The built-in meshes a renderer can name, all about the origin with unit size:
//   "Cube" (also "Box"): 1 m edges.        "Sphere": 1 m diameter.
//   "Capsule": 1 m diameter, 2 m tall.     "Cylinder": 1 m diameter, 2 m tall.
//   "Plane": 10 x 10 m in x and z, facing +y.   "Quad": 1 x 1 m in x and y, facing -z.
//   "Disc": 1 m diameter in x and z, facing +y (blob shadows, zones).
//   "Ring": a flat annulus facing +y, outer diameter 1 m, inner 0.9 m (aim ring).
//   "Cone": 1 m base diameter, 1 m tall, apex at +y (target marker: turn it over).
#pragma once

#include <optional>
#include <string_view>

#include "platform/gl/MeshData.h"

namespace platform {

/// The primitive of that name (case-sensitive), or none.
std::optional<MeshData> BuildPrimitiveMesh(std::string_view name);

}  // namespace platform
