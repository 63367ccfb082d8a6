#pragma once
// NavMeshSource: marks its scene object as input of the navigation mesh. This marker is the only rule: objects
// without one are never part of the mesh, whatever their tag, layer or renderer.
//
// The shape is the object's MeshRenderer shape (see MeshShape), placed, turned and scaled by the transform; an
// object without a MeshRenderer counts as a 1 m box. Shapes other than box and plane count as their bounding box
// (x = diameter, y = height).
// - Walkable: the shape's top face is ground (a plane is its own top face). Slopes steeper than the surface's
//   agentMaxSlope are dropped by the build.
// - Obstacle: the shape's footprint, grown by the agent radius, is cut out of the ground below its top (a
//   building). Only its turn about +Y counts.
// Sources are read when the NavMeshSurface builds; moving one later changes nothing until the next build.
#include "engine/nav/recast/geometry.hpp"
#include "engine/scene/component.hpp"

namespace engine {

enum class NavMeshSourceKind { Walkable = 0, Obstacle = 1 };

class NavMeshSource : public Component {
 public:
  NavMeshSourceKind kind = NavMeshSourceKind::Walkable;

  // Adds this source's shape to the build input, in world space.
  void appendTo(nav::NavMeshGeometry& geometry) const;
};

}  // namespace engine
