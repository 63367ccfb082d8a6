#include "engine/render/components/renderers.hpp"

#include <map>
#include <tuple>

#include "engine/math/quaternion.hpp"

#include "engine/render/components/graphics_service.hpp"
#include "engine/render/components/register_types.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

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
  view.skyGradient = skyGradient;
  view.depth = depth;
  return view;
}

namespace {
bool usable(const Vec2& screenSize) { return screenSize.x > 0.0f && screenSize.y > 0.0f; }
int pixels(float size) { return static_cast<int>(size); }
}  // namespace

Vec3 Camera::screenToWorldPoint(const Vec3& screen, const Vec2& screenSize) const {
  if (!usable(screenSize)) return transform().position();
  return render::screenToWorldPoint(view(), pixels(screenSize.x), pixels(screenSize.y), screen);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
  if (!usable(screenSize)) return Vec3(0.0f, 0.0f, glm::dot(world - transform().position(), transform().forward()));
  return render::worldToScreenPoint(view(), pixels(screenSize.x), pixels(screenSize.y), world);
}

render::Ray Camera::screenPointToRay(const Vec2& screen, const Vec2& screenSize) const {
  if (!usable(screenSize)) return {transform().position(), transform().forward()};
  return render::screenPointToRay(view(), pixels(screenSize.x), pixels(screenSize.y), screen);
}

const render::Material& sharedMaterial(const std::string& shaderName, const Color& color) {
  // Keyed by value; the cache keeps one reference, so a renderer that writes its copy always gets storage of its
  // own and the shared one never changes.
  static std::map<std::tuple<std::string, float, float, float, float>, render::Material> cache;
  const auto key = std::make_tuple(shaderName, color.r, color.g, color.b, color.a);
  auto it = cache.find(key);
  if (it == cache.end()) {
    render::Material made = render::Material::create(shaderName).value_or(render::Material());
    made.setColor(color);
    it = cache.emplace(key, std::move(made)).first;
  }
  return it->second;
}

render::Material& MeshRenderer::material() {
  // Made on first use: a crowd that is never drawn (headless) holds no material data.
  if (!material_) material_ = sharedMaterial(shaderName, color);
  return *material_;
}

int SkinnedMeshRenderer::boneIndex(std::string_view name) const {
  const std::vector<SkinBone>& list = rigBones();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

BonePose SkinnedMeshRenderer::restPose(int index) const {
  const std::vector<SkinBone>& list = rigBones();
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  const SkinBone& bone = list[static_cast<std::size_t>(index)];
  return {quaternion::fromEuler(bone.rotation), bone.position};
}

std::span<BonePose> SkinnedMeshRenderer::bonePoses() {
  if (poses_.size() != rigBones().size()) resetPose();
  return poses_;
}

void SkinnedMeshRenderer::resetPose() {
  poses_.resize(rigBones().size());
  for (std::size_t i = 0; i < poses_.size(); ++i) poses_[i] = restPose(static_cast<int>(i));
}

void SkinnedMeshRenderer::onEnable() {
  if (poses_.size() != rigBones().size()) resetPose();
  MeshRenderer::onEnable();
}

Color MeshRenderer::tweenColor() const {
  // Before the instance exists the colour it will be made with is the one drawn.
  return material_ ? material_->color() : color;
}

void MeshRenderer::setMaterial(const render::Material& material) { material_ = material; }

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
    t.field("skyGradient", &Camera::skyGradient);
    t.field("depth", &Camera::depth);
  });
  registerType<MeshRenderer>(registry, "MeshRenderer", [](auto& t) {
    t.field("shape", &MeshRenderer::shape);
    t.field("shader", &MeshRenderer::shaderName);
    t.field("color", &MeshRenderer::color);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
  });
  registerType<SkinBone>(registry, "SkinBone", [](auto& t) {
    t.field("name", &SkinBone::name);
    t.field("position", &SkinBone::position);
    t.field("rotation", &SkinBone::rotation);
  });
  registerType<SkinPart>(registry, "SkinPart", [](auto& t) {
    t.field("shape", &SkinPart::shape);
    t.field("bone", &SkinPart::bone);
    t.field("position", &SkinPart::position);
    t.field("rotation", &SkinPart::rotation);
    t.field("color", &SkinPart::color);
    t.field("castShadows", &SkinPart::castShadows);
  });
  registerType<SkinRig>(registry, "SkinRig", [](auto& t) {
    t.field("bones", &SkinRig::bones);
    t.field("parts", &SkinRig::parts);
  });
  registerType<SkinnedMeshRenderer>(registry, "SkinnedMeshRenderer", [](auto& t) {
    t.template inherit<MeshRenderer>();
    t.field("rig", &SkinnedMeshRenderer::rig);
    t.field("bones", &SkinnedMeshRenderer::bones);
    t.field("parts", &SkinnedMeshRenderer::parts);
  });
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
