// StorageManager: the keys, their defaults, the high-score rule and the money event.
#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs/preferences.hpp"
#include "game/core/StorageManager.hpp"
#include "spine_fixture.hpp"

namespace {

using engine::Preferences;
using StoredValues = spinetest::SpineTest;

TEST_F(StoredValues, AFreshInstallationReadsSwitchesOnAndZeroesWithoutWritingAnything) {
  StorageManager& storage = *StorageManager::Instance();
  EXPECT_TRUE(storage.HapticsOn());
  EXPECT_TRUE(storage.SoundOn());
  EXPECT_EQ(storage.CurrentLevel(), 0);
  EXPECT_EQ(storage.HighScoreLevel(), 0);
  EXPECT_EQ(storage.PlayerMoney(), 0.0f);
  // Checked after all the reads, so it shows that the defaults are supplied when reading and are
  // not stored as a side effect.
  for (const char* key : {"_HapticsOn", "_SoundOn", "CurrentLevel", "HighScoreLevel", "PlayerMoney"}) {
    EXPECT_FALSE(Preferences::hasKey(key)) << key;
  }
}

TEST_F(StoredValues, ASwitchReadsOnOnlyForAStoredOne) {
  StorageManager& storage = *StorageManager::Instance();
  struct Case {
    int stored;
    bool reads;
  };
  // Only one reads as on; 2 and -1 are nonzero and still read as off.
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    Preferences::setInt("_SoundOn", c.stored);
    Preferences::setInt("_HapticsOn", c.stored);
    EXPECT_EQ(storage.SoundOn(), c.reads) << c.stored;
    EXPECT_EQ(storage.HapticsOn(), c.reads) << c.stored;
  }
  storage.setHapticsOn(false);
  // The fallback of -5 cannot be confused with the 0 or 1 that a switch writes.
  EXPECT_EQ(Preferences::getInt("_HapticsOn", -5), 0);
  storage.setSoundOn(true);
  EXPECT_EQ(Preferences::getInt("_SoundOn", -5), 1);
}

TEST_F(StoredValues, SettingTheCurrentLevelOnlyEverRaisesTheHighScore) {
  StorageManager& storage = *StorageManager::Instance();
  Preferences::setInt("HighScoreLevel", 5);
  // 3 is below the stored 5, so the high score stays. The later 7 exceeds it and raises it.
  storage.setCurrentLevel(3);
  EXPECT_EQ(Preferences::getInt("CurrentLevel"), 3);
  EXPECT_EQ(storage.HighScoreLevel(), 5);
  storage.setCurrentLevel(7);
  EXPECT_EQ(storage.HighScoreLevel(), 7);
  storage.setHighScoreLevel(2);  // a direct write is not compared
  EXPECT_EQ(storage.HighScoreLevel(), 2);
}

TEST_F(StoredValues, EveryMoneyWriteIsStoredAsAFloatAndAnnouncedEvenWhenUnchanged) {
  std::vector<float> announced;
  // The event is static and the callback refers to a local vector, so it must not be raised after
  // this test ends. The fixture resets the game's static events before the next test.
  StorageManager::OnMoneyAmountChanged.add(this, [&announced](float amount) { announced.push_back(amount); });
  StorageManager& storage = *StorageManager::Instance();
  storage.setPlayerMoney(12.5f);
  storage.setPlayerMoney(12.5f);
  EXPECT_EQ(Preferences::getFloat("PlayerMoney"), 12.5f);
  // Two equal writes give two announcements, so listeners cannot take a call to mean that the
  // amount differs.
  EXPECT_EQ(announced, (std::vector<float>{12.5f, 12.5f}));
}

TEST_F(StoredValues, ValuesLiveInTheStoreNotInTheManager) {
  StorageManager::Instance()->setCurrentLevel(4);
  world.destroy(&StorageManager::Instance()->sceneObject());
  runFrames(1);
  EXPECT_TRUE(StorageManager::IsInstanceNull());
  // This read creates a new manager, which can know the 4 only from the preference store.
  EXPECT_EQ(StorageManager::Instance()->CurrentLevel(), 4);
}

}  // namespace
