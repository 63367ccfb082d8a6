#pragma once
// How a navigation mesh is voxelised and simplified. Every length is in metres and every angle in
// degrees; the defaults suit a town for human-sized agents.
//
// The agent dimensions are baked into the mesh: the walkable area is shrunk by agentRadius away from
// walls and obstacle footprints, so an agent's centre may stand anywhere on the mesh.

namespace engine::nav {

enum class NavPartition {
  // Best polygons (few long slivers); the slowest of the three.
  Watershed,
  // Fastest, but may produce long thin polygons.
  Monotone,
  // Between the two in speed and quality.
  Layers,
};

struct NavMeshBuildSettings {
  // Voxel size on the ground plane and vertically. Smaller is more precise and slower (quadratically).
  float cellSize = 0.3f;
  float cellHeight = 0.2f;

  // The agent the mesh is built for.
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  // Steps up to this height are walkable.
  float agentMaxClimb = 0.4f;
  // Surfaces steeper than this are not walkable. [0, 90)
  float agentMaxSlope = 45.0f;

  // Islands of walkable area smaller than this are dropped. [m²]
  float minRegionArea = 6.0f;
  // Regions smaller than this are merged into a neighbour when possible. [m²]
  float mergeRegionArea = 36.0f;
  // Longest polygon edge along a wall; 0 means no limit.
  float maxEdgeLength = 12.0f;
  // How far a simplified wall may stray from the voxel outline.
  float maxEdgeError = 0.4f;
  // Polygon vertex limit. [3, 6]
  int maxVerticesPerPolygon = 6;
  // Spacing of the height samples that fit the mesh to the ground; 0 disables the fitting. [m]
  float detailSampleDistance = 1.8f;
  // How far the fitted surface may stray from the ground.
  float detailSampleMaxError = 0.2f;

  NavPartition partition = NavPartition::Watershed;
};

}  // namespace engine::nav
