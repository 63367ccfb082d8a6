/*
 * Turns ground triangles and obstacle boxes into the data of one Detour tile by running the Recast
 * stages in order. The input is checked, then the triangles are classed by slope and rasterised
 * into voxels, which are filtered and compacted. Obstacle footprints and a margin of the agent's
 * radius are cut out, and what is left becomes regions, contours, polygons and a detail mesh. Each
 * stage reads the result of earlier ones, so the order is fixed. The first stage that fails ends
 * the build with a message and an empty tile.
 */
#include "build.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdarg>
#include <memory>
#include <vector>

#include "mesh_data.hpp"

namespace engine::nav::detail {
namespace {

// Keeps Recast's own error text so a failed step can say why.
class BuildContext : public rcContext {
 public:
  // Logging stays on so that doLog() is called; the timers are switched off.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    // Keeps only the latest error; warnings and progress messages are dropped.
    if (category == RC_LOG_ERROR) lastError.assign(message, static_cast<std::size_t>(length));
  }
};

// Recast objects come from its own allocator and must go back through the matching rcFree
// function. These deleters let unique_ptr do that on every early return of buildTile().
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Returns the first problem found, or an empty string when the input can be built.
std::string validate(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
  // Written as !(x > 0) rather than x <= 0 so that NaN is refused too, since every ordered
  // comparison with NaN is false.
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return "cell size and cell height must be positive";
  if (!(s.agentRadius >= 0.0f) || !(s.agentHeight > 0.0f) || !(s.agentMaxClimb >= 0.0f))
    return "agent radius and climb must be >= 0 and agent height > 0";
  if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) return "agent max slope must be in [0, 90) degrees";
  if (s.maxVerticesPerPolygon < 3 || s.maxVerticesPerPolygon > DT_VERTS_PER_POLYGON)
    return "max vertices per polygon must be in [3, 6]";
  if (geometry.indices.empty()) return "the geometry has no triangles";
  if (geometry.indices.size() % 3 != 0) return "the index count is not a multiple of 3";
  for (std::size_t i = 0; i < geometry.indices.size(); ++i) {
    // With 5 vertices, a value of 7 at index position 4 reads "triangle 1 refers to vertex 7 of
    // 5", as 4 / 3 is 1.
    if (geometry.indices[i] >= geometry.vertices.size())
      return "triangle " + std::to_string(i / 3) + " refers to vertex " + std::to_string(geometry.indices[i]) + " of " +
             std::to_string(geometry.vertices.size());
  }
  for (std::size_t i = 0; i < geometry.vertices.size(); ++i) {
    if (!finite(geometry.vertices[i])) return "vertex " + std::to_string(i) + " is not finite";
  }
  for (std::size_t i = 0; i < geometry.obstacles.size(); ++i) {
    const NavObstacleBox& box = geometry.obstacles[i];
    if (!finite(box.center) || !finite(box.halfExtents) || !std::isfinite(box.yawDegrees))
      return "obstacle " + std::to_string(i) + " is not finite";
    if (box.halfExtents.x < 0.0f || box.halfExtents.y < 0.0f || box.halfExtents.z < 0.0f)
      return "obstacle " + std::to_string(i) + " has a negative half extent";
  }
  return {};
}

// Walkable by slope whatever the winding: authored meshes come in both conventions.
std::vector<unsigned char> triangleAreas(const NavMeshGeometry& geometry, float maxSlopeDegrees) {
  // The vertical part of a unit normal is the cosine of the slope: 1 for flat ground, 0 for a
  // wall. A limit of 45 degrees gives about 0.707, so a 30 degree slope, at 0.866, passes.
  const float minUp = std::cos(glm::radians(maxSlopeDegrees));
  std::vector<unsigned char> areas(geometry.triangleCount(), RC_NULL_AREA);
  for (std::size_t t = 0; t < areas.size(); ++t) {
    const Vec3& a = geometry.vertices[geometry.indices[t * 3]];
    const Vec3& b = geometry.vertices[geometry.indices[t * 3 + 1]];
    const Vec3& c = geometry.vertices[geometry.indices[t * 3 + 2]];
    const Vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // A degenerate triangle has a zero-length normal; the first test avoids the division and
    // leaves it unwalkable. The absolute value makes both windings count alike.
    if (length > 0.0f && std::fabs(normal.y) / length > minUp) areas[t] = RC_WALKABLE_AREA;
  }
  return areas;
}

