/*
 * Keeps one Detour navigation tile together with the query object that searches it, and answers
 * surface questions about it: nearest point, sliding movement, random points and debug triangles.
 * A mesh arrives either from geometry or from a checksummed cache file. Both paths end in
 * makeMeshData and then Impl::adopt, which runs only once everything before it has succeeded, so a
 * failed build or load leaves the previous mesh in place. Until a mesh is adopted, and again after
 * clear, the queries return empty results or zeros.
 */
#include "engine/nav/recast/nav_mesh.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "build.hpp"
#include "engine/core/fnv1a.hpp"
#include "mesh_data.hpp"

namespace engine::nav {

using detail::MeshData;

namespace {

// Scratch nodes for the mesh's own queries (none of them is a path search).
constexpr int kQueryNodes = 64;

// File layout: this header (native byte order) followed by the Detour tile data.
constexpr std::uint32_t kFileMagic = 0x56414E54u;  // "TNAV" read as a little-endian integer
// load accepts exactly this number, so raise it whenever FileHeader or the meaning of the payload
// changes. Detour checks its own tile version separately when the mesh is initialised.
constexpr std::uint32_t kFileVersion = 1;
// Four 32-bit fields, 16 bytes without padding, written and read as raw memory. A file from a
// machine of the other byte order fails the magic comparison.
struct FileHeader {
  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t payloadSize;
  std::uint32_t checksum;
};

// FNV-1a: catches truncation and flipped bytes, which is all a local cache file needs.
std::uint32_t checksum(const unsigned char* data, std::size_t size) { return fnv1a32(data, size); }

}  // namespace

// The query holds a raw pointer into the mesh owned by data, so the two are replaced and cleared
// together. Declared after data, the query is destroyed first.
struct NavMesh::Impl {
  std::shared_ptr<const MeshData> data;
  detail::QueryPtr query;

  // newData must not be null: it is dereferenced to make the query. Other holders of the old mesh
  // keep it alive, since only this object's pointer changes.
  void adopt(std::shared_ptr<const MeshData> newData) {
    data = std::move(newData);
    query = detail::makeQuery(*data, kQueryNodes);
  }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;
// Moving leaves the source with a null impl_, which the other methods dereference unchecked, so a
// moved-from object may only be assigned to or destroyed.
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

NavStatus NavMesh::build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
  detail::TileData tile;
  std::string error;
  if (!detail::buildTile(geometry, settings, tile, error)) return NavStatus::failure("NavMesh build: " + error);
  // makeMeshData takes over tile.data whether it succeeds or fails, so it must not be freed here.
  auto data = detail::makeMeshData(tile.data, tile.size, error);
  if (!data) return NavStatus::failure("NavMesh build: " + error);
  impl_->adopt(std::move(data));
  return NavStatus::success();
}

NavStatus NavMesh::save(const std::string& path) const {
  const MeshData* data = impl_->data.get();
  const dtMeshTile* tile = data ? data->tile() : nullptr;
  if (!tile || !tile->data) return NavStatus::failure("NavMesh save '" + path + "': the mesh is empty");
  const FileHeader header{kFileMagic, kFileVersion, static_cast<std::uint32_t>(tile->dataSize),
                          checksum(tile->data, static_cast<std::size_t>(tile->dataSize))};
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(&header), sizeof(header));
  file.write(reinterpret_cast<const char*>(tile->data), tile->dataSize);
  // Closing flushes the buffered bytes, so the single test below covers a failed open, a failed
  // write and a failed flush.
  file.close();
  if (!file) return NavStatus::failure("NavMesh save '" + path + "': could not write the file");
  return NavStatus::success();
}

