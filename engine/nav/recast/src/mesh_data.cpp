#include "mesh_data.hpp"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace engine::nav::detail {

// The mesh is initialised from a single block of tile data, so tile 0 is the whole of it.
const dtMeshTile* MeshData::tile() const {
  const dtNavMesh* navMesh = mesh.get();
  return navMesh ? navMesh->getTile(0) : nullptr;
}

namespace {

float polygonArea(const dtMeshTile& tile, const dtPoly& poly) {
  // Fan triangulation on the ground plane; polygons are convex.
  float area = 0.0f;
  const float* a = &tile.verts[poly.verts[0] * 3];
  // Triangle i joins corners 0, i - 1 and i, so a four-cornered polygon gives (0, 1, 2) and (0, 2,
  // 3).
  for (int i = 2; i < poly.vertCount; ++i) {
    const float* b = &tile.verts[poly.verts[i - 1] * 3];
    const float* c = &tile.verts[poly.verts[i] * 3];
    area += std::fabs(dtTriArea2D(a, b, c));
  }
  // dtTriArea2D gives twice the triangle's area.
  return 0.5f * area;
}

}  // namespace

std::shared_ptr<const MeshData> makeMeshData(unsigned char* tileData, int tileDataSize, std::string& error) {
  auto data = std::make_shared<MeshData>();
  data->mesh.reset(dtAllocNavMesh());
  if (!data->mesh) {
    // Ownership came with the call, so the block is freed on this path too; the caller must not
    // free it after a failure.
    dtFree(tileData);
    error = "out of memory allocating the navigation mesh";
    return nullptr;
  }
  // With DT_TILE_FREE_DATA a successful init makes the mesh free the block when it is destroyed,
  // so the later failure return must not free it.
  const dtStatus status = data->mesh->init(tileData, tileDataSize, DT_TILE_FREE_DATA);
  if (dtStatusFailed(status)) {
    // The mesh did not take ownership.
    dtFree(tileData);
    if (dtStatusDetail(status, DT_WRONG_MAGIC)) {
      error = "the mesh data is not a navigation tile";
    } else if (dtStatusDetail(status, DT_WRONG_VERSION)) {
      error = "the mesh data has an unsupported tile version";
    } else {
      error = "the mesh data could not be initialised";
    }
    return nullptr;
  }

  const dtMeshTile* tile = data->tile();
  if (!tile || !tile->header || tile->header->polyCount == 0) {
    error = "the mesh has no polygons";
    return nullptr;
  }
  const dtPolyRef base = data->mesh->getPolyRefBase(tile);
  bool first = true;
  for (int i = 0; i < tile->header->polyCount; ++i) {
    const dtPoly& poly = tile->polys[i];
    // Off-mesh connections are polygons too, but have no surface to measure or stand on.
    if (poly.getType() != DT_POLYTYPE_GROUND) continue;
    for (int v = 0; v < poly.vertCount; ++v) {
      const Vec3 p = vec(&tile->verts[poly.verts[v] * 3]);
      data->boundsMin = first ? p : glm::min(data->boundsMin, p);
      data->boundsMax = first ? p : glm::max(data->boundsMax, p);
      first = false;
    }
    data->totalArea += polygonArea(*tile, poly);
    // The base reference has polygon index 0, so or-ing in i gives the full reference. polygons
    // and cumulativeArea grow together and must stay the same length: areas 2, 3 and 5 are stored
    // as 2, 5 and 10.
    data->polygons.push_back(base | static_cast<dtPolyRef>(i));
    data->cumulativeArea.push_back(data->totalArea);
  }
  data->agentRadius = tile->header->walkableRadius;
  data->agentHeight = tile->header->walkableHeight;
  return data;
}

// The query keeps a plain pointer to the mesh, so data must outlive it.
QueryPtr makeQuery(const MeshData& data, int maxNodes) {
  QueryPtr query(dtAllocNavMeshQuery());
  if (query && data.mesh) query->init(data.mesh.get(), maxNodes);
  return query;
}

const dtQueryFilter& walkableFilter() {
  static const dtQueryFilter filter = [] {
    dtQueryFilter f;
    f.setIncludeFlags(kWalkableFlag);
    f.setExcludeFlags(0);
    return f;
  }();
  return filter;
}

