/*
 * Runs the authored tween component inside a small ticking world and checks what its object's
 * transform or colour shows after a given number of frames. Fields are filled in first, the first
 * frame then builds the tween from them, and later frames advance it, so a field has to be set
 * before that frame. Playing, killing and completing act on the tween the component holds, while a
 * global count of active tweens shows whether any are left behind. The last test takes the same
 * fields from scene text instead of code.
 */
#include <gtest/gtest.h>

#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/tween/color_target.hpp"
#include "engine/tween/path_move.hpp"
#include "engine/tween/register_types.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/tween/tweens.hpp"
#include "tween_world.hpp"

using engine::Vec3;
namespace tw = engine::tween;
using tweentest::TweenWorld;

namespace {

// Something with a colour, as a renderer would have.
class Tinted : public engine::Component, public tw::ColorTweenTarget {
 public:
  // Starts black so that a red tint at the end can only have come through setTweenColor.
  engine::Color tint = engine::Color::black();
  engine::Color tweenColor() const override { return tint; }
  void setTweenColor(const engine::Color& color) override { tint = color; }
};

// Returns the component by reference so a test can still change autoPlay, loops or loopType before
// it runs the first frame.
tw::TweenAnimation& addMoveBy(engine::Transform& target, Vec3 amount, float duration) {
  // Fields are set before the first frame, as a scene file would set them.
  auto& animation = target.sceneObject().addComponent<tw::TweenAnimation>();
  animation.kind = tw::TweenKind::MoveBy;
  animation.amount = amount;
  animation.duration = duration;
  // Linear makes the distance covered proportional to the frames run, which the midway checks rely
  // on.
  animation.ease = tw::Ease::Linear;
  return animation;
}

}  // namespace