NavStatus NavMesh::load(const std::string& path) {
  const auto fail = [&](const std::string& why) { return NavStatus::failure("NavMesh load '" + path + "': " + why); };
  std::ifstream file(path, std::ios::binary);
  if (!file) return fail("cannot open the file");
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  FileHeader header{};
  if (bytes.size() < sizeof(header)) return fail("the file is too short to be a navigation mesh");
  std::memcpy(&header, bytes.data(), sizeof(header));
  if (header.magic != kFileMagic) return fail("not a navigation mesh file (bad magic)");
  if (header.version != kFileVersion)
    return fail("format version " + std::to_string(header.version) + ", expected " + std::to_string(kFileVersion));
  // The size check above keeps this subtraction from wrapping. A 1016-byte file, for example, must
  // declare a payload of exactly 1000.
  if (header.payloadSize != bytes.size() - sizeof(header))
    return fail("the file is truncated or has trailing bytes (" + std::to_string(bytes.size() - sizeof(header)) +
                " bytes of data, header says " + std::to_string(header.payloadSize) + ")");
  const auto* payload = reinterpret_cast<const unsigned char*>(bytes.data() + sizeof(header));
  if (checksum(payload, header.payloadSize) != header.checksum) return fail("the data is damaged (checksum mismatch)");

  // The mesh releases its tile with dtFree, so the payload needs its own dtAlloc block and cannot
  // stay in the vector. Allocating after all the header checks means the early returns have
  // nothing to free.
  auto* tileData = static_cast<unsigned char*>(dtAlloc(header.payloadSize, DT_ALLOC_PERM));
  if (!tileData) return fail("out of memory");
  std::memcpy(tileData, payload, header.payloadSize);
  std::string error;
  auto data = detail::makeMeshData(tileData, static_cast<int>(header.payloadSize), error);
  if (!data) return fail(error);
  impl_->adopt(std::move(data));
  return NavStatus::success();
}

void NavMesh::clear() {
  impl_->data.reset();
  impl_->query.reset();
}

bool NavMesh::isBuilt() const { return impl_->data != nullptr; }

// Counts ground polygons only, as makeMeshData leaves other types out of the list.
int NavMesh::polygonCount() const { return impl_->data ? static_cast<int>(impl_->data->polygons.size()) : 0; }
float NavMesh::area() const { return impl_->data ? impl_->data->totalArea : 0.0f; }
Vec3 NavMesh::boundsMin() const { return impl_->data ? impl_->data->boundsMin : Vec3(0.0f); }
Vec3 NavMesh::boundsMax() const { return impl_->data ? impl_->data->boundsMax : Vec3(0.0f); }
float NavMesh::agentRadius() const { return impl_->data ? impl_->data->agentRadius : 0.0f; }
float NavMesh::agentHeight() const { return impl_->data ? impl_->data->agentHeight : 0.0f; }

bool NavMesh::nearestPoint(const Vec3& source, float radius, NavMeshHit& hit) const {
  // Reset first, so a false return never leaves an earlier result in hit.
  hit = NavMeshHit{};
  if (!impl_->data) return false;
  detail::NearestPoint nearest;
  if (!detail::findNearest(*impl_->query, *impl_->data, source, radius, nearest)) return false;
  hit.position = nearest.point;
  hit.distance = nearest.distance;
  hit.hit = true;
  return true;
}

