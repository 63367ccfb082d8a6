/*
 * Sends pointer presses and releases to a button and checks the order of its notifications and the
 * scale it is left at. Listeners append words to a shared string, so one comparison covers both
 * which events ran and their order. The scale is read straight after each event, with no frame run
 * in between.
 */
#include "game/ui/UIButton.hpp"

#include "widget_fixture.hpp"

using namespace widgettest;

namespace {

class UIButtonTest : public WidgetTest {
 protected:
  // A 200-unit button at the canvas centre with a rest scale of 2, scaling to 0.8 of it while pressed.
  UIButton& makeButton(bool scaleFx) {
    SceneObject& object = element("Button", nullptr, Vec2(0.0f), Vec2(200.0f), false);
    object.addComponent<Image>();
    // A rest scale other than 1 separates 0.8 of the rest scale, which is 1.6, from a plain 0.8.
    object.transform().setLocalScale(Vec3(2.0f));
    UIButton& button = object.addComponent<UIButton>();
    button.scaleFx = scaleFx;
    button.scaleRatio = 0.8f;
    button.OnMouseDown.add(this, [this](UIButton&) { calls += "down "; });
    button.OnMouseUp.add(this, [this](UIButton&) { calls += "up "; });
    button.OnMouseClick.add(this, [this](UIButton& b) {
      calls += "click ";
      clicked = &b;
    });
    object.setActive(true);
    return button;
  }
  float scale(const UIButton& button) const { return button.transform().localScale().x; }

  std::string calls;
  UIButton* clicked = nullptr;
};

TEST_F(UIButtonTest, ATapScalesDownOnPressBackOnReleaseAndDownAgainOnTheClick) {
  UIButton& button = makeButton(true);
  EXPECT_EQ(button.m_v3InitScaleButton, Vec3(2.0f));
  down(Vec2(0.0f));
  EXPECT_EQ(calls, "down ");
  EXPECT_FLOAT_EQ(scale(button), 1.6f) << "pressed: scaleRatio times the rest scale";
  up(Vec2(0.0f));
  EXPECT_EQ(calls, "down up click ") << "a tap is down, up, then click";
  EXPECT_EQ(clicked, &button) << "listeners get the button";
  EXPECT_FLOAT_EQ(scale(button), 1.6f) << "the click leaves it at the pressed scale";
  button.sceneObject().setActive(false);
  button.sceneObject().setActive(true);
  EXPECT_FLOAT_EQ(scale(button), 2.0f) << "enabling it again restores the rest scale";
}

TEST_F(UIButtonTest, APressReleasedElsewhereScalesBackWithoutAClick) {
  UIButton& button = makeButton(true);
  down(Vec2(0.0f));
  // The button is 200 units wide at scale 2, so x = 400 is well outside it.
  up(Vec2(400.0f, 0.0f));
  EXPECT_EQ(calls, "down up ");
  EXPECT_FLOAT_EQ(scale(button), 2.0f);
}

TEST_F(UIButtonTest, ANonInteractableButtonNeitherCallsListenersNorScales) {
  UIButton& button = makeButton(true);
  // Set after activation, so the button has to check the flag when the event arrives.
  button.interactable = false;
  down(Vec2(0.0f));
  up(Vec2(0.0f));
  EXPECT_EQ(calls, "");
  EXPECT_FLOAT_EQ(scale(button), 2.0f);
}

TEST_F(UIButtonTest, WithoutTheScaleEffectListenersStillRunAndTheScaleStays) {
  UIButton& button = makeButton(false);
  down(Vec2(0.0f));
  up(Vec2(0.0f));
  EXPECT_EQ(calls, "down up click ");
  EXPECT_FLOAT_EQ(scale(button), 2.0f);
}

// A button created with the effect off still records its rest scale, so turning the effect on later presses it to
// 0.8 of its size instead of 0.8 of nothing.
TEST_F(UIButtonTest, TheRestScaleIsRecordedEvenWhenTheEffectStartsOff) {
  UIButton& button = makeButton(false);
  button.scaleFx = true;
  down(Vec2(0.0f));
  EXPECT_FLOAT_EQ(scale(button), 1.6f);
  up(Vec2(0.0f));
  // The click left the scale at 1.6, so this press starts from there. The return to 2.0 shows that
  // the recorded rest scale was not replaced by the current one.
  down(Vec2(0.0f));
  up(Vec2(400.0f, 0.0f));
  EXPECT_FLOAT_EQ(scale(button), 2.0f);
}

}  // namespace
