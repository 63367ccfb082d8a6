/*
 * Checks sliders and buttons through their events, and the named actions that persistent listeners
 * call. Shop methods and run-time listeners write to one shared call log, so a test can compare
 * what ran, on which object and in which order. The fixture clears that log and defines the common
 * actions before each test. Persistent listeners hold a target and an action name that is looked
 * up when the event fires, while run-time listeners are plain callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// A function-level static, because Shop methods are invoked by action name and have no access to
// the fixture. It outlives each test, so it has to be cleared between them.
std::vector<std::string>& calls() {
  static std::vector<std::string> log;
  return log;
}

// Entries start with the object's name, which tells apart several shops, or a clone and its
// original.
struct Shop : Component {
  void buy() { calls().push_back(sceneObject().name() + ".buy"); }
  void refund() { calls().push_back(sceneObject().name() + ".refund"); }
  // The cast drops the fraction, so a value of 6.0 is logged as "volume 6" without trailing zeros.
  void setVolume(float v) { calls().push_back("volume " + std::to_string(static_cast<int>(v))); }
};

class WidgetTest : public UiTest {
 protected:
  WidgetTest() {
    calls().clear();
    UiActions::define("buy", &Shop::buy);
    UiActions::define("setVolume", &Shop::setVolume);
  }
};

// Registration runs again whenever a program or test registers its types: a name defined again for the same type
// is replaced, not added beside the first definition.
TEST_F(WidgetTest, AnActionDefinedAgainForTheSameTypeReplacesTheFirstDefinition) {
  Shop& shop = world.createObject("Till").addComponent<Shop>();
  UiActions::define("checkout", &Shop::buy);
  UiActions::define("checkout", &Shop::refund);
  EXPECT_TRUE(UiActions::invoke(shop, "checkout"));
  // A single entry shows that the second definition took over; had both been kept, "Till.buy"
  // would be logged too.
  EXPECT_EQ(calls(), std::vector<std::string>{"Till.refund"});
  EXPECT_FALSE(UiActions::invoke(shop, "unknown"));
}

// ---- Slider ----

TEST_F(WidgetTest, SliderClampsAndRoundsItsValue) {
  Canvas& canvas = makeCanvas();
  Slider& slider = makeRect("Volume", canvas).sceneObject().addComponent<Slider>();
  EXPECT_EQ(slider.minValue(), 0.0f);
  EXPECT_EQ(slider.maxValue(), 1.0f);
  slider.setMaxValue(10.0f);
  struct Case {
    bool whole;
    float given;
    float stored;
  };
  // The range is 0 to 10. With whole numbers on, 3.6 becomes 4 and 3.4 becomes 3, while 12.7 ends
  // at the maximum of 10 instead of 13.
  const Case cases[] = {{false, 3.6f, 3.6f}, {false, -2.0f, 0.0f}, {false, 12.0f, 10.0f},
                        {true, 3.6f, 4.0f},  {true, 3.4f, 3.0f},   {true, 12.7f, 10.0f}};
  for (const Case& c : cases) {
    slider.setWholeNumbers(c.whole);
    slider.setValue(c.given);
    EXPECT_FLOAT_EQ(slider.value(), c.stored) << "whole " << c.whole << " given " << c.given;
  }
}

TEST_F(WidgetTest, SliderReportsOnlyActualChanges) {
  Canvas& canvas = makeCanvas();
  Slider& slider = makeRect("Volume", canvas).sceneObject().addComponent<Slider>();
  slider.setMaxValue(10.0f);
  slider.setWholeNumbers(true);
  std::vector<float> seen;
  slider.onValueChanged().addListener(this, [&](float v) { seen.push_back(v); });

  slider.setValue(4.0f);
  slider.setValue(4.0f);
  slider.setValue(4.2f);   // rounds back to 4
  slider.setValue(-1.0f);  // clamps to 0
  slider.setValue(-5.0f);  // still 0
  slider.setValueWithoutNotify(7.0f);
  // The first 4 and the clamped 0 are reported. The repeated 4, the 4.2 that rounds to 4 and the
  // -5 that clamps to 0 leave the stored value as it was, and the 7 is stored silently.
  EXPECT_EQ(seen, (std::vector<float>{4.0f, 0.0f}));
  EXPECT_EQ(slider.value(), 7.0f);

  slider.setMaxValue(5.0f);  // the value no longer fits: clamped, and reported
  EXPECT_EQ(seen.back(), 5.0f);
}

TEST_F(WidgetTest, SliderFillAndHandleFollowTheNormalisedValue) {
  Canvas& canvas = makeCanvas();
  RectTransform& track = makeRect("Track", canvas, Vec2(0.0f), Vec2(400.0f, 40.0f));
  RectTransform& fillArea = makeRect("FillArea", track);
  // Anchors from corner to corner with a zero size delta make the fill area take the track's full
  // 400 by 40.
  fillArea.setAnchors(Vec2(0.0f), Vec2(1.0f));
  fillArea.setSizeDelta(Vec2(0.0f));
  RectTransform& fill = makeRect("Fill", fillArea);
  // The fill starts with no width at the left edge. The slider then moves its right anchor, so a
  // value of 0.25 gives 0.25 * 400 = 100 units.
  fill.setAnchors(Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f));
  fill.setSizeDelta(Vec2(0.0f));
  RectTransform& handle = makeRect("Handle", fillArea, Vec2(0.0f), Vec2(20.0f));
  Slider& slider = track.sceneObject().addComponent<Slider>();
  slider.setFillRect(&fill);
  slider.setHandleRect(&handle);

  slider.setValue(0.25f);
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(fill.anchorMin().x, 0.0f);
  EXPECT_FLOAT_EQ(fill.size().x, 100.0f);
  // Both x anchors sit on the value, so the handle moves along the track without being stretched.
  EXPECT_FLOAT_EQ(handle.anchorMin().x, 0.25f);
  EXPECT_FLOAT_EQ(handle.anchorMax().x, 0.25f);

  // Pressing three quarters along the track (the fill's parent) sets the value there.
  track.sceneObject().addComponent<Image>();
  // The centred track runs from x -200 to 200, so x 100 is 300 / 400 = 0.75 of the way along. The
  // image added above gives the track something for the press to hit.
  tap(screen(Vec2(100.0f, 0.0f)));
  EXPECT_NEAR(slider.value(), 0.75f, 1e-5f);
  slider.setInteractable(false);
  // The left end would set the value to 0 if the press were accepted, so an unchanged 0.75 shows
  // it was ignored.
  tap(screen(Vec2(-200.0f, 0.0f)));
  EXPECT_NEAR(slider.value(), 0.75f, 1e-5f) << "not interactable";
}

// ---- Button ----

TEST_F(WidgetTest, ButtonRunsPersistentListenersBeforeRunTimeOnes) {
  Canvas& canvas = makeCanvas();
  Button& button = makeRect("Buy", canvas).sceneObject().addComponent<Button>();
  Shop& shopA = world.createObject("ShopA").addComponent<Shop>();
  Shop& shopB = world.createObject("ShopB").addComponent<Shop>();
  // Run-time and persistent listeners are added alternately, so the expected order can't come from
  // the order of adding alone.
  button.onClick().addListener(
      this, [] { calls().push_back("runtime 1"); }, 1);
  button.onClick().addPersistentListener({&shopA, "buy"});
  button.onClick().addListener(
      this, [] { calls().push_back("runtime 2"); }, 2);
  button.onClick().addPersistentListener({&shopB, "buy"});

  button.press();
  EXPECT_EQ(calls(), (std::vector<std::string>{"ShopA.buy", "ShopB.buy", "runtime 1", "runtime 2"}));

  calls().clear();
  // Removal covers the run-time listeners; the persistent ones stay and still run on the next
  // press.
  button.onClick().removeAllListeners();
  EXPECT_EQ(button.onClick().listenerCount(), 0u);
  EXPECT_EQ(button.onClick().persistentListenerCount(), 2u);
  button.press();
  EXPECT_EQ(calls(), (std::vector<std::string>{"ShopA.buy", "ShopB.buy"}));
}

TEST_F(WidgetTest, ButtonIgnoresPressesWhileNotInteractableOrDisabled) {
  Canvas& canvas = makeCanvas();
  Button& button = makeRect("Buy", canvas).sceneObject().addComponent<Button>();
  int clicks = 0;
  button.onClick().addListener(this, [&] { ++clicks; });
  // Each block is lifted before the next is set, so every ignored press has one cause: not
  // interactable, disabled, or on an inactive object.
  button.setInteractable(false);
  button.press();
  button.setInteractable(true);
  button.setEnabled(false);
  button.press();
  button.setEnabled(true);
  button.sceneObject().setActive(false);
  button.press();
  EXPECT_EQ(clicks, 0);
  button.sceneObject().setActive(true);
  // With everything switched back on the same button must respond, which shows the earlier presses
  // were ignored and not saved up.
  button.press();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, PersistentListenersSkipDestroyedTargetsAndReportUnknownActionsOnce) {
  // Capturing starts before the presses so that the message about the unknown action is counted.
  log::LogCapture capture;
  Canvas& canvas = makeCanvas();
  Button& button = makeRect("Buy", canvas).sceneObject().addComponent<Button>();
  Shop& gone = world.createObject("Gone").addComponent<Shop>();
  Shop& kept = world.createObject("Kept").addComponent<Shop>();
  button.onClick().addPersistentListener({&gone, "buy"});
  button.onClick().addPersistentListener({&kept, "sell"});
  button.onClick().addPersistentListener({&kept, "buy"});
  // The button still holds a listener whose target is now gone. Pressing must pass over it and
  // carry on with the listeners after it.
  world.destroyNow(&gone.sceneObject());

  button.press();
  button.press();
  EXPECT_EQ(calls(), (std::vector<std::string>{"Kept.buy", "Kept.buy"}));
  // Two presses look up the missing action twice but report it once, so a button pressed often
  // doesn't flood the log.
  EXPECT_EQ(capture.countContaining("no action 'sell'"), 1);
}

TEST_F(WidgetTest, PersistentListenersReceiveTheEventArgument) {
  Canvas& canvas = makeCanvas();
  Slider& slider = makeRect("Volume", canvas).sceneObject().addComponent<Slider>();
  slider.setMaxValue(10.0f);
  Shop& shop = world.createObject("Mixer").addComponent<Shop>();
  // The action takes a float, so the listener has to hand on the slider's new value and not just
  // call the method.
  slider.onValueChanged().addPersistentListener({&shop, "setVolume"});
  slider.setValue(6.0f);
  EXPECT_EQ(calls(), (std::vector<std::string>{"volume 6"}));
}

TEST_F(WidgetTest, ClonedButtonsKeepPersistentListenersOnly) {
  Canvas& canvas = makeCanvas();
  RectTransform& panel = makeRect("Panel", canvas);
  panel.sceneObject().addComponent<Shop>();
  Button& button = makeRect("Buy", panel).sceneObject().addComponent<Button>();
  // The target sits on the panel, above the button but inside the tree that gets cloned, so the
  // clone has a Shop of its own to point to.
  button.onClick().addPersistentListener({panel.sceneObject().getComponent<Shop>(), "buy"});
  button.onClick().addListener(this, [] { calls().push_back("runtime"); });

  SceneObject& copy = world.instantiate(panel.sceneObject(), &canvas.transform(), false);
  // Renaming makes the two shops distinguishable in the log: a listener still aimed at the
  // original would write "Panel.buy".
  copy.setName("Copy");
  Button* copiedButton = copy.transform().child(0)->sceneObject().getComponent<Button>();
  ASSERT_NE(copiedButton, nullptr);
  EXPECT_EQ(copiedButton->onClick().listenerCount(), 0u);
  copiedButton->press();
  EXPECT_EQ(calls(), (std::vector<std::string>{"Copy.buy"})) << "the target inside the clone is the clone's";
}

}  // namespace
