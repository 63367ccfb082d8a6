/*
 * Builds box, sphere, capsule, cylinder, cone, plane and quad meshes in memory, as matching
 * position, normal and uv arrays plus a triangle index list. The public functions feed a Builder,
 * either directly or through revolve, which sweeps a profile about the Y axis, and move its mesh
 * out at the end. Winding is settled in Builder::triangle from the vertex normals, so a shape that
 * supplies outward normals need not care about corner order.
 */
#include "engine/render/gl/primitives.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render::primitives {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
  MeshData mesh;

  // Returns the new vertex's index for use in triangle(). The normal may have any length but zero,
  // as it is normalized here.
  std::uint32_t vertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(glm::normalize(normal));
    mesh.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
  }

  // Emits the triangle wound so that its face normal agrees with the vertex normals; triangles
  // without area (the poles of revolved shapes) are dropped.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3& pa = mesh.positions[a];
    const Vec3 face = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    // The test is on the squared cross product, so tiny triangles go too: legs of 1e-4 give a
    // cross length of 1e-8, squared 1e-16, and are dropped, while legs of 1e-3 give 1e-12 and
    // stay.
    if (glm::dot(face, face) < 1e-14f) return;
    const Vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
};

// One point of a profile revolved about Y: distance from the axis, height, the normal's radial and
// vertical parts, and the v texture coordinate.
struct ProfilePoint {
  float radius;
  float y;
  float normalRadial;
  float normalY;
  float v;
};

// Makes one row of vertices per profile point and joins neighbouring rows with quads. The first
// column is repeated at the end of each row, so that u can reach 1 at the seam where the position
// is that of u = 0. Needs segments of at least 1; the callers clamp to 3.
void revolve(Builder& builder, const std::vector<ProfilePoint>& profile, int segments) {
  // Rows are indexed from here, so a shape can append several revolved parts to one mesh, as
  // cylinder does.
  const auto first = static_cast<std::uint32_t>(builder.mesh.positions.size());
  const auto columns = static_cast<std::uint32_t>(segments + 1);
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float theta = u * 2.0f * kPi;
      const float c = std::cos(theta);
      const float sn = std::sin(theta);
      builder.vertex(Vec3(p.radius * c, p.y, p.radius * sn), Vec3(p.normalRadial * c, p.normalY, p.normalRadial * sn),
                     Vec2(u, p.v));
    }
  }
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // With 8 segments a row has 9 vertices, so from first = 0 the quad at r = 1, s = 2 has a =
      // 11, b = 12, c = 20 and d = 21.
      const std::uint32_t a = first + r * columns + s;
      const std::uint32_t b = a + 1;
      const std::uint32_t c = a + columns;
      const std::uint32_t d = c + 1;
      builder.triangle(a, c, b);
      builder.triangle(b, c, d);
    }
  }
}

// A flat cap is a profile of two points at the same height, centre and rim. The centre row
// collapses to a point, so one triangle of each quad has no area and is dropped.
void disc(Builder& builder, float radius, float y, bool up, int segments) {
  const float ny = up ? 1.0f : -1.0f;
  revolve(builder, {{0.0f, y, 0.0f, ny, up ? 1.0f : 0.0f}, {radius, y, 0.0f, ny, up ? 1.0f : 0.0f}}, segments);
}

}  // namespace

MeshData box(const Vec3& size) {
  Builder builder;
  const Vec3 half = size * 0.5f;
  // Each face: outward normal n and tangent t; the second tangent follows so corners wind outward.
  const Vec3 faces[6][2] = {{{1, 0, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, -1}}, {{0, 1, 0}, {1, 0, 0}},
                            {{0, -1, 0}, {1, 0, 0}}, {{0, 0, 1}, {-1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}}};
  for (const auto& face : faces) {
    const Vec3 n = face[0];
    const Vec3 t = face[1];
    // For the +X face t is +Z and b comes out as +Y, so a box of size (2, 4, 6) has i0 at (1, -2,
    // -3) and i2 at (1, 2, 3). Faces share no vertices, because their normals differ.
    const Vec3 b = glm::cross(t, n);
    const Vec3 center = n * half;
    const Vec3 tHalf = t * half;
    const Vec3 bHalf = b * half;
    const std::uint32_t i0 = builder.vertex(center - tHalf - bHalf, n, {0, 0});
    const std::uint32_t i1 = builder.vertex(center - tHalf + bHalf, n, {0, 1});
    const std::uint32_t i2 = builder.vertex(center + tHalf + bHalf, n, {1, 1});
    const std::uint32_t i3 = builder.vertex(center + tHalf - bHalf, n, {1, 0});
    builder.triangle(i0, i1, i2);
    builder.triangle(i0, i2, i3);
  }
  return std::move(builder.mesh);
}

