#include "autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/game.hpp"
#include "game/play_state.hpp"

namespace app {
namespace {
// A loop round the town's edge streets, visited in order when no prey is near.
constexpr engine::Vec3 kPatrol[] = {{-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}};
constexpr float kPreyRadius = 30.0f;  // prey beyond this is ignored in favour of the patrol
constexpr int kPointer = 0;

int storedMoney() { return engine::Preferences::getInt(PreferenceKeys::TotalMoney); }

// Lays out every canvas, so rectangles read before any raycast of the frame are current.
void layOutUi(engine::World& world) {
  for (engine::ui::Canvas* canvas : engine::ui::Canvas::activeCanvases(world)) {
    canvas->refresh();
    canvas->rectTransform().layoutSubtree();
  }
}

bool isWithin(const engine::SceneObject* hit, const engine::SceneObject& object) {
  for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    if (&t->sceneObject() == &object) return true;
  }
  return false;
}

// The last whole number of a label ("x 27" gives 27), or -1.
int numberIn(const std::string& text) {
  int value = -1;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
  }
  return value;
}

game::Upgrade upgradeOf(int purchase) { return game::kUpgrades[purchase]; }
const char* actionName(int purchase) { return game::PlayState::actionName(upgradeOf(purchase)); }
}  // namespace

std::string formatLevel(const LevelResult& r) {
  char line[160];
  std::snprintf(line, sizeof line, "level %d: kills %d, weapons %d, result %s, reward %d, money %d", r.level, r.kills,
                r.weapons, r.won ? "won" : "lost", r.reward, r.money);
  return line;
}

AutoplayDriver::AutoplayDriver(engine::Input& input, int screenWidth, int screenHeight, int levelLimit)
    : input_(input),
      pointer_(kPointer),
      screen_(static_cast<float>(screenWidth), static_cast<float>(screenHeight)),
      centre_(screen_ * 0.5f),
      dragRadius_(static_cast<float>(std::min(screenWidth, screenHeight)) * 0.2f),
      levelLimit_(std::max(levelLimit, 0)) {}

// ---- The pointer ----------------------------------------------------------------------------------------------

void AutoplayDriver::release() {
  if (!pressed_) return;
  pointer_.release();
  pressed_ = false;
}

void AutoplayDriver::tap(engine::Vec2 position) {
  // Let go of the hunt first, so the tap's press is a fresh one.
  release();
  pointer_.tap(position);
}

bool AutoplayDriver::tapButtonOf(engine::World& world, engine::SceneObject& object) {
  auto* button = object.getComponentInChildren<engine::ui::Button>();
  if (!button || !button->interactable() || !button->enabled()) return false;
  auto* rect = button->sceneObject().getComponent<engine::ui::RectTransform>();
  auto* events = engine::ui::UiEventSystem::find(world);
  if (!rect || !events) return false;
  layOutUi(world);
  // A tap lands on whatever is topmost there: the centre, unless something (a label, a prompt) lies over it; then
  // the first point of a grid over the rectangle where the button itself would receive the tap.
  const engine::ui::Rect area = rect->worldRect();
  if (isWithin(events->raycast(area.center()), button->sceneObject())) {
    tap(area.center());
    return true;
  }
  constexpr int kGrid = 5;
  for (int row = 0; row < kGrid; ++row) {
    for (int column = 0; column < kGrid; ++column) {
      const engine::Vec2 at(area.x + area.width * (static_cast<float>(column) + 0.5f) / kGrid,
                            area.y + area.height * (static_cast<float>(row) + 0.5f) / kGrid);
      if (isWithin(events->raycast(at), button->sceneObject())) {
        tap(at);
        return true;
      }
    }
  }
  return false;
}

// Where the hunt presses: the first point of a few heights on the thumb's line (the centre, or the left on a wide
// screen) that is clear of buttons (the upgrade panel is up before the first move).
engine::Vec2 AutoplayDriver::pressPoint(engine::World& world) const {
  auto* events = engine::ui::UiEventSystem::find(world);
  if (!events) return centre_;
  // Low on the screen first: the floating joystick's ring appears under the finger, and at the centre it would sit on
  // the creature. A wide screen is held with both hands: the left thumb's side, where a short screen's ring stays
  // clear of the creature too.
  const float x = screen_.x > screen_.y ? screen_.x * 0.2f : centre_.x;
  for (float height : {0.22f, 0.3f, 0.15f, 0.5f, 0.65f}) {
    const engine::Vec2 at(x, screen_.y * height);
    const engine::SceneObject* hit = events->raycast(at);
    if (!hit || !hit->getComponentInParent<engine::ui::Button>()) return at;
  }
  return centre_;
}

// ---- Hunting --------------------------------------------------------------------------------------------------

