#include "engine/render/components/graphics_service.hpp"

#include <algorithm>
#include <array>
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
  static std::uint64_t renderers = 0;
  epoch_ = ++renderers;
  meshCache_.clear();  // meshes and textures belong to the renderer that made them
  textures_.clear();
  uiMaterials_.clear();
}

void GraphicsService::setOutputSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void GraphicsService::setOverlaySubmitter(std::function<void(render::Renderer&, int, int)> submit) {
  overlay_ = std::move(submit);
}

GraphicsService::ShapeMesh GraphicsService::meshFor(const MeshShape& shape) {
  namespace p = render::primitives;
  const Vec3 s = shape.size;
  // Shapes that are a unit mesh scaled (box, sphere, cylinder, cone) share that mesh and carry their size in the
  // world matrix, so every such prop of one colour is one instanced draw whatever its size; the shader's normals
  // (cofactor matrix) and the culling box follow the scale. Capsules and planes are made per size.
  std::optional<Vec3> scale;
  if (shape.primitive == "box") {
    scale = s;
  } else if (shape.primitive == "sphere") {
    scale = Vec3(s.x);
  } else if (shape.primitive == "cylinder" || shape.primitive == "cone") {
    scale = Vec3(s.x, s.y, s.x);
  }
  const std::string key =
      scale ? shape.primitive
            : shape.primitive + ":" + std::to_string(s.x) + "," + std::to_string(s.y) + "," + std::to_string(s.z);
  if (auto it = meshCache_.find(key); it != meshCache_.end()) return {it->second, scale.value_or(Vec3(1.0f))};
  render::MeshData data;
  if (shape.primitive == "sphere") {
    data = p::sphere(0.5f);
  } else if (shape.primitive == "capsule") {
    data = p::capsule(s.x * 0.5f, s.y);
  } else if (shape.primitive == "cylinder") {
    data = p::cylinder(0.5f, 1.0f);
  } else if (shape.primitive == "cone") {
    data = p::cone(0.5f, 1.0f);
  } else if (shape.primitive == "plane") {
    data = p::plane(s.x, s.z, 8);
  } else {
    if (shape.primitive != "box") {
      log::warning("Unknown mesh primitive '" + shape.primitive + "': drawing a box");
      scale = s;
    }
    data = p::box(Vec3(1.0f));
  }
  const render::MeshHandle mesh = renderer_->createMesh(data);
  meshCache_.emplace(key, mesh);
  return {mesh, scale.value_or(Vec3(1.0f))};
}

void GraphicsService::render() {
  if (!renderer_) return;
  render::Renderer& r = *renderer_;
  r.beginFrame(width_, height_, framebuffer_);
  r.setEnvironment(environment_);

  std::vector<Camera*> cameras = cameras_.items();
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* c : cameras) {
    r.submitCamera(c->view());
  }

  bool haveSun = false;
  for (Light* l : lights_.items()) {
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
    const ShapeMesh shape = meshFor(m->shape);
    r.submitMesh(shape.mesh, m->material(), world * glm::scale(Mat4(1.0f), shape.scale),
                 render::DrawFlags{m->castShadows, m->receiveShadows});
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
      const ShapeMesh shape = meshFor(part.shape);
      resolved.local = glm::translate(Mat4(1.0f), part.position) *
                       glm::mat4_cast(quaternion::fromEuler(part.rotation)) * glm::scale(Mat4(1.0f), shape.scale);
      resolved.mesh = shape.mesh;
      // The renderer's shader, so a part looks like the body it belongs to; shared by every equal part.
      resolved.material = sharedMaterial(skin.shaderName, part.color);
      skin.resolved_.push_back(std::move(resolved));
    }
    skin.resolvedEpoch_ = epoch_;
  }
  const std::span<BonePose> poses = skin.bonePoses();
  // Each bone's matrix once, however many parts it carries.
  std::array<Mat4, 16> boneWorld;
  const std::size_t cached = std::min(poses.size(), boneWorld.size());
  for (std::size_t b = 0; b < cached; ++b) {
    boneWorld[b] = world * glm::translate(Mat4(1.0f), poses[b].position) * glm::mat4_cast(poses[b].rotation);
  }
  for (std::size_t i = 0; i < skin.resolved_.size(); ++i) {
    const SkinnedMeshRenderer::ResolvedPart& part = skin.resolved_[i];
    Mat4 base = world;
    if (part.bone >= 0 && static_cast<std::size_t>(part.bone) < poses.size()) {
      const auto b = static_cast<std::size_t>(part.bone);
      base = b < cached ? boneWorld[b]
                        : world * glm::translate(Mat4(1.0f), poses[b].position) * glm::mat4_cast(poses[b].rotation);
    }
    r.submitMesh(part.mesh, part.material, base * part.local,
                 render::DrawFlags{skin.castShadows && parts[i].castShadows, skin.receiveShadows});
  }
}

render::TextureHandle GraphicsService::textureNamed(const std::string& name) {
  if (name.empty() || !renderer_) return {};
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
  for (const ui::DrawCommand& command : list.commands()) {
    if (command.kind == ui::DrawKind::Text) {
      if (!font_) continue;
      const ui::TextRun& run = list.textRuns()[command.textRun];
      render::TextStyle style;
      style.pixelSize = run.pixelSize;
      style.color = run.color;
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
    if (command.state.materialProperties) {
      // A graphic's own values: its own material, built for this frame's draw.
      state.material = graphicMaterial(command.state.material, command.state.materialProperties.get());
    } else if (!command.state.material.empty()) {
      auto it = uiMaterials_.find(command.state.material);
      if (it == uiMaterials_.end()) {
        it = uiMaterials_.emplace(command.state.material, graphicMaterial(command.state.material, nullptr)).first;
      }
      state.material = it->second;
    }
    out.addTriangles(vertices, indices, state);
  }
  r.submitUi(out);
}

}  // namespace engine
