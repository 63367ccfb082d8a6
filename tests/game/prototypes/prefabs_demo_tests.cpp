#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/prototypes/PrefabsDemo.hpp"
#include "pointer_fixture.hpp"

using namespace widgettest;

namespace {

class PrefabsDemoTest : public PointerTest {
 protected:
  PrefabsDemoTest() {
    SceneObject& barObject = progressObject("Bar");
    barObject.addComponent<Slider>();
    bar = &barObject.addComponent<ProgressBar>();
    bar->OnComplete.add(this, [this] { barCompletedAt.push_back(frames); });
    SceneObject& circleObject = progressObject("Circle");
    circle = &circleObject.addComponent<ProgressCircle>();
    circle->OnComplete.add(this, [this] { circleCompletedAt.push_back(frames); });
    SceneObject& dotsObject = element("Dots", nullptr, Vec2(0.0f), Vec2(300.0f, 50.0f), false);
    SceneObject& dot = element("DotInstanciate", &dotsObject, Vec2(0.0f), Vec2(40.0f), false);
    dot.addComponent<Image>();
    element("Fill", &dot).addComponent<Image>();
    dots = &dotsObject.addComponent<ProgressDots>();
    dots->numberDot = 4;
    SceneObject& demoObject = world.createObjectInScene(*world.activeScene(), "Demo", false);
    demo = &demoObject.addComponent<PrefabsDemo>();
    demo->progressBar = bar;
    demo->progressCircle = circle;
    demo->progressDots = dots;
    // Activation comes last, so the demo already holds its three widgets and numberDot is set by
    // the time the objects are switched on.
    for (SceneObject* o : {&barObject, &circleObject, &dotsObject, &demoObject}) o->setActive(true);
  }
  void run(int count) {
    for (int i = 0; i < count; ++i) {
      // Counted before the frame runs, so a callback fired inside it records that frame's own
      // number, starting from 1.
      ++frames;
      frame();
    }
  }

  ProgressBar* bar = nullptr;
  ProgressCircle* circle = nullptr;
  ProgressDots* dots = nullptr;
  PrefabsDemo* demo = nullptr;
  int frames = 0;
  std::vector<int> barCompletedAt;
  std::vector<int> circleCompletedAt;
};

// 0.001 added a thousand times in single precision comes to 0.9999907, so the bar reaches 1 (and completes) on
// frame 1001, and starts again at 0 in that same frame.
TEST_F(PrefabsDemoTest, TheBarFillsInOneFrameMoreThanAThousandAndStartsAgain) {
  run(1000);
  EXPECT_TRUE(barCompletedAt.empty());
  EXPECT_NEAR(bar->fillValue(), 0.99999f, 1e-5f);
  EXPECT_LT(bar->fillValue(), 1.0f);
  // The label already reads 100% at about 0.99999, so it cannot tell a nearly full bar from a full
  // one; the empty callback list can.
  EXPECT_EQ(bar->m_txtUnits->text(), "100%");
  run(1);
  EXPECT_EQ(barCompletedAt, std::vector<int>{1001});
  EXPECT_EQ(bar->fillValue(), 0.0f) << "started again in the same frame";
  EXPECT_FLOAT_EQ(bar->m_slider->value(), 0.0f);
  run(1001);
  EXPECT_EQ(barCompletedAt, std::vector<int>{1001}) << "the completion is reported once";
  EXPECT_FLOAT_EQ(bar->fillValue(), 0.0f) << "the second pass ended on frame 2002 too";
}

// The circle reaches 1 on the same frame as the bar, shows it full, and completes on its next update: the one that
// starts it again.
TEST_F(PrefabsDemoTest, TheCircleCompletesOneUpdateAfterTheBarAndKeepsCycling) {
  run(1001);
  EXPECT_EQ(barCompletedAt, std::vector<int>{1001});
  EXPECT_EQ(circleCompletedAt, std::vector<int>{1001});
  EXPECT_EQ(circle->fillValue(), 0.0f);
  EXPECT_EQ(circle->m_iFillImage->fillAmount(), 0.0f) << "it empties again instead of staying full";
  run(500);
  // The refill began from 0 on frame 1001, so 500 steps of 0.001 bring it to about 0.5.
  EXPECT_NEAR(circle->m_iFillImage->fillAmount(), 0.5f, 1e-3f);
  run(501);
  EXPECT_EQ(circleCompletedAt, std::vector<int>{1001}) << "the completion is reported once";
}

// On the frame that fills them, both widgets first gain their step and then both start again: the listeners hear
// the bar's and the circle's additions before either reset.
TEST_F(PrefabsDemoTest, OnAResetFrameBothWidgetsAddBeforeEitherResets) {
  std::vector<std::string> heard;
  bar->OnUpdate.add(this, [&] { heard.push_back("bar update " + std::to_string(bar->fillValue())); });
  bar->OnComplete.add(this, [&] { heard.push_back("bar complete"); });
  circle->OnUpdate.add(this, [&] { heard.push_back("circle update " + std::to_string(circle->fillValue())); });
  circle->OnComplete.add(this, [&] { heard.push_back("circle complete"); });
  run(1000);
  heard.clear();
  run(1);
  const std::vector<std::string> expected{"bar complete", "circle update 1.000000", "bar update 0.000000",
                                          "circle complete"};
  EXPECT_EQ(heard, expected);
}

TEST_F(PrefabsDemoTest, ArrowKeysStepTheDots) {
  run(1);
  ASSERT_EQ(dots->dotCount(), 4);
  // Press and release each get a frame of their own, so every pass counts as a new press; three
  // passes end on index 3, the last of the four dots.
  for (int i = 0; i < 3; ++i) {
    key(Key::Right, true);
    run(1);
    key(Key::Right, false);
    run(1);
  }
  EXPECT_EQ(dots->m_iCurrentDot, 3);
  key(Key::Left, true);
  run(3);  // held: one press, one step
  EXPECT_EQ(dots->m_iCurrentDot, 2);
}

}  // namespace
