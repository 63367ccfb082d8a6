#pragma once
// Routines: C++20 coroutines that run across frames, owned by the component that started them.
//
//   Routine blink(Ref<Image> image) {          // a free function or member function; arguments by value
//     for (;;) { image->toggle(); co_await waitSeconds(0.5f); }
//   }
//   RoutineHandle h = component.startRoutine(blink(image));   // runs now, up to its first wait
//
// Waits (see the frame steps in world.hpp):
// - co_await nextFrame()        resumes in the routine phase of a later frame, never the same one.
// - co_await waitSeconds(t)     game time (scaled): resumes in the first later frame whose game time is at least
//                               the game time of the waiting frame + t. At time scale 0 it never resumes.
// - co_await waitRealSeconds(t) real time, unaffected by time scale; first queried in the next frame.
// - co_await endOfFrame()       after rendering; the same frame when waited before that point.
// - co_await waitUntil(pred)    resumes in the routine phase of the first later frame in which pred() is true.
// - co_await physicsStep()      resumes after the next fixed physics step.
// - co_await handle             waits until another routine finishes (at once if it already has).
//
// A routine stops when its host's scene object is deactivated or destroyed, when its host is destroyed, or by
// Component::stopRoutine / stopAllRoutines. Disabling the host component does not stop it. Stopping destroys the
// coroutine frame (its locals are destroyed); a routine that stops itself is destroyed when it next suspends.
//
// Owner: a member routine of a runtime object (its first parameter is the object, so `b.member()` is owned by
// b), or else its host. A routine whose owner is destroyed is finished, whatever component hosts it:
// a.startRoutine(b.member()) ends when a or b dies. A free routine taking an object by reference as its first
// parameter is owned by that object the same way.
//
// An exception escaping a routine, or a waitUntil predicate, is logged as an error naming the routine's owner
// and ends that routine only.
//
// g++ 12: do not write co_await Wait{...} with a brace-initialised aggregate; use the factory functions below.
// g++ 12 also destroys a capturing lambda temporary inside a co_await expression twice, so name the wait first:
//   Wait ready = waitUntil([target] { return target->arrived(); });
//   co_await ready;
// A capturing lambda that is itself a coroutine outlives its captures: use functions taking arguments by value.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/scene/coroutine.hpp"
#include "engine/scene/object.hpp"

namespace engine {

class Component;
class World;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    // The object whose member (or first by-reference argument) this routine is; null for other routines.
    const Object* owner = nullptr;
    std::shared_ptr<detail::Liveness> ownerLife;

    promise_type() = default;
    template <class Self, class... Rest>
    requires std::is_base_of_v<Object, std::remove_cvref_t<Self>>
    explicit promise_type(Self& self, Rest&... /*rest*/) : owner(&self), ownerLife(self.liveness()) {}
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

// Identifies one started routine. Null when starting failed; done() once it finished or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool isNull() const { return state_.expired() && !everSet_; }
  // True while the routine can still resume.
  bool running() const;
  bool done() const { return !running(); }
  explicit operator bool() const { return running(); }
  const std::weak_ptr<RoutineState>& state() const { return state_; }
  bool operator==(const RoutineHandle& other) const;

  // co_await handle: waits for that routine to finish.
  bool await_ready() const noexcept { return !running(); }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> waiting);
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineState> state_;
  bool everSet_ = false;
  friend class Component;
};

enum class WaitKind : std::uint8_t {
  None,
  NextFrame,
  GameSeconds,
  RealSeconds,
  Condition,
  EndOfFrame,
  PhysicsStep,
  Nested
};

// One awaiter type for every wait, so the scheduler needs a single registration path.
class Wait {
 public:
  static Wait make(WaitKind kind, double amount = 0.0) { return Wait(kind, amount, {}); }
  static Wait condition(std::function<bool()> predicate) {
    return Wait(WaitKind::Condition, 0.0, std::move(predicate));
  }

  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> waiting);
  void await_resume() const noexcept {}

 private:
  Wait(WaitKind kind, double amount, std::function<bool()> predicate)
      : kind_(kind), amount_(amount), predicate_(std::move(predicate)) {}
  WaitKind kind_;
  double amount_;
  std::function<bool()> predicate_;
};

inline Wait nextFrame() { return Wait::make(WaitKind::NextFrame); }
inline Wait endOfFrame() { return Wait::make(WaitKind::EndOfFrame); }
inline Wait physicsStep() { return Wait::make(WaitKind::PhysicsStep); }
inline Wait waitSeconds(float seconds) { return Wait::make(WaitKind::GameSeconds, seconds); }
inline Wait waitRealSeconds(float seconds) { return Wait::make(WaitKind::RealSeconds, seconds); }
inline Wait waitUntil(std::function<bool()> predicate) { return Wait::condition(std::move(predicate)); }

}  // namespace engine
