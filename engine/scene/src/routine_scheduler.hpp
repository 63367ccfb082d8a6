#pragma once
// Private: the state of started routines and the queues of their waits.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/routine.hpp"

namespace engine {

struct RoutineState {
  // What every pass of the scheduler reads comes first, in one cache line with the handle.
  Routine::Handle handle;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;  // ran to its end or was stopped
  // The owner is not the host: its death is checked before each resume (a host's own routines are stopped by
  // its destruction, so they need no check).
  bool foreignOwner = false;
  Component* host = nullptr;  // cleared when the routine leaves its host
  World* world = nullptr;
  std::size_t hostIndex = 0;
  // Who the routine belongs to for lifetime and logs: its member object if it has one, else its host.
  const Object* owner = nullptr;
  std::shared_ptr<detail::Liveness> ownerLife;
  std::weak_ptr<RoutineState> self;
  std::vector<std::weak_ptr<RoutineState>> waitingParents;
  ~RoutineState();
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  ~RoutineScheduler();

  void resume(const std::shared_ptr<RoutineState>& state);
  void stop(RoutineState& state);
  void wait(RoutineState& state, WaitKind kind, double amount, std::function<bool()> predicate);
  void waitFor(RoutineState& parent, RoutineState& child);

  void resumeRoutinePhase();
  void resumeEndOfFrame();
  void resumePhysicsStep();
  // Logs an exception escaping the routine's code, naming its owner.
  static void reportException(const RoutineState* state, const char* where, const char* what);
  // Member routines of a component that run on other hosts; they end when that component is destroyed.
  void addHostedElsewhere(const Component& owner, const std::shared_ptr<RoutineState>& state);
  void stopHostedElsewhere(const Component& owner);
  std::size_t waitingCount() const { return routinePhase_.size() + endOfFrame_.size() + physics_.size(); }
  void clear();

 private:
  struct Waiter {
    std::shared_ptr<RoutineState> state;
    WaitKind kind;
    std::uint64_t frame;
    double deadline;
    std::function<bool()> predicate;
  };
  void finish(RoutineState& state);
  void detachFromHost(RoutineState& state);
  void wakeParents(RoutineState& state);
  bool ready(const Waiter& waiter);
  // A waitUntil predicate; one that throws is logged and ends its routine. Kept out of ready() so that stays small.
  [[gnu::noinline]] bool conditionHolds(const Waiter& waiter);
  // Finishes the routine when its owner has died; true if it did.
  bool finishIfOrphaned(RoutineState& state);

  World& world_;
  std::unordered_map<const Component*, std::vector<std::weak_ptr<RoutineState>>> hostedElsewhere_;
  std::vector<Waiter> routinePhase_;
  std::vector<Waiter> endOfFrame_;
  std::vector<Waiter> physics_;
};

}  // namespace engine