void markObstacles(rcContext& context, const NavMeshGeometry& geometry, const NavMeshBuildSettings& s,
                   rcCompactHeightfield& chf) {
  for (const NavObstacleBox& box : geometry.obstacles) {
    // Rotation about +Y taking +Z towards +X for positive yaw.
    const float yaw = glm::radians(box.yawDegrees);
    // At a yaw of 90 degrees axisZ becomes (1, 0, 0) and axisX becomes (0, 0, -1).
    const Vec3 axisX(std::cos(yaw), 0.0f, -std::sin(yaw));
    const Vec3 axisZ(std::sin(yaw), 0.0f, std::cos(yaw));
    const Vec3 ex = axisX * box.halfExtents.x;
    const Vec3 ez = axisZ * box.halfExtents.z;
    // The corners go around the footprint in order, because Recast expects the outline of a convex
    // polygon; swapping two would make it cross itself.
    const Vec3 corners[4] = {box.center - ex - ez, box.center - ex + ez, box.center + ex + ez, box.center + ex - ez};
    float verts[12];
    for (int i = 0; i < 4; ++i) {
      verts[i * 3] = corners[i].x;
      verts[i * 3 + 1] = corners[i].y;
      verts[i * 3 + 2] = corners[i].z;
    }
    // Ground spans sit up to one climb step (and a voxel of rounding) below a box standing on them.
    const float bottom = box.center.y - box.halfExtents.y - s.agentMaxClimb - s.cellHeight;
    // A box centred at height 1 with half height 1, a climb of 0.4 and cells 0.2 high covers -0.6
    // to 2, so the ground at 0 beneath it is cut out.
    const float top = box.center.y + box.halfExtents.y;
    rcMarkConvexPolyArea(&context, verts, 4, bottom, top, RC_NULL_AREA, chf);
  }
}

}  // namespace