MeshData sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rings);
    const float phi = t * kPi;
    profile.push_back({radius * std::sin(phi), radius * std::cos(phi), std::sin(phi), std::cos(phi), 1.0f - t});
  }
  Builder builder;
  revolve(builder, profile, segments);
  return std::move(builder.mesh);
}

MeshData capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  // A capsule cannot be shorter than its two hemispheres. Radius 0.5 and height 2 put the
  // hemisphere centres at y = 0.5 and -0.5; at the minimum height both are 0 and the band between
  // the equators vanishes.
  height = std::max(height, 2.0f * radius);
  const float centre = height * 0.5f - radius;
  std::vector<ProfilePoint> profile;
  // Top hemisphere to the equator, then the bottom one from its equator: the straight part is the
  // band between the two equators.
  for (int half = 0; half < 2; ++half) {
    const float y0 = half == 0 ? centre : -centre;
    for (int r = 0; r <= rings; ++r) {
      // The first half runs phi from 0 to a quarter turn, the second from there to a half turn.
      const float phi = (static_cast<float>(r + half * rings) / static_cast<float>(2 * rings)) * kPi;
      const float y = y0 + radius * std::cos(phi);
      profile.push_back({radius * std::sin(phi), y, std::sin(phi), std::cos(phi), 0.5f + y / height});
    }
  }
  Builder builder;
  revolve(builder, profile, segments);
  return std::move(builder.mesh);
}

MeshData cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  Builder builder;
  revolve(builder, {{radius, h, 1.0f, 0.0f, 1.0f}, {radius, -h, 1.0f, 0.0f, 0.0f}}, segments);
  disc(builder, radius, h, true, segments);
  disc(builder, radius, -h, false, segments);
  return std::move(builder.mesh);
}

MeshData cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  const float slant = std::sqrt(radius * radius + height * height);
  // The side normal is perpendicular to the slope: radius 3 and height 4 give a slant of 5 and a
  // normal of 0.8 outwards and 0.6 up.
  const float nr = height / slant;
  const float ny = radius / slant;
  Builder builder;
  revolve(builder, {{0.0f, h, nr, ny, 1.0f}, {radius, -h, nr, ny, 0.0f}}, segments);
  disc(builder, radius, -h, false, segments);
  return std::move(builder.mesh);
}

MeshData plane(float width, float depth, int cells) {
  cells = std::max(cells, 1);
  Builder builder;
  const auto columns = static_cast<std::uint32_t>(cells + 1);
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      // Vertices are shared between cells: width 10 with 2 cells gives columns at x = -5, 0 and 5.
      const float u = static_cast<float>(x) / static_cast<float>(cells);
      const float v = static_cast<float>(z) / static_cast<float>(cells);
      builder.vertex(Vec3((u - 0.5f) * width, 0.0f, (v - 0.5f) * depth), Vec3(0, 1, 0), Vec2(u, v));
    }
  }
  for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z) {
    for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
      const std::uint32_t a = z * columns + x;
      builder.triangle(a, a + columns, a + 1);
      builder.triangle(a + 1, a + columns, a + columns + 1);
    }
  }
  return std::move(builder.mesh);
}

MeshData quad(float width, float height) {
  Builder builder;
  const float w = width * 0.5f;
  const float h = height * 0.5f;
  // The quad faces -Z, towards a viewer who looks along +Z.
  const Vec3 n(0, 0, -1);
  const std::uint32_t a = builder.vertex({-w, -h, 0}, n, {0, 0});
  const std::uint32_t b = builder.vertex({-w, h, 0}, n, {0, 1});
  const std::uint32_t c = builder.vertex({w, h, 0}, n, {1, 1});
  const std::uint32_t d = builder.vertex({w, -h, 0}, n, {1, 0});
  builder.triangle(a, b, c);
  builder.triangle(a, c, d);
  return std::move(builder.mesh);
}

}  // namespace engine::render::primitives
