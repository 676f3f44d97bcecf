#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Mesh.h"

// Builders of the basic shapes, centred on the origin unless a name says otherwise. The default
// sizes are the usual ones of scene editors, so authored scales carry over: a unit cube, a
// sphere of diameter 1, a cylinder and a capsule 2 tall and 1 wide, a 10 × 10 ground plane
// facing +Y and a unit quad facing −Z (towards a camera looking down +Z).
namespace engine::primitives {

Mesh Cube(Vector3 size = {1, 1, 1});
Mesh Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
// Axis along Y, capped at both ends.
Mesh Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
// Axis along Y; `height` includes both hemispheres and is raised to 2 × radius if below it.
Mesh Capsule(float radius = 0.5f, float height = 2, int segments = 24, int capRings = 8);
// In the XZ plane, facing +Y, split into `subdivisions` × `subdivisions` quads.
Mesh Plane(float width = 10, float depth = 10, int subdivisions = 10);
// In the XY plane, facing −Z.
Mesh Quad(float width = 1, float height = 1);
// A box whose edges and corners are rounded with `radius` (clamped to the smallest half-size),
// each rounding split into `segments` steps.
Mesh RoundedBox(Vector3 size, float radius, int segments = 4);
// A prism: `profile` is a simple polygon in the XY plane (either winding, concave allowed),
// extruded along Z from −depth / 2 to +depth / 2, with flat side walls and capped ends. To run
// the extrusion along another axis, append the result with a rotation (MeshBuilder::Append).
Mesh Extrude(const std::vector<Vector2>& profile, float depth);

}  // namespace engine::primitives
