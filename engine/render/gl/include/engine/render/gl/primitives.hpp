#pragma once
// Procedural meshes for the low-poly town, the creature, the humans and the bosses. Each is centred
// on the origin unless noted; sizes are metres; segments go around the Y axis, rings along it.
// Sharp-edged shapes (box, cylinder and cone caps) have split vertices so faces shade flat.
#include "engine/render/gl/mesh_data.hpp"

namespace engine::render::primitives {

// 24 vertices, 36 indices. uvs 0..1 per face.
MeshData box(const Vec3& size = Vec3(1.0f));
// UV sphere: (segments + 1) * (rings + 1) vertices. segments >= 3, rings >= 2 (clamped).
MeshData sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Vertical capsule: total height includes both hemispheres (height >= 2 * radius, else clamped).
MeshData capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
// Vertical cylinder with flat caps.
MeshData cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Cone on a flat base: base at y = -height / 2, apex at +height / 2.
MeshData cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Ground plane in XZ facing +Y, subdivided into cells x cells quads.
MeshData plane(float width = 10.0f, float depth = 10.0f, int cells = 1);
// Quad in XY facing -Z (towards a camera looking down +Z); uv (0,0) bottom-left.
MeshData quad(float width = 1.0f, float height = 1.0f);

}  // namespace engine::render::primitives
