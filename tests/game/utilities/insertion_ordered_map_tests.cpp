// InsertionOrderedMap: the order entries are listed in, through updates, erasures and compaction, and tables
// keyed by handles whose targets die.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/object.hpp"
#include "game/vorlan/utilities/InsertionOrderedMap.hpp"

namespace {

// Fills maps, erases from them and compares the listing with the expected key sequence, which
// keysOf() collects by plain iteration. The tests go from the visible order to the slots behind it
// and then to keys whose hash and equality must not depend on a living target. Slot numbers hold
// only for one layout, and layoutVersion() tells when that layout has changed.
template <class Map>
std::vector<typename Map::key_type> keysOf(const Map& map) {
  std::vector<typename Map::key_type> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

TEST(InsertionOrderedMap, ListsKeysInTheOrderTheyWereFirstAdded) {
  InsertionOrderedMap<int, std::string> map;
  // Neither ascending nor descending, so a map that sorted its keys would fail.
  for (int key : {42, 7, 19, 3, 1000, -5}) map[key] = std::to_string(key);
  EXPECT_EQ(keysOf(map), (std::vector<int>{42, 7, 19, 3, 1000, -5}));

  map.insert_or_assign(19, "again");  // an update keeps the place
  map[42] = "first";
  EXPECT_EQ(keysOf(map), (std::vector<int>{42, 7, 19, 3, 1000, -5}));
  EXPECT_EQ(map.at(19), "again");

  EXPECT_EQ(map.erase(7), 1u);
  EXPECT_EQ(map.erase(7), 0u);
  map[7] = "back";  // re-added after an erase: last
  EXPECT_EQ(keysOf(map), (std::vector<int>{42, 19, 3, 1000, -5, 7}));
  EXPECT_EQ(map.size(), 6u);
  // Key 3 is present, so nothing is inserted and the flag is false.
  EXPECT_FALSE(map.try_emplace(3, "no").second);
  EXPECT_THROW(map.at(99), std::out_of_range);
}

TEST(InsertionOrderedMap, ErasingMostEntriesCompactsWithoutChangingTheOrder) {
  InsertionOrderedMap<int, int> map;
  for (int i = 0; i < 100; ++i) map[i] = i * i;
  const std::size_t layoutBefore = map.layoutVersion();
  // erase() returns the iterator to go on with. The erased one must not be advanced, since erasing
  // may also move the entries.
  for (auto it = map.begin(); it != map.end();) it = it->first % 10 == 0 ? std::next(it) : map.erase(it);
  EXPECT_NE(map.layoutVersion(), layoutBefore);
  EXPECT_EQ(keysOf(map), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
  for (const auto& [key, value] : map) EXPECT_EQ(value, key * key);
  // The ten survivors are packed into slots 0 to 9, so 90 is in slot 9 and 80 in slot 8.
  EXPECT_EQ(map.slotOf(90), 9u);
  EXPECT_EQ(map.iteratorAtSlot(8)->first, 80);

  InsertionOrderedMap<int, int> copy = map;
  EXPECT_EQ(copy, map);
  // Equal contents, yet a layout version of its own: a slot remembered for one map does not pass
  // for a slot of the other.
  EXPECT_NE(copy.layoutVersion(), map.layoutVersion());
}

TEST(InsertionOrderedMap, KeysThatAreHandlesStayFindableAfterTheirTargetsDie) {
  struct Thing : engine::Object {};
  auto first = std::make_unique<Thing>();
  auto second = std::make_unique<Thing>();
  InsertionOrderedMap<engine::Ref<Thing>, int, engine::RefIdentityHash, engine::RefIdentityEqual> map;
  // Kept for the lookups below, because no new Ref to the first target can be made once it is
  // gone.
  const engine::Ref<Thing> firstRef(first.get());
  map[firstRef] = 1;
  map[engine::Ref<Thing>(second.get())] = 2;
  first.reset();  // its Ref now reads as null, like every Ref to a destroyed object
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.at(firstRef), 1);
  EXPECT_EQ(map.at(engine::Ref<Thing>(second.get())), 2);
  EXPECT_EQ(map.erase(firstRef), 1u);
  EXPECT_EQ(map.size(), 1u);
}

}  // namespace
