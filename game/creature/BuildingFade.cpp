/*
 * Opens a see-through window in each building that blocks the view of the creature. onStart builds
 * the list of buildings with their boxes and renderers; onAfterUpdate casts segments from the
 * viewer to points on the creature and switches each building through setFaded when its state
 * changes. While a building is faded, aimWindow moves its window every frame. The saved materials
 * in an Occluder match its renderers by index, and setFaded relies on that to restore them.
 */
#include "game/creature/BuildingFade.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/components/renderers.hpp"
#include "engine/render/gl/shader.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/creature/CreatureGrowth.hpp"
#include "game/type_registration.hpp"

using engine::Vec3;

namespace {

constexpr int kRingPoints = 6;
constexpr float kBodyHeight = 1.0f;
constexpr float kFootHeight = 0.3f;
constexpr float kRoofMargin = 0.35f;  // roofs overhang their walls and sit on top

// Whether the segment a..b passes through the box (slab test).
bool segmentHitsBox(const Vec3& a, const Vec3& b, const Vec3& min, const Vec3& max) {
  // The stretch of the segment, as fractions of a..b, that lies inside the slabs tested so far.
  // Starting from 0 to 1 leaves out boxes behind a or beyond b, so a building behind the creature
  // does not count.
  float enter = 0.0f;
  float leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float start = a[axis];
    const float delta = b[axis] - start;
    // Parallel to this pair of faces: dividing by delta would blow up, and the axis can only rule
    // the box out, when the start lies outside the slab.
    if (std::abs(delta) < 1e-6f) {
      if (start < min[axis] || start > max[axis]) return false;
      continue;
    }
    float t0 = (min[axis] - start) / delta;
    float t1 = (max[axis] - start) / delta;
    // A segment running towards the negative side meets the max face first. From 10 to 0 with a
    // slab of 4 to 6, t0 is 0.6 and t1 is 0.4 before the swap.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

int BuildingFade::fadedCount() const {
  return static_cast<int>(std::count_if(occluders_.begin(), occluders_.end(), [](const auto& o) { return o.faded; }));
}

void BuildingFade::onStart() {
  occluders_.clear();
  growth_ = CreatureGrowth::Stored();  // fixed for the level, as the creature's own size is
  for (engine::MeshRenderer* renderer : world().findObjectsOfType<engine::MeshRenderer>()) {
    engine::SceneObject& building = renderer->sceneObject();
    // Parts with a parent are passed over here, since they are gathered below as renderers of
    // their building.
    if (building.name() != occluderName || building.transform().parent() || renderer->shape.primitive != "box") {
      continue;
    }
    Occluder occluder;
    const Vec3 centre = building.transform().position();
    const Vec3 half = renderer->shape.size * building.transform().lossyScale() * 0.5f;
    // The margin widens the sides and raises the top but leaves the base. A 4 x 3 x 4 box centred
    // at (0, 1.5, 0) spans -2.35 to 2.35 in x and z, and 0 to 3.35 in y.
    occluder.min = centre - half - Vec3(kRoofMargin, 0.0f, kRoofMargin);
    occluder.max = centre + half + Vec3(kRoofMargin, kRoofMargin, kRoofMargin);
    for (engine::MeshRenderer* part : building.getComponentsInChildren<engine::MeshRenderer>(true)) {
      occluder.renderers.emplace_back(part);
    }
    occluders_.push_back(std::move(occluder));
  }
}

void BuildingFade::onAfterUpdate() {
  if (!target || !viewer || occluders_.empty()) return;
  const Vec3 eye = viewer->position();
  const Vec3 body = target->position();
  std::array<Vec3, kRingPoints + 1> points;
  points[0] = body + Vec3(0.0f, kBodyHeight, 0.0f);
  for (int i = 0; i < kRingPoints; ++i) {
    // Points stand 60 degrees apart; with footReach 1.8, i = 1 lies at about (0.9, 0.3, 1.56) from
    // the body.
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kRingPoints;
    points[static_cast<std::size_t>(i) + 1] =
        body + Vec3(std::cos(angle) * footReach, kFootHeight, std::sin(angle) * footReach);
  }
  for (Occluder& occluder : occluders_) {
    const bool hides = std::any_of(points.begin(), points.end(),
                                   [&](const Vec3& p) { return segmentHitsBox(eye, p, occluder.min, occluder.max); });
    // Called only on a change: a second call while faded would save the already altered materials
    // as the ones to give back.
    if (hides != occluder.faded) setFaded(occluder, hides);
    if (occluder.faded) aimWindow(occluder, points[0]);
  }
}

void BuildingFade::aimWindow(Occluder& occluder, const Vec3& centre) {
  // The fourth component carries the radius: 2.6 at a growth of 1.5 gives 3.9.
  const engine::Vec4 around(centre, windowRadius * growth_);
  for (const auto& renderer : occluder.renderers) {
    if (renderer) renderer->material().setVector("_SeeThroughAround", around);
  }
}

void BuildingFade::setFaded(Occluder& occluder, bool faded) {
  occluder.faded = faded;
  if (faded) {
    occluder.own.clear();
    for (const auto& renderer : occluder.renderers) {
      if (!renderer) {
        // An empty entry for a renderer that is gone keeps own lined up with renderers.
        occluder.own.emplace_back();
        continue;
      }
      engine::render::Material& material = renderer->material();
      // Saved before the write below, so the copy does not carry the see-through value.
      occluder.own.push_back(material);
      // The shader value is the share hidden, the reverse of fadedAlpha: 0.3 drawn becomes 0.7.
      material.setFloat("_SeeThrough", std::clamp(1.0f - fadedAlpha, 0.0f, 1.0f));
    }
    return;
  }
  for (std::size_t i = 0; i < occluder.renderers.size() && i < occluder.own.size(); ++i) {
    if (engine::MeshRenderer* renderer = occluder.renderers[i].get()) renderer->setMaterial(occluder.own[i]);
  }
}

void game::detail::registerBuildingFadeTypes(engine::TypeRegistry& registry) {
  engine::registerType<BuildingFade>(registry, "BuildingFade", [](auto& t) {
    t.field("viewer", &BuildingFade::viewer);
    t.field("target", &BuildingFade::target);
    t.field("fadedAlpha", &BuildingFade::fadedAlpha);
    t.field("footReach", &BuildingFade::footReach);
    t.field("windowRadius", &BuildingFade::windowRadius);
    t.field("occluderName", &BuildingFade::occluderName);
  });
}
