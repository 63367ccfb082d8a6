#pragma once
// Event<Args...>: an ordered list of callbacks, called synchronously in subscription order.
// A subscription is identified by its handler: a member function on an object, a free function, or a callable
// with an owner token. Adding the same handler twice calls it twice; removing takes out one equal subscription
// (the most recent). Raising calls a snapshot, so handlers may add or remove subscriptions while it runs; an
// exception from a handler stops the handlers after it and reaches the caller.
//
// Subscribers that the runtime can destroy (anything derived from Object: components, scene objects, assets) are
// held weakly: once one is destroyed its subscriptions are never called again and are pruned, whether or not it
// removed them. Events are often static and outlive every scene, so this is what keeps them safe. Other owners
// (plain objects, tokens) must remove themselves before they die.
#include <algorithm>
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/scene/object.hpp"

namespace engine {

template <class... Args>
class Event {
 public:
  template <class C>
  void add(C* object, void (C::*method)(Args...)) {
    entries_.push_back(
        makeEntry(object, keyOf(method), [object, method](Args... args) { (object->*method)(args...); }));
  }
  template <class C>
  void remove(C* object, void (C::*method)(Args...)) {
    removeKey(object, keyOf(method));
  }
  void add(void (*function)(Args...)) {
    entries_.push_back(makeEntry<void>(nullptr, keyOf(function), [function](Args... args) { function(args...); }));
  }
  void remove(void (*function)(Args...)) { removeKey(nullptr, keyOf(function)); }
  // A callable identified by an owner token (e.g. the subscribing object) and an optional tag. An owner derived
  // from Object is held weakly.
  template <class C>
  void add(const C* owner, std::function<void(Args...)> callback, int tag = 0) {
    entries_.push_back(makeEntry(owner, tagKey(tag), std::move(callback)));
  }
  void add(const void* owner, std::function<void(Args...)> callback, int tag = 0) {
    entries_.push_back(makeEntry<void>(owner, tagKey(tag), std::move(callback)));
  }
  void remove(const void* owner, int tag = 0) { removeKey(owner, tagKey(tag)); }
  void removeAllOf(const void* owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
  }
  void clear() { entries_.clear(); }

  void raise(Args... args) const {
    if (entries_.empty()) return;
    const std::vector<Entry> snapshot = entries_;
    bool sawDead = false;
    for (const Entry& e : snapshot) {
      // Checked before each call: an earlier handler may have destroyed a later subscriber.
      if (e.dead()) {
        sawDead = true;
        continue;
      }
      e.call(args...);
    }
    if (sawDead) prune();
  }
  void operator()(Args... args) const { raise(args...); }
  // Live subscriptions.
  std::size_t size() const {
    prune();
    return entries_.size();
  }
  bool empty() const { return size() == 0; }

 private:
  using Key = std::array<unsigned char, 16>;
  struct Entry {
    const void* owner;
    Key key;
    std::weak_ptr<detail::Liveness> life;  // empty for owners the runtime does not destroy
    std::function<void(Args...)> call;
    bool watched = false;
    bool dead() const {
      if (!watched) return false;
      auto l = life.lock();
      return !l || !l->alive;
    }
  };
  template <class C>
  static Entry makeEntry(const C* owner, const Key& key, std::function<void(Args...)> call) {
    Entry entry{owner, key, {}, std::move(call)};
    if constexpr (std::is_base_of_v<Object, C>) {
      if (owner) {
        entry.life = owner->liveness();
        entry.watched = true;
      }
    }
    return entry;
  }
  template <class P>
  static Key keyOf(P pointer) {
    static_assert(sizeof(P) <= sizeof(Key), "handler pointer too large");
    Key key{};
    std::memcpy(key.data(), &pointer, sizeof(P));
    return key;
  }
  static Key tagKey(int tag) {
    Key key{};
    std::memcpy(key.data(), &tag, sizeof(tag));
    return key;
  }
  void removeKey(const void* owner, const Key& key) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->owner == owner && it->key == key) {
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }
  void prune() const {
    std::erase_if(entries_, [](const Entry& e) { return e.dead(); });
  }
  mutable std::vector<Entry> entries_;
};

}  // namespace engine
