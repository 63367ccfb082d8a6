#pragma once
// InsertionOrderedMap<K, V>: a hash map that enumerates its entries in the order their keys were first added,
// like the framework's dictionaries do (pools hand out their oldest free object first; tables list back in the
// order they were authored). Setting an existing key keeps its place; erasing removes it, and a key added again
// goes last.
//
// The API is the part of std::unordered_map the game uses: find, count, contains, at, operator[],
// insert_or_assign, try_emplace, erase, clear, size, iteration over std::pair<const K, V>. Look-ups cost one hash
// probe. Every entry also has a slot, an index that grows in insertion order and can be iterated from
// (iteratorAtSlot), so a caller can resume a scan; erasing leaves a hole, and holes are compacted away once they
// outnumber the entries, which renumbers the slots and bumps layoutVersion(). Iterators and references stay
// valid until the next insertion, erase or clear.
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class InsertionOrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;
  using size_type = std::size_t;

  template <bool Const>
  class Iterator {
   public:
    using Entry = std::pair<const K, V>;
    using Slots = std::conditional_t<Const, const std::vector<std::optional<Entry>>, std::vector<std::optional<Entry>>>;
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const Entry&, Entry&>;
    using pointer = std::conditional_t<Const, const Entry*, Entry*>;

    Iterator() = default;
    Iterator(Slots* slots, std::size_t slot) : slots_(slots), slot_(slot) { skipHoles(); }
    // A mutable iterator converts to a const one.
    operator Iterator<true>() const { return Iterator<true>(slots_, slot_); }  // NOLINT(google-explicit-constructor)

    reference operator*() const { return *(*slots_)[slot_]; }
    pointer operator->() const { return &*(*slots_)[slot_]; }
    Iterator& operator++() {
      ++slot_;
      skipHoles();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return slot_ == other.slot_; }
    // The entry's slot (see the header comment).
    std::size_t slot() const { return slot_; }

   private:
    void skipHoles() {
      while (slots_ && slot_ < slots_->size() && !(*slots_)[slot_]) ++slot_;
    }
    Slots* slots_ = nullptr;
    std::size_t slot_ = 0;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  InsertionOrderedMap() = default;
  // A copy has the same entries in the same order but its own layout (slots saved for one do not carry over).
  InsertionOrderedMap(const InsertionOrderedMap& other) : slots_(other.slots_), index_(other.index_) {}
  InsertionOrderedMap(InsertionOrderedMap&& other) noexcept
      : slots_(std::move(other.slots_)), index_(std::move(other.index_)) {
    other.clear();
  }
  InsertionOrderedMap& operator=(const InsertionOrderedMap& other) {
    if (this != &other) {
      slots_ = Slots(other.slots_);  // entries have a const key: build a copy rather than assign element-wise
      index_ = other.index_;
      layoutVersion_ = nextLayoutVersion();
    }
    return *this;
  }
  InsertionOrderedMap& operator=(InsertionOrderedMap&& other) noexcept {
    if (this != &other) {
      slots_ = std::move(other.slots_);
      index_ = std::move(other.index_);
      layoutVersion_ = nextLayoutVersion();
      other.clear();
    }
    return *this;
  }
  ~InsertionOrderedMap() = default;

  iterator begin() { return iterator(&slots_, 0); }
  iterator end() { return iterator(&slots_, slots_.size()); }
  const_iterator begin() const { return const_iterator(&slots_, 0); }
  const_iterator end() const { return const_iterator(&slots_, slots_.size()); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  size_type size() const { return index_.size(); }
  bool empty() const { return index_.empty(); }
  void clear() {
    slots_.clear();
    index_.clear();
    layoutVersion_ = nextLayoutVersion();
  }

  iterator find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? end() : iterator(&slots_, it->second);
  }
  const_iterator find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? end() : const_iterator(&slots_, it->second);
  }
  size_type count(const K& key) const { return index_.count(key); }
  bool contains(const K& key) const { return index_.count(key) != 0; }

  V& at(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("InsertionOrderedMap::at: no such key");
    return (*slots_[it->second]).second;
  }
  const V& at(const K& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("InsertionOrderedMap::at: no such key");
    return (*slots_[it->second]).second;
  }
  V& operator[](const K& key) { return try_emplace(key).first->second; }

  template <class... Args>
  std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
    if (auto it = index_.find(key); it != index_.end()) return {iterator(&slots_, it->second), false};
    slots_.emplace_back(std::in_place, std::piecewise_construct, std::forward_as_tuple(key),
                        std::forward_as_tuple(std::forward<Args>(args)...));
    index_.emplace(key, slots_.size() - 1);
    return {iterator(&slots_, slots_.size() - 1), true};
  }
  template <class M>
  std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
    auto [it, added] = try_emplace(key, std::forward<M>(value));
    if (!added) it->second = std::forward<M>(value);
    return {it, added};
  }
  std::pair<iterator, bool> insert(const value_type& entry) { return try_emplace(entry.first, entry.second); }

  size_type erase(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return 0;
    const std::size_t slot = it->second;
    index_.erase(it);
    slots_[slot].reset();
    compactIfSparse();
    return 1;
  }
  iterator erase(const_iterator position) {
    const_iterator next = position;
    ++next;
    const std::optional<K> nextKey = next == end() ? std::nullopt : std::optional<K>(next->first);
    erase(K(position->first));
    // A compaction may have renumbered the slots, so the following entry is found again by its key.
    return nextKey ? find(*nextKey) : end();
  }

  // Iteration starting at a slot (clamped to the end); holes are skipped.
  iterator iteratorAtSlot(std::size_t slot) { return iterator(&slots_, slot < slots_.size() ? slot : slots_.size()); }
  // The slot of a key, or nothing.
  std::optional<std::size_t> slotOf(const K& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    return it->second;
  }
  // Changes whenever slots are renumbered (compaction, clear, assignment) and differs between maps, so a slot
  // saved together with it is meaningful only while it holds.
  std::size_t layoutVersion() const { return layoutVersion_; }

  // Same entries (order is not compared, as for the standard hash maps).
  friend bool operator==(const InsertionOrderedMap& a, const InsertionOrderedMap& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a) {
      auto it = b.find(key);
      if (it == b.end() || !(it->second == value)) return false;
    }
    return true;
  }

 private:
  void compactIfSparse() {
    const std::size_t holes = slots_.size() - index_.size();
    if (holes <= index_.size() || holes < 8) return;
    std::vector<std::optional<value_type>> packed;
    packed.reserve(index_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (!slots_[i]) continue;
      packed.emplace_back(std::in_place, std::move(*slots_[i]));
      index_[packed.back()->first] = packed.size() - 1;
    }
    slots_ = std::move(packed);
    layoutVersion_ = nextLayoutVersion();
  }

  using Slots = std::vector<std::optional<value_type>>;
  Slots slots_;  // insertion order; empty optionals are erased entries
  std::unordered_map<K, std::size_t, Hash, Equal> index_;
  static std::size_t nextLayoutVersion() {
    static std::size_t counter = 0;
    return ++counter;
  }

  std::size_t layoutVersion_ = nextLayoutVersion();
};
