#pragma once
// A navigation mesh: the walkable surface of a level as convex polygons, built from ground triangles
// and obstacle boxes, with nearest-point and random-point queries.
//
// One mesh covers the level in a single tile (a ~120 x 120 m town at 0.3 m cells builds in well
// under 150 ms). The built data is immutable and shared: a NavCrowd made from this mesh keeps the
// data alive on its own, so rebuilding or destroying the NavMesh never leaves a crowd dangling (the
// crowd keeps using the old data until it is given the new mesh).
//
// Not thread-safe: queries use scratch state inside the mesh object.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/random.hpp"
#include "engine/math/types.hpp"
#include "engine/nav/recast/build_settings.hpp"
#include "engine/nav/recast/geometry.hpp"
#include "engine/nav/recast/hit.hpp"
#include "engine/nav/recast/status.hpp"

namespace engine::nav {

namespace detail {
struct MeshData;
}

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // --- Building and files -------------------------------------------------------------------------
  // Replaces the mesh with one built from the geometry. On failure the previous mesh is kept and the
  // status says why (empty or malformed geometry, bad settings, no walkable area left, too large).
  NavStatus build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {});
  // Writes the built mesh: a small header (magic, format version, size, checksum) then the mesh data.
  NavStatus save(const std::string& path) const;
  // Replaces the mesh with one saved by save(). A missing, truncated or damaged file, or one of
  // another format version, is refused with a message and the previous mesh is kept.
  NavStatus load(const std::string& path);
  // Back to the empty state: every query misses.
  void clear();

  bool isBuilt() const;
  int polygonCount() const;
  // Total walkable area. [m²]
  float area() const;
  // Axis-aligned bounds of the walkable polygons; both zero when empty.
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;
  // The agent dimensions the mesh was built for.
  float agentRadius() const;
  float agentHeight() const;

  // --- Queries ------------------------------------------------------------------------------------
  // True when a point of the mesh lies within radius of source (straight-line distance, no
  // obstruction check); hit then holds the nearest such point and its distance. On a miss hit is
  // reset to the miss value (see NavMeshHit). A non-finite source or a negative radius misses; an
  // infinite radius searches the whole mesh.
  bool nearestPoint(const Vec3& source, float radius, NavMeshHit& hit) const;
  // Walks from `from` towards `to` over the surface, the way a character slides along walls: the walk stops at the
  // mesh's boundary (buildings, the edge of the ground) and slides along it, and then keeps at least `clearance`
  // from the boundary where the surface allows (the mesh is already eroded by agentRadius; clearance adds to it).
  // The result is at the surface's height. Nothing when `from` lies farther than `searchRadius` from the mesh (so
  // the caller can keep its own move), or when the mesh is empty. Horizontal moves only: `to`'s height is ignored.
  std::optional<Vec3> moveAlongSurface(const Vec3& from, const Vec3& to, float clearance = 0.0f,
                                       float searchRadius = 4.0f) const;
  // A point drawn uniformly by area over the whole mesh, or nothing when the mesh is empty.
  std::optional<Vec3> randomPoint(Xorshift128& random) const;

  // Triangles of the mesh surface for debug drawing, three vertices each.
  std::vector<Vec3> debugTriangles() const;

 private:
  friend class NavCrowd;
  struct Impl;

  std::shared_ptr<const detail::MeshData> sharedData() const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::nav
