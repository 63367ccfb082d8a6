#pragma once
// SlotTable<T, Tag>: values in reusable slots, reached through Handle<Tag>. Values sit in one contiguous array in
// slot order (indexOf gives a value's slot, so parallel arrays may be kept beside the table); erased slots are
// reused, each reuse under a new generation, so a handle to an erased value never resolves again:
// - a slot whose generation would wrap is retired instead of reused, so no handle can come back to life however
//   long the table lives (one slot given up per 2^32 reuses of it);
// - with Generations::ProcessWide every generation comes from one counter per handle type, so a handle kept past its
//   table (a tween handle kept across a scene reload) never names a value of a later table either.
// T must be default-constructible: an erased slot holds T{} until it is reused.
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"

namespace engine {

enum class Generations { PerSlot, ProcessWide };

template <typename T, typename Tag, typename Generation = std::uint32_t,
          Generations kGenerations = Generations::PerSlot,
          Generation kLastGeneration = std::numeric_limits<Generation>::max()>
class SlotTable {
 public:
  using HandleType = Handle<Tag, Generation>;

  HandleType insert(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(values_.size());
      values_.emplace_back();
      generations_.push_back(kGenerations == Generations::ProcessWide ? Generation{0} : Generation{1});
      live_.push_back(false);
    }
    if constexpr (kGenerations == Generations::ProcessWide) generations_[index] = nextSharedGeneration();
    values_[index] = std::move(value);
    live_[index] = true;
    ++count_;
    return HandleType{index, generations_[index]};
  }

  T* find(HandleType handle) {
    if (handle.generation == 0 || handle.index >= values_.size()) return nullptr;
    return live_[handle.index] && generations_[handle.index] == handle.generation ? &values_[handle.index] : nullptr;
  }
  const T* find(HandleType handle) const { return const_cast<SlotTable*>(this)->find(handle); }
  bool contains(HandleType handle) const { return find(handle) != nullptr; }

  // Erases the value the handle names; false (and nothing changes) when it names none.
  bool erase(HandleType handle) {
    if (!find(handle)) return false;
    const std::uint32_t index = handle.index;
    values_[index] = T{};
    live_[index] = false;
    --count_;
    if constexpr (kGenerations == Generations::PerSlot) {
      if (generations_[index] == kLastGeneration) return true;  // retired: never reused
      ++generations_[index];
    }
    free_.push_back(index);
    return true;
  }

  // Erases every value: every handle issued so far becomes stale.
  void clear() {
    for (std::uint32_t i = 0; i < values_.size(); ++i) {
      if (live_[i]) erase(HandleType{i, generations_[i]});
    }
  }

  // The value in a slot, or nullptr when the slot is empty (walking slots beside a parallel array).
  T* at(std::uint32_t index) { return index < values_.size() && live_[index] ? &values_[index] : nullptr; }
  const T* at(std::uint32_t index) const { return const_cast<SlotTable*>(this)->at(index); }

  // The handle of the value in a slot, or none when the slot is empty.
  HandleType handleAt(std::uint32_t index) const {
    if (index >= values_.size() || !live_[index]) return {};
    return HandleType{index, generations_[index]};
  }
  // The slot of a value this table holds.
  std::uint32_t indexOf(const T& value) const { return static_cast<std::uint32_t>(&value - values_.data()); }

  // Handles of every value in slot order, so the caller may erase while walking them.
  std::vector<HandleType> handles() const {
    std::vector<HandleType> result;
    result.reserve(static_cast<std::size_t>(count_));
    for (std::uint32_t i = 0; i < values_.size(); ++i) {
      if (live_[i]) result.push_back(HandleType{i, generations_[i]});
    }
    return result;
  }

  // Calls function(value) for every value in slot order. The function must not insert or erase.
  template <typename Function>
  void forEach(Function&& function) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
      if (live_[i]) function(values_[i]);
    }
  }
  template <typename Function>
  void forEach(Function&& function) const {
    for (std::size_t i = 0; i < values_.size(); ++i) {
      if (live_[i]) function(values_[i]);
    }
  }

  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Slots ever made (live, free or retired): the bound of indexOf and handleAt.
  std::uint32_t slotCount() const { return static_cast<std::uint32_t>(values_.size()); }

 private:
  static Generation nextSharedGeneration() {
    static Generation last = 0;
    last = last == kLastGeneration ? Generation{1} : Generation(last + 1);
    return last;
  }

  std::vector<T> values_;
  std::vector<Generation> generations_;
  std::vector<bool> live_;
  std::vector<std::uint32_t> free_;
  int count_ = 0;
};

}  // namespace engine
