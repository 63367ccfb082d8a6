/*
 * Checks generated meshes on the CPU, with no renderer involved. One table of shapes feeds four
 * parameterised tests, covering counts, bounds, normals and winding, so a new shape gets them all
 * from a single row. The remaining tests cover coarse spheres, the quad's facing, appending meshes
 * under a transform and the transforming of bounds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/primitives.hpp"

namespace engine::render {
namespace {

// Holds a maker function and not a mesh, so each test builds its own mesh when it runs.
struct ShapeCase {
  std::string name;
  std::function<MeshData()> make;
  std::size_t vertices;
  std::size_t indices;
  Vec3 boundsMin;
  Vec3 boundsMax;
};

// GoogleTest finds this by argument-dependent lookup and prints the shape's name in failures in
// place of the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class Primitive : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Primitive, HasTheExpectedVertexAndIndexCounts) {
  const MeshData mesh = GetParam().make();
  EXPECT_EQ(mesh.vertexCount(), GetParam().vertices);
  EXPECT_EQ(mesh.indices.size(), GetParam().indices);
  EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
  EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
  // An index equal to the vertex count is already out of range. The assert stops at the first bad
  // one to avoid a flood of failures.
  for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertexCount());
}

TEST_P(Primitive, BoundsMatchItsSize) {
  const Bounds bounds = GetParam().make().bounds();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(bounds.min[axis], GetParam().boundsMin[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(bounds.max[axis], GetParam().boundsMax[axis], 1e-4f) << "axis " << axis;
  }
}

TEST_P(Primitive, NormalsAreUnitLengthAndPointOutOfTheShape) {
  const MeshData mesh = GetParam().make();
  const Vec3 centre = mesh.bounds().center();
  for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
    // On the flat shapes the normal is perpendicular to every offset from the centre, so the dot
    // product below is about 0; the small negative tolerance absorbs rounding.
    ASSERT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f) << "vertex " << i;
    // Every shape here is convex (the plane and quad lie flat): outward means away from the centre.
    ASSERT_GE(glm::dot(mesh.normals[i], mesh.positions[i] - centre), -1e-4f) << "vertex " << i;
  }
}

TEST_P(Primitive, TrianglesWindClockwiseSeenFromOutside) {
  const MeshData mesh = GetParam().make();
  ASSERT_GT(mesh.triangleCount(), 0u);
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    const Vec3& a = mesh.positions[mesh.indices[t * 3]];
    const Vec3& b = mesh.positions[mesh.indices[t * 3 + 1]];
    const Vec3& c = mesh.positions[mesh.indices[t * 3 + 2]];
    // The cross product must point the way the normal does. For a face with normal -z, corners
    // (0,0,0), (0,1,0), (1,0,0) give (0,0,-1); swapping the last two gives (0,0,1) and fails.
    const Vec3 face = glm::cross(b - a, c - a);
    // Checked first, because a zero-area triangle has a zero cross product and would otherwise be
    // reported as facing inwards.
    ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t;
    // On smooth shapes a corner's normal differs from the face's, but only the sign of the dot
    // product matters here.
    const Vec3 normal = mesh.normals[mesh.indices[t * 3]];
    ASSERT_GT(glm::dot(face, normal), 0.0f) << "triangle " << t << " faces inwards";
  }
}

// Round shapes with 8 segments have 9 columns, since the seam column is doubled. The sphere thus
// has 9 * 5 = 45 vertices and 48 + 96 = 144 indices. The capsule's height of 2 includes its caps,
// hence bounds of ±1 on Y. The names returned at the end become part of the test names, so they
// must be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitive,
    ::testing::Values(
        ShapeCase{"box",
                  [] {
                    return primitives::box({2, 3, 4});
                  },
                  24,
                  36,
                  {-1, -1.5f, -2},
                  {1, 1.5f, 2}},
        // (segments + 1) * (rings + 1) vertices; the pole rows have one triangle per quad.
        ShapeCase{"sphere",
                  [] { return primitives::sphere(0.5f, 8, 4); },
                  45,
                  8 * 2 * 3 + 8 * 2 * 2 * 3,
                  {-0.5f, -0.5f, -0.5f},
                  {0.5f, 0.5f, 0.5f}},
        ShapeCase{"capsule",
                  [] { return primitives::capsule(0.5f, 2.0f, 8, 2); },
                  9 * 6,
                  (8 + 8 * 2 + 8 * 2 + 8 * 2 + 8) * 3,
                  {-0.5f, -1, -0.5f},
                  {0.5f, 1, 0.5f}},
        ShapeCase{"cylinder",
                  [] { return primitives::cylinder(1.0f, 2.0f, 8); },
                  9 * 2 * 3,
                  (16 + 8 + 8) * 3,
                  {-1, -1, -1},
                  {1, 1, 1}},
        ShapeCase{
            "cone", [] { return primitives::cone(1.0f, 2.0f, 8); }, 9 * 2 * 2, (8 + 8) * 3, {-1, -1, -1}, {1, 1, 1}},
        ShapeCase{"plane", [] { return primitives::plane(4.0f, 2.0f, 2); }, 9, 24, {-2, 0, -1}, {2, 0, 1}},
        ShapeCase{"quad", [] { return primitives::quad(2.0f, 1.0f); }, 4, 6, {-1, -0.5f, 0}, {1, 0.5f, 0}}),
    [](const auto& param) { return param.param.name; });

TEST(Primitives, SphereBoundsHoldAtCoarseTessellation) {
  // Even with few segments the poles and the equator reach the full radius on Y.
  const Bounds b = primitives::sphere(2.0f, 3, 2).bounds();
  // X and Z are not checked: a ring of three points cannot reach the full radius on both sides of
  // an axis.
  EXPECT_NEAR(b.max.y, 2.0f, 1e-5f);
  EXPECT_NEAR(b.min.y, -2.0f, 1e-5f);
}

TEST(Primitives, QuadFacesACameraLookingDownPlusZ) {
  const MeshData quad = primitives::quad();
  for (const Vec3& n : quad.normals) EXPECT_EQ(n, Vec3(0, 0, -1));
}

TEST(MeshData, AppendTransformsPositionsAndKeepsWindingUnderMirroring) {
  MeshData compound;
  compound.append(primitives::box(Vec3(1.0f)), glm::translate(Mat4(1.0f), Vec3(5, 0, 0)));
  // A negative scale on one axis mirrors the box, which reverses its winding; append has to swap
  // it back or the loop below fails. Mirroring leaves the X extent at ±0.5, so the maximum of 5.5
  // comes from the first box.
  compound.append(primitives::box(Vec3(1.0f)), glm::scale(Mat4(1.0f), Vec3(-1, 2, 1)));
  EXPECT_EQ(compound.vertexCount(), 48u);
  EXPECT_NEAR(compound.bounds().max.x, 5.5f, 1e-5f);
  EXPECT_NEAR(compound.bounds().max.y, 1.0f, 1e-5f);
  for (std::size_t t = 0; t < compound.triangleCount(); ++t) {
    const Vec3& a = compound.positions[compound.indices[t * 3]];
    const Vec3 face = glm::cross(compound.positions[compound.indices[t * 3 + 1]] - a,
                                 compound.positions[compound.indices[t * 3 + 2]] - a);
    ASSERT_GT(glm::dot(face, compound.normals[compound.indices[t * 3]]), 0.0f) << "triangle " << t;
  }
}

TEST(Bounds, TransformedEnclosesTheRotatedCorners) {
  Bounds unit;
  unit.encapsulate(Vec3(-1));
  unit.encapsulate(Vec3(1));
  // Corner (1,1,1) turns to x = cos 45° + sin 45° = 1.414, while Y is untouched by a turn about
  // its own axis.
  const Bounds turned = unit.transformed(glm::rotate(Mat4(1.0f), glm::radians(45.0f), Vec3(0, 1, 0)));
  EXPECT_NEAR(turned.max.x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(turned.max.y, 1.0f, 1e-5f);
  EXPECT_TRUE(Bounds{}.empty());
  // Empty bounds report a zero size, so callers need not test for emptiness before reading it.
  EXPECT_EQ(Bounds{}.size(), Vec3(0.0f));
}

}  // namespace
}  // namespace engine::render
