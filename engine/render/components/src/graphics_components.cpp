/*
 * Puts the drawable components in touch with their world's GraphicsService, maps camera points
 * between screen and world, and names the fields that data files may set. Enabling a component
 * adds it to the service's registry and disabling removes it; in between, the service pulls its
 * state each frame, for instance through Camera::view() and MeshRenderer::material(). The camera
 * mappings handle a screen without area themselves and pass the rest to the render functions of
 * the same names.
 */
#include "engine/render/components/renderers.hpp"

#include "engine/render/components/graphics_service.hpp"
#include "engine/render/components/register_types.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

// Enabling may create the service, while disabling only looks for an existing one, so a component
// disabled in a world without the service does not make it. The components below follow the same
// pattern.
void Camera::onEnable() { world().service<GraphicsService>().add(this); }
void Camera::onDisable() {
  if (GraphicsService* service = GraphicsService::of(world())) service->remove(this);
}
void MeshRenderer::onEnable() { world().service<GraphicsService>().add(this); }
void MeshRenderer::onDisable() {
  if (GraphicsService* service = GraphicsService::of(world())) service->remove(this);
}
void LineRenderer::onEnable() { world().service<GraphicsService>().add(this); }
void LineRenderer::onDisable() {
  if (GraphicsService* service = GraphicsService::of(world())) service->remove(this);
}
void SpriteRenderer::onEnable() { world().service<GraphicsService>().add(this); }
void SpriteRenderer::onDisable() {
  if (GraphicsService* service = GraphicsService::of(world())) service->remove(this);
}
void Light::onEnable() { world().service<GraphicsService>().add(this); }
void Light::onDisable() {
  if (GraphicsService* service = GraphicsService::of(world())) service->remove(this);
}

// A snapshot: later changes to the transform or the fields show only in the next call. Drawing and
// the mappings below both start from it, so they work with the same camera.
render::CameraView Camera::view() const {
  render::CameraView view;
  view.position = transform().position();
  view.rotation = transform().rotation();
  view.fieldOfViewDegrees = fieldOfView;
  view.nearPlane = nearPlane;
  view.farPlane = farPlane;
  view.orthographic = orthographic;
  view.orthographicSize = orthographicSize;
  view.clearColor = clearColor;
  view.depth = depth;
  return view;
}

namespace {
// Both sides must be above zero; a NaN fails the comparison too.
bool usable(const Vec2& screenSize) { return screenSize.x > 0.0f && screenSize.y > 0.0f; }
int pixels(float size) { return static_cast<int>(size); }
}  // namespace

Vec3 Camera::screenToWorldPoint(const Vec3& screen, const Vec2& screenSize) const {
  if (!usable(screenSize)) return transform().position();
  return render::screenToWorldPoint(view(), pixels(screenSize.x), pixels(screenSize.y), screen);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
  // Depth needs no screen size, so it is still given: for a camera at the origin looking along +Z,
  // the point (3, 1, 8) gives (0, 0, 8).
  if (!usable(screenSize)) return Vec3(0.0f, 0.0f, glm::dot(world - transform().position(), transform().forward()));
  return render::worldToScreenPoint(view(), pixels(screenSize.x), pixels(screenSize.y), world);
}

render::Ray Camera::screenPointToRay(const Vec2& screen, const Vec2& screenSize) const {
  // With no pixel to aim through, the ray leaves the camera's position straight ahead.
  if (!usable(screenSize)) return {transform().position(), transform().forward()};
  return render::screenPointToRay(view(), pixels(screenSize.x), pixels(screenSize.y), screen);
}

// shaderName and color are read once, when the instance is made; after that the look changes
// through the returned reference or setMaterial().
render::Material& MeshRenderer::material() {
  if (!material_) {
    // Made on first use: a crowd that is never drawn (headless) holds no material data.
    material_ = render::Material::create(shaderName).value_or(render::Material());
    material_->setColor(color);
  }
  return *material_;
}

// Reading does not create the instance, while setTweenColor() does, through material().
Color MeshRenderer::tweenColor() const {
  // Before the instance exists the colour it will be made with is the one drawn.
  return material_ ? material_->color() : color;
}

// Replaces the whole instance, or fills it before first use so that material() has none to build.
// shaderName stays as it was, and the parts of a skinned renderer go on using it.
void MeshRenderer::setMaterial(const render::Material& material) { material_ = material; }

// Has to stand before registerTypes(), since a specialisation must be declared before a use that
// would instantiate the general template. A new LightType needs an entry here and a larger array
// size.
template <>
struct EnumNames<LightType> {
  static constexpr std::array<std::pair<LightType, const char*>, 2> names{
      {{LightType::Directional, "Directional"}, {LightType::Point, "Point"}}};
};

namespace render_components {

void registerTypes(TypeRegistry& registry) {
  registerType<MeshShape>(registry, "MeshShape", [](auto& t) {
    t.field("primitive", &MeshShape::primitive);
    t.field("size", &MeshShape::size);
  });
  registerType<Camera>(registry, "Camera", [](auto& t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearPlane", &Camera::nearPlane);
    t.field("farPlane", &Camera::farPlane);
    t.field("orthographic", &Camera::orthographic);
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("clearColor", &Camera::clearColor);
    t.field("depth", &Camera::depth);
  });
  // The material instance is not a field, so what the game changes on it at run time is not part
  // of the authored data. The key for shaderName is "shader".
  registerType<MeshRenderer>(registry, "MeshRenderer", [](auto& t) {
    t.field("shape", &MeshRenderer::shape);
    t.field("shader", &MeshRenderer::shaderName);
    t.field("color", &MeshRenderer::color);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
  });
  registerType<SkinnedMeshRenderer>(registry, "SkinnedMeshRenderer",
                                    [](auto& t) { t.template inherit<MeshRenderer>(); });
  registerType<LineRenderer>(registry, "LineRenderer", [](auto& t) {
    t.field("positions", &LineRenderer::positions);
    t.field("startWidth", &LineRenderer::startWidth);
    t.field("endWidth", &LineRenderer::endWidth);
    t.field("startColor", &LineRenderer::startColor);
    t.field("endColor", &LineRenderer::endColor);
  });
  registerType<SpriteRenderer>(registry, "SpriteRenderer", [](auto& t) {
    t.field("sprite", &SpriteRenderer::sprite);
    t.field("color", &SpriteRenderer::color);
    t.field("size", &SpriteRenderer::size);
    t.field("billboard", &SpriteRenderer::billboard);
    t.field("sortingOrder", &SpriteRenderer::sortingOrder);
  });
  registerType<Light>(registry, "Light", [](auto& t) {
    t.field("type", &Light::type);
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("range", &Light::range);
    t.field("shadows", &Light::shadows);
  });
}

}  // namespace render_components

}  // namespace engine
