/*
 * Turns the registered components into one frame for the renderer, in a fixed order: cameras,
 * lights, meshes with their skin parts, lines, sprites, UI, overlay. Cameras come first because
 * they fill detailViews_, from which detailFor() picks the level that meshFor() then finds in its
 * cache or builds. Meshes, textures and named UI materials stay cached until setRenderer(), which
 * also moves the epoch on so that skinned renderers resolve their parts again. meshFor() relies on
 * render() having returned early without a renderer; textureNamed() checks for itself.
 */
#include "engine/render/components/graphics_service.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/render/components/ui_material.hpp"
#include "engine/render/gl/primitives.hpp"
#include "engine/render/gl/text.hpp"
#include "engine/render/gl/texture_data.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/ui_renderer.hpp"

namespace engine {

GraphicsService::GraphicsService() = default;
GraphicsService::~GraphicsService() = default;

// These are defined here and not in the header because Registry reads graphicsSlot_, which needs
// the complete component types. Adding a component twice, or removing one that is not registered,
// does nothing.
void GraphicsService::add(Camera* c) { cameras_.add(c); }
void GraphicsService::remove(Camera* c) { cameras_.remove(c); }
void GraphicsService::add(MeshRenderer* r) { meshes_.add(r); }
void GraphicsService::remove(MeshRenderer* r) { meshes_.remove(r); }
void GraphicsService::add(LineRenderer* l) { lines_.add(l); }
void GraphicsService::remove(LineRenderer* l) { lines_.remove(l); }
void GraphicsService::add(SpriteRenderer* s) { sprites_.add(s); }
void GraphicsService::remove(SpriteRenderer* s) { sprites_.remove(s); }
void GraphicsService::add(Light* l) { lights_.add(l); }
void GraphicsService::remove(Light* l) { lights_.remove(l); }

void GraphicsService::setRenderer(render::Renderer* renderer, int width, int height, unsigned framebuffer) {
  renderer_ = renderer;
  width_ = width;
  height_ = height;
  framebuffer_ = framebuffer;
  // The counter is shared by all services, so a skinned renderer resolved under one service never
  // matches the epoch of another. Numbers start at 1, which keeps them apart from the initial
  // resolvedEpoch_ of 0.
  static std::uint64_t renderers = 0;
  epoch_ = ++renderers;
  meshCache_.clear();  // meshes and textures belong to the renderer that made them
  // Textures given to registerTexture() go too, so they have to be registered after this call,
  // even when the same renderer is set again.
  textures_.clear();
  uiMaterials_.clear();
}

// The caches stay, as nothing in them depends on the output size; detail levels follow the new
// height at the next render().
void GraphicsService::setOutputSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void GraphicsService::setOverlaySubmitter(std::function<void(render::Renderer&, int, int)> submit) {
  overlay_ = std::move(submit);
}

namespace {

enum Primitive { kBox, kSphere, kCapsule, kCylinder, kCone, kPlane, kUnknown };

// The match is exact: "Box" gives kUnknown, which meshFor() reports and draws as a box.
Primitive primitiveOf(const std::string& name) {
  if (name == "box") return kBox;
  if (name == "sphere") return kSphere;
  if (name == "capsule") return kCapsule;
  if (name == "cylinder") return kCylinder;
  if (name == "cone") return kCone;
  if (name == "plane") return kPlane;
  return kUnknown;
}

// Segments around the axis per detail level; a sphere has half as many rings, a capsule a quarter per end.
constexpr std::array<int, GraphicsService::kDetailLevels> kSegments = {24, 16, 12, 8, 6};

// How far (pixels) a silhouette may stray inside the true circle. Below half a pixel the edge rasterises the same
// way, so a limb a few pixels wide needs no more than six sides.
constexpr float kSilhouetteTolerance = 0.35f;

}  // namespace

Vec3 GraphicsService::shapeScale(const MeshShape& shape) {
  // Shapes that are a unit mesh scaled (box, sphere, cylinder, cone) share that mesh and carry their size in the
  // world matrix, so every such prop of one colour is one instanced draw whatever its size; the shader's normals
  // (cofactor matrix) and the culling box follow the scale. Capsules and planes are made per size.
  const Vec3 s = shape.size;
  switch (primitiveOf(shape.primitive)) {
    // Only x counts: size (2, 9, 9) scales the unit mesh of radius 0.5 to a radius of 1.
    case kSphere: return Vec3(s.x);
    case kCylinder:
    case kCone: return Vec3(s.x, s.y, s.x);
    case kCapsule:
    case kPlane: return Vec3(1.0f);
    // Unknown names land here together with the box, which fits the unit box meshFor() draws for
    // them.
    default: return s;
  }
}

std::size_t GraphicsService::MeshKeyHash::operator()(const MeshKey& k) const noexcept {
  std::size_t h = static_cast<std::size_t>(k.primitive) * 31u + static_cast<std::size_t>(k.detail);
  // Multiplying before each xor makes the position of a value count, not just the value. The cast
  // through uint32 keeps a negative size from filling the upper bits with its sign.
  for (std::int32_t v : k.size) h = h * 1000003u ^ static_cast<std::size_t>(static_cast<std::uint32_t>(v));
  return h;
}

// Projects the shape's radius into each camera, keeps the largest result and returns the coarsest
// level that passes the silhouette test for it. It needs the detailViews_ of this frame, so
// render() must have gone through the cameras first; with none, full detail is used.
int GraphicsService::detailFor(const MeshShape& shape, const Mat4& world) const {
  const Primitive kind = primitiveOf(shape.primitive);
  if (kind != kSphere && kind != kCapsule && kind != kCylinder && kind != kCone) return 0;
  if (detailViews_.empty()) return 0;
  // The radius the circle has in the world: the unit meshes carry the shape's size in the matrix, a capsule its own.
  const float radialScale = std::max(glm::length(Vec3(world[0])), glm::length(Vec3(world[2])));
  // A sphere of diameter 2 arrives with a matrix scale of 2, giving 0.5 * 2 = 1; a capsule of
  // diameter 2 arrives with scale 1, giving 1 * 1 = 1.
  const float radius = (kind == kCapsule ? shape.size.x * 0.5f : 0.5f) * radialScale;
  const Vec3 centre(world[3]);
  float pixels = 0.0f;
  for (const DetailView& view : detailViews_) {
    float p = radius * view.pixelsPerMetre;
    if (!view.orthographic) {
      const float depth = glm::dot(centre - view.position, view.forward);
      // Close to or behind the camera the shape may fill the view: full detail.
      if (depth <= std::max(view.nearPlane, radius)) return 0;
      // At 935 pixels per metre, a radius of 0.5 m at a depth of 10 m spans about 47 pixels.
      p /= depth;
    }
    pixels = std::max(pixels, p);
  }
  // The largest gap between an n-sided polygon and its circle is r (1 - cos(pi / n)).
  for (int level = kDetailLevels - 1; level > 0; --level) {
    const float n = static_cast<float>(kSegments[static_cast<std::size_t>(level)]);
    // For a radius of 10 pixels the gap is 1.34 with 6 sides and 0.76 with 8, both too wide, then
    // 0.34 with 12, so level 2 is returned. Six sides are enough up to a radius of about 2.6
    // pixels.
    if (pixels * (1.0f - std::cos(3.14159265f / n)) <= kSilhouetteTolerance) return level;
  }
  return 0;
}

// Finds or builds the mesh for a shape at a detail level. The returned scale must be part of the
// matrix the mesh is drawn with; both callers apply shapeScale() themselves and take only the
// mesh. A cache miss uses renderer_, which must not be null.
GraphicsService::ShapeMesh GraphicsService::meshFor(const MeshShape& shape, int detail) {
  namespace p = render::primitives;
  const Vec3 s = shape.size;
  Primitive kind = primitiveOf(shape.primitive);
  if (kind == kUnknown) {
    // insert() reports true only for a new name, so a shape drawn every frame warns once.
    if (unknownPrimitives_.insert(shape.primitive).second) {
      log::warning("Unknown mesh primitive '" + shape.primitive + "': drawing a box");
    }
    kind = kBox;
  }
  // These have no round outline, so one detail level avoids identical copies in the cache.
  if (kind == kBox || kind == kPlane) detail = 0;
  detail = std::clamp(detail, 0, kDetailLevels - 1);
  const Vec3 scale = shapeScale(shape);
  MeshKey key{static_cast<int>(kind), detail, {0, 0, 0}};
  // Only these two have their size built into the vertices, so only they need it in the key. In
  // steps of 0.1 mm, 1.5 becomes 15000, and sizes that round to the same steps share a mesh.
  if (kind == kCapsule || kind == kPlane) {
    for (int i = 0; i < 3; ++i) {
      key.size[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(std::lround(s[i] * 1e4f));
    }
  }
  if (auto it = meshCache_.find(key); it != meshCache_.end()) return {it->second, scale};
  const int segments = kSegments[static_cast<std::size_t>(detail)];
  render::MeshData data;
  // The last count falls with the segments but has a floor: 24 segments give 16 for a sphere and 8
  // for a capsule, 6 segments give 4 and 2.
  switch (kind) {
    case kSphere: data = p::sphere(0.5f, segments, std::max(segments * 2 / 3, 4)); break;
    case kCapsule: data = p::capsule(s.x * 0.5f, s.y, segments, std::max(segments / 3, 2)); break;
    case kCylinder: data = p::cylinder(0.5f, 1.0f, segments); break;
    case kCone: data = p::cone(0.5f, 1.0f, segments); break;
    // The clamp gives a 30 m plane 8 cells instead of 5, leaves a 100 m plane its 17, and stops at
    // 32 for very large ones.
    case kPlane:
      // Cells of about 6 m at most: what varies per vertex (the ground's tint) stays smooth.
      data = p::plane(s.x, s.z, std::clamp(static_cast<int>(std::ceil(std::max(s.x, s.z) / 6.0f)), 8, 32));
      break;
    default: data = p::box(Vec3(1.0f)); break;
  }
  const render::MeshHandle mesh = renderer_->createMesh(data);
  meshCache_.emplace(key, mesh);
  return {mesh, scale};
}

void GraphicsService::render() {
  if (!renderer_) return;
  render::Renderer& r = *renderer_;
  r.beginFrame(width_, height_, framebuffer_);
  r.setEnvironment(environment_);

  // A copy, because sorting the registry's own list would break the link between each camera's
  // graphicsSlot_ and its place. The sort is stable, so cameras of equal depth keep registration
  // order.
  std::vector<Camera*> cameras = cameras_.items();
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  detailViews_.clear();
  for (Camera* c : cameras) {
    const render::CameraView view = c->view();
    r.submitCamera(view);
    const float height = std::max(1.0f, view.viewport.height * static_cast<float>(height_));
    DetailView detail;
    detail.position = view.position;
    detail.forward = view.rotation * Vec3(0, 0, 1);
    detail.orthographic = view.orthographic;
    detail.nearPlane = view.nearPlane;
    // With a height of 1080 pixels, a field of view of 60 degrees gives about 935 pixels per metre
    // at one metre, and an orthographic size of 5 gives 108 anywhere. The clamps keep the divisor
    // away from zero.
    detail.pixelsPerMetre =
        view.orthographic
            ? height / (2.0f * std::max(view.orthographicSize, 1e-4f))
            : height / (2.0f * std::tan(glm::radians(std::clamp(view.fieldOfViewDegrees, 1.0f, 179.0f)) * 0.5f));
    detailViews_.push_back(detail);
  }

  bool haveSun = false;
  for (Light* l : lights_.items()) {
    // The first directional light in registration order becomes the sun; further ones are ignored.
    if (l->type == LightType::Directional && !haveSun) {
      render::DirectionalLight sun;
      sun.direction = l->transform().forward();
      sun.color = l->color;
      sun.intensity = l->intensity;
      sun.castShadows = l->shadows;
      r.setDirectionalLight(sun);
      haveSun = true;
    } else if (l->type == LightType::Point) {
      r.addPointLight(render::PointLight{l->transform().position(), l->color, l->intensity, l->range});
    }
  }
  if (!haveSun) r.clearDirectionalLight();

  for (MeshRenderer* m : meshes_.items()) {
    const Mat4& world = m->transform().localToWorldMatrix();
    // The shape's scale goes into the body's own matrix only. The skin parts get the unscaled one,
    // since bone poses are relative to the transform and must not stretch with the body's size.
    const Mat4 scaled = world * glm::scale(Mat4(1.0f), shapeScale(m->shape));
    const ShapeMesh shape = meshFor(m->shape, detailFor(m->shape, scaled));
    r.submitMesh(shape.mesh, m->material(), scaled, render::DrawFlags{m->castShadows, m->receiveShadows});
    // The SkinnedMeshRenderer constructor is what sets skinned_, which makes the cast valid.
    if (m->skinned_) submitSkinParts(r, static_cast<SkinnedMeshRenderer&>(*m), world);
  }
  for (LineRenderer* l : lines_.items()) {
    if (l->positions.size() < 2) continue;
    render::LineDraw line;
    line.points = l->positions;
    line.startWidth = l->startWidth;
    line.endWidth = l->endWidth;
    line.startColor = l->startColor;
    line.endColor = l->endColor;
    r.submitLine(line);
  }
  for (SpriteRenderer* s : sprites_.items()) {
    render::SpriteDraw sprite;
    sprite.texture = textureNamed(s->sprite);
    sprite.world = s->transform().localToWorldMatrix();
    sprite.size = s->size;
    sprite.color = s->color;
    sprite.material = s->material;
    sprite.billboard = s->billboard;
    sprite.sortingOrder = s->sortingOrder;
    r.submitSprite(sprite);
  }
  submitUi(r);
  if (overlay_) overlay_(r, width_, height_);
  r.endFrame();
}

void GraphicsService::submitSkinParts(render::Renderer& r, SkinnedMeshRenderer& skin, const Mat4& world) {
  const std::vector<SkinPart>& parts = skin.rigParts();
  // Resolved again after a change of renderer, a switch to another part list, or a change in the
  // number of parts. Equal sizes also matter below, where resolved_ and parts are read with the
  // same index. resolvedFrom_ is only compared, never read through.
  if (skin.resolvedEpoch_ != epoch_ || skin.resolvedFrom_ != &parts || skin.resolved_.size() != parts.size()) {
    skin.resolved_.clear();
    skin.resolvedFrom_ = &parts;
    for (const SkinPart& part : parts) {
      SkinnedMeshRenderer::ResolvedPart resolved;
      resolved.bone = part.bone.empty() ? -1 : skin.boneIndex(part.bone);
      if (!part.bone.empty() && resolved.bone < 0) {
        log::warning("SkinnedMeshRenderer on " + skin.sceneObject().describe() + ": no bone '" + part.bone +
                     "'; the part follows the renderer");
      }
      // Applied right to left: scale, then rotation, then the offset in the bone's space. With the
      // shape's scale already in here, the drawing loop needs only the mesh from meshFor().
      resolved.local = glm::translate(Mat4(1.0f), part.position) *
                       glm::mat4_cast(quaternion::fromEuler(part.rotation)) *
                       glm::scale(Mat4(1.0f), shapeScale(part.shape));
      // The renderer's shader, so a part looks like the body it belongs to; shared by every equal part.
      resolved.material = sharedMaterial(skin.shaderName, part.color);
      skin.resolved_.push_back(std::move(resolved));
    }
    skin.resolvedEpoch_ = epoch_;
  }
  const std::span<BonePose> poses = skin.bonePoses();
  // Each bone's matrix once, however many parts it carries.
  std::array<Mat4, 16> boneWorld;
  // Bones past the sixteenth are not kept; their matrix is worked out for each part that uses
  // them.
  const std::size_t cached = std::min(poses.size(), boneWorld.size());
  for (std::size_t b = 0; b < cached; ++b) {
    boneWorld[b] = world * glm::translate(Mat4(1.0f), poses[b].position) * glm::mat4_cast(poses[b].rotation);
  }
  for (std::size_t i = 0; i < skin.resolved_.size(); ++i) {
    SkinnedMeshRenderer::ResolvedPart& part = skin.resolved_[i];
    Mat4 base = world;
    // The index was looked up when the part was resolved, so it is checked against the current
    // poses; a part without a usable bone follows the renderer's transform.
    if (part.bone >= 0 && static_cast<std::size_t>(part.bone) < poses.size()) {
      const auto b = static_cast<std::size_t>(part.bone);
      base = b < cached ? boneWorld[b]
                        : world * glm::translate(Mat4(1.0f), poses[b].position) * glm::mat4_cast(poses[b].rotation);
    }
    const Mat4 partWorld = base * part.local;
    const auto detail = static_cast<std::size_t>(detailFor(parts[i].shape, partWorld));
    // Filled level by level as the part is first seen at that size, so later frames skip the cache
    // lookup and its string comparisons.
    if (!part.meshes[detail]) part.meshes[detail] = meshFor(parts[i].shape, static_cast<int>(detail)).mesh;
    // A part casts a shadow only if both it and the renderer allow it; receiving is decided by the
    // renderer alone.
    r.submitMesh(part.meshes[detail], part.material, partWorld,
                 render::DrawFlags{skin.castShadows && parts[i].castShadows, skin.receiveShadows});
  }
}

render::TextureHandle GraphicsService::textureNamed(const std::string& name) {
  // Returned without caching, so a name asked for while there is no renderer is still looked up
  // once there is one.
  if (name.empty() || !renderer_) return {};
  // Comes before the generated names, so a texture registered as "circle" replaces the generated
  // one.
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  std::optional<render::TextureData> data;
  if (name == "circle") {
    data = render::sprites::circle(128);
  } else if (name == "rounded") {
    data = render::sprites::roundedRect(128, 128, 24.0f);
  } else if (name == "dot") {
    data = render::sprites::softDot(128);
  } else {
    const auto file = contentDirectory() / "sprites" / (name + ".png");
    data = render::loadImage(file.string());
    if (!data) log::error("Sprite '" + name + "' not found (looked for " + file.string() + "); drawing it white");
  }
  const render::TextureHandle handle = data ? renderer_->createTexture(*data) : render::TextureHandle{};
  textures_.emplace(name, handle);  // a missing sprite is reported once
  return handle;
}

void GraphicsService::submitUi(render::Renderer& r) {
  World* world = World::current();
  if (!world) return;
  const ui::DrawList list = ui::UiRenderer::buildDrawList(*world);
  if (list.empty()) return;
  const auto toRect = [](const ui::Rect& rect) { return render::UiRect{rect.x, rect.y, rect.width, rect.height}; };
  render::UiDrawList out;
  std::vector<render::UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  // Text and triangles are appended to one list in command order, which keeps their stacking.
  // Without a font, text commands are skipped and the rest is still drawn.
  for (const ui::DrawCommand& command : list.commands()) {
    if (command.kind == ui::DrawKind::Text) {
      if (!font_) continue;
      const ui::TextRun& run = list.textRuns()[command.textRun];
      render::TextStyle style;
      style.pixelSize = run.pixelSize;
      style.color = run.color;
      // The casts need both render enums to number their values the way horizontalIndex() and
      // verticalIndex() do.
      style.horizontal = static_cast<render::HorizontalAlign>(ui::horizontalIndex(run.alignment));
      style.vertical = static_cast<render::VerticalAlign>(ui::verticalIndex(run.alignment));
      style.outlineWidth = run.outlineWidth;
      style.outlineColor = run.outlineColor;
      if (run.clip) style.clip = toRect(*run.clip);
      render::appendText(out, *font_, run.text, toRect(run.rect), style);
      continue;
    }
    // Triangles: re-base this command's indices onto its own vertex range.
    vertices.clear();
    indices.clear();
    // Copies each vertex the command uses once, in order of first use: source indices 40, 41, 42,
    // 42, 41, 43 give four vertices and the indices 0, 1, 2, 2, 1, 3.
    std::map<std::uint32_t, std::uint32_t> remap;
    for (std::uint32_t i = 0; i < command.indexCount; ++i) {
      const std::uint32_t source = list.indices()[command.firstIndex + i];
      auto [it, inserted] = remap.emplace(source, static_cast<std::uint32_t>(vertices.size()));
      if (inserted) {
        const ui::UiVertex& v = list.vertices()[source];
        vertices.push_back(render::UiVertex{v.position, v.uv, v.color});
      }
      indices.push_back(it->second);
    }
    render::UiDrawState state;
    state.texture = textureNamed(command.state.texture);
    if (command.state.clip) state.clip = toRect(*command.state.clip);
    // Own values come first and bypass the cache, which is keyed by name alone and would hand them
    // to other graphics. A command with neither values nor a name keeps the default material of
    // UiDrawState.
    if (command.state.materialProperties) {
      // A graphic's own values: its own material, built for this frame's draw.
      state.material = graphicMaterial(command.state.material, command.state.materialProperties.get());
    } else if (!command.state.material.empty()) {
      auto it = uiMaterials_.find(command.state.material);
      if (it == uiMaterials_.end()) {
        // The fallback for an unknown name is cached like any other, so its shader is not looked
        // up again each frame.
        it = uiMaterials_.emplace(command.state.material, graphicMaterial(command.state.material, nullptr)).first;
      }
      state.material = it->second;
    }
    out.addTriangles(vertices, indices, state);
  }
  r.submitUi(out);
}

}  // namespace engine
