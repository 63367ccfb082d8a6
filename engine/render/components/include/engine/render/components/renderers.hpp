#pragma once
// Components that draw: cameras, mesh renderers with procedural meshes, lines, sprites and lights. They register
// with the world's GraphicsService while enabled and active; the service submits them to the renderer each frame.
// Everything here also works headless (no renderer): the components keep their state and nothing is drawn.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/data_asset.hpp"
#include "engine/math/color.hpp"
#include "engine/render/gl/camera.hpp"
#include "engine/render/gl/handles.hpp"
#include "engine/render/gl/material.hpp"
#include "engine/scene/bone_palette.hpp"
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

 protected:
  bool skinned_ = false;  // a SkinnedMeshRenderer: the service draws its parts too

 private:
  friend class GraphicsService;
  int graphicsSlot_ = -1;  // place in the GraphicsService list while registered
  std::optional<render::Material> material_;
};

// A material shared by every renderer drawn with this shader and colour until one changes its own (copy on write),
// so that equal renderers batch into one instanced draw. Unknown shader names fall back to "Lit".
const render::Material& sharedMaterial(const std::string& shaderName, const Color& color);

// A bone of a skinned mesh that is not a scene object: its rest pose relative to the renderer's transform.
struct SkinBone {
  std::string name;
  Vec3 position{0.0f};
  Vec3 rotation{0.0f};  // Euler degrees
  bool operator==(const SkinBone&) const = default;
};

// A rigid part of a skinned mesh: a primitive whose every vertex follows one bone.
struct SkinPart {
  MeshShape shape;
  std::string bone;     // a bone of the renderer; empty: the renderer's own transform
  Vec3 position{0.0f};  // the part's centre in its bone's space
  Vec3 rotation{0.0f};  // Euler degrees
  Color color = Color::white();
  bool castShadows = true;
  bool operator==(const SkinPart&) const = default;
};

// The bones and parts of a body, authored once as a data asset (content/resources/*.json, type "SkinRig") and
// shared by every renderer that names it: a crowd's clones hold one reference, not a copy each.
class SkinRig : public DataAsset {
 public:
  std::vector<SkinBone> bones;
  std::vector<SkinPart> parts;
};

// The body of a character: a mesh renderer whose material the game swaps (boss looks, fading victims). Its own
// shape is drawn with that material at its transform, like a MeshRenderer; the parts of its rig, each bound to one
// bone of a small palette, are drawn in their own colours at their bones' poses. An Animator above it poses the
// palette's bones in place (engine/anim), so a rig needs no scene object per bone. Every part of every renderer
// with the same mesh and colour is one instanced draw.
class SkinnedMeshRenderer : public MeshRenderer, public BonePalette {
 public:
  // The shared rig ({"asset": name}); without one the renderer's own `bones` and `parts` are used.
  Ref<SkinRig> rig;
  std::vector<SkinBone> bones;
  std::vector<SkinPart> parts;

  SkinnedMeshRenderer() { skinned_ = true; }
  const std::vector<SkinBone>& rigBones() const { return rig ? rig->bones : bones; }
  const std::vector<SkinPart>& rigParts() const { return rig ? rig->parts : parts; }

  int boneIndex(std::string_view name) const override;
  BonePose restPose(int index) const override;
  std::span<BonePose> bonePoses() override;
  // The bones to their rest poses (also after the bones or the rig were changed).
  void resetPose();

  void onEnable() override;

 private:
  friend class GraphicsService;
  struct ResolvedPart {
    int bone = -1;
    Mat4 local{1.0f};
    std::array<render::MeshHandle, 5> meshes;  // by detail level, made on first use
    render::Material material;
  };
  std::vector<BonePose> poses_;
  std::vector<ResolvedPart> resolved_;  // made by the service for one renderer (resolvedEpoch_)
  std::uint64_t resolvedEpoch_ = 0;
  const void* resolvedFrom_ = nullptr;  // the part list resolved_ was made from
};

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