namespace {

// Detour's nearest-polygon search measures every polygon overlapping the box, so a 10 m box over a fine town mesh
// costs hundreds of polygon tests. Boxes as tall as the whole search but narrower on the ground plane are searched
// first, and a box's answer is taken only when no polygon outside it could beat it, which gives the answer of the
// whole box exactly (same polygon, same point, same choice among equals).
constexpr float kFirstReach = 1.5f;
constexpr float kReachGrowth = 3.0f;
// Slack for rounding in Detour's closest-point arithmetic when comparing against a box's bound.
constexpr float kBoundSlack = 0.02f;

// The search Detour's findNearestPoly does, with its own measure of nearness kept (it is what decides between
// polygons): the squared distance to the closest point, or, for a point above or below a polygon, the squared
// height beyond one climb step.
class NearestQuery : public dtPolyQuery {
 public:
  NearestQuery(const dtNavMeshQuery& query, const float* center) : query_(query), center_(center) {}

  void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      // A polygon whose bounds are already further than the best so far cannot replace it (only a strictly
      // nearer one does), so its exact measure is not needed.
      if (bestSquared < FLT_MAX && cannotBeat(*tile, *polys[i])) continue;
      float closest[3];
      bool overPoly = false;
      query_.closestPointOnPoly(refs[i], center_, closest, &overPoly);
      float diff[3];
      dtVsub(diff, center_, closest);
      float d = 0.0f;
      if (overPoly) {
        d = dtAbs(diff[1]) - tile->header->walkableClimb;
        d = d > 0 ? d * d : 0;
      } else {
        d = dtVlenSqr(diff);
      }
      if (d < bestSquared) {
        dtVcopy(point, closest);
        bestSquared = d;
        ref = refs[i];
      }
    }
  }

  float bestSquared = FLT_MAX;
  dtPolyRef ref = 0;
  float point[3] = {0.0f, 0.0f, 0.0f};

 private:
  // Whether every point of the polygon (its outline and its detail surface) measures more than the best so far.
  bool cannotBeat(const dtMeshTile& tile, const dtPoly& poly) const {
    if (poly.getType() != DT_POLYTYPE_GROUND || !tile.detailMeshes) return false;
    float low[3], high[3];
    dtVcopy(low, &tile.verts[poly.verts[0] * 3]);
    dtVcopy(high, low);
    for (int v = 1; v < poly.vertCount; ++v) {
      dtVmin(low, &tile.verts[poly.verts[v] * 3]);
      dtVmax(high, &tile.verts[poly.verts[v] * 3]);
    }
    const dtPolyDetail& detail = tile.detailMeshes[&poly - tile.polys];
    for (int v = 0; v < detail.vertCount; ++v) {
      dtVmin(low, &tile.detailVerts[(detail.vertBase + static_cast<unsigned>(v)) * 3]);
      dtVmax(high, &tile.detailVerts[(detail.vertBase + static_cast<unsigned>(v)) * 3]);
    }
    float apart[3];
    for (int axis = 0; axis < 3; ++axis) {
      apart[axis] = std::max({low[axis] - center_[axis], center_[axis] - high[axis], 0.0f});
    }
    float bound = 0.0f;
    if (apart[0] == 0.0f && apart[2] == 0.0f) {
      // The point may stand over the polygon, which measures its height beyond one climb step.
      const float above = std::max(apart[1] - tile.header->walkableClimb, 0.0f);
      bound = above * above;
    } else {
      bound = apart[0] * apart[0] + apart[1] * apart[1] + apart[2] * apart[2];
    }
    // With room for rounding in Detour's own measure.
    return bound > bestSquared * (1.0f + 1e-4f) + 1e-6f;
  }

  const dtNavMeshQuery& query_;
  const float* center_;
};

}  // namespace

bool nearestPoly(const dtNavMeshQuery& query, const Vec3& source, float reach, dtPolyRef& ref, Vec3& point) {
  float half = std::min(kFirstReach, reach);
  while (half < reach) {
    // As tall as the whole search: a polygon of the whole box that this one misses lies beside it on the ground
    // plane, further than `half`, so it is not one the point stands over and it measures more than half squared.
    const Vec3 halfExtents(half, reach, half);
    NearestQuery nearest(query, ptr(source));
    if (dtStatusFailed(query.queryPolygons(ptr(source), ptr(halfExtents), &walkableFilter(), &nearest))) return false;
    if (nearest.ref == 0) {
      half *= kReachGrowth;
      continue;
    }
    const float bound = half - kBoundSlack;
    if (nearest.bestSquared < bound * bound) {
      ref = nearest.ref;
      point = vec(nearest.point);
      return true;
    }
    // Whatever beats this one lies within its distance on the ground plane: that box settles it.
    half = std::sqrt(nearest.bestSquared) + 2.0f * kBoundSlack;
  }
  const Vec3 halfExtents(reach);
  ref = 0;
  const dtStatus status = query.findNearestPoly(ptr(source), ptr(halfExtents), &walkableFilter(), &ref, ptr(point));
  return dtStatusSucceed(status) && ref != 0;
}

