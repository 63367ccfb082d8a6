// Raw events as hosts queue them and the input phase applies them: names that round-trip through recordings, the
// stick, and a lost focus.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"

namespace engine {
namespace {

TEST(InputEvents, EveryKeyNameReadsBackAsItsKeyAndOtherTextIsUnknown) {
  for (std::size_t i = 1; i < kKeyCount; ++i) {
    const Key key = static_cast<Key>(i);
    EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
  }
  for (const char* text : {"", "escape", "Pad", "PadA ", "Digit10", "Unknown"}) {
    EXPECT_EQ(keyFromName(text), Key::Unknown) << '"' << text << '"';
  }
}

TEST(InputEvents, AppliedInQueueOrderTheStickIsClampedAndALostFocusLetsGoOfStickKeysAndPointers) {
  Input input;
  input.beginFrame(0.02f);
  input.queue(InputEvent::pointerDown(3, {10, 10}));
  input.queue(InputEvent::keyDown(Key::PadA));
  input.queue(InputEvent::stick({0.5f, 4.0f}));
  input.applyQueued();
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_TRUE(input.keyDown(Key::PadA));
  EXPECT_EQ(input.stick(), Vec2(0.5f, 1.0f));

  input.beginFrame(0.02f);
  input.queue(InputEvent::focus(false));
  input.applyQueued();
  EXPECT_TRUE(input.pointerUp());
  EXPECT_TRUE(input.keyUp(Key::PadA));
  EXPECT_EQ(input.stick(), Vec2(0.0f));
}

}  // namespace
}  // namespace engine
