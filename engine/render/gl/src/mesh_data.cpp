/*
 * Computes bounding boxes and merges meshes under a transform. A box starts empty and grows point
 * by point through encapsulate, which the transform and the mesh bounds both build on.
 */
#include "engine/render/gl/mesh_data.hpp"

#include <glm/glm.hpp>

namespace engine::render {

void Bounds::encapsulate(const Vec3& point) {
  if (empty()) {
    min = max = point;
    return;
  }
  min = glm::min(min, point);
  max = glm::max(max, point);
}

// Boxes the eight moved corners, so the result encloses the old box but may be loose: a unit
// square turned 45 degrees becomes about 1.414 wide.
Bounds Bounds::transformed(const Mat4& matrix) const {
  Bounds result;
  if (empty()) return result;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
    result.encapsulate(Vec3(matrix * Vec4(local, 1.0f)));
  }
  return result;
}

Bounds MeshData::bounds() const {
  Bounds result;
  for (const Vec3& p : positions) result.encapsulate(p);
  return result;
}

void MeshData::append(const MeshData& other, const Mat4& matrix) {
  // Taken before any vertex is added: with 4 vertices present, index 0 of other becomes 4.
  const auto base = static_cast<std::uint32_t>(positions.size());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
  // A mirroring matrix turns the winding inside out; swap two corners to keep faces outward.
  const bool mirrored = glm::determinant(glm::mat3(matrix)) < 0.0f;
  for (std::size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vec3(matrix * Vec4(other.positions[i], 1.0f)));
    // Needs a normal for each position in other, whereas missing uvs are filled with zero to keep
    // the arrays aligned.
    normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.0f));
  }
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
    indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
  }
}

}  // namespace engine::render
