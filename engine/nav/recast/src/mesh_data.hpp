#pragma once
// The built mesh, shared (immutable) by a NavMesh and the crowds made from it.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/math/random.hpp"
#include "engine/math/types.hpp"

namespace engine::nav::detail {

// Every walkable polygon carries this flag: Detour's default filter refuses polygons with no flags.
inline constexpr unsigned short kWalkableFlag = 0x01;

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
using QueryPtr = std::unique_ptr<dtNavMeshQuery, QueryDeleter>;

struct MeshData {
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  // For random points: polygons with the running total of their area.
  std::vector<dtPolyRef> polygons;
  std::vector<float> cumulativeArea;
  float totalArea = 0.0f;
  Vec3 boundsMin{0.0f};
  Vec3 boundsMax{0.0f};
  float agentRadius = 0.0f;
  float agentHeight = 0.0f;

  const dtMeshTile* tile() const;
};

// Takes ownership of Detour tile data (allocated with dtAlloc) and indexes it. Null on failure, with
// the reason in error.
std::shared_ptr<const MeshData> makeMeshData(unsigned char* tileData, int tileDataSize, std::string& error);

QueryPtr makeQuery(const MeshData& data, int maxNodes);
const dtQueryFilter& walkableFilter();

struct NearestPoint {
  dtPolyRef ref = 0;
  Vec3 point{0.0f};
  float distance = 0.0f;
};
// The polygon Detour's findNearestPoly picks in a box of half size `reach` about source, and its nearest point;
// false when the box holds none.
bool nearestPoly(const dtNavMeshQuery& query, const Vec3& source, float reach, dtPolyRef& ref, Vec3& point);
// Nearest mesh point within radius (straight-line) of source; false when there is none.
bool findNearest(const dtNavMeshQuery& query, const MeshData& data, const Vec3& source, float radius,
                 NearestPoint& out);

// Uniform by area; false on an empty mesh.
bool randomPoint(const dtNavMeshQuery& query, const MeshData& data, Xorshift128& random, Vec3& out);

inline const float* ptr(const Vec3& v) { return &v.x; }
inline float* ptr(Vec3& v) { return &v.x; }
inline Vec3 vec(const float* v) { return Vec3(v[0], v[1], v[2]); }

}  // namespace engine::nav::detail
