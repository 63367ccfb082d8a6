/*
 * Creates a world in which the boss fight can run and hands out pointers to its objects.
 * Constructing ArenaBuilder makes the templates and registers the "Game" scene source; the arena
 * itself appears only when that scene is loaded. Each load fills a new Arena, creates the objects
 * below an inactive root, connects the script's fields and then activates the root. The registered
 * source captures the builder's address, so the builder must neither move nor be destroyed while
 * the scene can still be loaded. Pointers copied from arena() belong to one load and must be
 * fetched again after a reload.
 */
#pragma once
// A game scene for the boss fight, built in code as one build-list scene so that every load (and every reload)
// runs its creation hooks in one batch, in hook order, as a loaded scene file does:
//
//   Level
//     GameManager, ScoreManager, HumanManager (spawns nobody)
//     CharacterBody   PlayerController, tag "CharacterBody";  Leg i (tag "Leg")
//     Legs            LootScript; LootUI / Panel t (Icon, Count with a Text, Overlay)
//     Cameras, HUD objects, screens, walls and the health bar (with its fill Image), in their authored states
//     Boss i (inactive)  Animator; Rig, Body (SkinnedMeshRenderer), Point (tag "BossPoints")
//     Ground          a static box the weapons fall on
//     BossMode        BossModeScript
//   templates: Weapon t (tag "Loot", Rigidbody, BoxCollider, inactive first child "Trail"), Line, Blood
//
// Used by the scenario tests and the fight benchmark; no test framework here.
#include <string>
#include <vector>

#include "engine/anim/animation_service.hpp"
#include "engine/anim/animator.hpp"
#include "engine/physics/components/colliders.hpp"
#include "engine/physics/components/physics_service.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/boss/BossModeScript.hpp"
#include "game/core/GameManager.hpp"
#include "game/creature/PlayerController.hpp"
#include "game/crowd/HumanManager.hpp"
#include "game/crowd/LootScript.hpp"
#include "game/progression/ScoreManager.hpp"

namespace bosstest {

using engine::Color;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

// 1/64 s sums exactly in single and double precision, so the frame counts of the timetables are exact.
inline constexpr float kFrame = 1.0f / 64.0f;

inline const Vec3 kCreatureStart{0.0f, 1.0f, 0.0f};
inline const Vec3 kBossStart{0.0f, 0.0f, 30.0f};
// Height of the ground's upper face; build() derives the centre of the ground box from it.
inline constexpr float kGroundTop = -1.5f;
inline constexpr float kWeaponSize = 0.5f;

// Looks differ in red only: index 0 gives 0.1 and index 1 gives 0.2. Index 9 reaches 1.0, so
// higher ones would leave the usual colour range.
inline Color lookColor(int index) { return Color{0.1f * static_cast<float>(index + 1), 0.2f, 0.3f, 1.0f}; }

// Set these before constructing the builder, which keeps its own copy. lootTypes also fixes the
// number of weapon templates, which are made once.
struct ArenaOptions {
  int bosses = 2;
  int looks = 2;
  int lootTypes = 3;
  int maxHumanType = 3;               // BossModeScript's cap for "HumanType"
  std::vector<bool> lootTagged = {};  // per loot type; missing entries are tagged "Loot"
  bool withLinePrefab = true;
};

// One load of the arena scene: the objects the tests look at.
struct Arena {
  // None of these pointers owns its object, and all are null until the scene has been loaded for
  // the first time.
  BossModeScript* script = nullptr;
  LootScript* loot = nullptr;
  HumanManager* humans = nullptr;
  PlayerController* controller = nullptr;
  SceneObject* creature = nullptr;
  SceneObject* cam1 = nullptr;
  SceneObject* cam2 = nullptr;
  SceneObject* joyStick = nullptr;
  SceneObject* timer = nullptr;
  SceneObject* humansRoot = nullptr;
  SceneObject* transition = nullptr;
  SceneObject* lootWalls = nullptr;
  SceneObject* powerBar = nullptr;
  SceneObject* bossBar = nullptr;
  engine::ui::Image* barfill = nullptr;
  SceneObject* timeUp = nullptr;
  SceneObject* clickButton = nullptr;
  SceneObject* levelCompScreen = nullptr;
  SceneObject* levelFailedScreen = nullptr;
  SceneObject* tapToAttack = nullptr;
  engine::ui::Text* rewardValue = nullptr;
  engine::ui::Text* rewardValueFail = nullptr;
  SceneObject* splash = nullptr;
  std::vector<SceneObject*> bosses;
  std::vector<SceneObject*> legs;
};

class ArenaBuilder {
 public:
  // The templates must exist before a load, because build() passes their pointers to the script.
  ArenaBuilder(engine::World& world, ArenaOptions options) : world_(world), options_(std::move(options)) {
    buildTemplates();
    world_.setBuildScenes({engine::SceneSource{"Game", [this](engine::World&, engine::Scene&, std::string&) {
                                                 build();
                                                 return true;
                                               }}});
  }

