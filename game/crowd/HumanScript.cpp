/*
 * Runs one human as a small state machine of wandering, fleeing and struck. onUpdate chooses the
 * state and writes destination, and onPhysicsStep passes that destination to the agent, so a new
 * target takes effect at the next physics step. GettingKilled raises isUnderAttack, which the next
 * onUpdate answers by letting go of the agent. CheckMyPower may arrive before onStart, so the
 * power is remembered and the padlock is decided again once the level is set.
 */
#include "game/crowd/HumanScript.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/log/log.hpp"
#include "engine/math/random.hpp"
#include "engine/math/vector.hpp"
#include "engine/nav/components/nav_mesh_agent.hpp"
#include "engine/nav/components/navigation.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/type_registration.hpp"

namespace {

bool isFinite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void show(const engine::Ref<engine::SceneObject>& object) {
  if (engine::SceneObject* o = object.get()) o->setActive(true);
}

}  // namespace

// applyLooks has to come first: it sets the humanLevel that showPadlock compares with and fetches
// the animator that play needs.
void HumanScript::onStart() {
  applyLooks();
  // The creature may have told the power before the level was known.
  if (knownPower_ >= 0.0f) showPadlock();

  navMeshAgent = getComponent<engine::NavMeshAgent>();
  destination = newWanderPoint();
  if (engine::SceneObject* body = world().findWithTag("CharacterBody")) {
    player = &body->transform();
  } else {
    engine::log::error("HumanScript '" + sceneObject().name() + "': no object tagged \"CharacterBody\"");
  }
  // The warp uses a second random draw, so the human lands at one point and then heads for the
  // destination drawn above.
  if (navMeshAgent && !navMeshAgent->isOnNavMesh()) {
    const engine::Vec3 elsewhere = newWanderPoint();
    // Moving to the miss value would put the human at infinity; it stays where it is instead.
    if (isFinite(elsewhere)) {
      navMeshAgent->warp(elsewhere);
    } else {
      engine::log::warning("HumanScript '" + sceneObject().name() +
                           "' is off the navigation mesh, with no mesh within " + std::to_string(wanderRadius) + " m");
    }
  }
}

void HumanScript::applyLooks() {
  const int type = humanTypeNumber;
  humanLevel = static_cast<float>(type);
  // The factor multiplies the template's own scale, so type 3 ends at 1.4 times its authored size;
  // a second call would enlarge the human again.
  transform().setLocalScale(transform().localScale() * (1.0f + static_cast<float>(type) / 7.5f));

  if (type == 3) {
    show(bodyWeapon);
  } else if (engine::SceneObject* holder = weapons.get()) {
    if (engine::Transform* weapon = holder->transform().child(type)) weapon->sceneObject().setActive(true);
  }

  if (engine::MeshRenderer* body = bodyRenderer()) {
    testmat1.applyTo(*body);
    // Applied on top of testmat1: if testmat3 names an unknown shader, the one from testmat1 stays
    // and only the colour changes.
    if (type >= 1) testmat3.applyTo(*body);
  }
  if (type == 2) {
    animationName = "WalkRifle";
    if (helmet.size() > 1) show(helmet[1]);
  }
  if (type == 1 && !helmet.empty()) show(helmet[0]);

  // play does nothing while animator_ is empty, so the animator is fetched before the first state
  // is requested.
  animator_ = getComponent<engine::anim::Animator>();
  play(animationName);
}

void HumanScript::onUpdate() {
  engine::NavMeshAgent* agent = navMeshAgent.get();
  const engine::Vec3 position = transform().position();
  if (isUnderAttack) {
    destination = position;
    if (agent && agent->isOnNavMesh()) agent->setStopped(true);
    // Agents write their pose to the transform every frame, and the leg carries a struck human by its
    // transform: the agent lets go of it. The strike is final, so it is never enabled again.
    if (agent && agent->enabled()) agent->setEnabled(false);
    return;
  }

  if (engine::Transform* body = player.get()) {
    const engine::Vec3 bodyPosition = body->position();
    const float d = engine::vector::distance(position, bodyPosition);
    // The gap between the two distances prevents flicker: at 13 a running human keeps running and
    // a calm one keeps walking. isRuning also means the flight point is chosen once per flight,
    // not every frame.
    if (d < kFleeDistance && !isRuning) {
      const engine::Vec3 away = engine::vector::normalize(position - bodyPosition);
      engine::NavHit hit;
      // From 11 units away the aim is 21 units from the body, before it is moved to the mesh. On a
      // miss the old destination stays, but the human still switches to running.
      if (engine::Navigation::nearestPoint(position + away * kFleeReach, hit, kFleeReach,
                                           engine::Navigation::kAllAreas)) {
        destination = hit.position;
      }
      if (agent) agent->speed = kFleeSpeed;
      play("Run");
      isRuning = true;
    }
    if (d >= kCalmDistance && isRuning) {
      if (agent) agent->speed = kCalmSpeed;
      play(animationName);
      isRuning = false;
    }
  }

  // This applies during a flight too: a human that reaches its flight point while the body is
  // still near runs on to a random point.
  if (agent && agent->isOnNavMesh() && agent->remainingDistance() < kArrivedDistance && !isUnderAttack) {
    destination = newWanderPoint();
  }
}

