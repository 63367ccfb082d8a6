#include "engine/core/slot_table.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Generations;
using engine::Handle;
using engine::SlotTable;

struct NameTag;
using Names = SlotTable<std::string, NameTag>;
using NameHandle = Handle<NameTag>;

TEST(SlotTable, ErasedSlotsAreReusedAndEveryOlderHandleToThemStaysStale) {
  Names names;
  EXPECT_EQ(names.find(NameHandle{}), nullptr);  // the default handle names nothing, even where slot 0 is live
  const NameHandle a = names.insert("a");
  const NameHandle b = names.insert("b");
  EXPECT_FALSE(a.isNone());
  EXPECT_EQ(*names.find(a), "a");
  EXPECT_EQ(names.find(NameHandle{}), nullptr);

  // Reuse: the freed slot takes the next value under a new generation.
  std::vector<NameHandle> earlier{a};
  NameHandle latest = a;
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(names.erase(latest));
    EXPECT_FALSE(names.erase(latest)) << "a second erase of the same handle does nothing";
    latest = names.insert("a" + std::to_string(i));
    EXPECT_EQ(latest.index, a.index);
    for (const NameHandle& old : earlier) {
      EXPECT_EQ(names.find(old), nullptr);
      EXPECT_FALSE(names.erase(old));
    }
    earlier.push_back(latest);
  }
  EXPECT_EQ(*names.find(latest), "a4");
  EXPECT_EQ(*names.find(b), "b") << "erasing in one slot leaves the others alone";
  EXPECT_EQ(names.size(), 2);
  EXPECT_EQ(names.slotCount(), 2u);

  // Handles of another table's slots are out of range here, not a crash.
  EXPECT_EQ(names.find(NameHandle{7, 1}), nullptr);

  names.clear();
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(names.find(latest), nullptr);
  EXPECT_EQ(names.find(b), nullptr);
}

TEST(SlotTable, ASlotWhoseGenerationWouldWrapIsRetiredSoNoHandleComesBack) {
  // Three generations per slot stand for 2^32.
  SlotTable<int, NameTag, std::uint32_t, Generations::PerSlot, 3> table;
  std::vector<NameHandle> issued;
  for (int i = 0; i < 3; ++i) {
    issued.push_back(table.insert(i));
    EXPECT_EQ(issued.back().index, 0u);
    EXPECT_EQ(issued.back().generation, static_cast<std::uint32_t>(i + 1));
    table.erase(issued.back());
  }
  // Slot 0 used its last generation: the next value takes a new slot, and none of the old handles resolve.
  const NameHandle next = table.insert(10);
  EXPECT_EQ(next.index, 1u);
  EXPECT_EQ(*table.find(next), 10);
  for (const NameHandle& old : issued) EXPECT_EQ(table.find(old), nullptr);
  EXPECT_EQ(table.at(0), nullptr);
  EXPECT_TRUE(table.handleAt(0).isNone());
  EXPECT_EQ(table.size(), 1);
}

TEST(SlotTable, ProcessWideGenerationsKeepHandlesOfAnEarlierTableFromNamingValuesOfALaterOne) {
  struct TweenishTag;
  using Table = SlotTable<int, TweenishTag, std::uint64_t, Generations::ProcessWide>;
  Handle<TweenishTag, std::uint64_t> fromEarlier;
  {
    Table earlier;
    fromEarlier = earlier.insert(1);
  }
  Table later;
  const auto first = later.insert(2);
  EXPECT_EQ(first.index, fromEarlier.index);
  EXPECT_EQ(later.find(fromEarlier), nullptr);
  EXPECT_EQ(*later.find(first), 2);

  // Within one table they behave as per-slot generations do.
  later.erase(first);
  const auto reused = later.insert(3);
  EXPECT_EQ(reused.index, first.index);
  EXPECT_EQ(later.find(first), nullptr);
  EXPECT_EQ(*later.find(reused), 3);
}

TEST(SlotTable, SlotsWalkInOrderAndKnowTheirValuesForParallelArrays) {
  Names names;
  const NameHandle a = names.insert("a");
  const NameHandle b = names.insert("b");
  const NameHandle c = names.insert("c");
  names.erase(b);

  std::string walked;
  names.forEach([&](std::string& name) { walked += name; });
  EXPECT_EQ(walked, "ac");
  EXPECT_EQ(names.handles(), (std::vector<NameHandle>{a, c}));
  EXPECT_EQ(names.indexOf(*names.find(c)), c.index);
  EXPECT_EQ(names.handleAt(c.index), c);
  EXPECT_EQ(names.at(b.index), nullptr);
  EXPECT_EQ(*names.at(a.index), "a");

  // Erasing through the handle list while walking it.
  for (const NameHandle& handle : names.handles()) names.erase(handle);
  EXPECT_TRUE(names.empty());
}

TEST(SlotTable, AnErasedValueIsReleasedAtOnce) {
  struct OwnerTag;
  SlotTable<std::shared_ptr<int>, OwnerTag> owners;
  auto value = std::make_shared<int>(5);
  const auto handle = owners.insert(value);
  EXPECT_EQ(value.use_count(), 2);
  owners.erase(handle);
  EXPECT_EQ(value.use_count(), 1);
}

}  // namespace
