#pragma once
// Generation-checked storage behind the physics handles. Slots are reused; a slot's generation is bumped when its
// value is erased, so handles to the old value stop resolving.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/bullet/handle.hpp"

namespace engine::physics {

template <typename T, typename Tag>
class SlotTable {
 public:
  using HandleType = Handle<Tag>;

  HandleType insert(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back(Slot{});
    }
    slots_[index].value.emplace(std::move(value));
    ++count_;
    return HandleType{index, slots_[index].generation};
  }

  T* find(HandleType handle) {
    if (handle.generation == 0 || handle.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation && slot.value ? &*slot.value : nullptr;
  }
  const T* find(HandleType handle) const { return const_cast<SlotTable*>(this)->find(handle); }

  // The live handle of a slot, or none.
  HandleType handleAt(std::uint32_t index) const {
    if (index >= slots_.size() || !slots_[index].value) return {};
    return HandleType{index, slots_[index].generation};
  }

  void erase(HandleType handle) {
    if (!find(handle)) return;
    Slot& slot = slots_[handle.index];
    slot.value.reset();
    // Generation 0 means "none" and is never issued, also after wrapping.
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(handle.index);
    --count_;
  }

  template <typename Function>
  void forEach(Function&& function) {
    for (Slot& slot : slots_) {
      if (slot.value) function(*slot.value);
    }
  }

  // Handles of every live value, so the caller may erase while walking them.
  std::vector<HandleType> handles() const {
    std::vector<HandleType> result;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].value) result.push_back(HandleType{i, slots_[i].generation});
    }
    return result;
  }

  int size() const { return count_; }

 private:
  struct Slot {
    std::optional<T> value;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  int count_ = 0;
};

}  // namespace engine::physics