void HumanScript::onPhysicsStep() {
  if (isUnderAttack) return;
  engine::NavMeshAgent* agent = navMeshAgent.get();
  // A miss value (infinite destination) is refused by the agent, which keeps its course.
  if (agent && agent->isOnNavMesh() && isFinite(destination)) agent->setDestination(destination);
}

// With killed true, the flag is raised before the first wait, so steering stops even when there is
// no renderer to fade.
engine::Routine HumanScript::GettingKilled(bool killed) {
  isKilled = killed;
  if (!killed) co_return;
  isUnderAttack = true;
  play("Carried");
  if (engine::SceneObject* lock = padlock.get()) lock->setActive(false);

  // The routine runs on the striking leg: it must not outlive this human's renderer.
  engine::MeshRenderer* renderer = bodyRenderer();
  if (!renderer) co_return;
  // The reference is tested after every wait, because the human may be destroyed between frames.
  // The loop uses only locals, so the routine can end without reading this human's members.
  const engine::Ref<engine::MeshRenderer> body(renderer);
  const engine::Color start = renderer->material().color();
  const engine::Color black = engine::Color::black();
  float timer = 0.0f;
  while (timer < kFadeSeconds) {
    timer += engine::Time::frameTime();
    // The timer advances before the blend, so frames of 0.25 s give 0.25, 0.5, 0.75 and 1. The
    // clamp covers a long last frame, such as 0.9 + 0.3 s.
    body->material().setColor(engine::lerp(start, black, std::clamp(timer / kFadeSeconds, 0.0f, 1.0f)));
    co_await engine::endOfFrame();
    if (!body) co_return;
  }
  body->material().setColor(black);
}

void HumanScript::showPadlock() {
  // Equal power is not enough: at level 2 the padlock shows for power 2 and hides for power 3. A
  // struck human keeps it hidden whatever power is told later.
  if (engine::SceneObject* lock = padlock.get()) lock->setActive(!isUnderAttack && !(knownPower_ > humanLevel));
}

// The look changes one way only: a lower power told later brings the padlock back but does not
// restore testmat3.
void HumanScript::CheckMyPower(float alienPower) {
  knownPower_ = alienPower;
  showPadlock();
  if (alienPower > humanLevel) {
    if (engine::MeshRenderer* body = bodyRenderer()) testmat1.applyTo(*body);
  }
}

// The body is found by its position among the children, so reordering the template's children
// breaks the fade and both looks. Callers must handle nullptr.
engine::MeshRenderer* HumanScript::bodyRenderer() const {
  engine::Transform* child = transform().child(1);
  auto* renderer = child ? child->sceneObject().getComponent<engine::SkinnedMeshRenderer>() : nullptr;
  if (!renderer) engine::log::error("HumanScript '" + sceneObject().name() + "': no SkinnedMeshRenderer on child 1");
  return renderer;
}

// A hit can lie almost twice wanderRadius away, nearly 20 m for 10. Callers must test the result
// with isFinite before moving anything to it.
engine::Vec3 HumanScript::newWanderPoint() const {
  const engine::Vec3 around = transform().position() + engine::random::insideUnitSphere() * wanderRadius;
  engine::NavHit hit;
  engine::Navigation::nearestPoint(around, hit, wanderRadius, engine::Navigation::kAllAreas);
  return hit.position;  // the miss value too, on purpose
}

void HumanScript::play(const std::string& state) {
  if (engine::anim::Animator* animator = animator_.get()) animator->play(state);
}

void game::detail::registerHumanScriptTypes(engine::TypeRegistry& registry) {
  engine::registerType<HumanScript>(registry, "HumanScript", [](auto& t) {
    t.field("isUnderAttack", &HumanScript::isUnderAttack);
    t.field("isKilled", &HumanScript::isKilled);
    t.field("wanderRadius", &HumanScript::wanderRadius);
    t.field("humanTypeNumber", &HumanScript::humanTypeNumber);
    t.field("weapons", &HumanScript::weapons);
    t.field("bodyWeapon", &HumanScript::bodyWeapon);
    t.field("testmat1", &HumanScript::testmat1);
    t.field("testmat3", &HumanScript::testmat3);
    t.field("helmet", &HumanScript::helmet);
    t.field("humanLevel", &HumanScript::humanLevel);
    t.field("navMeshAgent", &HumanScript::navMeshAgent);
    t.field("padlock", &HumanScript::padlock);
    t.field("destination", &HumanScript::destination);
    t.field("player", &HumanScript::player);
    t.field("isRuning", &HumanScript::isRuning);
    t.field("animationName", &HumanScript::animationName);
  });
}
