/*
 * Turns the service's lists of cameras, lights, meshes, lines and sprites into one frame of
 * renderer calls. The renderer is borrowed through setRenderer() and has to outlive its use here;
 * while it is null, render() does nothing. Meshes are created on first use and kept in a cache
 * that lasts until the next setRenderer(). Within a frame, cameras and lights are submitted before
 * anything that is drawn, and the overlay callback comes last.
 */
#include "engine/graphics/graphics_service.hpp"

#include <algorithm>

#include "engine/graphics/components.hpp"
#include "engine/log/log.hpp"
#include "engine/render/primitives.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

GraphicsService::GraphicsService() = default;
GraphicsService::~GraphicsService() = default;

GraphicsService& GraphicsService::instance() {
  static GraphicsService service;
  return service;
}

void GraphicsService::setRenderer(render::Renderer* renderer, int width, int height, unsigned framebuffer) {
  renderer_ = renderer;
  width_ = width;
  height_ = height;
  framebuffer_ = framebuffer;
  meshCache_.clear();  // meshes belong to the renderer that made them
}

void GraphicsService::setOutputSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void GraphicsService::setOverlaySubmitter(std::function<void(render::Renderer&, int, int)> submit) {
  overlay_ = std::move(submit);
}

// Needs a renderer, which render() has checked. The key is the primitive name and the size with
// six decimals, as in "box:1.000000,2.000000,1.000000", so sizes that differ by less than that
// share a mesh.
render::MeshHandle GraphicsService::meshFor(const MeshShape& shape) {
  const std::string key = shape.primitive + ":" + std::to_string(shape.size.x) + "," + std::to_string(shape.size.y) +
                          "," + std::to_string(shape.size.z);
  if (auto it = meshCache_.find(key); it != meshCache_.end()) return it->second;
  namespace p = render::primitives;
  const Vec3 s = shape.size;
  render::MeshData data;
  if (shape.primitive == "sphere") {
    // The round shapes take half of size.x as their radius, so 2 gives 1, and ignore size.z.
    data = p::sphere(s.x * 0.5f);
  } else if (shape.primitive == "capsule") {
    data = p::capsule(s.x * 0.5f, s.y);
  } else if (shape.primitive == "cylinder") {
    data = p::cylinder(s.x * 0.5f, s.y);
  } else if (shape.primitive == "cone") {
    data = p::cone(s.x * 0.5f, s.y);
  } else if (shape.primitive == "plane") {
    data = p::plane(s.x, s.z, 8);
  } else {
    // The box is cached under the unknown name, so the warning comes once for each name and size,
    // not on every frame.
    if (shape.primitive != "box") log::warning("Unknown mesh primitive '" + shape.primitive + "': drawing a box");
    data = p::box(s);
  }
  const render::MeshHandle mesh = renderer_->createMesh(data);
  meshCache_.emplace(key, mesh);
  return mesh;
}

void GraphicsService::render() {
  if (!renderer_) return;
  render::Renderer& r = *renderer_;
  r.beginFrame(width_, height_, framebuffer_);
  r.setEnvironment(environment_);

  // Sorts a copy, leaving the service's own list in its order. The sort is stable: cameras of
  // equal depth keep their relative order from one frame to the next.
  std::vector<Camera*> cameras = cameras_;
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* c : cameras) {
    render::CameraView view;
    view.position = c->transform().position();
    view.rotation = c->transform().rotation();
    view.fieldOfViewDegrees = c->fieldOfView;
    view.nearPlane = c->nearPlane;
    view.farPlane = c->farPlane;
    view.clearColor = c->clearColor;
    view.depth = c->depth;
    r.submitCamera(view);
  }

  bool haveSun = false;
  for (Light* l : lights_) {
    // The first directional light in the list becomes the sun, and further ones are left out.
    // Point lights are all passed on.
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
  // Said explicitly, so that a sun set in an earlier frame is not relied on to vanish by itself.
  if (!haveSun) r.clearDirectionalLight();

  for (MeshRenderer* m : meshes_) {
    r.submitMesh(meshFor(m->shape), m->material(), m->transform().localToWorldMatrix(),
                 render::DrawFlags{m->castShadows, m->receiveShadows});
  }
  for (LineRenderer* l : lines_) {
    // Fewer than two points make no segment to draw.
    if (l->positions.size() < 2) continue;
    render::LineDraw line;
    line.points = l->positions;
    line.startWidth = l->startWidth;
    line.endWidth = l->endWidth;
    line.startColor = l->startColor;
    line.endColor = l->endColor;
    r.submitLine(line);
  }
  for (SpriteRenderer* s : sprites_) {
    render::SpriteDraw sprite;
    sprite.world = s->transform().localToWorldMatrix();
    sprite.size = s->size;
    sprite.color = s->color;
    sprite.billboard = s->billboard;
    sprite.sortingOrder = s->sortingOrder;
    r.submitSprite(sprite);
  }
  if (overlay_) overlay_(r, width_, height_);
  r.endFrame();
}

}  // namespace engine
