#pragma once
// Navigation: static queries on the current world's navigation mesh (World::current(), through its
// NavigationService).
#include "engine/math/types.hpp"
#include "engine/nav/recast/hit.hpp"

namespace engine {

// position, distance, normal (always zero) and hit; see nav::NavMeshHit for the miss value.
using NavHit = nav::NavMeshHit;

struct Navigation {
  static constexpr int kAllAreas = -1;
  // The mesh has one area, "Walkable" (area 0, mask bit 0).
  static constexpr int kWalkableArea = 0;

  // True when a point of the mesh lies within radius of source (straight-line distance, no obstruction check)
  // in an area of areaMask; hit then holds the nearest such point. On a miss (no mesh or no service included)
  // hit reads position (+inf, +inf, +inf), distance +inf, hit false, and false is returned.
  static bool nearestPoint(const Vec3& source, NavHit& hit, float radius, int areaMask = kAllAreas);
  // The walk from `from` towards `to` over the mesh, slid along its boundary and kept `clearance` from it (see
  // nav::NavMesh::moveAlongSurface). False, with `reached` untouched, when there is no mesh or `from` is not near
  // it: the caller then moves as it would without a mesh.
  static bool moveAlongSurface(const Vec3& from, const Vec3& to, float clearance, Vec3& reached);
};

}  // namespace engine
