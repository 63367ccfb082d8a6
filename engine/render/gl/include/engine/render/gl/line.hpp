#pragma once
// Line renderers: a polyline drawn as a smooth tapered tube (lit, for tentacles) or a camera-facing
// ribbon. Points are Catmull-Rom smoothed; width and colour run from start to end along the length.
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/types.hpp"
#include "engine/render/gl/material.hpp"

namespace engine::render {

enum class LineShape { Tube, Ribbon };

struct LineDraw {
  std::vector<Vec3> points;  // world space; fewer than 2 draws nothing
  float startWidth = 0.2f;   // metres (the tube's diameter)
  float endWidth = 0.05f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  LineShape shape = LineShape::Tube;
  int sides = 8;            // around a tube (>= 3)
  int subdivisions = 3;     // smoothed samples per segment (1: straight segments)
  bool roundCaps = true;    // half-dome ends on tubes
  bool castShadows = true;  // tubes only
  Material material;        // "Lit" by default; vertex colours multiply _Color
};

// Triangles with world-space positions, normals and per-vertex colours.
struct LineGeometry {
  struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;  // u along the line 0..1, v around or across 0..1
    Color color;
  };
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
};

// Catmull-Rom (centripetal) through every point, subdivisions samples per segment, ends included.
std::vector<Vec3> smoothLinePoints(const std::vector<Vec3>& points, int subdivisions);
// Appends the line's triangles. Ribbons face cameraPosition; tubes ignore it.
void buildLineGeometry(const LineDraw& line, const Vec3& cameraPosition, LineGeometry& out);

}  // namespace engine::render
