// Controllers as authored data: the ready-made resource controllers, scene files, templates and bad content.
#include <gtest/gtest.h>

#include "anim_world.hpp"
#include "engine/data/content.hpp"
#include "engine/log/log.hpp"

using animtest::AnimWorld;
using engine::anim::Animator;
using engine::anim::AnimatorController;
using engine::anim::ClipKind;

namespace {

// Compares names over all loaded controllers and returns the first match, or nullptr if there is
// none, which callers assert on before dereferencing.
AnimatorController* loadedController(const std::string& name) {
  for (AnimatorController* c : engine::Assets::loadAllFromResources<AnimatorController>()) {
    if (c->name() == name) return c;
  }
  return nullptr;
}

// Wraps the given object list in a scene document, registers it as build scene 0 and loads it at
// once. The error text is copied out whether or not the load succeeded.
bool loadScene(engine::World& world, const std::string& objects, std::string& error) {
  const std::string text = R"({"objects": [)" + objects + "]}";
  // The text is captured by value because the world keeps this loader beyond the statement that
  // builds it. "animated.json" is the name that load errors must mention.
  world.setBuildScenes({engine::SceneSource{"Test", [text](engine::World& w, engine::Scene& s, std::string& e) {
                                              return engine::loadSceneText(w, s, text, "animated.json", e);
                                            }}});
  const bool loaded = world.loadSceneNow(0);
  error = world.lastSceneError();
  return loaded;
}

// A fragment to paste inside an object after a comma, not a complete JSON value. It supplies only
// the two leg bones.
constexpr const char* kLegs = R"("children": [{"name": "LegL", "position": [-0.1, 0.8, 0]},
                                               {"name": "LegR", "position": [0.1, 0.8, 0]}])";

}  // namespace

TEST_F(AnimWorld, TheHumanControllerPlaysEveryStateTheGameAsksFor) {
  engine::log::LogCapture log;
  AnimatorController* human = loadedController("HumanController");
  ASSERT_NE(human, nullptr);
  engine::SceneObject& rig = spawnRig("Human");
  Animator& animator = rig.addComponent<Animator>();
  animator.controller = *human;
  // The entry state is already reported here, before any frame has run.
  EXPECT_EQ(animator.currentStateName(), "Walk");
  for (const char* state : {"Walk", "WalkRifle", "Run", "Carried", "Idle"}) {
    animator.play(state);
    // play() takes effect at the next update, so each state needs one frame before it can be
    // checked.
    runFrames(1);
    EXPECT_TRUE(animator.isInState(state)) << state;
  }
  EXPECT_EQ(log.countAt(engine::log::Level::Warning), 0);
}

TEST_F(AnimWorld, TheBossControllerWalksBehindCanWalkAndJumpsBackIntoItsWalk) {
  engine::log::LogCapture log;
  AnimatorController* boss = loadedController("BossController");
  ASSERT_NE(boss, nullptr);
  engine::SceneObject& rig = spawnRig("Boss");
  Animator& animator = rig.addComponent<Animator>();
  animator.controller = *boss;
  runFrames(5);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  animator.setBool("CanWalk", true);
  runFrames(1);
  EXPECT_EQ(animator.currentStateName(), "BossWalk");
  runFrames(30);
  animator.play("Jump");
  runFrames(1);
  EXPECT_EQ(animator.currentStateName(), "Jump");
  // CanWalk stays true during these two seconds, so once the jump has ended the boss must be
  // walking again rather than standing in Idle.
  runFrames(64 * 2);
  EXPECT_EQ(animator.currentStateName(), "BossWalk");
  animator.setBool("CanWalk", false);
  runFrames(1);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_EQ(log.countAt(engine::log::Level::Warning), 0);
}