// On success error is empty and tile holds the new data. The tile is reset first, so a failure at
// any stage leaves it empty.
bool buildTile(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s, TileData& tile, std::string& error) {
  tile = {};
  error = validate(geometry, s);
  if (!error.empty()) return false;

  BuildContext context;
  rcConfig config{};
  config.cs = s.cellSize;
  config.ch = s.cellHeight;
  config.walkableSlopeAngle = s.agentMaxSlope;
  // Recast takes these in whole cells, rounded to the cautious side: headroom and radius up, climb
  // down. With the default settings, a radius of 0.5 over 0.3 cells is 1.67 and becomes 2 cells,
  // or 0.6 m.
  config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  config.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  config.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  config.maxSimplificationError = s.maxEdgeError / s.cellSize;
  // Areas are counted in cells and truncated: 6 m² at 0.3 m cells is 66.67, so 66 cells.
  config.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
  config.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
  config.maxVertsPerPoly = s.maxVerticesPerPolygon;
  // A spacing under 0.9 of a cell is finer than the voxels can resolve, so it becomes 0, which
  // turns the height sampling off.
  config.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0.0f : s.detailSampleDistance;
  config.detailSampleMaxError = s.detailSampleMaxError;

  // The first vertex exists: validate() required at least one index, and each index to be within
  // the vertex list.
  const auto* vertexData = &geometry.vertices[0].x;
  const int vertexCount = static_cast<int>(geometry.vertices.size());
  // Vec3 is three packed floats, which is the layout Recast reads.
  static_assert(sizeof(Vec3) == 3 * sizeof(float));
  rcCalcBounds(vertexData, vertexCount, config.bmin, config.bmax);
  // Voxels report a surface at the top of its span, rounded up by up to one cell height: a floor
  // exactly on a cell boundary would come out a whole cell high. Starting half a cell lower and
  // lowering the result by that half leaves the error within half a cell either way.
  const float heightBias = 0.5f * config.ch;
  // Must happen before the grid is made, as every later height is counted from bmin. The same bias
  // is taken off the detail vertices and the tile bounds further down, so the three places have to
  // change together.
  config.bmin[1] -= heightBias;
  // Room above the highest surface for the agent to stand.
  config.bmax[1] += s.agentHeight;
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
  // The grid's height is its extent along z, not upwards. Extents are rounded to the nearest cell,
  // so with 0.3 m cells a level under 0.15 m wide gets width 0 and stops here.
  if (config.width <= 0 || config.height <= 0) {
    error = "the geometry is empty on the ground plane";
    return false;
  }
  // Multiplied as long long, because a huge level could overflow int: 100000 x 100000 cells is 10
  // billion.
  if (static_cast<long long>(config.width) * config.height > 4000LL * 4000LL) {
    error = "the geometry spans " + std::to_string(config.width) + " x " + std::to_string(config.height) +
            " cells, more than one tile of 4000 x 4000: use a larger cell size";
    return false;
  }

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                                     config.ch)) {
    error = "out of memory for the height field";
    return false;
  }
  // Triangles that are too steep are rasterised as well, with the null area, so walls still fill
  // voxels and block the way.
  const std::vector<unsigned char> areas = triangleAreas(geometry, s.agentMaxSlope);
  const auto* indices = reinterpret_cast<const int*>(geometry.indices.data());
  static_assert(sizeof(int) == sizeof(std::uint32_t));
  if (!rcRasterizeTriangles(&context, vertexData, vertexCount, indices, areas.data(), static_cast<int>(areas.size()),
                            *solid, config.walkableClimb)) {
    error = "rasterising the triangles failed: " + context.lastError;
    return false;
  }
  // This filter makes low obstacles such as kerbs walkable when they are within one climb step of
  // walkable ground. It has to run before the ledge filter, whose result it would otherwise
  // override. The last filter removes spans without headroom for the agent.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *chf)) {
    error = "building the compact height field failed: " + context.lastError;
    return false;
  }
  // The later stages read only the compact field, so the larger one is freed early to lower peak
  // memory.
  solid.reset();

  // Footprints first, so the erosion below also keeps agents a radius away from the buildings.
  markObstacles(context, geometry, s, *chf);
  if (!rcErodeWalkableArea(&context, config.walkableRadius, *chf)) {
    error = "eroding the walkable area failed: " + context.lastError;
    return false;
  }

  // Stays false for a value outside the enum, which then ends in the error below.
  bool regions = false;
  switch (s.partition) {
    case NavPartition::Watershed:
      // Of the three methods, only the watershed one needs the distance field, and it must be
      // built first.
      regions = rcBuildDistanceField(&context, *chf) &&
                rcBuildRegions(&context, *chf, 0, config.minRegionArea, config.mergeRegionArea);
      break;
    case NavPartition::Monotone:
      regions = rcBuildRegionsMonotone(&context, *chf, 0, config.minRegionArea, config.mergeRegionArea);
      break;
    // This method takes no merge size, so mergeRegionArea has no effect with it.
    case NavPartition::Layers: regions = rcBuildLayerRegions(&context, *chf, 0, config.minRegionArea); break;
  }
  if (!regions) {
    error = "building regions failed: " + context.lastError;
    return false;
  }

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *chf, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
    error = "building contours failed: " + context.lastError;
    return false;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polyMesh(rcAllocPolyMesh());
  if (!polyMesh || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polyMesh)) {
    error = "building polygons failed: " + context.lastError;
    return false;
  }
  // Recast does not treat an empty result as an error. Caught here, it gets a message that points
  // to the likely settings.
  if (polyMesh->npolys == 0) {
    error = "no walkable area is left (check the slope, the agent size and the obstacles)";
    return false;
  }
  // Polygons refer to their vertices by 16-bit indices, which bounds what one tile can hold.
  if (polyMesh->nverts >= 0xffff) {
    error = "the mesh has " + std::to_string(polyMesh->nverts) + " vertices, more than one tile holds";
    return false;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detailMesh(rcAllocPolyMeshDetail());
  if (!detailMesh || !rcBuildPolyMeshDetail(&context, *polyMesh, *chf, config.detailSampleDist,
                                            config.detailSampleMaxError, *detailMesh)) {
    error = "building the detail mesh failed: " + context.lastError;
    return false;
  }

  // Detail vertices are in world units, so each one is lowered itself. The polygon vertices are
  // cell counts from bmin and move with the bounds below.
  for (int i = 0; i < detailMesh->nverts; ++i) detailMesh->verts[i * 3 + 1] -= heightBias;
  for (int i = 0; i < polyMesh->npolys; ++i) {
    // Detour's query filters select polygons by flags, and one with no flag set is skipped by the
    // default filter.
    polyMesh->flags[i] = polyMesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  // The arrays are only borrowed: Detour copies them into one block, so both meshes may be freed
  // on return. Fields left at zero mean no off-mesh links and tile position (0, 0).
  dtNavMeshCreateParams params{};
  params.verts = polyMesh->verts;
  params.vertCount = polyMesh->nverts;
  params.polys = polyMesh->polys;
  params.polyAreas = polyMesh->areas;
  params.polyFlags = polyMesh->flags;
  params.polyCount = polyMesh->npolys;
  params.nvp = polyMesh->nvp;
  params.detailMeshes = detailMesh->meshes;
  params.detailVerts = detailMesh->verts;
  params.detailVertsCount = detailMesh->nverts;
  params.detailTris = detailMesh->tris;
  params.detailTriCount = detailMesh->ntris;
  // In metres here, unlike the cell counts in config.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, polyMesh->bmin);
  rcVcopy(params.bmax, polyMesh->bmax);
  params.bmin[1] -= heightBias;
  params.bmax[1] -= heightBias;
  params.cs = config.cs;
  params.ch = config.ch;
  // The tree of bounding boxes lets Detour find the polygons near a point without testing each
  // one.
  params.buildBvTree = true;

  // The block comes from Detour's allocator, so it has to be released with dtFree() or by a
  // dtNavMesh that was given ownership.
  if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) {
    error = "creating the navigation data failed";
    tile = {};
    return false;
  }
  return true;
}

}  // namespace engine::nav::detail