std::optional<Vec3> NavMesh::moveAlongSurface(const Vec3& from, const Vec3& to, float clearance,
                                              float searchRadius) const {
  if (!impl_->data) return std::nullopt;
  // Detour keeps its search nodes inside the query, so although this method is const, two threads
  // must not run it on the same NavMesh at once.
  dtNavMeshQuery& query = *impl_->query;
  const dtQueryFilter& filter = detail::walkableFilter();
  detail::NearestPoint start;
  if (!detail::findNearest(query, *impl_->data, from, searchRadius, start)) return std::nullopt;

  constexpr int kMaxVisited = 16;
  dtPolyRef visited[kMaxVisited];
  // One walk along the surface: where it ends, on which polygon, at that polygon's height.
  auto walk = [&](dtPolyRef ref, const Vec3& a, const Vec3& b, dtPolyRef& endRef, Vec3& end) {
    int count = 0;
    // Movement is horizontal: the target takes the start's height, and the height of b is ignored.
    // Detour does not project the end onto the surface, hence the getPolyHeight call below.
    const Vec3 target(b.x, a.y, b.z);
    if (dtStatusFailed(query.moveAlongSurface(ref, detail::ptr(a), detail::ptr(target), &filter, detail::ptr(end),
                                              visited, &count, kMaxVisited)) ||
        count == 0) {
      // Staying put is the fallback. An empty visited list is treated as failure too, because
      // count - 1 would index before the array.
      endRef = ref;
      end = a;
      return;
    }
    endRef = visited[count - 1];
    float height = end.y;
    if (dtStatusSucceed(query.getPolyHeight(endRef, detail::ptr(end), &height))) end.y = height;
  };

  dtPolyRef ref = 0;
  Vec3 reached(0.0f);
  walk(start.ref, start.point, to, ref, reached);
  if (clearance > 0.0f) {
    // Push straight away from the nearest wall by what is missing, then walk there (which cannot leave the mesh).
    float distance = 0.0f;
    Vec3 wallPoint(0.0f);
    Vec3 normal(0.0f);
    // The search radius is the clearance itself. With no wall inside it, Detour reports the full
    // radius as the distance, and the push is skipped.
    if (dtStatusSucceed(query.findDistanceToWall(ref, detail::ptr(reached), clearance, &filter, &distance,
                                                 detail::ptr(wallPoint), detail::ptr(normal))) &&
        distance < clearance) {
      Vec3 pushed(0.0f);
      // The normal points from the wall towards the point: with clearance 0.5 and a wall 0.2 away,
      // the push is 0.3. The polygon goes in by value and so can also be the output, but both
      // positions are references, so the result needs its own variable.
      walk(ref, reached, reached + normal * (clearance - distance), ref, pushed);
      reached = pushed;
    }
  }
  return reached;
}

std::optional<Vec3> NavMesh::randomPoint(Xorshift128& random) const {
  if (!impl_->data) return std::nullopt;
  Vec3 point;
  // A successful call draws four values from random, so the same mesh and generator state give the
  // same point.
  if (!detail::randomPoint(*impl_->query, *impl_->data, random, point)) return std::nullopt;
  return point;
}

// Returns three consecutive points per triangle, taken from the detail surface, which follows the
// height more closely than the flat polygons.
std::vector<Vec3> NavMesh::debugTriangles() const {
  std::vector<Vec3> triangles;
  const dtMeshTile* tile = impl_->data ? impl_->data->tile() : nullptr;
  if (!tile) return triangles;
  for (int i = 0; i < tile->header->polyCount; ++i) {
    const dtPoly& poly = tile->polys[i];
    // Detail meshes exist for ground polygons only, so this check also keeps the index into
    // detailMeshes within range.
    if (poly.getType() != DT_POLYTYPE_GROUND) continue;
    const dtPolyDetail& detailMesh = tile->detailMeshes[i];
    for (int t = 0; t < detailMesh.triCount; ++t) {
      // Each detail triangle takes four bytes: three vertex indices and one of edge flags, which
      // is not used here. In a polygon of 5 vertices, index 3 is its own fourth vertex and index 6
      // is the detail vertex at vertBase + 1.
      const unsigned char* tri = &tile->detailTris[(detailMesh.triBase + t) * 4];
      for (int k = 0; k < 3; ++k) {
        // Detail vertices below vertCount are the polygon's own; the rest are detail-only.
        const float* v = tri[k] < poly.vertCount
                             ? &tile->verts[poly.verts[tri[k]] * 3]
                             : &tile->detailVerts[(detailMesh.vertBase + tri[k] - poly.vertCount) * 3];
        triangles.push_back(detail::vec(v));
      }
    }
  }
  return triangles;
}

// The returned pointer stays valid after a later build, load or clear, which swap or drop this
// object's pointer and never alter the mesh itself. It is null when nothing is built.
std::shared_ptr<const MeshData> NavMesh::sharedData() const { return impl_->data; }

}  // namespace engine::nav
