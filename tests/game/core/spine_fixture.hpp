#pragma once
// A fresh headless world with one empty live scene per test, an in-memory preference store, the application's
// settings and the game's static events back at start-up values, and a log capture.
#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/world.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameStatics.hpp"
#include "game/core/StorageManager.hpp"
#include "support/registered_types.hpp"

namespace spinetest {

inline constexpr double kFrame = 1.0 / 60.0;

class SpineTest : public ::testing::Test {
 protected:
  SpineTest() {
    tests::registerAllTypes();
    engine::log::setConsoleEnabled(false);
    ResetGameStatics();
    engine::Preferences::install(nullptr);
    engine::Preferences::deleteAll();
    world.createEmptyScene("Test");
  }
  ~SpineTest() override { ResetGameStatics(); }

  void runFrames(int count, double seconds = kFrame) {
    for (int i = 0; i < count; ++i) world.tick(seconds);
  }

  // An object that is inactive until activated, so authored fields can be set before its on-creation hooks.
  engine::SceneObject& inactiveObject(const std::string& name) {
    return world.createObjectInScene(*world.activeScene(), name, false);
  }

  engine::World world;
  engine::log::LogCapture logs;
};

}  // namespace spinetest
