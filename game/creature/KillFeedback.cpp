/*
 * Answers a kill with sound, touch and short tweened effects. OnKill is the static entry: it plays
 * the cues first, then looks up the component in the current world and passes the kill to show.
 * show starts the splat, the flying UI pieces, the loot panel's punch and the camera shake, while
 * the coin's landing comes back later through coinArrived. onStart must have run before the first
 * kill, because punches and shake return to the rest values it stores.
 */
#include "game/creature/KillFeedback.hpp"

#include <cmath>

#include "engine/render/components/renderers.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "game/core/FeedbackCues.hpp"
#include "game/crowd/LootScript.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/tween/CoroutineInstance.hpp"
#include "game/vorlan/tween/Easing.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"

using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using VorlanLibrary::Core::CoroutineInstance;
using VorlanLibrary::Core::VorlanTools;
using VorlanLibrary::Core::EasingTools::Easing;

namespace {

constexpr float kPunchOut = 0.08f;
constexpr float kPunchBack = 0.14f;
constexpr float kPlusOneRise = 90.0f;  // screen pixels
constexpr float kPlusOneTime = 0.7f;
constexpr float kSplatHeight = 0.03f;
constexpr float kShakeDegrees = 0.6f;
constexpr float kShakeTime = 0.18f;
constexpr int kShakeCount = 3;

LootScript* lootScriptOf(const engine::World& world) { return world.findObjectOfType<LootScript>(); }

}  // namespace

void KillFeedback::OnKill(const Vec3& humanPosition, int lootType) {
  FeedbackCues::PlaySound(eSounds::Squelch);
  FeedbackCues::PlayHaptic(HapticTypes::LightImpact);
  engine::World* world = engine::World::current();
  // Without a world or a KillFeedback in it, the kill still has its sound and haptic.
  if (KillFeedback* feedback = world ? world->findObjectOfType<KillFeedback>() : nullptr) {
    feedback->show(humanPosition, lootType);
  }
}

void KillFeedback::onStart() {
  if (moneyTarget) moneyRestScale_ = moneyTarget->transform().localScale();
  if (viewCamera) cameraRest_ = viewCamera->transform().localRotation();
  if (LootScript* loot = lootScriptOf(world())) {
    for (const Ref<SceneObject>& panel : loot->lootUI) {
      // A missing panel still gets an entry, so index i here means panel i of lootUI.
      lootRestScales_.push_back(panel ? panel->transform().localScale() : Vec3(1.0f));
    }
    // One handle per panel lets a punch on one panel run on while another restarts.
    lootPunches_.resize(lootRestScales_.size());
  }
}

// Returns false and leaves `pixel` untouched when there is no camera, the screen has no area or
// the point is not beyond the near plane.
bool KillFeedback::worldToScreen(const Vec3& point, const Vec2& screenSize, Vec2& pixel) const {
  const engine::Camera* camera = viewCamera.get();
  if (!camera || screenSize.x <= 0.0f || screenSize.y <= 0.0f) return false;
  const Transform& view = camera->transform();
  // Undoing the camera's position and rotation gives the point in camera space, where z is the
  // depth ahead.
  const Vec3 local = glm::inverse(view.rotation()) * (point - view.position());
  if (local.z <= camera->nearPlane) return false;
  const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  const float aspect = screenSize.x / screenSize.y;
  // fieldOfView is the vertical angle, so x is also divided by the aspect. At 90 degrees on a 1000
  // x 500 screen, the local point (5, 0, 10) gives ndcX = 5 / (10 * 1 * 2) = 0.25 and the pixel
  // (625, 250).
  const float ndcX = local.x / (local.z * tanHalf * aspect);
  const float ndcY = local.y / (local.z * tanHalf);
  pixel = Vec2((ndcX + 1.0f) * 0.5f * screenSize.x, (ndcY + 1.0f) * 0.5f * screenSize.y);
  return true;
}

void KillFeedback::punch(Transform& target, Vec3 rest, engine::RoutineHandle& running) {
  // A punch still running is cut and restarted from the rest scale, so it never stacks.
  CoroutineInstance::StopOne(running);
  target.setLocalScale(rest);
  // The new handle goes back through the reference so that the next punch can stop this one; two
  // targets must not share a handle.
  running = VorlanTools::Bounce(target, rest * kPunchScale, rest, kPunchOut, kPunchBack, 0.0f, Easing::EaseOutQuad);
}

// Runs from the coin tween's callback. The tick plays even if the counter has gone by then.
void KillFeedback::coinArrived() {
  FeedbackCues::PlaySound(eSounds::Money);
  if (SceneObject* money = moneyTarget.get()) punch(money->transform(), moneyRestScale_, moneyPunch_);
}

