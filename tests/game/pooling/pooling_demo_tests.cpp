// The pooling demo as authored: its prebaked pool feeds the fountain without making or destroying objects once
// warm, and key presses save, load and delete its settings asset with feedback on screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../core/spine_fixture.hpp"
#include "engine/data/content.hpp"
#include "engine/data/data_asset.hpp"
#include "engine/input/current_input.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/application.hpp"
#include "engine/ui/text.hpp"
#include "game/pooling/CoinFountain.hpp"
#include "game/pooling/PoolManager.hpp"
#include "game/vorlan/utilities/IOManager.hpp"
#include "support/registered_types.hpp"

namespace fs = std::filesystem;

namespace {

class PoolingDemo : public spinetest::SpineTest {
 protected:
  // The process id keeps runs side by side out of each other's folder, and clearing it first means
  // no save is left over from an earlier test. Path, types and input are set up before the scene
  // is loaded, so its components find them ready. A failed expectation doesn't stop a constructor,
  // so the result is kept in loaded for the tests to assert.
  PoolingDemo() {
    folder = fs::temp_directory_path() / ("tendrils-pooling-demo-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    engine::Application::setPersistentDataPath(folder.string());
    tests::registerAllTypes();
    engine::CurrentInput::install(&input);
    std::string error;
    loaded = engine::loadSceneFile(world, *world.activeScene(),
                                   engine::contentDirectory() / "scenes" / "pooling_demo.json", error);
    EXPECT_TRUE(loaded) << error;
  }
  // The installed pointer refers to the input member, which is destroyed right after this body, so
  // it is withdrawn first.
  ~PoolingDemo() override {
    engine::CurrentInput::install(nullptr);
    engine::Assets::unloadAll();
    fs::remove_all(folder);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      input.beginFrame(static_cast<float>(spinetest::kFrame));
      world.tick(spinetest::kFrame);
    }
  }
  // Takes two frames: the key goes down in one and up in the next, so that a later press of the
  // same key counts as new. The fountain keeps running in both.
  void press(engine::Key key) {
    input.beginFrame(static_cast<float>(spinetest::kFrame));
    input.onKeyDown(key);
    world.tick(spinetest::kFrame);
    input.beginFrame(static_cast<float>(spinetest::kFrame));
    input.onKeyUp(key);
    world.tick(spinetest::kFrame);
  }
  // Dereferences without a check, which is why the tests assert loaded before anything else.
  CoinFountain& fountain() { return *world.findObjectOfType<CoinFountain>(); }
  std::string feedback() { return fountain().feedbackText->text(); }
  const Pool& pool() { return PoolManager::Instance()->AllPools.at(ePoolItem::Item); }

  fs::path folder;
  engine::Input input;
  bool loaded = false;
};

TEST_F(PoolingDemo, ThePrebakedPoolFeedsTheFountainWithoutMakingOrDestroyingObjects) {
  ASSERT_TRUE(loaded);
  EXPECT_EQ(pool().ObjectsInPool.size(), 48u);
  frames(240);  // warm: coins have landed and gone back
  EXPECT_GT(fountain().recycled(), 10);
  // Counted only after the warm-up. More than 30 further coins with the same object count means
  // they were reused from the pool's 48.
  const std::size_t objects = world.objectCount();
  const int spawnedBefore = fountain().spawned();
  frames(240);
  EXPECT_GT(fountain().spawned(), spawnedBefore + 30);
  EXPECT_EQ(world.objectCount(), objects);
  EXPECT_EQ(pool().ObjectsInPool.size(), 48u);
  EXPECT_EQ(static_cast<int>(pool().CountInUse()), fountain().inFlight());
}

TEST_F(PoolingDemo, KeysSaveLoadAndDeleteTheSettingsWithFeedbackOnScreen) {
  ASSERT_TRUE(loaded);
  frames(2);
  const fs::path file = IOManager::SaveFolder() / "FountainSettings";
  // Loading comes first, while the fresh folder holds no save, to see the failure reported before
  // Digit1 writes the file.
  press(engine::Key::Digit2);
  EXPECT_NE(feedback().find("No save yet"), std::string::npos) << feedback();
  EXPECT_EQ(logs.count("Le nom de sauvegarde n'existe pas"), 1);

  press(engine::Key::Digit1);
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_NE(feedback().find("Saved 'FountainSettings'"), std::string::npos) << feedback();

  const float savedRate = fountain().settings->coinsPerSecond;
  // Up adds 2 to the rate and Right turns the look from gold to silver. Both must differ from the
  // saved values, or the load below would have nothing to undo.
  press(engine::Key::Up);
  press(engine::Key::Right);
  EXPECT_EQ(fountain().settings->coinsPerSecond, savedRate + 2.0f);
  EXPECT_EQ(fountain().settings->look.name, "silver");
  press(engine::Key::Digit2);
  EXPECT_EQ(fountain().settings->coinsPerSecond, savedRate);
  EXPECT_EQ(fountain().settings->look.name, "gold");
  EXPECT_NE(feedback().find("Loaded"), std::string::npos) << feedback();

  press(engine::Key::Digit3);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_NE(feedback().find("Deleted"), std::string::npos) << feedback();
}

}  // namespace
