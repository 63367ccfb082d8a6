#pragma once
// KeySource: the keyboard as game code reads it (pressed this frame, held). The host installs the input state it
// feeds each frame; until then, and in tests that install none, no key is ever pressed. Phones have no keys, so
// anything a key does in the game should also be reachable by touch.
// Main thread only; the installed input must outlive its installation.
#include "engine/input/input.hpp"
#include "engine/input/key.hpp"

class KeySource {
 public:
  static bool keyDown(engine::Key key) { return installed() && installed()->keyDown(key); }
  static bool keyHeld(engine::Key key) { return installed() && installed()->keyHeld(key); }
  // nullptr: no keys.
  static void install(const engine::Input* input) { installed() = input; }
  static const engine::Input* current() { return installed(); }

 private:
  static const engine::Input*& installed() {
    static const engine::Input* input = nullptr;
    return input;
  }
};