bool findNearest(const dtNavMeshQuery& query, const MeshData& data, const Vec3& source, float radius,
                 NearestPoint& out) {
  if (!data.mesh || std::isnan(radius) || radius < 0.0f) return false;
  if (!std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.z)) return false;
  // An unbounded search only needs to reach the far corner of the mesh.
  float reach = radius;
  if (!std::isfinite(reach)) {
    reach = glm::length(glm::max(glm::abs(source - data.boundsMin), glm::abs(source - data.boundsMax))) + 1.0f;
  }
  dtPolyRef ref = 0;
  Vec3 nearest(0.0f);
  if (!nearestPoly(query, source, reach, ref, nearest)) return false;
  // The nearest polygon overlaps the search box, but its nearest point can still be outside the
  // sphere (or even the box): measure.
  const float distance = glm::length(nearest - source);
  if (!(distance <= radius)) return false;
  out.ref = ref;
  out.point = nearest;
  out.distance = distance;
  return true;
}

namespace {

// 24 random bits as a float in [0, 1).
float unitFloat(Xorshift128& random) { return static_cast<float>(random.next() >> 8) * (1.0f / 16777216.0f); }

}  // namespace

bool randomPoint(const dtNavMeshQuery& query, const MeshData& data, Xorshift128& random, Vec3& out) {
  const dtMeshTile* tile = data.tile();
  if (!tile || data.polygons.empty() || !(data.totalArea > 0.0f)) return false;

  const float pick = unitFloat(random) * data.totalArea;
  // Finds the first total above pick: with totals 2, 5 and 10, a pick of 5 gives index 2. A
  // polygon of zero area repeats the total before it and is never chosen.
  const auto it = std::upper_bound(data.cumulativeArea.begin(), data.cumulativeArea.end(), pick);
  const std::size_t index =
      std::min(static_cast<std::size_t>(it - data.cumulativeArea.begin()), data.polygons.size() - 1);
  const dtPolyRef ref = data.polygons[index];
  const dtMeshTile* polyTile = nullptr;
  const dtPoly* poly = nullptr;
  data.mesh->getTileAndPolyByRefUnsafe(ref, &polyTile, &poly);

  // Pick a fan triangle by area, then a uniform point inside it.
  const float* a = &polyTile->verts[poly->verts[0] * 3];
  float polyArea = 0.0f;
  float areas[DT_VERTS_PER_POLYGON] = {};
  for (int i = 2; i < poly->vertCount; ++i) {
    areas[i] =
        std::fabs(dtTriArea2D(a, &polyTile->verts[poly->verts[i - 1] * 3], &polyTile->verts[poly->verts[i] * 3]));
    polyArea += areas[i];
  }
  float triPick = unitFloat(random) * polyArea;
  // Default for when rounding leaves triPick at or above the last area and the loop ends without a
  // choice.
  int tri = poly->vertCount - 1;
  for (int i = 2; i < poly->vertCount; ++i) {
    if (triPick < areas[i]) {
      tri = i;
      break;
    }
    triPick -= areas[i];
  }
  const Vec3 va = vec(a);
  const Vec3 vb = vec(&polyTile->verts[poly->verts[tri - 1] * 3]);
  const Vec3 vc = vec(&polyTile->verts[poly->verts[tri] * 3]);
  // The square root evens out the density, since area grows with the square of the distance from
  // va. A draw of 0.25 becomes 0.5, so a quarter of the points land in the half-size triangle at
  // va, which has a quarter of the area.
  const float r1 = std::sqrt(unitFloat(random));
  const float r2 = unitFloat(random);
  Vec3 point = va * (1.0f - r1) + vb * (r1 * (1.0f - r2)) + vc * (r1 * r2);
  float height = point.y;
  // The detail surface can differ from the flat triangle; if the lookup fails, the interpolated
  // height stays.
  if (dtStatusSucceed(query.getPolyHeight(ref, ptr(point), &height))) point.y = height;
  out = point;
  return true;
}

}  // namespace engine::nav::detail