  // The scene of the latest load.
  Arena& arena() { return arena_; }
  const ArenaOptions& options() const { return options_; }
  // Valid straight after construction, since the line template does not depend on a scene load.
  SceneObject& lineTemplate() { return *line_; }

  // CanWalk switches between Idle and BossWalk in both directions. No transition leads to or from
  // Jump, so changing the parameter never enters or leaves it.
  static engine::anim::ControllerDefinition bossController() {
    engine::anim::ControllerDefinition d;
    d.entryState = "Idle";
    d.parameters = {engine::anim::AnimationParameter{.name = "CanWalk", .value = false}};
    for (const char* state : {"Idle", "BossWalk", "Jump"})
      d.states.push_back(engine::anim::AnimationState{.name = state});
    d.transitions = {
        engine::anim::AnimationTransition{.from = "Idle", .to = "BossWalk", .conditions = {{"CanWalk", true}}},
        engine::anim::AnimationTransition{.from = "BossWalk", .to = "Idle", .conditions = {{"CanWalk", false}}}};
    return d;
  }

 private:
  // Creates an object in its parent's scene, or through the world when there is no parent, and
  // sets the position after parenting.
  SceneObject& object(const std::string& name, SceneObject* parent, bool active = true, const Vec3& at = Vec3(0.0f)) {
    SceneObject& o = parent ? world_.createObjectInScene(*parent->scene(), name, active) : world_.createObject(name);
    // createObject takes no active flag here, so a root is switched off just after creation,
    // before it has components or children.
    if (!parent) o.setActive(active);
    if (parent) o.transform().setParent(&parent->transform(), false);
    o.transform().setPosition(at);
    return o;
  }

  // Templates go into the world's template scene instead of the arena's, and so they are made once
  // and shared by every load.
  SceneObject& templateObject(const std::string& name, SceneObject* parent = nullptr, bool active = true) {
    SceneObject& o = world_.createObjectInScene(world_.templateScene(), name, active);
    if (parent) o.transform().setParent(&parent->transform(), false);
    return o;
  }

  void buildTemplates() {
    for (int t = 0; t < options_.lootTypes; ++t) {
      SceneObject& weapon = templateObject("Weapon" + std::to_string(t));
      // The bounds check comes first, so a short list is not read past its end. With three types
      // and lootTagged = {true, false}, the tags are "Loot0", "Untagged" and "Loot2".
      const bool tagged = t >= static_cast<int>(options_.lootTagged.size()) || options_.lootTagged[t];
      weapon.setTag(tagged ? "Loot" + std::to_string(t) : "Untagged");
      weapon.addComponent<engine::BoxCollider>().size = Vec3(kWeaponSize);
      weapon.addComponent<engine::Rigidbody>();
      // Must stay the first child, and is created inactive.
      templateObject("Trail", &weapon, false);
      weapons_.push_back(&weapon);
    }
    line_ = &templateObject("Line");
    // Two points, enough for one straight segment.
    line_->addComponent<engine::LineRenderer>().setPositionCount(2);
    blood_ = &templateObject("Blood");
  }

