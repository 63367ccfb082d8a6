/*
 * Drives the bar, circle and dots widgets through their public calls and checks what they draw,
 * what they log and when they notify. The fixtures build each widget on an inactive object, set
 * its fields and listeners, and then activate it, because set-up reads those fields. Updates and
 * completions are counted in the fixture through OnUpdate and OnComplete. The three widgets differ
 * in when they complete: the bar on the update that reaches its end, without drawing it, the
 * circle one update after showing full, and the dots on the step that fills the last one.
 */
#include <gtest/gtest.h>

#include "game/ui/ProgressBar.hpp"
#include "game/ui/ProgressCircle.hpp"
#include "game/ui/ProgressDots.hpp"
#include "game/ui/UnitsFormat.hpp"
#include "widget_fixture.hpp"

using namespace widgettest;

namespace {

class ProgressTest : public WidgetTest {
 protected:
  // Fields and listeners go in before setActive(true), which sets the bar up at once; the tests
  // read colours and label without running a frame. Updates raised during set-up may already be
  // counted, so tests compare against a saved count instead of assuming zero.
  ProgressBar& makeBar(bool reverse = false, bool percent = true) {
    SceneObject& object = progressObject("Bar");
    object.addComponent<Slider>();
    ProgressBar& bar = object.addComponent<ProgressBar>();
    bar.isReverse = reverse;
    bar.percentMode = percent;
    bar.mainColor = Color::red();
    bar.unitsColor = Color::blue();
    bar.OnUpdate.add(this, [this] { ++updates; });
    bar.OnComplete.add(this, [this] { ++completions; });
    object.setActive(true);
    return bar;
  }
  ProgressCircle& makeCircle() {
    SceneObject& object = progressObject("Circle");
    ProgressCircle& circle = object.addComponent<ProgressCircle>();
    circle.OnUpdate.add(this, [this] { ++updates; });
    circle.OnComplete.add(this, [this] { ++completions; });
    object.setActive(true);
    world.tick(kFrame);  // the circle sets itself up before the first frame
    return circle;
  }
  // Needs a widget that found its label, as the pointer is not checked; the same holds for
  // slider() and its slider.
  static std::string label(const ProgressWidget& widget) { return widget.m_txtUnits->text(); }
  static float slider(const ProgressBar& bar) { return bar.m_slider->value(); }

