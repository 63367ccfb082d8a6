#pragma once
// NavMeshSurface: the navigation mesh of the scene. When created (at scene load, or when added in code) it builds
// the mesh from every enabled NavMeshSource on an active object of the loaded scenes, and makes it the mesh of
// its world's NavigationService: agents walk on it and Navigation::nearestPoint queries it. One per world is
// expected; a second one replaces the first as the current mesh, with a warning.
//
// With bakeFile set, the mesh comes from that file (relative paths are inside the content folder) when the file
// was made from the same sources and settings: a hash of both (positions rounded to a tenth of a millimetre,
// turns to a thousandth of a degree) is kept beside it, in "<bakeFile>.inputs". Otherwise the mesh is built, and
// the file written when bake writing is on (the default; the game turns it off, so running it never rewrites its
// content, and the content tools' baker turns it on). A stale or damaged bake is reported. The time taken is
// logged either way.
#include <string>

#include "engine/nav/recast/build_settings.hpp"
#include "engine/nav/recast/nav_mesh.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class NavMeshSurface : public Component {
 public:
  // The agent the mesh is built for: the walkable area keeps agentRadius away from walls and obstacles. [m]
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  // Highest step walked up. [m]
  float agentMaxClimb = 0.4f;
  // Steepest walkable ground. [degrees, 0..90)
  float agentMaxSlope = 45.0f;
  // Voxel size on the ground plane; smaller is more precise and slower. [m]
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  std::string bakeFile;

  // Collects the sources and builds (or loads) the mesh now; on success it becomes the service's current mesh.
  // False with a logged error when no walkable area results (the previous mesh, if any, stays).
  bool rebuild();
  const nav::NavMesh& mesh() const { return mesh_; }
  bool isBuilt() const { return mesh_.isBuilt(); }
  bool loadedFromBakeFile() const { return loadedFromBake_; }
  // Whether the last build wrote the bake file.
  bool wroteBakeFile() const { return wroteBake_; }
  // Process-wide: whether a build writes the bake file of its surface.
  static void setBakeWriting(bool on);
  static bool bakeWriting();
  float lastBuildMilliseconds() const { return lastBuildMilliseconds_; }

  // The build input of the whole world, as rebuild() would gather it.
  nav::NavMeshGeometry collectSources() const;
  nav::NavMeshBuildSettings buildSettings() const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  bool loadOrBuild(const nav::NavMeshGeometry& geometry);

  nav::NavMesh mesh_;
  bool loadedFromBake_ = false;
  bool wroteBake_ = false;
  float lastBuildMilliseconds_ = 0.0f;
};

}  // namespace engine