TEST_F(TweenWorld, AuthoredMoveByPlaysAtOnceAndIsGoneAfterCompletion) {
  engine::Transform& target = spawn("Sign", Vec3(1.0f, 0.0f, 0.0f));
  tw::TweenAnimation& animation = addMoveBy(target, Vec3(0.0f, 2.0f, 0.0f), 0.25f);
  runFrames(1);  // start: the tween is made
  EXPECT_TRUE(animation.hasTween());
  // A 0.25 s move spans sixteen frames, so eight frames after the tween is made it has covered
  // half of 2 and y is 1.
  runFrames(8);
  EXPECT_NEAR(target.position().y, 1.0f, 1e-5f);
  // Two frames more than the eight still needed. The end is compared exactly, so the tween has to
  // land on its target without rounding drift.
  runFrames(10);
  EXPECT_EQ(target.position(), Vec3(1.0f, 2.0f, 0.0f));
  EXPECT_FALSE(animation.hasTween());
  // Killed on completion: nothing is left to play.
  animation.play();
  runFrames(20);
  EXPECT_EQ(target.position(), Vec3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(tw::activeTweenCount(), 0u);
}

TEST_F(TweenWorld, AuthoredTweenWithoutAutoPlayWaitsForPlay) {
  engine::Transform& target = spawn("Sign");
  tw::TweenAnimation& animation = addMoveBy(target, Vec3(4.0f, 0.0f, 0.0f), 0.25f);
  animation.autoPlay = false;
  // Nearly twice the length of the move, so an unmoved object means the tween is waiting. It
  // already exists, as hasTween shows, but does not advance.
  runFrames(30);
  EXPECT_EQ(target.position(), Vec3(0.0f));
  EXPECT_TRUE(animation.hasTween());
  animation.play();
  // Sixteen frames for the move and one to spare.
  runFrames(17);
  EXPECT_EQ(target.position(), Vec3(4.0f, 0.0f, 0.0f));
}

TEST_F(TweenWorld, AuthoredKillStopsEveryTweenOfTheObjectWithoutCompletingAndLeavesNothingToPlay) {
  engine::Transform& target = spawn("Sign");
  tw::TweenAnimation& animation = addMoveBy(target, Vec3(4.0f, 0.0f, 0.0f), 1.0f);
  runFrames(1);
  // Another tween on the same object, made by code.
  int pathCompletions = 0;
  tw::PathOptions options;
  options.onComplete = [&] { ++pathCompletions; };
  // Both tweens write the position of the same transform, and this one is unknown to the
  // component. The kill below must still reach it, because it works by object.
  tw::pathMove(target, {Vec3(0.0f, 0.0f, 9.0f)}, 1.0f, options);
  runFrames(10);
  const Vec3 where = target.position();
  animation.kill();
  EXPECT_FALSE(animation.hasTween());
  EXPECT_TRUE(animation.tween().isNone());
  EXPECT_EQ(tw::activeTweenCount(), 0u);
  animation.play();
  // Longer than the one second either tween would have lasted, so a survivor would have moved the
  // object or raised pathCompletions. Killing does not count as completing, so onComplete stays
  // uncalled.
  runFrames(100);
  EXPECT_EQ(target.position(), where);
  EXPECT_EQ(pathCompletions, 0);
}

TEST_F(TweenWorld, AuthoredYoyoForEverRunsUntilItsObjectIsDestroyed) {
  engine::Transform& target = spawn("Buoy");
  tw::TweenAnimation& animation = addMoveBy(target, Vec3(0.0f, 1.0f, 0.0f), 0.25f);
  // Minus one loops without end, so only destroying the object gets rid of this tween.
  animation.loops = -1;
  animation.loopType = tw::LoopType::Yoyo;
  runFrames(1 + 16 * 5);  // five loops: out, back, out, back, out
  EXPECT_NEAR(target.position().y, 1.0f, 1e-5f);
  // Eight of sixteen frames into the sixth loop, which runs back from 1 towards 0, gives 0.5.
  runFrames(8);
  EXPECT_NEAR(target.position().y, 0.5f, 1e-5f);
  EXPECT_TRUE(animation.hasTween());
  world.destroy(&target.sceneObject());
  runFrames(2);
  EXPECT_EQ(tw::activeTweenCount(), 0u);
}

TEST_F(TweenWorld, AuthoredScalePunchSwingsAndEndsAtItsScale) {
  engine::Transform& target = spawn("Coin");
  target.setLocalScale(Vec3(2.0f));
  auto& animation = target.sceneObject().addComponent<tw::TweenAnimation>();
  animation.kind = tw::TweenKind::ScalePunch;
  animation.amount = Vec3(0.5f);
  animation.duration = 0.5f;
  // Both start outside the range the scale can take, so the first sample replaces them.
  float highest = 0.0f;
  float lowest = 10.0f;
  // The punch ends where it began, so its swing only shows when sampled each frame. Forty frames
  // cover the 32 of its 0.5 s and the one that makes the tween.
  for (int i = 0; i < 40; ++i) {
    runFrames(1);
    highest = std::max(highest, target.localScale().x);
    lowest = std::min(lowest, target.localScale().x);
  }
  // The scale must pass its resting value of 2 on both sides, by more than 0.1 each way, and then
  // return to it exactly.
  EXPECT_GT(highest, 2.1f);
  EXPECT_LT(lowest, 1.9f);
  EXPECT_EQ(target.localScale(), Vec3(2.0f));
}

TEST_F(TweenWorld, AuthoredColourTweenTintsTheSiblingWithAColour) {
  engine::Transform& target = spawn("Lamp");
  // The animation is given no reference to this component; it finds it on the same object through
  // the ColorTweenTarget interface.
  Tinted& tinted = target.sceneObject().addComponent<Tinted>();
  auto& animation = target.sceneObject().addComponent<tw::TweenAnimation>();
  animation.kind = tw::TweenKind::Color;
  animation.color = engine::Color::red();
  animation.duration = 0.25f;
  runFrames(20);
  EXPECT_EQ(tinted.tint, engine::Color::red());
}

TEST_F(TweenWorld, AuthoredColourTweenWithoutAColouredSiblingIsRefusedWithAnError) {
  // Capturing begins before any frame runs, since the error is logged while the frames run, when
  // the tween would be made.
  engine::log::LogCapture log;
  engine::Transform& target = spawn("Plain");
  auto& animation = target.sceneObject().addComponent<tw::TweenAnimation>();
  animation.kind = tw::TweenKind::Color;
  runFrames(2);
  EXPECT_TRUE(log.contains("TweenAnimation on Plain (SceneObject): a colour tween needs a component with a colour"));
  EXPECT_FALSE(animation.hasTween());
}

TEST(TweenAnimationFile, AuthoredFieldsLoadFromASceneFile) {
  // The type has to be registered before the load, which looks up "TweenAnimation" and its fields
  // by name.
  engine::tween::registerTypes(engine::TypeRegistry::global());
  engine::World world(TweenWorld::settings());
  world.setBuildScenes({engine::SceneSource{"Test", [](engine::World& w, engine::Scene& s, std::string& e) {
                                              return engine::loadSceneText(w, s, R"({"objects": [
      {"name": "Flag", "position": [0, 1, 0], "components": [{"type": "TweenAnimation", "fields": {
        "kind": "MoveBy", "amount": [0, 0, 2], "duration": 0.5, "delay": 0.25, "ease": "Linear",
        "loops": 2, "loopType": "Yoyo", "autoPlay": false, "autoKill": false, "vibrato": 4,
        "color": [1, 0, 0, 1]}}]}]})",
                                                                           "flag.json", e);
                                            }}});
  ASSERT_TRUE(world.loadSceneNow(0)) << world.lastSceneError();
  engine::SceneObject* flag = world.find("Flag");
  ASSERT_NE(flag, nullptr);
  auto* animation = flag->getComponent<tw::TweenAnimation>();
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->kind, tw::TweenKind::MoveBy);
  EXPECT_EQ(animation->amount, Vec3(0.0f, 0.0f, 2.0f));
  // Halves and quarters are exact in binary, so the parsed numbers can be compared without a
  // tolerance.
  EXPECT_EQ(animation->duration, 0.5f);
  EXPECT_EQ(animation->delay, 0.25f);
  EXPECT_EQ(animation->ease, tw::Ease::Linear);
  EXPECT_EQ(animation->loops, 2);
  EXPECT_EQ(animation->loopType, tw::LoopType::Yoyo);
  EXPECT_FALSE(animation->autoPlay);
  EXPECT_FALSE(animation->autoKill);
  EXPECT_EQ(animation->vibrato, 4);
  EXPECT_EQ(animation->color, engine::Color::red());

  // Not killed on completion: it stays, complete, and the object is back where it began (two yoyo loops).
  animation->play();
  // The 0.25 s delay and two loops of 0.5 s take 1.25 s, or 80 frames, so 100 ticks run past the
  // end.
  for (int i = 0; i < 100; ++i) world.tick(tweentest::kFrame);
  EXPECT_TRUE(animation->hasTween());
  EXPECT_EQ(flag->transform().position(), Vec3(0.0f, 1.0f, 0.0f));
}
