#pragma once
// The completion callback of an operation: an ordered chain of callbacks without arguments. Adding the same
// callable twice calls it twice; an empty callable is ignored, so "no callback" can be passed through as is.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core {  // NOLINT(readability-identifier-naming)

using Callback = std::function<void()>;

class CallbackChain {
 public:
  CallbackChain& operator+=(Callback callback) {
    if (callback) callbacks_.push_back(std::move(callback));
    return *this;
  }
  // Calls every callback in the order added. A snapshot is called, so a callback may add to the chain.
  void operator()() const {
    if (callbacks_.empty()) return;
    const std::vector<Callback> snapshot = callbacks_;
    for (const Callback& callback : snapshot) callback();
  }
  bool empty() const { return callbacks_.empty(); }
  std::size_t size() const { return callbacks_.size(); }
  void Clear() { callbacks_.clear(); }

 private:
  std::vector<Callback> callbacks_;
};

}  // namespace VorlanLibrary::Core
