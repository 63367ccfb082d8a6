// The world's input phase: raw events queued by a host reach the Input and the UI only in the frame's input step,
// in their order, and the presses the UI takes are marked for the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/input_phase.hpp"
#include "engine/ui/joystick.hpp"
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// Queued events take effect in a world tick because the phase is registered with the world as a
// service for the length of each test. Tests therefore queue events, call frame() and then look at
// the input, the event system and the recorded clicks.
class InputPhaseTest : public UiTest {
 protected:
  // The canvas can be made in the initialiser list because the base constructor has already
  // created the world, its scene and the event system.
  InputPhaseTest() : canvas(makeCanvas()) {
    input.setScreenSize(Vec2(kScreenWidth, kScreenHeight));
    world.addService(&phase);
  }
  // Unregistering happens here because the destructor body runs before the members are destroyed.
  // The world belongs to the base class and lives longer, so it would otherwise keep a pointer to
  // a dead phase.
  ~InputPhaseTest() override { world.removeService(&phase); }

  Button& makeButton(const std::string& name, Vec2 at) {
    Button& button = makeImage(name, canvas, at).sceneObject().addComponent<Button>();
    // The name is captured by value, since the parameter may refer to a temporary string that is
    // gone by the time a click arrives.
    button.onClick().addListener(this, [this, name] { clicks.push_back(name); });
    return button;
  }
  void frame() { world.tick(1.0 / 60.0); }

  Canvas& canvas;
  Input input;
  // Declared after input, which it refers to, so it is built later and destroyed earlier.
  InputPhase phase{world, input};
  std::vector<std::string> clicks;
};

TEST_F(InputPhaseTest, QueuedEventsReachInputAndUiOnlyInTheFramesInputStepInTheirOrder) {
  makeButton("Ok", Vec2(0.0f));
  const Vec2 centre = screen(Vec2(0.0f));
  input.queue(InputEvent::pointerDown(0, centre));
  input.queue(InputEvent::pointerUp(0, centre));
  EXPECT_FALSE(input.pointerDown()) << "queued, not applied";
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(input.queued().size(), 2u);

  frame();
  EXPECT_TRUE(input.queued().empty());
  EXPECT_EQ(phase.applied().size(), 2u);
  EXPECT_TRUE(input.pointerDown() && input.pointerUp()) << "a press and its release in one frame are both seen";
  EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});

  // A tick with nothing queued drops the press and release flags and empties the applied list, so
  // both describe a single frame.
  frame();
  EXPECT_FALSE(input.pointerDown() || input.pointerUp());
  EXPECT_TRUE(phase.applied().empty());
}

TEST_F(InputPhaseTest, APressIsTheUisFromItsPressToItsReleaseFrameUnlessItLandsOffTheUiOrOnAJoystick) {
  makeButton("Button", Vec2(-300.0f, 0.0f));
  // The stick area covers canvas x 200 to 400 and y -100 to 100, and the knob x 275 to 325. The
  // point (360, 60) used below is thus inside the area but clear of the knob.
  RectTransform& stickArea = makeRect("Stick", canvas, Vec2(300.0f, 0.0f), Vec2(200.0f));
  stickArea.sceneObject().addComponent<Image>();
  RectTransform& knob = makeRect("Knob", stickArea, Vec2(0.0f), Vec2(50.0f));
  knob.sceneObject().addComponent<Image>();
  Joystick& joystick = stickArea.sceneObject().addComponent<Joystick>();
  joystick.setBackground(&stickArea);
  joystick.setHandle(&knob);
  frame();

  struct Case {
    const char* where;
    Vec2 at;
    bool onUi;
  };
  const Case cases[] = {
      {"a button", screen(Vec2(-300.0f, 0.0f)), true},
      {"the joystick's knob, inside the joystick", screen(Vec2(300.0f, 0.0f)), false},
      {"the joystick's own area", screen(Vec2(360.0f, 60.0f)), false},
      {"open ground", screen(Vec2(0.0f, 600.0f)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    input.queue(InputEvent::pointerDown(0, c.at));
    frame();
    EXPECT_EQ(input.pointerOnUi(), c.onUi) << "press frame";
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).onUi, c.onUi);
    // For the button this moves the pointer from x -300 to x 100, well past its right edge at
    // -250. The mark must come from where the press began, not from where the pointer is now.
    input.queue(InputEvent::pointerMove(0, c.at + Vec2(400.0f, 0.0f)));  // dragged off the element: still the UI's
    frame();
    EXPECT_EQ(input.pointerOnUi(), c.onUi) << "held frame";
    input.queue(InputEvent::pointerUp(0, c.at + Vec2(400.0f, 0.0f)));
    frame();
    EXPECT_EQ(input.pointerOnUi(), c.onUi) << "release frame";
    frame();
    EXPECT_FALSE(input.pointerOnUi()) << "the frame after the release";
  }
}

TEST_F(InputPhaseTest, EachFingerIsMarkedOnItsOwnAndOnlyThePrimaryDecidesPointerOnUi) {
  makeButton("Button", Vec2(0.0f));
  input.queue(InputEvent::pointerDown(1, screen(Vec2(0.0f, 600.0f))));  // primary, off the UI
  input.queue(InputEvent::pointerDown(2, screen(Vec2(0.0f))));          // second finger, on the button
  frame();
  // Touches are read by index, not by finger id: finger 1 went down first and sits at index 0,
  // finger 2 at index 1.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_FALSE(input.touch(0).onUi);
  EXPECT_TRUE(input.touch(1).onUi);
  EXPECT_FALSE(input.pointerOnUi());
}

TEST_F(InputPhaseTest, LosingFocusLetsGoOfEverythingAndTheUiHearsACancelNotAClick) {
  makeButton("Ok", Vec2(0.0f));
  input.queue(InputEvent::pointerDown(0, screen(Vec2(0.0f))));
  input.queue(InputEvent::keyDown(Key::Space));
  frame();
  // Without a press known to be held here, the checks after the focus loss would pass even if
  // nothing had been released.
  ASSERT_TRUE(events->isPointerDown(0));
  input.queue(InputEvent::focus(false));
  frame();
  EXPECT_TRUE(input.pointerUp());
  EXPECT_FALSE(input.keyHeld(Key::Space));
  EXPECT_FALSE(events->isPointerDown(0));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(InputPhaseTest, AScreenEventResizesTheInputAndTheUiInFrameOrder) {
  input.queue(InputEvent::screen(540, 960));
  // Queuing alone leaves the UI at its old width of 1080; the tick below passes the new size to
  // both the input and the event system.
  EXPECT_EQ(events->screen().width, kScreenWidth);
  frame();
  EXPECT_EQ(input.screenSize(), Vec2(540.0f, 960.0f));
  EXPECT_EQ(events->screen().width, 540);
  EXPECT_EQ(events->screen().height, 960);
}

}  // namespace