TEST_F(AnimWorld, ASceneFileLoadsAnimatorsWithAssetAndInlineControllers) {
  std::string error;
  // The three objects cover the three ways to write a controller: a bare asset name, an object
  // with an "asset" key, and a whole definition inline.
  ASSERT_TRUE(loadScene(world, std::string(R"(
    {"name": "Human", "components": [{"type": "Animator", "fields": {"controller": "HumanController", "speed": 1.5}}],
     )") + kLegs + R"(},
    {"name": "Boss", "components": [{"type": "Animator", "fields": {"controller": {"asset": "BossController"}}}]},
    {"name": "Gate", "components": [{"type": "Animator", "fields": {"controller": {
       "entryState": "Shut",
       "parameters": [{"name": "Open"}],
       "states": [{"name": "Shut", "clip": "None"},
                  {"name": "Swing", "clip": "Walk", "speed": 2, "parameters": {"amplitude": 45, "period": 2}}],
       "transitions": [{"from": "Shut", "to": "Swing", "conditions": [{"parameter": "Open"}], "duration": 0}]}}}],
     )" + kLegs + "}",
                        error))
      << error;
  Animator* human = world.find("Human")->getComponent<Animator>();
  Animator* boss = world.find("Boss")->getComponent<Animator>();
  Animator* gate = world.find("Gate")->getComponent<Animator>();
  ASSERT_TRUE(human && boss && gate);
  ASSERT_NE(human->controller.asset(), nullptr);
  EXPECT_EQ(human->controller.asset()->name(), "HumanController");
  EXPECT_EQ(human->speed, 1.5f);
  ASSERT_NE(boss->controller.asset(), nullptr);
  EXPECT_EQ(boss->controller.asset()->name(), "BossController");
  ASSERT_NE(gate->controller.inlineDefinition(), nullptr);
  // Index 1 is "Swing": states keep their authored order.
  EXPECT_EQ(gate->controller.inlineDefinition()->states[1].clip, ClipKind::Walk);
  EXPECT_EQ(gate->controller.inlineDefinition()->states[1].parameters.amplitude, 45.0f);

  runFrames(8);
  EXPECT_EQ(human->currentStateName(), "Walk");
  EXPECT_GT(angleFromRest(*world.find("Human"), "LegL"), 1.0f);
  // Exactly zero, because the Gate is still in "Shut", whose clip is None, and nothing has turned
  // the leg.
  EXPECT_EQ(angleFromRest(*world.find("Gate"), "LegL"), 0.0f);
  gate->setBool("Open", true);
  // The frame that follows a transition leaves the new state at time 0, unlike play(), whose first
  // frame already advances it. The 16 frames below therefore make up the full quarter cycle; being
  // one frame out would give about 44.8 degrees and fail.
  runFrames(1);
  EXPECT_EQ(gate->currentStateName(), "Swing");
  // A 2 s cycle at speed 2: a quarter of it (the full 45 degrees) is 0.25 s, 16 frames, later.
  runFrames(16);
  EXPECT_NEAR(pitchOf(*world.find("Gate"), "LegL"), 45.0f, 0.01f);
}

TEST_F(AnimWorld, ClonesOfATemplateShareItsControllerAndPoseTheirOwnRigs) {
  std::string error;
  engine::SceneObject* walker = engine::loadTemplateText(world, "Walker", std::string(R"({"objects": [
    {"name": "Walker", "components": [{"type": "Animator", "fields": {"controller": {
       "states": [{"name": "Walk", "clip": "Walk"}]}}}], )") + kLegs + "}]}",
                                                         error);
  ASSERT_NE(walker, nullptr) << error;
  // The clones are made ten frames apart so that their clocks differ, which shows that sharing a
  // definition does not share playback state.
  engine::SceneObject& first = world.instantiate(*walker);
  runFrames(10);
  engine::SceneObject& second = world.instantiate(*walker);
  runFrames(10);
  Animator* a = first.getComponent<Animator>();
  Animator* b = second.getComponent<Animator>();
  ASSERT_TRUE(a && b);
  // Pointer equality: the clones refer to one definition and do not hold equal copies.
  EXPECT_EQ(a->controller.inlineDefinition(), b->controller.inlineDefinition());
  // The template authors no period, so the Walk clip's default of 0.8 s applies: 20/64 s is 0.39
  // of a cycle, and the second clone's 10/64 s is 0.195. The legs are then at different points of
  // the swing.
  EXPECT_NEAR(a->normalizedTime(), 20.0f * animtest::kFrame / 0.8f, 1e-5f);
  EXPECT_NEAR(b->normalizedTime(), 10.0f * animtest::kFrame / 0.8f, 1e-5f);
  EXPECT_NE(bone(first, "LegL").localRotation(), bone(second, "LegL").localRotation());
  EXPECT_EQ(angleFromRest(*walker, "LegL"), 0.0f);  // the template itself is never animated
}

