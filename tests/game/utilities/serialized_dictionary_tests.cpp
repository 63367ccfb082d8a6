// SerializedDictionary: rebuilding from the two authored lists, listing back, and loading from scene files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../core/spine_fixture.hpp"
#include "engine/data/content.hpp"
#include "engine/scene/reflect.hpp"
#include "game/core/ScreenDelay.hpp"
#include "game/vorlan/utilities/SerializedDictionaryCodec.hpp"

// Checks that ScreenDelay, a map from game state to seconds, survives the trip through its two
// parallel lists, keyData and valueData. OnAfterDeserialize builds the map from the lists and
// OnBeforeSerialize writes the map back into them. Some tests call the two by hand; the others
// load scene text into DelayHolder, a component that only carries the table as a registered field.
SERIALIZED_DICTIONARY_CODEC(ScreenDelay)

namespace {

class DelayHolder : public engine::Component {
 public:
  ScreenDelay delays;
};

// Runs from the fixture's constructor, so it is repeated for each test against the same global
// registry.
void registerTestTypes() {
  engine::registerType<DelayHolder>(engine::TypeRegistry::global(), "DelayHolder",
                                    [](auto& t) { t.field("delays", &DelayHolder::delays); });
}

class SerialisedTable : public spinetest::SpineTest {
 protected:
  SerialisedTable() { registerTestTypes(); }
};

TEST_F(SerialisedTable, AKeyListedTwiceKeepsTheLaterValueAndIsWrittenOnce) {
  ScreenDelay table;
  table.keyData = {GameStates::Playing, GameStates::GameOver, GameStates::Playing};
  table.valueData = {0.5f, 1.0f, 2.0f};
  table.OnAfterDeserialize();
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at(GameStates::Playing), 2.0f);
  table.OnBeforeSerialize();
  // The authored list held Playing twice, so a count of one shows that the lists are rebuilt from
  // the map, not left alone or appended to.
  EXPECT_EQ(std::count(table.keyData.begin(), table.keyData.end(), GameStates::Playing), 1);
  EXPECT_EQ(table.keyData.size(), table.valueData.size());
}

TEST_F(SerialisedTable, ARoundTripKeepsEveryEntryInEnumerationOrder) {
  ScreenDelay table;
  table[GameStates::Idle] = 0.25f;
  table[GameStates::GameComplete] = 1.5f;
  table[GameStates::Reward] = 3.0f;
  table.OnBeforeSerialize();
  std::size_t i = 0;
  for (const auto& [key, value] : table) {
    EXPECT_EQ(table.keyData[i], key);
    EXPECT_EQ(table.valueData[i], value);
    ++i;
  }
  ScreenDelay copy;
  copy.keyData = table.keyData;
  copy.valueData = table.valueData;
  copy.OnAfterDeserialize();
  // The casts compare the map entries alone and leave the two authoring lists out of the result.
  EXPECT_EQ(static_cast<const ScreenDelay::Map&>(copy), static_cast<const ScreenDelay::Map&>(table));
}

TEST_F(SerialisedTable, ValuesBeyondTheKeysAreIgnoredAndKeysWithoutValuesAreDroppedWithAWarning) {
  ScreenDelay extraValues;
  extraValues.keyData = {GameStates::Idle};
  extraValues.valueData = {1.0f, 2.0f, 3.0f};
  extraValues.OnAfterDeserialize();
  EXPECT_EQ(extraValues.size(), 1u);
  // The log must still be empty here, so that the single warning counted below can only come from
  // the second table.
  EXPECT_TRUE(logs.messages().empty());

  ScreenDelay extraKeys;
  extraKeys.keyData = {GameStates::Idle, GameStates::Paused};
  extraKeys.valueData = {1.0f};
  extraKeys.OnAfterDeserialize();
  EXPECT_EQ(extraKeys.size(), 1u);
  EXPECT_EQ(logs.countAt(engine::log::Level::Warning), 1);
}

TEST_F(SerialisedTable, ASceneFileFillsTheTableAndAClonesCopiesIt) {
  // Keys may be names or numbers: 4 becomes GameComplete. GameOver is listed with 1.0 and again
  // with 2.0, so three pairs give two entries and the later 2.0 stays.
  const std::string text = R"({"objects": [{"name": "Screens", "components": [{"type": "DelayHolder", "fields": {
      "delays": {"keyData": ["GameOver", 4, "GameOver"], "valueData": [1.0, 0.5, 2.0]}}}]}]})";
  std::string error;
  ASSERT_TRUE(engine::loadSceneText(world, *world.activeScene(), text, "screens.json", error)) << error;
  engine::SceneObject* screens = world.find("Screens");
  ASSERT_NE(screens, nullptr);
  const ScreenDelay& delays = screens->getComponent<DelayHolder>()->delays;
  EXPECT_EQ(delays.size(), 2u);
  EXPECT_EQ(delays.at(GameStates::GameOver), 2.0f);
  EXPECT_EQ(delays.at(GameStates::GameComplete), 0.5f);

  engine::SceneObject& clone = world.instantiate(*screens);
  EXPECT_EQ(static_cast<const ScreenDelay::Map&>(clone.getComponent<DelayHolder>()->delays),
            static_cast<const ScreenDelay::Map&>(delays));
}

TEST_F(SerialisedTable, ABadValueTypeIsRefusedWithTheListNamed) {
  const std::string text = R"({"objects": [{"name": "Screens", "components": [{"type": "DelayHolder", "fields": {
      "delays": {"keyData": ["Idle"], "valueData": ["slow"]}}}]}]})";
  std::string error;
  EXPECT_FALSE(engine::loadSceneText(world, *world.activeScene(), text, "screens.json", error));
  EXPECT_NE(error.find("valueData"), std::string::npos) << error;
  // A refused field fails the whole load, and the object that carried it must not stay behind in
  // the world.
  EXPECT_EQ(world.find("Screens"), nullptr);
}

}  // namespace
