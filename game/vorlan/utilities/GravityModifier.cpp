/*
 * Sets the object's constant force once, in onStart, after making sure its companions exist, so
 * later edits to isFloating or gravityFactor do not reach the force unless onStart runs again.
 */
#include "game/vorlan/utilities/GravityModifier.hpp"

#include "engine/log/log.hpp"
#include "engine/physics/components/constant_force.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/type_registration.hpp"

namespace VorlanLibrary::Tools::Physics {

void GravityModifier::onStart() {
  engine::ConstantForce* force = getComponent<engine::ConstantForce>();
  if (!force) {
    engine::log::warning("GravityModifier on " + sceneObject().describe() + " needs a ConstantForce: one was added");
    force = &sceneObject().addComponent<engine::ConstantForce>();
  }
  if (!getComponent<engine::Rigidbody>()) {
    engine::log::warning("GravityModifier on " + sceneObject().describe() + " needs a Rigidbody: one was added");
    sceneObject().addComponent<engine::Rigidbody>();
  }
  // With a world gravity of y = -9.81 the factor becomes 9.81 and replaces whatever the field
  // held. This has to happen before the force is written below. Gravity along x or z is not
  // countered, as only y is read.
  if (isFloating) gravityFactor = -engine::Physics::gravity().y;
  force->relativeForce = engine::Vec3(0.0f, gravityFactor, 0.0f);
}

}  // namespace VorlanLibrary::Tools::Physics

void game::detail::registerGravityModifierTypes(engine::TypeRegistry& registry) {
  engine::registerType<VorlanLibrary::Tools::Physics::GravityModifier>(
      registry, "VorlanLibrary.Tools.Physics.GravityModifier", [](auto& t) {
        t.field("isFloating", &VorlanLibrary::Tools::Physics::GravityModifier::isFloating);
        t.field("gravityFactor", &VorlanLibrary::Tools::Physics::GravityModifier::gravityFactor);
      });
}