TEST_F(AnimWorld, BadControllerDataRefusesTheSceneAndNamesTheField) {
  struct Case {
    const char* controller;
    const char* mentions;
  };
  // The mistakes go from the outside in: a value of the wrong type, an asset that does not exist,
  // an unknown clip name, and a wrongly typed number inside a state.
  const Case cases[] = {
      {"5", "field 'controller'"},
      {R"("NoSuchController")", "NoSuchController"},
      {R"({"states": [{"name": "Spin", "clip": "Moonwalk"}]})", "field 'clip'"},
      {R"({"states": [{"name": "Spin", "speed": "fast"}]})", "field 'speed'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controller);
    std::string error;
    EXPECT_FALSE(
        loadScene(world,
                  std::string(R"({"name": "Bad", "components": [{"type": "Animator", "fields": {"controller": )") +
                      c.controller + "}}]}",
                  error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_NE(error.find("animated.json"), std::string::npos) << error;
  }
}

TEST_F(AnimWorld, ControllerProblemsAreReportedOnceWhenItIsBuiltAndTheRestStillWorks) {
  // The capture must exist before the source below, because the problems are logged while the
  // source is being constructed.
  engine::log::LogCapture log;
  engine::anim::ControllerDefinition d;
  d.entryState = "Sleep";
  d.states = {{.name = "Idle", .clip = ClipKind::Idle},
              {.name = "Walk", .clip = ClipKind::Walk},
              {.name = "Walk", .clip = ClipKind::Run},
              {.name = "Hop", .clip = ClipKind::Jump, .exitState = "Nowhere"}};
  // The broken transition comes first and has no conditions, so reaching "Walk" later also shows
  // that it neither fires nor blocks the one after it.
  d.transitions = {{.from = "Idle", .to = "Fly"},
                   {.from = "Idle", .to = "Walk", .conditions = {{.parameter = "Moving"}}, .duration = 0.0f}};
  const engine::anim::ControllerSource source(d, "Sloppy");
  // One warning for each of the five problems, counted before any animator uses the source.
  EXPECT_EQ(log.countAt(engine::log::Level::Warning), 5);
  for (const char* fragment : {"entry state 'Sleep'", "state 'Walk' appears twice", "exit state 'Nowhere'",
                               "no state 'Fly'", "boolean 'Moving' is not declared"}) {
    EXPECT_EQ(log.countContaining(fragment), 1) << fragment;
  }
  EXPECT_TRUE(log.contains("'Sloppy'"));
  // Cleared so that the final count covers only use: animating with this controller must not
  // repeat the warnings from building it.
  log.clear();

  engine::SceneObject& rig = spawnRig("Human");
  Animator& animator = rig.addComponent<Animator>();
  animator.controller = source;
  // With "Sleep" unknown, the first state in the list is used as the entry state.
  EXPECT_EQ(animator.currentStateName(), "Idle");
  animator.setBool("Moving", true);  // declared by the transition that uses it
  runFrames(1);
  EXPECT_EQ(animator.currentStateName(), "Walk");
  animator.play("Hop");
  // Long enough for the one-shot to finish and leave "Hop".
  runFrames(70);
  EXPECT_EQ(animator.currentStateName(), "Walk");  // back to where it was, the exit state being unknown
  EXPECT_EQ(log.countAt(engine::log::Level::Warning), 0);
}
