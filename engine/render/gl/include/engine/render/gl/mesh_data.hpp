#pragma once
// Geometry on the CPU: what the primitive generators make and what a Mesh is uploaded from.
// Front faces wind clockwise seen from outside (left-handed axes), so for every triangle (a, b, c)
// cross(b - a, c - a) points out of the surface, along the vertex normals.
#include <cstdint>
#include <vector>

#include "engine/math/types.hpp"

namespace engine::render {

// Axis-aligned box. An empty Bounds (no points added) has min > max.
struct Bounds {
  Vec3 min{1.0f, 1.0f, 1.0f};
  Vec3 max{-1.0f, -1.0f, -1.0f};

  bool empty() const { return min.x > max.x; }
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return empty() ? Vec3(0.0f) : max - min; }
  void encapsulate(const Vec3& point);
  // The box around this one after a transform (all eight corners).
  Bounds transformed(const Mat4& matrix) const;
};

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;           // unit length, one per position
  std::vector<Vec2> uvs;               // one per position
  std::vector<std::uint32_t> indices;  // triangle list

  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  Bounds bounds() const;
  // Appends other transformed by matrix (normals by its inverse transpose), for compound shapes.
  void append(const MeshData& other, const Mat4& matrix);
};

}  // namespace engine::render