bool AutoplayDriver::findTarget(engine::World& world, engine::Vec3& direction) {
  const game::PlayState play(world);
  const std::optional<engine::Vec3> body = play.creaturePosition();
  if (!body) return false;
  const engine::Vec3 from = *body;
  progress_.power = play.power();

  float best = std::numeric_limits<float>::infinity();
  engine::Vec3 bestPoint{0.0f};
  for (const engine::Vec3& p : play.prey()) {
    const float d = std::hypot(p.x - from.x, p.z - from.z);
    if (d < best) {
      best = d;
      bestPoint = p;
    }
  }
  engine::Vec3 goal = bestPoint;
  if (best > kPreyRadius) {
    goal = kPatrol[waypoint_];
    if (std::hypot(goal.x - from.x, goal.z - from.z) < 3.0f) {
      waypoint_ = (waypoint_ + 1) % 4;
      goal = kPatrol[waypoint_];
    }
  }
  direction = goal - from;
  direction.y = 0.0f;
  const float length = std::hypot(direction.x, direction.z);
  if (length < 0.5f) return false;  // close enough: let the legs work
  direction /= length;
  return true;
}

void AutoplayDriver::hunt(engine::World& world) {
  engine::Vec3 direction;
  const bool steer = findTarget(world, direction);
  if (!pressed_) {
    pressAt_ = pressPoint(world);
    pointerAt_ = pressAt_;
    pointer_.press(pressAt_);
    pressed_ = true;
    return;
  }
  // Screen right is world +X and screen up is world +Z: drag that way from the press point.
  const engine::Vec2 offset = steer ? engine::Vec2(direction.x, direction.z) * dragRadius_ : engine::Vec2(0.0f);
  pointerAt_ = pressAt_ + offset;
  pointer_.dragTo(pointerAt_, 1);
}

// ---- The level ------------------------------------------------------------------------------------------------

void AutoplayDriver::startLevel() {
  phase_ = Phase::Shop;
  waypoint_ = 0;
  refused_.clear();
  checkPurchase_ = false;
  fightTaps_ = 0;
  recorded_ = false;
  phaseTime_ = 0.0f;
  current_ = LevelResult{};
}

void AutoplayDriver::shop(engine::World& world) {
  const game::PlayState play(world);
  if (!play.upgradePanelShown() || play.started()) {
    phase_ = Phase::Hunt;
    return;
  }
  if (checkPurchase_) {
    checkPurchase_ = false;
    if (play.upgradePrice(upgradeOf(lastPurchase_)) == lastPrice_) {
      engine::log::warning(std::string("autoplay: the tap on ") + actionName(lastPurchase_) + " bought nothing");
      refused_.push_back(lastPurchase_);
    }
  }
  const int money = play.money();
  // The cheapest purchase the money covers; ties in the panel's order.
  int best = -1;
  for (int p = 0; p < 3; ++p) {
    if (std::find(refused_.begin(), refused_.end(), p) != refused_.end()) continue;
    const int price = play.upgradePrice(upgradeOf(p));
    if (price > money || (best >= 0 && price >= play.upgradePrice(upgradeOf(best)))) continue;
    best = p;
  }
  if (best < 0) {
    phase_ = Phase::Hunt;
    return;
  }
  const int purchase = best;
  engine::SceneObject* button = play.upgradeButton(upgradeOf(best));
  if (!button) {
    engine::log::warning(std::string("autoplay: no button calls ") + actionName(best));
    refused_.push_back(purchase);
    return;
  }
  if (!tapButtonOf(world, *button)) {
    // Something lies over it, perhaps only while the panel comes in: wait a little before doing without.
    if (phaseTime_ < kPatience) return;
    engine::log::warning("autoplay: '" + button->name() + "' is covered, so it cannot be tapped");
    refused_.push_back(purchase);
    return;
  }
  lastPurchase_ = purchase;
  lastPrice_ = play.upgradePrice(upgradeOf(best));
  checkPurchase_ = true;
}

void AutoplayDriver::arena(engine::World& world, const game::PlayState& play) {
  if (play.fightStarted()) {
    phase_ = Phase::Fight;
    return;
  }
  engine::SceneObject* area = play.fightTapArea();
  if (!area || !area->activeInHierarchy()) return;
  if (fightTaps_ > 0 && phaseTime_ < kRetapDelay) return;
  if (fightTaps_ == 0) {
    // The counters are final now and the throws have not begun to count them down.
    current_.level = play.level();
    current_.kills = play.weaponsHeld();
  } else if (fightTaps_ == 1) {
    engine::log::warning("autoplay: the fight has not started after a tap on the tap area; tapping again");
  }
  if (!tapButtonOf(world, *area) && fightTaps_ == 0) {
    engine::log::warning("autoplay: the tap area '" + area->name() + "' is covered or has no button");
  }
  ++fightTaps_;
  phaseTime_ = 0.0f;
}

