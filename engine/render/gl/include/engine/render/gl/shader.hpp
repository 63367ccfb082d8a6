#pragma once
// Shaders are looked up by name; the renderer compiles their GLSL 330 programs once.
//
// Built-in names and the material properties they read (unset properties take the defaults shown):
//   "Lit"    _Color (white), _MainTex (white), _HalfLambert (0: Lambert, 1: wrapped), _Specular (0.15),
//            _Glossiness (0.4), _Rim (0.12), _Emission (black). Lit by the directional light (with
//            soft shadows), up to 8 point lights, hemisphere ambient and optional fog. Opaque;
//            _SeeThrough (0) in 0..1 leaves that share of its pixels out in an ordered 4x4 pattern;
//            _SeeThroughAround (0, 0, 0, 0), when its w is above 0, limits that to a round window, with a lit
//            ring, around the world point xyz as seen from the camera, w metres wide there.
//            _GroundTint (0) lets the colour wander slowly with the world position (grass). Sideways faces
//            darken near y = 0 (Environment::contactShade). Material::create("Lit/Ground"): Lit with
//            _GroundTint 1.
//   "Unlit"  _Color, _MainTex. Opaque.
//   "UI"     _Color, _MainTex times vertex colour; alpha blended. The default for UI draw lists.
//   "Sprite" _Color, _MainTex times vertex colour; alpha blended.
//   "Orvek/Sprites/LinearGradient"      colour keys _Colors / _ColorAnchors / _ColorCount blended along u.
//   "Orvek/Sprites/LinearAlphaGradient" alpha keys _Alphas / _AlphaAnchors / _AlphaCount multiply alpha along u.
//   "Orvek/Sprites/RadialAlphaGradient" alpha keys along the distance from the quad's centre (0 centre,
//                                       1 at the edge midpoints).
// Keys: up to 8; anchors in [0, 1] ascending; outside the first/last anchor the end key holds.
// The gradient shaders also multiply by _Color, _MainTex and the vertex colour; they blend.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine::render {

enum class ShaderKind : std::uint8_t {
  Lit,
  Unlit,
  UI,
  Sprite,
  LinearGradient,
  LinearAlphaGradient,
  RadialAlphaGradient,
};
inline constexpr int kShaderKindCount = 7;
inline constexpr int kMaxGradientKeys = 8;

class Shader {
 public:
  constexpr explicit Shader(ShaderKind kind = ShaderKind::Lit) : kind_(kind) {}
  ShaderKind kind() const { return kind_; }
  std::string_view name() const;
  // Drawn after opaque geometry, back to front, with alpha blending and no depth writes.
  bool transparent() const;
  friend bool operator==(const Shader&, const Shader&) = default;

 private:
  ShaderKind kind_;
};

class ShaderLibrary {
 public:
  // Exact, case-sensitive name. An unknown name logs an error naming it and returns none.
  static std::optional<Shader> find(std::string_view name);
  static std::span<const std::string_view> names();
};

}  // namespace engine::render
