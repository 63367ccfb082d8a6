#pragma once
// Event<Args...>: an ordered list of callbacks, called synchronously in subscription order.
// A subscription is identified by its handler: a member function on an object, a free function, or a callable
// with an owner token. Adding the same handler twice calls it twice; removing takes out one equal subscription
// (the most recent). Raising calls a snapshot, so handlers may add or remove subscriptions while it runs; an
// exception from a handler stops the handlers after it and reaches the caller.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  template <class C>
  void add(C* object, void (C::*method)(Args...)) {
    entries_.push_back(Entry{object, keyOf(method), [object, method](Args... args) { (object->*method)(args...); }});
  }
  template <class C>
  void remove(C* object, void (C::*method)(Args...)) {
    removeKey(object, keyOf(method));
  }
  void add(void (*function)(Args...)) {
    entries_.push_back(Entry{nullptr, keyOf(function), [function](Args... args) { function(args...); }});
  }
  void remove(void (*function)(Args...)) { removeKey(nullptr, keyOf(function)); }
  // A callable identified by an owner token (e.g. the subscribing object) and an optional tag.
  void add(const void* owner, std::function<void(Args...)> callback, int tag = 0) {
    Key key{};
    std::memcpy(key.data(), &tag, sizeof(tag));
    entries_.push_back(Entry{owner, key, std::move(callback)});
  }
  void remove(const void* owner, int tag = 0) {
    Key key{};
    std::memcpy(key.data(), &tag, sizeof(tag));
    removeKey(owner, key);
  }
  void removeAllOf(const void* owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
  }
  void clear() { entries_.clear(); }

  void raise(Args... args) const {
    if (entries_.empty()) return;
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) e.call(args...);
  }
  void operator()(Args... args) const { raise(args...); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  using Key = std::array<unsigned char, 16>;
  struct Entry {
    const void* owner;
    Key key;
    std::function<void(Args...)> call;
  };
  template <class P>
  static Key keyOf(P pointer) {
    static_assert(sizeof(P) <= sizeof(Key), "handler pointer too large");
    Key key{};
    std::memcpy(key.data(), &pointer, sizeof(P));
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
  std::vector<Entry> entries_;
};

}  // namespace engine
