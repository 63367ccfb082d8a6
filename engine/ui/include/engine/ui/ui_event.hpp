#pragma once
// UiEvent<Args...>: a widget's event (a button's click, a slider's value change) with two kinds of listeners.
//   persistent: authored with the scene, each a target component and the name of an action defined for its type
//               (UiActions::define); cloned with the widget; never removed by removeAllListeners.
//   run-time:   callbacks added by code; not cloned.
// invoke() calls the persistent listeners first, in authored order, then the run-time ones in the order added.
// A persistent listener whose target is gone is skipped; one whose action is unknown is reported once.
//
// Scene files write the persistent listeners as
//   "onClick": {"calls": [{"target": {"component": "Canvas/Panel", "type": "Shop"}, "method": "buy"}]}
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/event.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::ui {

struct PersistentCall {
  Ref<Component> target;
  std::string method;

  template <class Fields>
  static void describe(Fields& t) {
    t.field("target", &PersistentCall::target);
    t.field("method", &PersistentCall::method);
  }
};

// Named actions that persistent listeners call, per component type and argument list. An action defined for a
// type serves its derived types too. Defining the same name for the same type again replaces it, so registering a
// module's types twice leaves one action.
class UiActions {
 public:
  template <class T, class... Args>
  static void define(const std::string& method, void (T::*action)(Args...)) {
    Entry<Args...> entry{std::type_index(typeid(T)), [action](Component& target, Args... args) {
                           auto* typed = dynamic_cast<T*>(&target);
                           if (!typed) return false;
                           (typed->*action)(args...);
                           return true;
                         }};
    auto& actions = table<Args...>();
    auto [first, last] = actions.equal_range(method);
    for (auto it = first; it != last; ++it) {
      if (it->second.type == entry.type) {
        it->second = std::move(entry);
        return;
      }
    }
    actions.emplace(method, std::move(entry));
  }
  // Calls the action named `method` that fits the target's type; false when none does.
  template <class... Args>
  static bool invoke(Component& target, const std::string& method, Args... args) {
    auto [first, last] = table<Args...>().equal_range(method);
    for (auto it = first; it != last; ++it) {
      if (it->second.call(target, args...)) return true;
    }
    return false;
  }

 private:
  template <class... Args>
  struct Entry {
    std::type_index type;
    std::function<bool(Component&, Args...)> call;
  };
  template <class... Args>
  static std::multimap<std::string, Entry<Args...>>& table() {
    static std::multimap<std::string, Entry<Args...>> actions;
    return actions;
  }
};

template <class... Args>
class UiEvent {
 public:
  // Persistent listeners (normally read from the scene file).
  void addPersistentListener(PersistentCall call) { calls_.push_back(std::move(call)); }
  void removePersistentListener(std::size_t index) {
    if (index < calls_.size()) calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  std::size_t persistentListenerCount() const { return calls_.size(); }

  // Run-time listeners, identified as in engine::Event (member function, free function, or owner and tag).
  template <class C>
  void addListener(C* object, void (C::*method)(Args...)) {
    runtime_.add(object, method);
  }
  template <class C>
  void removeListener(C* object, void (C::*method)(Args...)) {
    runtime_.remove(object, method);
  }
  void addListener(const void* owner, std::function<void(Args...)> callback, int tag = 0) {
    runtime_.add(owner, std::move(callback), tag);
  }
  void removeListener(const void* owner, int tag = 0) { runtime_.remove(owner, tag); }
  // Removes every run-time listener; the persistent ones stay.
  void removeAllListeners() { runtime_.clear(); }
  std::size_t listenerCount() const { return runtime_.size(); }

  void invoke(Args... args) {
    const std::vector<PersistentCall> calls = calls_;  // a listener may edit the list
    for (std::size_t i = 0; i < calls.size(); ++i) {
      Component* target = calls[i].target.get();
      if (!target) continue;
      if (!UiActions::invoke<Args...>(*target, calls[i].method, args...)) reportUnknown(calls[i], *target);
    }
    runtime_.raise(args...);
  }

  template <class Fields>
  static void describe(Fields& t) {
    t.field("calls", &UiEvent::calls_);
  }

 private:
  void reportUnknown(const PersistentCall& call, const Component& target) {
    const std::string key = std::to_string(target.instanceId()) + "." + call.method;
    if (reported_.count(key)) return;
    reported_[key] = true;
    log::error("UI listener on '" + target.sceneObject().name() + "': no action '" + call.method +
               "' is defined for type '" + target.typeInfo().name + "'");
  }

  std::vector<PersistentCall> calls_;
  Event<Args...> runtime_;
  std::map<std::string, bool> reported_;
};

using ClickEvent = UiEvent<>;
using ValueEvent = UiEvent<float>;

}  // namespace engine::ui