  void build() {
    // Without this, the legs and bosses of a reload would be appended to those of the previous
    // load.
    arena_ = Arena{};
    // The root starts inactive so that components added below it do not run their hooks while the
    // scene is half built.
    SceneObject& level = object("Level", nullptr, false);
    object("GameManager", &level).addComponent<GameManager>();
    object("ScoreManager", &level).addComponent<ScoreManager>();
    arena_.humans = &object("HumanManager", &level).addComponent<HumanManager>();

    SceneObject& creature = object("CharacterBody", &level, true, kCreatureStart);
    creature.setTag("CharacterBody");
    arena_.controller = &creature.addComponent<PlayerController>();
    arena_.creature = &creature;
    for (int i = 0; i < 3; ++i) {
      // The legs hang below Level, beside CharacterBody and not under it, and are recognised by
      // their tag.
      SceneObject& leg = object("Leg" + std::to_string(i), &level);
      leg.setTag("Leg");
      arena_.legs.push_back(&leg);
    }

    SceneObject& legs = object("Legs", &level);
    arena_.loot = &legs.addComponent<LootScript>();
    SceneObject& lootUi = object("LootUI", &level);
    for (int t = 0; t < options_.lootTypes; ++t) {
      SceneObject& panel = object("Panel" + std::to_string(t), &lootUi, false);
      object("Icon", &panel);
      object("Count", &panel).addComponent<engine::ui::Text>();
      object("Overlay", &panel);
      // Panels are added in loot type order, so panel t belongs to weapon t in the script's loot
      // list.
      arena_.loot->lootUI.emplace_back(&panel);
    }

    arena_.cam1 = &object("TownCamera", &level);
    arena_.cam1->addComponent<engine::Camera>();
    // Starts inactive while the town camera is active, so one camera is on when the scene begins.
    arena_.cam2 = &object("ArenaCamera", &level, false);
    arena_.cam2->addComponent<engine::Camera>();
    arena_.joyStick = &object("Joystick", &level);
    arena_.timer = &object("Timer", &level);
    arena_.humansRoot = &object("Humans", &level);
    arena_.transition = &object("Transition", &level, false);
    arena_.lootWalls = &object("LootWalls", &level, false);
    arena_.powerBar = &object("PowerBar", &level);
    arena_.bossBar = &object("BossBar", &level, false);
    // The fill is active itself but hidden through its inactive parent, so showing the bar is
    // enough to show it.
    arena_.barfill = &object("Fill", arena_.bossBar).addComponent<engine::ui::Image>();
    arena_.timeUp = &object("TimeUp", &level, false);
    arena_.clickButton = &object("ClickButton", &level, false);
    arena_.levelCompScreen = &object("LevelComplete", &level, false);
    arena_.rewardValue = &object("Reward", arena_.levelCompScreen).addComponent<engine::ui::Text>();
    arena_.levelFailedScreen = &object("LevelFailed", &level, false);
    arena_.rewardValueFail = &object("Reward", arena_.levelFailedScreen).addComponent<engine::ui::Text>();
    arena_.tapToAttack = &object("TapToAttack", &level, false);
    arena_.splash = &object("Splash", &level, false);

    for (int i = 0; i < options_.bosses; ++i) {
      // All bosses stand at the same spot and start inactive, so which one appears is left to the
      // script.
      SceneObject& boss = object("Boss" + std::to_string(i), &level, false, kBossStart);
      // The definition is returned by value, so each boss has its own copy.
      boss.addComponent<engine::anim::Animator>().controller = bossController();
      object("Rig", &boss, true, kBossStart);
      object("Body", &boss, true, kBossStart).addComponent<engine::SkinnedMeshRenderer>();
      object("Point", &boss, true, kBossStart + Vec3(0.0f, 2.0f, 0.0f)).setTag("BossPoints");
      arena_.bosses.push_back(&boss);
    }

    // The box is 1 high and centred at -1.5 - 0.5 = -2, which puts its upper face at kGroundTop.
    // It reaches 20 to each side of the origin in x and z.
    SceneObject& ground = object("Ground", &level, true, Vec3(0.0f, kGroundTop - 0.5f, 0.0f));
    ground.addComponent<engine::BoxCollider>().size = Vec3(40.0f, 1.0f, 40.0f);

    SceneObject& host = object("BossMode", &level);
    // The root is still inactive, so the fields below can be filled in any order before the
    // script's hooks run.
    BossModeScript& s = host.addComponent<BossModeScript>();
    s.cam1 = arena_.cam1;
    s.cam2 = arena_.cam2;
    s.joyStick = arena_.joyStick;
    s.player = &creature;
    for (SceneObject* boss : arena_.bosses) s.allBoss.emplace_back(boss);
    // Each look has its own colour, so a test can compare with lookColor(i) to see which one was
    // applied.
    for (int i = 0; i < options_.looks; ++i) s.allMats.push_back(BodyMaterial{.shader = "Lit", .color = lookColor(i)});
    s.timer = arena_.timer;
    s.humans = arena_.humansRoot;
    s.transition = arena_.transition;
    s.lootWalls = arena_.lootWalls;
    s.powerBar = arena_.powerBar;
    s.bossBar = arena_.bossBar;
    s.barfill = arena_.barfill;
    s.timeUp = arena_.timeUp;
    s.clickButton = arena_.clickButton;
    s.levelCompScreen = arena_.levelCompScreen;
    s.levelFailedScreen = arena_.levelFailedScreen;
    s.tapToAttack = arena_.tapToAttack;
    s.rewardValue = arena_.rewardValue;
    s.rewardValueFail = arena_.rewardValueFail;
    // When the option is off, the field keeps its default, so the script runs without a line
    // template.
    if (options_.withLinePrefab) s.linePrefab = line_;
    s.maxHumanType = options_.maxHumanType;
    // These are the shared templates themselves, in loot type order, not copies made for this
    // load.
    for (SceneObject* weapon : weapons_) s.loot.emplace_back(weapon);
    s.splashObj = arena_.splash;
    s.BloodEffect = blood_;
    arena_.script = &s;

    // Has to stay last: hooks run from here on, and a field assigned later would be missed by
    // those that read it at start-up.
    level.setActive(true);
  }

  // Held by reference, so the world must outlive the builder.
  engine::World& world_;
  ArenaOptions options_;
  Arena arena_;
  // Filled once by buildTemplates() and reused by every load; build() must not add to it.
  std::vector<SceneObject*> weapons_;
  SceneObject* line_ = nullptr;
  SceneObject* blood_ = nullptr;
};

}  // namespace bosstest