  // Both counters belong to the fixture, not to a widget, so a test that makes two widgets gets
  // their sum.
  int updates = 0;
  int completions = 0;
};

TEST_F(ProgressTest, ABarFindsItsPartsColoursThemAndStartsEmpty) {
  ProgressBar& bar = makeBar();
  ASSERT_TRUE(bar.m_slider && bar.m_iFillImage && bar.m_txtUnits);
  EXPECT_EQ(bar.m_iFillImage->color(), Color::red());
  EXPECT_EQ(bar.m_txtUnits->color(), Color::blue());
  EXPECT_EQ(bar.fillValue(), 0.0f);
  EXPECT_EQ(label(bar), "0%");
  EXPECT_FALSE(bar.m_bIsCompleted);
  EXPECT_EQ(logs.countAt(log::Level::Error), 0);
}

TEST_F(ProgressTest, TheLabelIsHiddenWhenUnitsAreNotDisplayed) {
  SceneObject& object = progressObject("Bar");
  object.addComponent<Slider>();
  // Set before activation, which is why this test does not use makeBar: that helper returns a bar
  // that is already set up.
  object.addComponent<ProgressBar>().displayUnits = false;
  object.setActive(true);
  EXPECT_FALSE(object.getComponent<ProgressBar>()->m_txtUnits->sceneObject().activeSelf());
}

TEST_F(ProgressTest, FillValueIsClampedAndReachingTheEndCompletesOnce) {
  ProgressBar& bar = makeBar();
  bar.setFillValue(-0.2f);
  EXPECT_EQ(bar.fillValue(), 0.0f);
  bar.setFillValue(0.5f);
  EXPECT_EQ(slider(bar), 0.5f);
  const int updatesBefore = updates;
  // 1.5 is clamped to 1 and stored, but the completing update skips the drawing and OnUpdate. The
  // value is therefore 1 while the slider and label still show 0.5.
  bar.setFillValue(1.5f);
  EXPECT_EQ(bar.fillValue(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(updates, updatesBefore) << "the completing update is not an OnUpdate";
  EXPECT_EQ(slider(bar), 0.5f) << "the slider keeps the last value before the end";
  EXPECT_EQ(label(bar), "50%") << "and so does the label";
  bar.setFillValue(1.0f);
  EXPECT_EQ(completions, 1) << "completion is reported once";
  // Going back below the end does not re-arm the bar, so reaching 1 again is not reported.
  bar.setFillValue(0.25f);
  bar.setFillValue(1.0f);
  EXPECT_EQ(completions, 1) << "only the set-up clears the completion";
}

TEST_F(ProgressTest, AReverseBarStartsFullAndCompletesAtZero) {
  ProgressBar& bar = makeBar(/*reverse=*/true);
  EXPECT_EQ(bar.fillValue(), 1.0f);
  EXPECT_EQ(slider(bar), 1.0f);
  EXPECT_EQ(label(bar), "100%");
  bar.setFillValue(0.3f);
  EXPECT_EQ(label(bar), "30%");
  EXPECT_EQ(completions, 0);
  // For a reverse bar the end is 0. As with a forward bar, the completing update leaves the slider
  // at the last value drawn, here 0.3.
  bar.setFillValue(0.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(slider(bar), 0.3f);
}

TEST_F(ProgressTest, LabelsReadTheSameInBothFormsOnEveryMachine) {
  ProgressBar& percent = makeBar(false, true);
  ProgressBar& decimal = makeBar(false, false);
  struct Case {
    float value;
    const char* percent;
    const char* decimal;
  };
  // No value here is 1, since the update that completes a bar leaves its label as it was. Some
  // floats lie just under the half they are written as: 0.005f is about 0.00499999989 and 0.565f
  // about 0.564999998. They are still expected to round up like the written decimal, to 1% and
  // 57%.
  const Case cases[] = {
      {0.0f, "0%", "0.00"},     {0.256f, "26%", "0.26"}, {0.125f, "13%", "0.13"},  // halves away from zero
      {0.005f, "1%", "0.01"},   {0.015f, "2%", "0.02"},  {0.565f, "57%", "0.57"},     {0.994f, "99%", "0.99"},
      {0.995f, "100%", "1.00"}, {0.001f, "0%", "0.00"},  {0.999999f, "100%", "1.00"}, {0.1f, "10%", "0.10"},
  };
  for (const Case& c : cases) {
    percent.setFillValue(c.value);
    decimal.setFillValue(c.value);
    EXPECT_EQ(label(percent), c.percent) << c.value;
    EXPECT_EQ(label(decimal), c.decimal) << c.value;
  }
}

TEST(UnitsFormat, FixedPointFormattingRoundsHalvesAwayFromZeroWithADot) {
  EXPECT_EQ(FormatFixed(2.5f, 0), "3");
  EXPECT_EQ(FormatFixed(-2.5f, 0), "-3");
  // 9.995f is stored slightly below 9.995, yet the expected text rounds it as written, and the
  // carry runs through into a new leading digit.
  EXPECT_EQ(FormatFixed(9.995f, 2), "10.00");
  EXPECT_EQ(FormatFixed(-0.001f, 2), "0.00") << "no sign on a zero";
  // 1234567 is below 2^24, so a float holds it exactly and each digit can be checked.
  EXPECT_EQ(FormatFixed(1234567.0f, 1), "1234567.0");
  EXPECT_EQ(FormatFixed(1e-30f, 3), "0.000");
  EXPECT_EQ(FormatFixed(3.0f, 2), "3.00");
}

TEST_F(ProgressTest, ACircleShowsFullOnTheUpdateThatReachesOneAndCompletesOnTheNext) {
  ProgressCircle& circle = makeCircle();
  EXPECT_EQ(circle.m_iFillImage->fillAmount(), 0.0f);
  circle.setFillValue(0.5f);
  EXPECT_EQ(circle.m_iFillImage->fillAmount(), 0.5f);
  // Completion depends on the circle having been full before the update, so this call draws 1 and
  // the next one reports it.
  circle.setFillValue(1.0f);
  EXPECT_EQ(circle.m_iFillImage->fillAmount(), 1.0f) << "the full circle is drawn first";
  EXPECT_EQ(label(circle), "100%");
  EXPECT_EQ(completions, 0);
  circle.setFillValue(1.0f);
  EXPECT_EQ(completions, 1) << "then the next update completes";
  circle.setFillValue(1.0f);
  EXPECT_EQ(completions, 1);
}

// Set back below what it shows, a full circle completes on that update and empties again (the demo restarts it)
// rather than staying full for good.
TEST_F(ProgressTest, AFullCircleSetBackCompletesAndDrawsTheLowerValue) {
  ProgressCircle& circle = makeCircle();
  circle.setFillValue(1.0f);
  const int updatesBefore = updates;
  // The circle was full before this call, so the call completes it even though the new value is 0.
  // Unlike the bar's completing update, it still draws the new value.
  circle.setFillValue(0.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(updates, updatesBefore) << "the completing update is not an OnUpdate";
  EXPECT_EQ(circle.m_iFillImage->fillAmount(), 0.0f);
  EXPECT_EQ(label(circle), "0%");
  circle.setFillValue(0.4f);
  EXPECT_FLOAT_EQ(circle.m_iFillImage->fillAmount(), 0.4f);
  circle.setFillValue(1.0f);
  circle.setFillValue(0.2f);
  EXPECT_FLOAT_EQ(circle.m_iFillImage->fillAmount(), 0.2f);
  EXPECT_EQ(completions, 1) << "once only";
  // The three are 0.4, 1.0 and 0.2. The last also leaves a full circle, but completion has been
  // reported already, so it counts as an ordinary update.
  EXPECT_EQ(updates, updatesBefore + 3);
}

TEST_F(ProgressTest, MissingPartsAreLoggedWithTheObjectsNameAndNothingCrashes) {
  SceneObject& object = progressObject("Lonely", /*withFill=*/false, /*withUnits=*/false);
  ProgressBar& bar = object.addComponent<ProgressBar>();
  object.setActive(true);
  EXPECT_TRUE(logs.contains("ProgressBar 'Lonely' has no slider"));
  EXPECT_TRUE(logs.contains("ProgressBar 'Lonely' has no image on a descendant named \"FillBackground\""));
  EXPECT_TRUE(logs.contains("ProgressBar 'Lonely' has no text label on a descendant named \"Units\""));
  // With slider, image and label all absent, both calls must skip the drawing and still keep track
  // of completion.
  bar.setFillValue(0.5f);
  bar.setFillValue(1.0f);
  EXPECT_TRUE(bar.m_bIsCompleted);

  SceneObject& round = progressObject("Round", false, true);
  ProgressCircle& circle = round.addComponent<ProgressCircle>();
  round.setActive(true);
  // The circle sets itself up on the first frame rather than on activation, so its message is not
  // expected before this tick.
  world.tick(kFrame);
  EXPECT_TRUE(logs.contains("ProgressCircle 'Round' has no image"));
  circle.setFillValue(1.0f);
  circle.setFillValue(1.0f);
  EXPECT_TRUE(circle.m_bIsCompleted) << "without an image the circle still completes one update late";
}

class ProgressDotsTest : public WidgetTest {
 protected:
  // A dots row with a template dot: its first child is the fill image.
  ProgressDots& makeDots(int count, bool withTemplate = true) {
    SceneObject& object = element("Dots", nullptr, Vec2(0.0f), Vec2(400.0f, 60.0f), false);
    if (withTemplate) {
      SceneObject& dot = element("DotInstanciate", &object, Vec2(0.0f, 10.0f), Vec2(40.0f));
      dot.addComponent<Image>();
      element("Fill", &dot, Vec2(0.0f), Vec2(30.0f)).addComponent<Image>();
      dot.setActive(false);  // authored hidden: only its clones show
    }
    ProgressDots& dots = object.addComponent<ProgressDots>();
    // The number of dots, their colour and the listeners must be in place before activation and
    // the first frame, during which the row is built.
    dots.numberDot = count;
    dots.dotColor = Color::green();
    dots.OnUpdate.add(this, [this] { ++updates; });
    dots.OnComplete.add(this, [this] { ++completions; });
    object.setActive(true);
    world.tick(kFrame);
    return dots;
  }
  // Shows the row as text, such as "xx." for two of three filled. It reads each dot's flag, not
  // the visibility of its fill image, which the tests check separately.
  std::string filled(const ProgressDots& dots) const {
    std::string out;
    for (const auto& dot : dots.m_listDots) out += dot->isEnable ? 'x' : '.';
    return out;
  }

  int updates = 0;
  int completions = 0;
};

TEST_F(ProgressDotsTest, DotsAreClonedFromTheTemplateWhichIsThenGone) {
  ProgressDots& dots = makeDots(5);
  // An assertion that stops the test here, because the loop below indexes the list up to 4.
  ASSERT_EQ(dots.dotCount(), 5);
  for (int i = 0; i < 5; ++i) {
    const ProgressDots::Dot& dot = *dots.m_listDots[static_cast<std::size_t>(i)];
    EXPECT_EQ(dot.sceneObject().name(), "dot_" + std::to_string(i));
    EXPECT_EQ(dot.transform().parent(), &dots.transform());
    EXPECT_TRUE(dot.sceneObject().activeSelf()) << "a clone of the hidden template is shown";
    ASSERT_TRUE(dot.m_fillImage);
    EXPECT_EQ(dot.m_fillImage->color(), Color::green());
    EXPECT_FALSE(dot.m_fillImage->sceneObject().activeSelf()) << "built empty";
  }
  // Returns the whole anchored position, despite the lambda's name.
  const auto x = [&](int i) {
    return dots.m_listDots[static_cast<std::size_t>(i)]
        ->sceneObject()
        .getComponent<RectTransform>()
        ->anchoredPosition();
  };
  // Of five dots, index 2 is the middle one, so it sits exactly where the template was, at (0,
  // 10).
  EXPECT_EQ(x(2), Vec2(0.0f, 10.0f)) << "the row is centred on the template's place";
  EXPECT_EQ(x(4) - x(3), dots.dotSpacing);
  // Five children for five clones, so the template no longer counts as a child after the first
  // frame.
  EXPECT_EQ(dots.transform().childCount(), 5) << "the template is destroyed";
  EXPECT_EQ(dots.m_goDotInstanciate.get(), nullptr);
}

TEST_F(ProgressDotsTest, SteppingFillsInOrderCompletesOnceAndResetEmptiesSilently) {
  ProgressDots& dots = makeDots(3);
  dots.PreviousStep();
  EXPECT_EQ(dots.m_iCurrentDot, 0);
  EXPECT_EQ(updates, 1) << "at 0 it only redraws";
  dots.NextStep();
  dots.NextStep();
  EXPECT_EQ(filled(dots), "xx.");
  EXPECT_EQ(completions, 0);
  dots.NextStep();
  EXPECT_EQ(filled(dots), "xxx");
  EXPECT_EQ(completions, 1);
  dots.NextStep();
  // The value is the number of filled dots, from 0 to the size of the row, and a further step
  // leaves it at 3.
  EXPECT_EQ(dots.m_iCurrentDot, 3);
  EXPECT_EQ(completions, 1) << "no second completion at the last dot";
  dots.PreviousStep();
  EXPECT_EQ(filled(dots), "xx.");
  dots.NextStep();
  EXPECT_EQ(completions, 1) << "stepping back does not clear the completion";
  // Each of the seven step calls so far raised OnUpdate, including the two that could not move and
  // the one that completed the row. The bar differs: its completing update raises none.
  EXPECT_EQ(updates, 7);
  EXPECT_TRUE(dots.m_listDots[0]->m_fillImage->sceneObject().activeSelf());

  dots.Reset();
  EXPECT_EQ(filled(dots), "...");
  EXPECT_EQ(updates, 7) << "Reset calls no OnUpdate";
  EXPECT_FALSE(dots.m_listDots[0]->m_fillImage->sceneObject().activeSelf());
  // Reset also clears the completion, unlike PreviousStep, so three steps fill the row and report
  // it a second time.
  for (int i = 0; i < 3; ++i) dots.NextStep();
  EXPECT_EQ(completions, 2) << "after a reset the row completes again";
}

TEST_F(ProgressDotsTest, AMissingTemplateIsLoggedWithTheObjectsNameAndBuildsNothing) {
  ProgressDots& dots = makeDots(4, /*withTemplate=*/false);
  EXPECT_TRUE(logs.contains("ProgressDots 'Dots' has no child named \"DotInstanciate\""));
  EXPECT_EQ(dots.dotCount(), 0);
  // With no dots built, both calls have an empty list to work on; the test passes if they simply
  // return.
  dots.NextStep();
  dots.Reset();
}

}  // namespace
