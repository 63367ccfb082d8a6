/*
 * Checks the tweens that fade colours, opacity and image fill, by starting one through
 * VorlanTools, running a set number of frames and comparing the value reached with an exact
 * expected one. The arithmetic rests on a frame of 1/64 s: 0.25 s is 16 steps, the first of which
 * is taken inside the call when there is no delay, so after n more frames n + 1 steps are done.
 * Completion is reported one frame after the last step. Colour fades on UI and sprite components
 * run once per kind of target; material, fill and stopping cases have tests of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/math/color.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/vorlan/tween/CoroutineInstance.hpp"
#include "game/vorlan/tween/Easing.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"
#include "tween_fixture.hpp"

using engine::Color;
using tweentest::TweenTest;
using VorlanLibrary::Core::CoroutineInstance;
using VorlanLibrary::Core::VorlanTools;
using VorlanLibrary::Core::EasingTools::Easing;

namespace {

// Colours whose steps of 1/16 are exact in single precision.
constexpr Color kFrom{0.0f, 0.5f, 1.0f, 1.0f};
constexpr Color kTo{1.0f, 0.25f, 0.0f, 0.5f};

// The colour expected after a share k of the fade from kFrom to kTo. For example, at(0.5) is (0.5,
// 0.375, 0.5, 0.75).
Color at(float k) { return engine::lerpUnclamped(kFrom, kTo, k); }

// The three kinds of colour target the image methods accept, each on its own object, read and written the same
// way by the tests.
struct ColourTarget {
  // Names both the object and the test case, so it must be unique and hold only letters, digits or
  // underscores, as GoogleTest requires of parameter names.
  std::string name;
  std::function<void(engine::SceneObject&, const Color&)> add;
  // Dereferences the component without a check, so it may only be used on an object that add has
  // already been given.
  std::function<Color(const engine::SceneObject&)> read;
};

std::vector<ColourTarget> colourTargets() {
  return {
      {"Image", [](engine::SceneObject& o, const Color& c) { o.addComponent<engine::ui::Image>().setColor(c); },
       [](const engine::SceneObject& o) { return o.getComponent<engine::ui::Image>()->color(); }},
      {"SpriteRenderer",
       [](engine::SceneObject& o, const Color& c) { o.addComponent<engine::SpriteRenderer>().color = c; },
       [](const engine::SceneObject& o) { return o.getComponent<engine::SpriteRenderer>()->color; }},
      {"Text", [](engine::SceneObject& o, const Color& c) { o.addComponent<engine::ui::Text>().setColor(c); },
       [](const engine::SceneObject& o) { return o.getComponent<engine::ui::Text>()->color(); }},
  };
}

// Runs each TEST_P below once per colour target. The tests go through make and colour, so they
// need not know which component holds the colour.
class ColourTargets : public TweenTest, public ::testing::WithParamInterface<ColourTarget> {
 public:
  engine::SceneObject& make(const Color& colour) {
    engine::SceneObject& object = world.createObject(GetParam().name);
    GetParam().add(object, colour);
    return object;
  }
  Color colour(const engine::SceneObject& object) const { return GetParam().read(object); }
};

}  // namespace

TEST_P(ColourTargets, ColorImageUIFadesEachStepThenWritesTheEndAndCallsBack) {
  engine::SceneObject& object = make(kFrom);
  const std::uint64_t callFrame = frame();
  VorlanTools::ColorImageUI(object.transform(), kTo, 0.25f, 0.0f, recordingEase(), recordCompletion());
  EXPECT_EQ(colour(object), at(1.0f / 16.0f));
  // Seven frames after the step in the call make 8 of 16 steps, hence the halfway colour.
  runFrames(7);
  EXPECT_EQ(colour(object), at(0.5f));
  // Runs past the end on purpose: step 16 falls on callFrame + 15 and the callback on callFrame +
  // 16, and the extra frame would expose a further step or a second callback.
  runFrames(10);
  ASSERT_EQ(steps.size(), 16u);
  EXPECT_EQ(steps.back().frame, callFrame + 15);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], callFrame + 16);
  EXPECT_EQ(colour(object), kTo);
}

TEST_P(ColourTargets, OpacityImageUIKeepsTheRgbFoundAtTheCall) {
  engine::SceneObject& object = make(Color{0.2f, 0.4f, 0.6f, 1.0f});
  VorlanTools::OpacityImageUI(object.transform(), 0.0f, 0.25f, 0.0f, nullptr, recordCompletion());
  // Reads before each frame, so the colour left by the call itself is checked as well. The
  // comparison is exact: red, green and blue must not drift even by rounding while alpha falls.
  for (int i = 0; i < 17; ++i) {
    const Color now = colour(object);
    EXPECT_EQ(now.r, 0.2f);
    EXPECT_EQ(now.g, 0.4f);
    EXPECT_EQ(now.b, 0.6f);
    runFrames();
  }
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_EQ(colour(object), (Color{0.2f, 0.4f, 0.6f, 0.0f}));
}

TEST_P(ColourTargets, ColorImageUIWithAStartValueStartsThereAtTheFirstStep) {
  engine::SceneObject& object = make(Color::white());
  VorlanTools::ColorImageUI(object.transform(), kFrom, kTo, 0.25f, 0.125f);
  // The delay of 0.125 s is 8 frames. For the first 7 the object keeps its own white, so the start
  // value is not written early; frame 8 takes the first step, counted from kFrom.
  runFrames(7);
  EXPECT_EQ(colour(object), Color::white());
  runFrames(1);
  EXPECT_EQ(colour(object), at(1.0f / 16.0f));
}

INSTANTIATE_TEST_SUITE_P(EachTargetKind, ColourTargets, ::testing::ValuesIn(colourTargets()),
                         [](const ::testing::TestParamInfo<ColourTarget>& caseInfo) { return caseInfo.param.name; });

TEST_F(TweenTest, ColorImageUIOnAnImageWithALabelChangesOnlyTheImage) {
  engine::SceneObject& object = world.createObject("Button");
  // The text is added before the image, so the image has to be chosen by its kind and not by being
  // the first component found.
  auto& text = object.addComponent<engine::ui::Text>();
  auto& image = object.addComponent<engine::ui::Image>();
  text.setColor(Color::black());
  VorlanTools::ColorImageUI(object.transform(), Color::red(), 0.1f);
  runFrames(10);
  EXPECT_EQ(image.color(), Color::red());
  EXPECT_EQ(text.color(), Color::black());
}

TEST_F(TweenTest, ColourStepsAreCutAtBothEndsForEasesThatOvershoot) {
  engine::SceneObject& object = world.createObject("Badge");
  auto& image = object.addComponent<engine::ui::Image>();
  image.setColor(kFrom);
  // The extremes start at the opposite ends, so each must be reached by a colour actually seen.
  // Without the cut, this ease would take red to about -0.04 near the start and 1.04 near the end.
  float lowestRed = 1.0f;
  float highestRed = 0.0f;
  VorlanTools::ColorImageUI(object.transform(), kTo, 0.5f, 0.0f, &Easing::EaseInOutBack);
  for (int i = 0; i < 40; ++i) {
    lowestRed = std::min(lowestRed, image.color().r);
    highestRed = std::max(highestRed, image.color().r);
    runFrames();
  }
  EXPECT_EQ(lowestRed, 0.0f);
  EXPECT_EQ(highestRed, 1.0f);
}

TEST_F(TweenTest, ColorImageUIOnADestroyedImageEndsWithoutACallback) {
  engine::SceneObject& object = world.createObject("Doomed");
  object.addComponent<engine::ui::Image>();
  engine::RoutineHandle fade =
      VorlanTools::ColorImageUI(object.transform(), Color::clear(), 1.0f, 0.0f, nullptr, recordCompletion());
  runFrames(3);
  world.destroy(&object);
  // The fade would have taken 64 steps, so 80 frames leave ample time for a callback to show up if
  // destroying the object had not ended the routine.
  runFrames(80);
  EXPECT_FALSE(fade.running());
  EXPECT_TRUE(completions.empty());
}

TEST_F(TweenTest, ColorMaterialFadesOnlyThisRenderersOwnMaterial) {
  engine::Transform& target = spawn("Crate");
  auto& renderer = target.sceneObject().addComponent<engine::MeshRenderer>();
  // A second renderer with the same starting colour: if the two shared one material, the fade
  // would show here as well.
  auto& other = spawn("Other").sceneObject().addComponent<engine::MeshRenderer>();
  renderer.color = kFrom;
  other.color = kFrom;
  const std::uint64_t callFrame = frame();
  VorlanTools::ColorMaterial(target, kTo, 0.25f, 0.0f, nullptr, recordCompletion());
  EXPECT_EQ(renderer.material().color(), at(1.0f / 16.0f));
  runFrames(20);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], callFrame + 16);
  EXPECT_EQ(renderer.material().color(), kTo);
  EXPECT_EQ(other.material().color(), kFrom);
}

TEST_F(TweenTest, ColorMaterialWithAStartValueAndOpacityMaterialKeepingRgb) {
  engine::Transform& fromStart = spawn("FromStart");
  auto& first = fromStart.sceneObject().addComponent<engine::MeshRenderer>();
  VorlanTools::ColorMaterial(fromStart, kFrom, kTo, 0.25f);
  EXPECT_EQ(first.material().color(), at(1.0f / 16.0f));

  engine::Transform& fading = spawn("Fading");
  auto& second = fading.sceneObject().addComponent<engine::MeshRenderer>();
  second.material().setColor(Color{0.2f, 0.4f, 0.6f, 1.0f});
  VorlanTools::OpacityMaterial(fading, 0.25f, 0.25f);
  runFrames(8);
  // The call takes one step and 8 frames take 8 more, so alpha has covered 9/16 of the way from 1
  // to 0.25: 1 - 0.421875 = 0.578125.
  EXPECT_EQ(second.material().color(), (Color{0.2f, 0.4f, 0.6f, 1.0f - 0.75f * 9.0f / 16.0f}));
  runFrames(10);
  EXPECT_EQ(second.material().color(), (Color{0.2f, 0.4f, 0.6f, 0.25f}));
}

// Not looked for by the facade, so the operation itself must not write through a missing renderer.
TEST_F(TweenTest, ColorMaterialWithoutAMeshRendererReportsItAndEndsWithoutACallback) {
  engine::Transform& target = spawn("Bare");
  engine::log::LogCapture log;
  engine::RoutineHandle fade = VorlanTools::ColorMaterial(target, kTo, 0.25f, 0.0f, nullptr, recordCompletion());
  // Checked before any frame runs, so the report has to come from within the call itself.
  EXPECT_TRUE(log.contains("has no MeshRenderer"));
  runFrames(20);
  EXPECT_FALSE(fade.running());
  EXPECT_TRUE(completions.empty());
}

TEST_F(TweenTest, FillImageUIWithoutValuesRunsFromZeroToOneWhateverTheFillNow) {
  engine::SceneObject& object = world.createObject("Bar");
  auto& image = object.addComponent<engine::ui::Image>();
  // A fill that is neither end of the range, so starting from the current value would give a
  // different first step than 1/16.
  image.setFillAmount(0.7f);
  const std::uint64_t callFrame = frame();
  VorlanTools::FillImageUI(object.transform(), 0.25f, 0.0f, nullptr, recordCompletion());
  EXPECT_EQ(image.fillAmount(), 1.0f / 16.0f);
  runFrames(7);
  EXPECT_EQ(image.fillAmount(), 0.5f);
  runFrames(10);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], callFrame + 16);
  EXPECT_EQ(image.fillAmount(), 1.0f);
}

TEST_F(TweenTest, FillImageUIRunsBetweenTheGivenValues) {
  engine::SceneObject& object = world.createObject("Bar");
  auto& image = object.addComponent<engine::ui::Image>();
  VorlanTools::FillImageUI(object.transform(), 0.75f, 0.25f, 0.25f, 0.0f, nullptr, recordCompletion());
  // A falling fill: the first of 16 steps takes 0.5 / 16 off 0.75, leaving 0.71875.
  EXPECT_EQ(image.fillAmount(), 0.75f - 0.5f / 16.0f);
  runFrames(20);
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_EQ(image.fillAmount(), 0.25f);
}

// How the countdown uses it: a fade of its background that the screen may cut short.
TEST_F(TweenTest, StoppedColourFadeKeepsItsLastColour) {
  engine::SceneObject& object = world.createObject("TimerBackground");
  auto& image = object.addComponent<engine::ui::Image>();
  image.setColor(kFrom);
  engine::RoutineHandle fade =
      VorlanTools::ColorImageUI(object.transform(), kTo, 0.25f, 0.0f, nullptr, recordCompletion());
  runFrames(3);
  CoroutineInstance::StopOne(fade);
  runFrames(20);
  // One step in the call and three in the frames before the stop make 4 of 16, or (0.25, 0.4375,
  // 0.75, 0.875). Stopping neither jumps to kTo nor reports completion.
  EXPECT_EQ(image.color(), at(4.0f / 16.0f));
  EXPECT_TRUE(completions.empty());
}
