/*
 * Checks the geometry that is worked out on the CPU before anything is drawn: smoothed lines,
 * tubes and ribbons, particle bursts, UI draw lists and camera projection. No test here creates a
 * GL context; each one builds a description, runs the builder or simulation and inspects the
 * resulting vertices, indices or points. Two helpers supply a curved test line and the total area
 * of a draw list's triangles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/gl/camera.hpp"
#include "engine/render/gl/line.hpp"
#include "engine/render/gl/particles.hpp"
#include "engine/render/gl/ui_draw_list.hpp"

namespace engine::render {
namespace {

// The count must be at least 2, because the parameter divides by count - 1. It runs from 0 to 1
// and y climbs from 0 to 4 with it, so no two points coincide.
std::vector<Vec3> bentLine(int count) {
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(count - 1);
    points.emplace_back(std::sin(t * 3.0f) * 2.0f, t * 4.0f, std::cos(t * 2.0f));
  }
  return points;
}

// Adds up half the absolute cross product of each triangle, so winding doesn't matter. Triangles
// that overlap are counted twice, which lets the fill tests notice overlaps as well as gaps.
float triangleArea(const UiDrawList& list) {
  float area = 0.0f;
  // Written as i + 2 < size because size - 2 would wrap around for an empty list, the type being
  // unsigned.
  for (std::size_t i = 0; i + 2 < list.indices().size(); i += 3) {
    const Vec2 a = list.vertices()[list.indices()[i]].position;
    const Vec2 b = list.vertices()[list.indices()[i + 1]].position;
    const Vec2 c = list.vertices()[list.indices()[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST(LineSmoothing, PassesThroughEveryControlPoint) {
  const std::vector<Vec3> points = bentLine(6);
  const std::vector<Vec3> smooth = smoothLinePoints(points, 4);
  // Six points make 5 segments of 4 steps each, plus the final point: 21. Control point i
  // therefore sits at index 4 * i, which the loop relies on.
  ASSERT_EQ(smooth.size(), (points.size() - 1) * 4 + 1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_LT(glm::length(smooth[i * 4] - points[i]), 1e-4f) << "control point " << i;
  }
  EXPECT_EQ(smoothLinePoints(points, 1), points) << "one subdivision keeps the polyline";
}

TEST(LineGeometry, TubeTapersFromStartToEndWidth) {
  LineDraw line;
  line.points = {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}};
  line.startWidth = 1.0f;
  line.endWidth = 0.2f;
  // Caps would add vertices of their own, and the fixed 7 vertices per ring used below would no
  // longer hold. A single subdivision likewise keeps one ring per input point.
  line.roundCaps = false;
  line.subdivisions = 1;
  line.sides = 6;
  LineGeometry geometry;
  buildLineGeometry(line, Vec3(0.0f), geometry);
  ASSERT_EQ(geometry.vertices.size(), 3u * 7u);
  // The line runs along z, so the distance from the axis is the length of x and y alone. Each ring
  // has sides + 1 = 7 vertices.
  auto radiusAt = [&](std::size_t ring) {
    const auto& v = geometry.vertices[ring * 7];
    return glm::length(Vec2(v.position.x, v.position.y));
  };
  // Widths are diameters: 1.0 at the start, 0.6 halfway and 0.2 at the end give radii of 0.5, 0.3
  // and 0.1.
  EXPECT_NEAR(radiusAt(0), 0.5f, 1e-4f);
  EXPECT_NEAR(radiusAt(1), 0.3f, 1e-4f);
  EXPECT_NEAR(radiusAt(2), 0.1f, 1e-4f);
}

TEST(LineGeometry, TubeOf20PointsIsClosedOutwardAndColouredAlongItsLength) {
  LineDraw line;
  line.points = bentLine(20);
  line.startColor = Color::red();
  line.endColor = Color::blue();
  LineGeometry geometry;
  buildLineGeometry(line, Vec3(0.0f), geometry);
  ASSERT_FALSE(geometry.indices.empty());
  for (std::size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
    const auto& a = geometry.vertices[geometry.indices[t]];
    const auto& b = geometry.vertices[geometry.indices[t + 1]];
    const auto& c = geometry.vertices[geometry.indices[t + 2]];
    // The winding gives the face direction, which must agree with the summed vertex normals. A
    // triangle without area has a zero cross product and fails too.
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3 << " faces inwards";
  }
  for (const auto& v : geometry.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
  EXPECT_EQ(geometry.vertices.front().color, Color::red());
  EXPECT_EQ(geometry.vertices.back().color, Color::blue());
  // The dome caps reach beyond the end points along the line.
  const Vec3 endDirection = glm::normalize(line.points[19] - line.points[18]);
  // Starts below any real projection, then keeps the furthest reach past the last point, measured
  // along the last segment.
  float furthest = -1e9f;
  for (const auto& v : geometry.vertices)
    furthest = std::max(furthest, glm::dot(v.position - line.points[19], endDirection));
  // A round cap reaches one radius, half the end width, beyond the last point.
  EXPECT_NEAR(furthest, line.endWidth * 0.5f, 0.01f);
}

TEST(LineGeometry, RibbonFacesTheCamera) {
  LineDraw line;
  line.shape = LineShape::Ribbon;
  line.points = {{-2, 0, 5}, {0, 1, 5}, {2, 0, 5}};
  line.startWidth = line.endWidth = 0.5f;
  LineGeometry geometry;
  const Vec3 camera(0, 0, -10);
  buildLineGeometry(line, camera, geometry);
  ASSERT_FALSE(geometry.indices.empty());
  for (std::size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
    const auto& a = geometry.vertices[geometry.indices[t]];
    const auto& b = geometry.vertices[geometry.indices[t + 1]];
    const auto& c = geometry.vertices[geometry.indices[t + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // A positive dot product means the winding faces the viewer. The camera is at z = -10 and the
    // line at z = 5, so the ribbon has to turn towards -Z.
    EXPECT_GT(glm::dot(face, camera - a.position), 0.0f);
  }
}

TEST(LineGeometry, FewerThanTwoDistinctPointsDrawNothing) {
  LineGeometry geometry;
  LineDraw line;
  line.points = {{1, 1, 1}};
  buildLineGeometry(line, Vec3(0.0f), geometry);
  // Two points in the same place give the line no direction, so they count as one point.
  line.points = {{1, 1, 1}, {1, 1, 1}};
  buildLineGeometry(line, Vec3(0.0f), geometry);
  EXPECT_TRUE(geometry.vertices.empty());
}

TEST(ParticleBurst, SameSeedSameBurstAndGravityPullsDown) {
  ParticleBurstDefinition definition;
  definition.count = 40;
  definition.seed = 7;
  ParticleBurst a(definition);
  ParticleBurst b(definition);
  ASSERT_EQ(a.particles().size(), 40u);
  for (int step = 0; step < 10; ++step) {
    a.update(0.02f);
    b.update(0.02f);
  }
  // Fatal because the loop below uses one index for both bursts.
  ASSERT_EQ(a.particles().size(), b.particles().size());
  for (std::size_t i = 0; i < a.particles().size(); ++i) {
    // Exact equality is fair here: both bursts take the same ten steps of 0.02 s, so the same
    // arithmetic runs on the same seeded start.
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
  }
  definition.seed = 8;
  ParticleBurst c(definition);
  c.update(0.2f);
  EXPECT_NE(c.particles()[0].position, a.particles()[0].position);
  for (const Particle& p : a.particles()) {
    // Launched upwards within 60 degrees, at most 5 m/s; 0.2 s of gravity takes ~1.96 m/s off.
    EXPECT_LT(p.velocity.y, 5.0f - 1.9f);
  }
}

TEST(ParticleBurst, ShrinksFadesAndFinishesAfterTheLongestLifetime) {
  ParticleBurstDefinition definition;
  definition.lifetimeMin = 0.5f;
  definition.lifetimeMax = 0.9f;
  ParticleBurst burst(definition);
  // Shorter than the minimum lifetime of 0.5 s, so no particle can have expired and each one must
  // be partly shrunk and faded.
  burst.update(0.45f);
  ASSERT_FALSE(burst.finished());
  for (const Particle& p : burst.particles()) {
    EXPECT_LT(p.size, definition.startSize);
    EXPECT_LT(p.color.a, 1.0f);
    EXPECT_GT(p.color.a, 0.0f);
  }
  // Brings the total to 0.95 s, past the longest lifetime of 0.9 s.
  burst.update(0.5f);
  EXPECT_TRUE(burst.finished());
}

TEST(UiDrawList, MergesConsecutiveTrianglesWithTheSameState) {
  UiDrawList list;
  const UiDrawState textured{.texture = TextureHandle{1, 1}};
  list.addQuad({0, 0, 10, 10}, Color::white());
  list.addQuad({10, 0, 10, 10}, Color::red());
  list.addQuad({0, 10, 10, 10}, Color::white(), textured);
  list.addQuad({0, 10, 10, 10}, Color::white(), {.clip = UiRect{0, 0, 5, 5}});
  // The first two quads share a state and merge into one command of 12 indices. The third starts a
  // new command because of its texture, the fourth because it drops the texture and adds a clip
  // rectangle.
  ASSERT_EQ(list.commands().size(), 3u);
  EXPECT_EQ(list.commands()[0].indexCount, 12u);
  EXPECT_EQ(list.commands()[1].firstIndex, 12u);
  EXPECT_EQ(list.commands()[2].state.clip, (UiRect{0, 0, 5, 5}));
  EXPECT_EQ(list.vertices().size(), 16u);
  // The third quad begins at index 12, and the two quads before it used 4 vertices each, so its
  // first vertex is number 8.
  EXPECT_EQ(list.indices()[12], 8u) << "indices are rebased onto the list";
}

TEST(UiDrawList, HorizontalFillCutsTheQuadAndItsUvs) {
  UiDrawList list;
  list.addHorizontalFill({100, 50, 200, 40}, 0.5f, Color::white());
  ASSERT_EQ(list.vertices().size(), 4u);
  float right = 0.0f;
  float maxU = 0.0f;
  for (const UiVertex& v : list.vertices()) {
    right = std::max(right, v.position.x);
    maxU = std::max(maxU, v.uv.x);
  }
  // The rectangle starts at x = 100 and is 200 wide, so half of it ends at 200. The texture
  // coordinate stops at 0.5 as well, which means the image is cut and not squeezed.
  EXPECT_FLOAT_EQ(right, 200.0f);
  EXPECT_FLOAT_EQ(maxU, 0.5f);
  UiDrawList empty;
  // An amount of zero adds no command at all, not an empty one.
  empty.addHorizontalFill({0, 0, 10, 10}, 0.0f, Color::white());
  EXPECT_TRUE(empty.commands().empty());
}

TEST(UiDrawList, RadialFillSweepsClockwiseFromTheTopByAmount) {
  // Quarter, half and full fills cover exactly that share of the rectangle.
  for (float amount : {0.25f, 0.5f, 0.75f, 1.0f}) {
    UiDrawList list;
    list.addRadialFill({0, 0, 100, 60}, amount, Color::white());
    // The full rectangle is 100 * 60 = 6000, so a quarter fill must cover 1500.
    EXPECT_NEAR(triangleArea(list), amount * 6000.0f, 1.0f) << "amount " << amount;
  }
  // The amount is a share of the turn: the fan's last edge points at amount * 360 degrees.
  for (float amount : {0.1f, 0.3f, 0.6f, 0.9f}) {
    UiDrawList list;
    list.addRadialFill({0, 0, 100, 100}, amount, Color::white());
    const Vec2 edge = list.vertices().back().position - Vec2(50, 50);
    // Passing x before y measures the angle clockwise from straight up instead of anticlockwise
    // from +X. Past half a turn atan2 goes negative: an amount of 0.6 reads as -144 and becomes
    // 216 after the correction.
    float degrees = glm::degrees(std::atan2(edge.x, edge.y));
    if (degrees < 0) degrees += 360.0f;
    EXPECT_NEAR(degrees, amount * 360.0f, 0.5f) << "amount " << amount;
  }
  UiDrawList quarter;
  quarter.addRadialFill({0, 0, 100, 100}, 0.25f, Color::white());
  // A clockwise quarter from the top lies wholly in the quadrant right of and above the centre
  // (50, 50), since y grows upwards.
  for (const UiVertex& v : quarter.vertices()) {
    EXPECT_GE(v.position.x, 50.0f - 1e-3f);
    EXPECT_GE(v.position.y, 50.0f - 1e-3f);
  }
}

TEST(Camera, ProjectsTheLookedAtPointToTheViewportCentreAndBack) {
  CameraView camera;
  camera.position = {0, 5, -10};
  camera.rotation = glm::angleAxis(glm::radians(30.0f), Vec3(1, 0, 0));
  // The viewport is the right half of the 400 by 800 screen, x from 200 to 400, which puts its
  // centre at (300, 400).
  camera.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
  const Vec3 forward = camera.rotation * Vec3(0, 0, 1);
  const Vec3 target = camera.position + forward * 12.0f;
  const Vec3 screen = worldToScreenPoint(camera, 400, 800, target);
  EXPECT_NEAR(screen.x, 300.0f, 1e-2f);
  EXPECT_NEAR(screen.y, 400.0f, 1e-2f);
  // The third component is the distance along the forward axis in world units, not a normalised
  // depth value.
  EXPECT_NEAR(screen.z, 12.0f, 1e-3f);
  // +X world is to the right on screen, +Y up (left-handed, no mirroring).
  EXPECT_GT(worldToScreenPoint(camera, 400, 800, target + Vec3(1, 0, 0)).x, screen.x);
  EXPECT_GT(worldToScreenPoint(camera, 400, 800, target + Vec3(0, 1, 0)).y, screen.y);
  // Goes back from the projected pixel without its depth. That pixel is the viewport centre, so
  // the ray must run along the forward axis.
  const Ray ray = screenPointToRay(camera, 400, 800, Vec2(screen));
  EXPECT_LT(glm::length(ray.direction - forward), 1e-4f);
}

}  // namespace
}  // namespace engine::render
