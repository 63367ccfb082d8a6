/*
 * Runs the facade's UI operations on objects in a live world and checks, frame by frame, what they
 * write. A test builds an element, starts an operation, advances the world with runFrames and
 * reads the element together with the steps and completions that the fixture's recording callbacks
 * collected. Without a delay the first step runs inside the call, so a test that counts frames has
 * to count that step too. The second half covers refusals: a table of calls on a target that lacks
 * the needed component, each expected to log one error and start nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/components/gradient.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"
#include "tween_fixture.hpp"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using tweentest::TweenTest;
using VorlanLibrary::Core::VorlanTools;

namespace {

// These must match the facade's log texts, French wording included, because the refusal tests
// count log entries by them.
constexpr const char* kNotUiElement = "Le composant n'est pas un élément d'UI";
constexpr const char* kNotImage = "Le composant n'est pas une image";

// The inherited default frame time is 1/64 s, so durations turn into whole step counts: 0.25 s is
// 16 steps, 0.5 s is 32 and 1 s is 64.
class UiTween : public TweenTest {
 public:
  // A UI element (a RectTransform beside the Transform) at an anchored position.
  engine::ui::RectTransform& element(const std::string& name, const Vec2& anchoredPosition = Vec2(0.0f)) {
    engine::ui::RectTransform& rect = world.createObject(name).addComponent<engine::ui::RectTransform>();
    rect.setAnchoredPosition(anchoredPosition);
    return rect;
  }
};

// For unit quaternions the dot product is the cosine of half the angle between them, so the
// tolerance of 1e-5 lets through a difference of about half a degree.
void expectRotationNear(const Quat& actual, const Quat& expected) {
  // q and -q are the same orientation.
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f)
      << "actual (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

}  // namespace

// The move is (32, -32) over 32 steps, so with an ease that passes progress through each step adds
// exactly (1, -1). The powers of two keep the sums exact, which is why the positions can be
// compared with EXPECT_EQ.
TEST_F(UiTween, PositionUIStepsOnEveryFrameThenWritesTheEndAndCallsBackOnTheNext) {
  engine::ui::RectTransform& rect = element("Panel", Vec2(10.0f, 20.0f));
  // Read before the call because the first step already carries this frame number. Step 32
  // therefore falls on callFrame + 31, and the completion one frame later.
  const std::uint64_t callFrame = frame();
  VorlanTools::PositionUI(rect.transform(), Vec2(42.0f, -12.0f), 0.5f, 0.0f, recordingEase(), recordCompletion());
  // The first of 32 steps ran inside the call.
  EXPECT_EQ(rect.anchoredPosition(), Vec2(10.0f + 1.0f, 20.0f - 1.0f));
  // Fifteen frames plus the step made inside the call give 16 steps: 10 + 16 = 26 and 20 - 16 = 4.
  runFrames(15);
  EXPECT_EQ(rect.anchoredPosition(), Vec2(26.0f, 4.0f));  // halfway after 16 steps
  // This makes 35 frames in all, three past the completion frame, so an extra step or a second
  // callback would show up in the counts below.
  runFrames(20);
  ASSERT_EQ(steps.size(), 32u);
  EXPECT_EQ(steps.back().frame, callFrame + 31);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], callFrame + 32);
  EXPECT_EQ(rect.anchoredPosition(), Vec2(42.0f, -12.0f));
}

TEST_F(UiTween, PositionUIWithAStartValueLeavesTheElementUntilTheFirstStep) {
  engine::ui::RectTransform& rect = element("Panel", Vec2(5.0f, 5.0f));
  // The delay of 0.25 s is 16 frames. The element keeps (5, 5) through frame 15, and frame 16
  // makes the first of 64 steps, which lands on -100 + 3.125 = -96.875.
  VorlanTools::PositionUI(rect.transform(), Vec2(-100.0f, 0.0f), Vec2(100.0f, 0.0f), 1.0f, 0.25f);
  runFrames(15);
  EXPECT_EQ(rect.anchoredPosition(), Vec2(5.0f, 5.0f));
  runFrames(1);
  EXPECT_EQ(rect.anchoredPosition(), Vec2(-100.0f + 200.0f / 64.0f, 0.0f));
}

TEST_F(UiTween, PositionAddUIAddsXAndYOfItsVectorAndIgnoresZ) {
  engine::ui::RectTransform& rect = element("Panel", Vec2(10.0f, 20.0f));
  // Only z changes here; x and y are written back as they were so that the anchored position stays
  // at (10, 20). The 7 gives the last check a value that differs both from 0 and from the 500
  // passed in.
  rect.transform().setLocalPosition(Vec3(rect.transform().localPosition().x, rect.transform().localPosition().y, 7.0f));
  VorlanTools::PositionAddUI(rect.transform(), Vec3(30.0f, -20.0f, 500.0f), 0.25f, 0.0f, nullptr, recordCompletion());
  // The 0.25 s move completes on frame 16, so 20 frames leave a margin.
  runFrames(20);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(rect.anchoredPosition(), Vec2(40.0f, 0.0f));
  EXPECT_EQ(rect.transform().localPosition().z, 7.0f);
}

TEST_F(UiTween, EulerUITurnsAboutZFromTheLocalRotationToTheGivenAngle) {
  engine::ui::RectTransform& rect = element("Dial");
  engine::Transform& transform = rect.transform();
  const Quat tilted = engine::quaternion::fromEuler(0.0f, 0.0f, 10.0f);
  transform.setLocalRotation(tilted);
  // The start angle is not passed, so it has to come from the element's own 10 degrees. The first
  // of 32 steps is then expected 1/32 of the way from 10 to 90, and a start from 0 would miss that
  // by far more than the tolerance.
  VorlanTools::EulerUI(transform, 90.0f, 0.5f, 0.0f, recordingEase(), recordCompletion());
  expectRotationNear(transform.localRotation(),
                     engine::quaternion::lerp(tilted, engine::quaternion::fromEuler(0.0f, 0.0f, 90.0f), 1.0f / 32.0f));
  runFrames(40);
  ASSERT_EQ(steps.size(), 32u);
  ASSERT_EQ(completions.size(), 1u);
  expectRotationNear(transform.localRotation(), engine::quaternion::fromEuler(0.0f, 0.0f, 90.0f));
}

TEST_F(UiTween, EulerUIWithAStartAngleStartsFromThatTurn) {
  engine::ui::RectTransform& rect = element("Dial");
  const Quat from = engine::quaternion::fromEuler(0.0f, 0.0f, -45.0f);
  const Quat to = engine::quaternion::fromEuler(0.0f, 0.0f, 45.0f);
  // The element has not been turned before the call, so a result close to -45 degrees after the
  // first of 64 steps can come only from the start angle passed in.
  VorlanTools::EulerUI(rect.transform(), -45.0f, 45.0f, 1.0f, 0.0f);
  expectRotationNear(rect.transform().localRotation(), engine::quaternion::lerp(from, to, 1.0f / 64.0f));
}

TEST_F(UiTween, EulerAddUIPutsTheTurnAfterTheStartAboutTheParentsZ) {
  engine::ui::RectTransform& rect = element("Card");
  engine::Transform& transform = rect.transform();
  // The tilt about x matters: turns about different axes give different results in different
  // orders, while with no tilt, or one about z, both orders would agree and the test could not
  // tell them apart.
  const Quat start = engine::quaternion::fromEuler(60.0f, 0.0f, 0.0f);
  transform.setLocalRotation(start);
  VorlanTools::EulerAddUI(transform, 30.0f, 0.25f, 0.0f, nullptr, recordCompletion());
  runFrames(20);
  ASSERT_EQ(completions.size(), 1u);
  // In a quaternion product the right factor acts first, so this is the 60 degree tilt followed by
  // 30 degrees about the parent's z.
  expectRotationNear(transform.localRotation(), engine::quaternion::fromEuler(0.0f, 0.0f, 30.0f) * start);
}

// Every facade method that looks a component up refuses a target without it: one error with the exact message,
// a null handle, and nothing running afterwards.
namespace {

// One row of the refusal table. The name becomes part of the generated test's name, so it must be
// unique and made of letters and digits.
struct RefusalCase {
  std::string name;
  const char* message;
  // Wrapping the call in a function of target and callback lets one test body drive methods with
  // different parameter lists.
  std::function<engine::RoutineHandle(engine::Transform&, VorlanLibrary::Core::Callback)> call;
};

class Refusal : public TweenTest, public ::testing::WithParamInterface<RefusalCase> {};

// The refusals need just a well-formed gradient to pass as an argument; its colours are not
// checked.
engine::Gradient twoKeys() {
  return engine::Gradient({{engine::Color::red(), 0.0f}, {engine::Color::blue(), 1.0f}}, {});
}

}  // namespace

TEST_P(Refusal, MissingComponentLogsTheMessageAndReturnsNoHandle) {
  // A plain object: a Transform, and a mesh renderer, which none of these methods accept.
  engine::Transform& target = spawn("Plain", Vec3(1.0f, 2.0f, 3.0f));
  target.sceneObject().addComponent<engine::MeshRenderer>();
  // Capturing starts after the target is built, so the counts below are about the call alone.
  engine::log::LogCapture log;
  const engine::RoutineHandle handle = GetParam().call(target, recordCompletion());
  EXPECT_TRUE(handle.isNull());
  EXPECT_EQ(log.count(GetParam().message), 1);
  // Together with the count of the message, this shows that no other error was logged beside the
  // expected one.
  EXPECT_EQ(log.countAt(engine::log::Level::Error), 1);
  // At 1/64 s, 80 frames are 1.25 s. That outlasts the one-second durations in the table, so an
  // operation started by mistake would have had time to finish and call back.
  runFrames(80);
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(target.position(), Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(target.localRotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Overloads with a start value get rows of their own because each is a separate entry point that
// must do its own refusing. A new facade method that looks up a component needs a row here, with
// the message it is expected to log.
INSTANTIATE_TEST_SUITE_P(
    FacadeLookups, Refusal,
    ::testing::Values(RefusalCase{"PositionUI", kNotUiElement,
                                  [](engine::Transform& target, auto done) {
                                    return VorlanTools::PositionUI(target, Vec2(1.0f), 1.0f, 0.0f, nullptr, done);
                                  }},
                      RefusalCase{"PositionUIFromAStart", kNotUiElement,
                                  [](engine::Transform& target, auto done) {
                                    return VorlanTools::PositionUI(target, Vec2(0.0f), Vec2(1.0f), 1.0f, 0.0f, nullptr,
                                                                   done);
                                  }},
                      RefusalCase{"PositionAddUI", kNotUiElement,
                                  [](engine::Transform& target, auto done) {
                                    return VorlanTools::PositionAddUI(target, Vec3(1.0f), 1.0f, 0.0f, nullptr, done);
                                  }},
                      RefusalCase{"EulerUI", kNotUiElement,
                                  [](engine::Transform& target, auto done) {
                                    return VorlanTools::EulerUI(target, 90.0f, 1.0f, 0.0f, nullptr, done);
                                  }},
                      RefusalCase{"EulerUIFromAStart", kNotUiElement,
                                  [](engine::Transform& target, auto done) {
                                    return VorlanTools::EulerUI(target, 0.0f, 90.0f, 1.0f, 0.0f, nullptr, done);
                                  }},
                      RefusalCase{"EulerAddUI", kNotUiElement,
                                  [](engine::Transform& target, auto done) {
                                    return VorlanTools::EulerAddUI(target, 90.0f, 1.0f, 0.0f, nullptr, done);
                                  }},
                      RefusalCase{"OpacityImageUI", kNotImage,
                                  [](engine::Transform& target, auto done) {
                                    return VorlanTools::OpacityImageUI(target, 0.0f, 1.0f, 0.0f, nullptr, done);
                                  }},
                      RefusalCase{"ColorImageUI", kNotImage,
                                  [](engine::Transform& target, auto done) {
                                    return VorlanTools::ColorImageUI(target, engine::Color::red(), 1.0f, 0.0f, nullptr,
                                                                     done);
                                  }},
                      RefusalCase{"ColorImageUIFromAStart", kNotImage,
                                  [](engine::Transform& target, auto done) {
                                    return VorlanTools::ColorImageUI(target, engine::Color::red(),
                                                                     engine::Color::blue(), 1.0f, 0.0f, nullptr, done);
                                  }},
                      RefusalCase{"GradientImageUI", kNotImage,
                                  [](engine::Transform& target, auto done) {
                                    return VorlanTools::GradientImageUI(target, twoKeys(), 0.0f, done);
                                  }},
                      RefusalCase{"FillImageUI", kNotImage,
                                  [](engine::Transform& target, auto done) {
                                    return VorlanTools::FillImageUI(target, 1.0f, 0.0f, nullptr, done);
                                  }},
                      RefusalCase{"FillImageUIFromAStart", kNotImage,
                                  [](engine::Transform& target, auto done) {
                                    return VorlanTools::FillImageUI(target, 0.2f, 0.8f, 1.0f, 0.0f, nullptr, done);
                                  }}),
    [](const ::testing::TestParamInfo<RefusalCase>& caseInfo) { return caseInfo.param.name; });

// A text label is not an image: the fill and gradient methods refuse it, the colour methods take it.
TEST_F(TweenTest, ATextLabelIsAColourTargetButNotAnImageToFillOrGradient) {
  engine::Transform& label = world.createObject("Label").transform();
  label.sceneObject().addComponent<engine::ui::Text>();
  engine::log::LogCapture log;
  EXPECT_TRUE(VorlanTools::FillImageUI(label, 1.0f).isNull());
  EXPECT_TRUE(VorlanTools::GradientImageUI(label, twoKeys()).isNull());
  EXPECT_FALSE(VorlanTools::ColorImageUI(label, engine::Color::red(), 1.0f).isNull());
  // One message for each of the two refused calls; a third would mean that the colour call had
  // been refused as well.
  EXPECT_EQ(log.count(kNotImage), 2);
}
