/*
 * Turns a polyline into triangles, either a flat ribbon facing the camera or a round tube with
 * optional dome caps. The points are first smoothed by a spline and stripped of coincident
 * samples, then arc length drives width, colour and the u coordinate. Both shapes push vertices
 * before indexing them, because addTriangle reads stored positions and normals to pick the
 * winding. Tube rings must lie in the buffer in order along the line, since stitch joins each ring
 * to the one right after it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/glm.hpp>

#include "engine/render/gl/line.hpp"

namespace engine::render {

namespace {

// Barry-Goldman evaluation of the centripetal Catmull-Rom segment p1 -> p2 at s in [0, 1].
Vec3 centripetal(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float s) {
  // Knot spacing is the square root of the distance, so points 4 apart are 2 knots apart. The
  // floor keeps the divisions below away from zero when two points coincide.
  auto knot = [](const Vec3& a, const Vec3& b) { return std::max(std::sqrt(glm::length(b - a)), 1e-4f); };
  const float t0 = 0.0f;
  const float t1 = t0 + knot(p0, p1);
  const float t2 = t1 + knot(p1, p2);
  const float t3 = t2 + knot(p2, p3);
  const float t = t1 + (t2 - t1) * s;
  const Vec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
  const Vec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
  const Vec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
  const Vec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
  const Vec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
  return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
}

// Expects a unit vector. The helper axis changes once v leans close to Y, because a cross product
// of near-parallel vectors has almost no length to normalise.
Vec3 anyPerpendicular(const Vec3& v) {
  const Vec3 axis = std::abs(v.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  return glm::normalize(glm::cross(v, axis));
}

// Skips triangles with practically no area, such as those collapsed at a dome's tip. Otherwise it
// compares the face direction with the summed vertex normals and swaps two corners if they
// disagree, so callers may pass corners in either order as long as the normals point outward.
void addTriangle(LineGeometry& out, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vec3& pa = out.vertices[a].position;
  const Vec3 face = glm::cross(out.vertices[b].position - pa, out.vertices[c].position - pa);
  if (glm::dot(face, face) < 1e-16f) return;
  const Vec3 normal = out.vertices[a].normal + out.vertices[b].normal + out.vertices[c].normal;
  if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
  out.indices.insert(out.indices.end(), {a, b, c});
}

// Joins ring r and ring r + 1 (each columns vertices, starting at first).
void stitch(LineGeometry& out, std::uint32_t first, std::uint32_t columns) {
  // The last column repeats the first position, so no wrap-around is needed: 3 sides give 4
  // columns and 3 quads.
  for (std::uint32_t k = 0; k + 1 < columns; ++k) {
    const std::uint32_t a = first + k;
    const std::uint32_t c = a + columns;
    addTriangle(out, a, a + 1, c);
    addTriangle(out, a + 1, c + 1, c);
  }
}

}  // namespace

// Each segment contributes its start and inner samples but not its end, which is the next
// segment's start; the final point is therefore added after the loop. Three points with 4
// subdivisions give 2 * 4 + 1 = 9 samples.
std::vector<Vec3> smoothLinePoints(const std::vector<Vec3>& points, int subdivisions) {
  if (points.size() < 2 || subdivisions <= 1) return points;
  std::vector<Vec3> result;
  result.reserve((points.size() - 1) * static_cast<std::size_t>(subdivisions) + 1);
  const std::size_t n = points.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec3& p1 = points[i];
    const Vec3& p2 = points[i + 1];
    // The line's ends lack an outer neighbour, so one is mirrored through the end point: from 0
    // towards 3, p0 becomes -3.
    const Vec3 p0 = i > 0 ? points[i - 1] : p1 * 2.0f - p2;
    const Vec3 p3 = i + 2 < n ? points[i + 2] : p2 * 2.0f - p1;
    for (int s = 0; s < subdivisions; ++s) {
      result.push_back(centripetal(p0, p1, p2, p3, static_cast<float>(s) / static_cast<float>(subdivisions)));
    }
  }
  result.push_back(points.back());
  return result;
}

// Appends to out without clearing it, so several lines can share one buffer. Fewer than two
// distinct samples add nothing.
void buildLineGeometry(const LineDraw& line, const Vec3& cameraPosition, LineGeometry& out) {
  std::vector<Vec3> samples = smoothLinePoints(line.points, line.subdivisions);
  // Coincident samples give no direction; drop them.
  samples.erase(std::unique(samples.begin(), samples.end(),
                            [](const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-5f; }),
                samples.end());
  if (samples.size() < 2) return;
  const std::size_t n = samples.size();
  std::vector<float> along(n, 0.0f);
  for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(samples[i] - samples[i - 1]);
  const float total = std::max(along.back(), 1e-6f);
  std::vector<Vec3> tangents(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Takes the direction between both neighbours, or one-sided at the ends. Where the line folds
    // straight back these can cancel out, and the previous tangent is kept.
    const Vec3 d = samples[std::min(i + 1, n - 1)] - samples[i > 0 ? i - 1 : 0];
    tangents[i] = glm::length(d) > 1e-7f ? glm::normalize(d) : (i > 0 ? tangents[i - 1] : Vec3(0, 0, 1));
  }
  auto widthAt = [&](std::size_t i) { return line.startWidth + (line.endWidth - line.startWidth) * along[i] / total; };
  auto colorAt = [&](std::size_t i) { return lerp(line.startColor, line.endColor, along[i] / total); };

  if (line.shape == LineShape::Ribbon) {
    const auto first = static_cast<std::uint32_t>(out.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
      Vec3 toCamera = cameraPosition - samples[i];
      toCamera = glm::length(toCamera) > 1e-6f ? glm::normalize(toCamera) : Vec3(0, 0, -1);
      Vec3 side = glm::cross(tangents[i], toCamera);
      // A line pointing straight at the camera has no defined sideways direction, so any
      // perpendicular stands in.
      side = glm::length(side) > 1e-6f ? glm::normalize(side) : anyPerpendicular(tangents[i]);
      const float half = widthAt(i) * 0.5f;
      const float u = along[i] / total;
      out.vertices.push_back({samples[i] - side * half, toCamera, {u, 0.0f}, colorAt(i)});
      out.vertices.push_back({samples[i] + side * half, toCamera, {u, 1.0f}, colorAt(i)});
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
      const std::uint32_t a = first + i * 2;
      addTriangle(out, a, a + 1, a + 2);
      addTriangle(out, a + 1, a + 3, a + 2);
    }
    return;
  }

  const int sides = std::max(line.sides, 3);
  const auto columns = static_cast<std::uint32_t>(sides + 1);
  constexpr int kCapRings = 3;
  // Parallel-transported frame: the ring does not twist as the line bends.
  Vec3 normal = anyPerpendicular(tangents[0]);
  auto ring = [&](const Vec3& centre, const Vec3& tangent, const Vec3& ringNormal, float radius, float slope, float u,
                  const Color& color) {
    const Vec3 binormal = glm::cross(tangent, ringNormal);
    for (int k = 0; k <= sides; ++k) {
      const float a = static_cast<float>(k) / static_cast<float>(sides) * 2.0f * std::numbers::pi_v<float>;
      const Vec3 radial = ringNormal * std::cos(a) + binormal * std::sin(a);
      // slope tilts the normal along the tangent for the dome caps and for tapering.
      const Vec3 vertexNormal = glm::normalize(radial + tangent * slope);
      out.vertices.push_back(
          {centre + radial * radius, vertexNormal, {u, static_cast<float>(k) / static_cast<float>(sides)}, color});
    }
  };
  // The surface normal of a narrowing tube leans forward by radius lost per unit length: width 2
  // to 1 over length 5 gives 0.1.
  const float taperSlope = (line.startWidth - line.endWidth) * 0.5f / total;
  auto cap = [&](std::size_t i, float direction) {
    // Rings from the tube's end out to the dome's tip (start: direction -1, end: +1).
    const float radius = widthAt(i) * 0.5f;
    for (int r = 1; r <= kCapRings; ++r) {
      const float phi = static_cast<float>(r) / static_cast<float>(kCapRings) * std::numbers::pi_v<float> * 0.5f;
      const float ringRadius = radius * std::cos(phi);
      // On a sphere the normal is radial * cos(phi) + tangent * sin(phi), which is proportional to
      // radial + tangent * tan(phi). The limit of 1.5 keeps the tangent finite at the tip, where
      // phi reaches 90 degrees.
      const float slope = std::tan(std::min(phi, 1.5f)) * direction;
      ring(samples[i] + tangents[i] * (direction * radius * std::sin(phi)), tangents[i], normal,
           std::max(ringRadius, 0.0f), slope, along[i] / total, colorAt(i));
    }
  };
  if (line.roundCaps) {
    // The start dome is emitted tip first so that rings stay in order along the line.
    const auto capFirst = static_cast<std::uint32_t>(out.vertices.size());
    // Must run before the tube loop, while normal still belongs to the first sample, so the dome's
    // columns line up with the first tube ring.
    cap(0, -1.0f);
    // Reverse the ring order in place.
    for (int r = 0; r < kCapRings / 2; ++r) {
      for (std::uint32_t k = 0; k < columns; ++k) {
        std::swap(out.vertices[capFirst + static_cast<std::uint32_t>(r) * columns + k],
                  out.vertices[capFirst + static_cast<std::uint32_t>(kCapRings - 1 - r) * columns + k]);
      }
    }
  }
  const auto tubeFirst = static_cast<std::uint32_t>(out.vertices.size());
  const std::uint32_t firstRing =
      line.roundCaps ? tubeFirst - static_cast<std::uint32_t>(kCapRings) * columns : tubeFirst;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) {
      // Projects the previous normal onto the plane across the new tangent, which turns the frame
      // no more than the bend requires.
      normal = normal - tangents[i] * glm::dot(normal, tangents[i]);
      normal = glm::length(normal) > 1e-5f ? glm::normalize(normal) : anyPerpendicular(tangents[i]);
    }
    ring(samples[i], tangents[i], normal, widthAt(i) * 0.5f, taperSlope, along[i] / total, colorAt(i));
  }
  if (line.roundCaps) cap(n - 1, 1.0f);
  // Caps and tube form one contiguous run: 5 samples with round caps make 3 + 5 + 3 = 11 rings and
  // 10 stitched bands.
  const auto rings = (static_cast<std::uint32_t>(out.vertices.size()) - firstRing) / columns;
  for (std::uint32_t r = 0; r + 1 < rings; ++r) stitch(out, firstRing + r * columns, columns);
}

}  // namespace engine::render