void AutoplayDriver::recordResult(const game::PlayState& play) {
  current_.won = play.bossDefeated();
  // Each throw counts its weapon down on the counters.
  current_.weapons = current_.kills - play.weaponsHeld();
  const int shown = numberIn(play.rewardText());
  current_.reward = shown >= 0 ? shown : moneyAtResult_ - lastMoney_;
  current_.money = storedMoney();
  levels_.push_back(current_);
  killsBefore_ += current_.kills;
  ++progress_.levels;
  if (current_.won) ++progress_.wins;
  std::printf("%s\n", formatLevel(current_).c_str());
  std::fflush(stdout);
  if (levelLimit_ > 0 && static_cast<int>(levels_.size()) >= levelLimit_) finished_ = true;
}

void AutoplayDriver::result(engine::World& world, const game::PlayState& play) {
  if (phaseTime_ < kResultPause) return;
  if (!recorded_) {
    recorded_ = true;
    recordResult(play);
    if (finished_) return;
  }
  engine::SceneObject* screen = play.resultScreen();
  if (screen && tapButtonOf(world, *screen)) {
    phase_ = Phase::Leaving;
  } else if (phaseTime_ >= kResultPause + kPatience) {
    engine::log::error("autoplay: the result screen has no button to tap, so the next level never comes");
    phase_ = Phase::Leaving;
  }
}

void AutoplayDriver::beforeTick(engine::World& world) {
  // A tap under way goes on, one step a frame.
  if (!pointer_.done() || finished_) {
    pointer_.step(input_);
    return;
  }
  decide(world);
  pointer_.step(input_);
}

void AutoplayDriver::decide(engine::World& world) {
  const game::PlayState play(world);
  if (!play.hasLevel()) {
    // No level loop in this scene (or the start-up scene): hunt for as long as it lasts.
    if (world.findWithTag("CharacterBody")) hunt(world);
    return;
  }
  switch (phase_) {
    case Phase::NoLevel: break;
    case Phase::Shop: shop(world); break;
    case Phase::Hunt: {
      if (play.countdownOver()) {
        release();
        phase_ = Phase::Arena;
        phaseTime_ = 0.0f;
      } else {
        hunt(world);
      }
      break;
    }
    case Phase::Arena: arena(world, play); break;
    case Phase::Fight: break;
    case Phase::Result: result(world, play); break;
    case Phase::Leaving: break;
  }
  // Nothing queued for this frame yet: the hunt starts now.
  if (phase_ == Phase::Hunt && !pressed_ && pointer_.done()) hunt(world);
}

void AutoplayDriver::afterTick(engine::World& world, std::uint64_t frame, bool report) {
  progress_.frame = frame;
  phaseTime_ += engine::Time::frameTime();
  // One lookup for the frame: nothing runs between its two uses.
  const game::PlayState play(world);
  const engine::Scene* scene = world.activeScene();
  if (scene && scene->handle != sceneHandle_) {
    sceneHandle_ = scene->handle;
    if (play.hasLevel()) {
      startLevel();
    } else {
      phase_ = Phase::NoLevel;
    }
  }
  const int money = storedMoney();
  if (play.hasLevel() && (phase_ == Phase::Arena || phase_ == Phase::Fight)) {
    if (play.levelOver()) {
      phase_ = Phase::Result;
      phaseTime_ = 0.0f;
      moneyAtResult_ = money;
    }
  }
  if (phase_ != Phase::Result) lastMoney_ = money;

  progress_.money = static_cast<float>(money);
  // Until the fight starts the counters are the kills; from then on the throws count them down.
  // Once the result is recorded its kills are in killsBefore_ already (the last level's too, when the run ends there).
  const int levelKills = recorded_ ? 0 : fightTaps_ > 0 ? current_.kills : play.weaponsHeld();
  progress_.kills = killsBefore_ + levelKills;
  if (report) {
    std::printf("autoplay: frame %llu, kills %d, money %.0f, power %.2f\n", static_cast<unsigned long long>(frame),
                progress_.kills, static_cast<double>(progress_.money), static_cast<double>(progress_.power));
    std::fflush(stdout);
  }
}

std::string AutoplayDriver::summary() const {
  char line[240];
  std::snprintf(line, sizeof line,
                "autoplay: done after %llu frames: %d kills, money %.0f, alien power %.2f, %d levels (%d won)",
                static_cast<unsigned long long>(progress_.frame), progress_.kills, static_cast<double>(progress_.money),
                static_cast<double>(progress_.power), progress_.levels, progress_.wins);
  return line;
}

}  // namespace app