// The effects do not depend on one another: an unset prefab or target skips its own part and the
// rest still shows.
void KillFeedback::show(const Vec3& humanPosition, int lootType) {
  if (SceneObject* prefab = splatPrefab.get()) {
    // The splat takes x and z from the human but a fixed height, so it lies just above y = 0
    // wherever the human's origin was.
    SceneObject& splat =
        world().instantiate(*prefab, Vec3(humanPosition.x, kSplatHeight, humanPosition.z), engine::identityQuat());
    Transform& t = splat.transform();
    // Read before the pop tween changes the scale, since this is the size the pop must settle at.
    const Vec3 full = t.localScale();
    VorlanTools::BounceFrom0(t, full * 1.3f, full, 0.08f, 0.12f);
    // The wait of 2.0 s and the shrink of 0.5 s add up to kSplatLife, the moment the splat is
    // destroyed.
    VorlanTools::ScaleTo0(t, 0.5f, kSplatLife - 0.5f);
    world().destroy(&splat, kSplatLife);
  }

  if (SceneObject* layer = hudLayer.get()) {
    const auto* canvas = layer->getComponentInParent<engine::ui::Canvas>();
    Vec2 pixel;
    // A kill that cannot be projected gets neither "+1" nor coin, and so no money tick or counter
    // punch either.
    if (canvas && worldToScreen(humanPosition, canvas->pixelRect().size(), pixel)) {
      const Vec3 from(pixel.x, pixel.y, 0.0f);
      if (SceneObject* prefab = plusOnePrefab.get()) {
        SceneObject& plus = world().instantiate(*prefab, &layer->transform());
        Transform& t = plus.transform();
        t.setPosition(from);
        // The rise grows with the canvas scale: at a scale factor of 2 it is 180 pixels.
        VorlanTools::Position(t, from + Vec3(0.0f, kPlusOneRise * canvas->scaleFactor(), 0.0f), kPlusOneTime, 0.0f,
                              std::nullopt, Easing::EaseOutCubic);
        // The fade's 0.42 s and its 0.28 s delay together fill the 0.7 s of the rise.
        VorlanTools::OpacityImageUI(t, 0.0f, kPlusOneTime * 0.6f, kPlusOneTime * 0.4f);
        world().destroy(&plus, kPlusOneTime + 0.1f);
      }
      SceneObject* prefab = coinPrefab.get();
      SceneObject* money = moneyTarget.get();
      if (prefab && money) {
        SceneObject& coin = world().instantiate(*prefab, &layer->transform());
        Transform& t = coin.transform();
        t.setPosition(from);
        // The coin lands 0.55 s later, when this component may be gone, so the callback holds a
        // Ref and tests it instead of using `this`.
        Ref<KillFeedback> self(this);
        // The counter's position is read once, at launch; the coin does not follow a counter that
        // moves during the flight.
        VorlanTools::Position(t, money->transform().position(), kCoinFlight, 0.0f, std::nullopt, Easing::EaseInQuad,
                              [self] {
                                if (KillFeedback* feedback = self.get()) feedback->coinArrived();
                              });
        // The extra 0.05 s leaves the flight time to end and call back before the coin is
        // destroyed.
        world().destroy(&coin, kCoinFlight + 0.05f);
      }
    }
  }

  if (LootScript* loot = lootScriptOf(world())) {
    // Both sizes are tested because the rest scales date from onStart while lootUI is read now. A
    // type of -1 fails the first test.
    if (lootType >= 0 && lootType < static_cast<int>(lootRestScales_.size()) &&
        lootType < static_cast<int>(loot->lootUI.size())) {
      const auto index = static_cast<std::size_t>(lootType);
      if (SceneObject* panel = loot->lootUI[index].get()) {
        punch(panel->transform(), lootRestScales_[index], lootPunches_[index]);
      }
    }
  }

  if (engine::Camera* camera = viewCamera.get()) {
    CoroutineInstance::StopOne(cameraShake_);
    // Writes back the rotation read in onStart, so a local rotation given to the camera since then
    // is lost at the next kill.
    camera->transform().setLocalRotation(cameraRest_);
    cameraShake_ =
        VorlanTools::Shaking(camera->transform(), Vec3(1.0f, 0.0f, 1.0f), kShakeDegrees, kShakeCount, kShakeTime);
  }
}

void game::detail::registerKillFeedbackTypes(engine::TypeRegistry& registry) {
  engine::registerType<KillFeedback>(registry, "KillFeedback", [](auto& t) {
    t.field("splatPrefab", &KillFeedback::splatPrefab);
    t.field("plusOnePrefab", &KillFeedback::plusOnePrefab);
    t.field("coinPrefab", &KillFeedback::coinPrefab);
    t.field("hudLayer", &KillFeedback::hudLayer);
    t.field("moneyTarget", &KillFeedback::moneyTarget);
    t.field("viewCamera", &KillFeedback::viewCamera);
  });
}
