#pragma once
// Components that draw: cameras, mesh renderers with procedural meshes, lines, sprites and lights. They register
// with the world's GraphicsService while enabled and active; the service submits them to the renderer each frame.
// Everything here also works headless (no renderer): the components keep their state and nothing is drawn.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/render/gl/camera.hpp"
#include "engine/render/gl/material.hpp"
#include "engine/scene/component.hpp"
#include "engine/tween/color_target.hpp"

namespace engine {

// Only enabled cameras draw; several may, ordered by depth (a town camera and an arena camera can be switched).
// A camera looks along its transform's +Z with +Y up and fills the whole screen.
//
// Screen mappings, for perspective and orthographic cameras alike: screen points are pixels with the origin at the
// bottom left and y up; a screen point's z is the depth along the camera's forward axis, in metres in front of it.
// screenSize is the pixel size of the screen the camera draws to; a size with a zero side maps everything to the
// camera's position (and worldToScreenPoint returns zero x and y).
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 500.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height, metres
  Color clearColor{0.55f, 0.72f, 0.9f, 1.0f};
  float skyGradient = 0.0f;  // see render::CameraView
  int depth = 0;

  // The renderer's view of this camera, from its transform and fields.
  render::CameraView view() const;
  // The world point under screen point (x, y) at depth z.
  Vec3 screenToWorldPoint(const Vec3& screen, const Vec2& screenSize) const;
  // The screen point of a world point; z is its depth (negative behind the camera).
  Vec3 worldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;
  // The ray from the near plane through a screen point (x, y); its direction is unit length.
  render::Ray screenPointToRay(const Vec2& screen, const Vec2& screenSize) const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class GraphicsService;
  int graphicsSlot_ = -1;  // place in the GraphicsService list while registered
};

// The procedural mesh a renderer draws: a named primitive with its size.
struct MeshShape {
  std::string primitive = "box";  // box, sphere, capsule, cylinder, cone, plane
  Vec3 size{1.0f};                // box: extents; sphere/capsule/cylinder/cone: x = diameter, y = height; plane: x, z
  bool operator==(const MeshShape&) const = default;
};

// Authored colour tweens tint its material's main colour.
class MeshRenderer : public Component, public tween::ColorTweenTarget {
 public:
  MeshShape shape;
  std::string shaderName = "Lit";
  Color color = Color::white();
  bool castShadows = true;
  bool receiveShadows = true;

  // This renderer's own material instance, made from shaderName and color on first use; changing it changes only
  // this renderer.
  render::Material& material();
  void setMaterial(const render::Material& material);
  bool hasMaterialInstance() const { return material_.has_value(); }

  Color tweenColor() const override;
  void setTweenColor(const Color& value) override { material().setColor(value); }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class GraphicsService;
  int graphicsSlot_ = -1;  // place in the GraphicsService list while registered
  std::optional<render::Material> material_;
};

// The body of a character: a mesh renderer whose material the game swaps (boss looks, fading victims).
class SkinnedMeshRenderer : public MeshRenderer {};

// A polyline drawn as a tapered tube (the creature's legs).
class LineRenderer : public Component {
 public:
  std::vector<Vec3> positions;  // world space
  float startWidth = 0.2f;
  float endWidth = 0.05f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int count) { positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }
  void setPosition(int index, const Vec3& p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
  }
  Vec3 getPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : Vec3(0.0f);
  }
  void onEnable() override;
  void onDisable() override;

 private:
  friend class GraphicsService;
  int graphicsSlot_ = -1;  // place in the GraphicsService list while registered
};

// Authored colour tweens tint `color`.
class SpriteRenderer : public Component, public tween::ColorTweenTarget {
 public:
  std::string sprite;            // a texture name (see GraphicsService::textureNamed); empty: white
  Color color = Color::white();  // multiplies the material's colour and the texture
  // This renderer's own material (not authored): the sprite shader by default; a gradient material, say, is set
  // here at run time. The sprite's texture is bound as its _MainTex.
  render::Material material{render::Shader(render::ShaderKind::Sprite)};
  Vec2 size{1.0f, 1.0f};
  bool billboard = false;
  int sortingOrder = 0;
  Color tweenColor() const override { return color; }
  void setTweenColor(const Color& value) override { color = value; }
  void onEnable() override;
  void onDisable() override;

 private:
  friend class GraphicsService;
  int graphicsSlot_ = -1;  // place in the GraphicsService list while registered
};

enum class LightType { Directional = 0, Point = 1 };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;
  bool shadows = true;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class GraphicsService;
  int graphicsSlot_ = -1;  // place in the GraphicsService list while registered
};

}  // namespace engine
