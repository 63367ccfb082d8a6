/*
 * Gathers the creature's legs by tag, hides them and puts the first few in use. onStart does this
 * in a fixed order, and SetUpLegs can be called again later to add legs. The running total in
 * activatedLegsNumber carries over from call to call.
 */
#include "game/creature/LegsManager.hpp"

#include <cmath>
#include <numbers>

#include "engine/math/random.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/world.hpp"
#include "game/creature/CharacterLegsScript.hpp"
#include "game/creature/CreatureGrowth.hpp"
#include "game/type_registration.hpp"

namespace {

// A leg without a LineRenderer is left as it is. The line starts at the foot and ends at the root.
void setWidths(engine::SceneObject& leg, float foot, float root) {
  if (auto* line = leg.getComponent<engine::LineRenderer>()) {
    line->startWidth = foot;
    line->endWidth = root;
  }
}

}  // namespace

void LegsManager::onStart() {
  allLegsObj.clear();
  for (engine::SceneObject* leg : world().findAllWithTag("Leg")) allLegsObj.emplace_back(leg);
  placeLegPoints();
  // Must come before SetUpLegs, which gives the legs in use their widths back.
  for (const auto& leg : allLegsObj) setWidths(*leg, 0.0f, 0.0f);
  SetUpLegs(0);
}

void LegsManager::placeLegPoints() {
  legPoints.clear();
  for (engine::SceneObject* point : world().findAllWithTag("LegPoint")) legPoints.emplace_back(point);
  // From area = pi * r * r: the default 12.566371 gives a radius of 2.
  const float radius = std::sqrt(desiredArea / std::numbers::pi_v<float>);
  for (const auto& point : legPoints) {
    // Angles are drawn independently, so points may land close together.
    const float angle = engine::random::range(0.0f, 360.0f) * (std::numbers::pi_v<float> / 180.0f);
    point->transform().setPosition({radius * std::sin(angle), 0.0f, radius * std::cos(angle)});
  }
}

void LegsManager::SetUpLegs(int legsNumb) {
  // The total rises before the bounds test, so a call that returns early still counts towards
  // later ones.
  activatedLegsNumber += legsNumb;
  const int count = activatedLegsNumber;
  if (count >= static_cast<int>(allLegsObj.size()) - 1 || count < 1) return;
  // Starts again from the first leg, so legs already in use also take the current growth in their
  // widths.
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* leg = allLegsObj[static_cast<std::size_t>(i)].get();
    if (!leg) continue;  // destroyed since the set-up
    leg->setActive(true);
    const float growth = CreatureGrowth::Stored();  // thicker legs on a bigger creature, the same reach
    setWidths(*leg, kFootWidth * growth, kRootWidth * growth);
    if (auto* legScript = leg->getComponent<CharacterLegsScript>()) legScript->isActive = true;
    engine::Transform& legTransform = leg->transform();
    if (legTransform.childCount() > 0 && legTransform.child(0)->childCount() > 0) {
      legTransform.child(0)->child(0)->setPosition(legTransform.position());
    }
  }
}

void game::detail::registerLegsManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<LegsManager>(registry, "LegsManager", [](auto& t) {
    LegsManager::describeSingletonFields(t);
    t.field("desiredArea", &LegsManager::desiredArea);
    t.field("activatedLegsNumber", &LegsManager::activatedLegsNumber);
  });
}
