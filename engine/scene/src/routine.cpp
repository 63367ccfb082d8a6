/*
 * Runs coroutine routines on behalf of components. startRoutine hands the coroutine frame to a
 * shared RoutineState, lists it with its host and resumes it at once, so it runs until its first
 * wait before the caller goes on. Awaiting a Wait files a Waiter in one of three queues, which
 * World::tick drains at its routine, end-of-frame and physics points; awaiting a RoutineHandle
 * parks the parent on the child instead. Both a normal end and a stop come to finish, which marks
 * the state, takes it off its host's list, destroys the frame and wakes the parents, in that
 * order.
 */
#include "engine/scene/routine.hpp"

#include <exception>

#include "engine/log/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "routine_scheduler.hpp"

namespace engine {

// Rethrows the exception in flight to learn its type, then logs and swallows it. The coroutine
// goes on to its final suspend point, so resume sees it as done and finishes it.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    RoutineScheduler::reportException(state, "routine", e.what());
  } catch (...) {
    RoutineScheduler::reportException(state, "routine", "unknown exception");
  }
}

namespace {
std::string describeComponent(const Component& c) {
  return "'" + c.sceneObject().name() + "' (" + c.typeInfo().name + ")";
}
}  // namespace

void RoutineScheduler::reportException(const RoutineState* state, const char* where, const char* what) {
  // Called only while the owner is alive: a routine whose owner died never runs again.
  std::string owner = "an unknown owner";
  if (state && state->owner && (!state->foreignOwner || state->ownerLife->alive)) {
    const auto* component = dynamic_cast<const Component*>(state->owner);
    owner = component ? describeComponent(*component) : "'" + state->owner->name() + "'";
    if (state->host && state->host != state->owner) owner += " hosted by " + describeComponent(*state->host);
  }
  log::error(std::string("Exception in ") + where + " of " + owner + ": " + what);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  // A routine that was never started is discarded without running.
  if (handle_) handle_.destroy();
}

// An empty handle, or one whose state is gone, reads as not running. A routine stopped while it
// executes still reads as running until it suspends.
bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && !s->finished;
}

// Compares control blocks, not addresses: two handles to one routine stay equal after its state is
// freed, and a later state at the same address does not match.
bool RoutineHandle::operator==(const RoutineHandle& other) const {
  return !state_.owner_before(other.state_) && !other.state_.owner_before(state_);
}

void RoutineHandle::await_suspend(coro::coroutine_handle<Routine::promise_type> waiting) {
  RoutineState* parent = waiting.promise().state;
  auto child = state_.lock();
  parent->world->scheduler().waitFor(*parent, *child);
}

void Wait::await_suspend(coro::coroutine_handle<Routine::promise_type> waiting) {
  RoutineState* state = waiting.promise().state;
  state->world->scheduler().wait(*state, kind_, amount_, std::move(predicate_));
}

// ---- Component's routine operations ----

RoutineHandle Component::startRoutine(Routine routine) {
  if (!owner_ || !owner_->activeInHierarchy()) {
    log::error("Routine couldn't be started because the the scene object '" + (owner_ ? owner_->name() : "") +
               "' is inactive!");
    return {};  // the routine is destroyed unrun with `routine`
  }
  if (!alive()) {
    // Nothing would ever stop it, and its host's memory goes at the end of the frame. (During its own onDisable
    // and onDestroy a component is still alive: what it starts there is stopped right after.)
    log::error("Routine couldn't be started because the component of '" + owner_->name() + "' has been destroyed");
    return {};
  }
  Routine::Handle handle = routine.release();
  if (!handle) return {};
  auto state = std::make_shared<RoutineState>();
  state->handle = handle;
  state->host = this;
  state->world = &world();
  state->self = state;
  // The index the push_back below will give it; detachFromHost uses it to remove the entry without
  // a search.
  state->hostIndex = routines_.size();
  Routine::promise_type& promise = handle.promise();
  promise.state = state.get();
  if (promise.owner && promise.owner != this) {
    if (!promise.ownerLife || !promise.ownerLife->alive) {
      log::error("Routine couldn't be started on '" + owner_->name() + "' because the object it belongs to has " +
                 "been destroyed");
      handle.destroy();
      // Cleared after the destroy, or ~RoutineState would destroy the frame again on return.
      state->handle = {};
      return {};
    }
    state->owner = promise.owner;
    state->ownerLife = std::move(promise.ownerLife);
    state->foreignOwner = true;
    // A component owner ends the routine when it is destroyed, wherever it runs.
    if (const auto* ownerComponent = dynamic_cast<const Component*>(promise.owner)) {
      world().scheduler().addHostedElsewhere(*ownerComponent, state);
    }
  } else {
    state->owner = this;
  }
  routines_.push_back(state);
  RoutineHandle result(state);
  result.everSet_ = true;
  // Listed before this first resume, so a routine that ends or stops itself at once is removed
  // like others. The handle returned may already be finished.
  world().scheduler().resume(state);
  return result;
}

void Component::stopRoutine(const RoutineHandle& handle) {
  auto state = handle.state().lock();
  if (!state || state->finished) return;
  if (state->host != this) {
    log::warning("stopRoutine: the routine was not started by this component ('" + name() + "'); left running");
    return;
  }
  world().scheduler().stop(*state);
}

void Component::stopRoutinesHostedElsewhere() {
  if (!hostsElsewhere_) return;
  hostsElsewhere_ = false;
  world().scheduler().stopHostedElsewhere(*this);
}

void RoutineScheduler::addHostedElsewhere(const Component& owner, const std::shared_ptr<RoutineState>& state) {
  auto& list = hostedElsewhere_[&owner];
  // Sweeps out freed routines when the size is 8, 16, 32 and so on: a power of two shares no bit
  // with itself minus one (16 & 15 is 0, 12 & 11 is 8).
  if (list.size() >= 8 && (list.size() & (list.size() - 1)) == 0) {
    std::erase_if(list, [](const std::weak_ptr<RoutineState>& w) { return w.expired(); });
  }
  list.push_back(state);
  const_cast<Component&>(owner).hostsElsewhere_ = true;
}

void RoutineScheduler::stopHostedElsewhere(const Component& owner) {
  auto it = hostedElsewhere_.find(&owner);
  if (it == hostedElsewhere_.end()) return;
  // Taken out of the map first: stopping destroys frames, and the destructors of their locals may
  // start routines that add to the map.
  auto owned = std::move(it->second);
  hostedElsewhere_.erase(it);
  for (auto& weak : owned) {
    if (auto state = weak.lock(); state && !state->finished) stop(*state);
  }
}

void Component::stopAllRoutines() {
  if (routines_.empty()) return;
  // Stopping edits routines_; work on a copy.
  auto routines = routines_;
  for (auto& state : routines) {
    if (state && !state->finished) world().scheduler().stop(*state);
  }
}

// ---- Scheduler ----

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::clear() {
  routinePhase_.clear();
  hostedElsewhere_.clear();
  endOfFrame_.clear();
  physics_.clear();
}

bool RoutineScheduler::finishIfOrphaned(RoutineState& state) {
  // Needed for owners that are not components: startRoutine registers just component owners to be
  // stopped on destruction, so the others are noticed here, at the next resume.
  if (!state.foreignOwner || state.ownerLife->alive) return false;
  stop(state);
  return true;
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineState>& state) {
  if (state->finished || !state->handle) return;
  if (finishIfOrphaned(*state)) return;
  // Not a scope guard: resuming never throws (a routine's exceptions end in unhandled_exception).
  world_.userCodeDepth_ += 1;
  state->running = true;
  state->handle.resume();
  state->running = false;
  world_.userCodeDepth_ -= 1;
  if (state->handle.done()) {
    finish(*state);
  } else if (state->stopRequested) {
    // The routine may have queued a wait before it suspended. That Waiter stays in its queue and
    // is skipped later because its state is finished.
    state->stopRequested = false;
    finish(*state);
  }
}

void RoutineScheduler::stop(RoutineState& state) {
  if (state.finished) return;
  detachFromHost(state);
  if (state.running) {
    // Destroying a frame that is executing is undefined: end it when it next suspends.
    state.stopRequested = true;
    return;
  }
  finish(state);
}

void RoutineScheduler::finish(RoutineState& state) {
  if (state.finished) return;
  // Set before the frame is destroyed: a destructor in it that calls stop on this routine then
  // returns at once.
  state.finished = true;
  detachFromHost(state);
  if (state.handle) {
    state.handle.destroy();
    state.handle = {};
  }
  wakeParents(state);
}

void RoutineScheduler::detachFromHost(RoutineState& state) {
  Component* host = state.host;
  if (!host) return;
  state.host = nullptr;
  auto& list = host->routines_;
  const std::size_t index = state.hostIndex;
  if (index < list.size() && list[index].get() == &state) {
    // Whoever is resuming or stopping this routine holds its own reference, so popping ours is safe.
    if (index + 1 != list.size()) {
      // The last entry fills the gap: removing B at index 1 from A, B, C, D gives A, D, C, and D's
      // hostIndex becomes 1.
      list[index] = std::move(list.back());
      list[index]->hostIndex = index;
    }
    list.pop_back();
  }
}

void RoutineScheduler::wakeParents(RoutineState& state) {
  auto parents = std::move(state.waitingParents);
  state.waitingParents.clear();
  for (auto& weak : parents) {
    if (auto parent = weak.lock(); parent && !parent->finished) {
      // A child that ends within a routine pass wakes its parent in the next pass; one that ends
      // earlier in the frame, say from onUpdate, wakes it in this frame's pass.
      routinePhase_.push_back(Waiter{parent, WaitKind::Nested, 0, 0.0, {}});
    }
  }
}

void RoutineScheduler::wait(RoutineState& state, WaitKind kind, double amount, std::function<bool()> predicate) {
  auto self = state.self.lock();
  const TimeState& time = world_.time();
  switch (kind) {
    case WaitKind::EndOfFrame: endOfFrame_.push_back(Waiter{self, kind, time.frameCount, 0.0, {}}); return;
    case WaitKind::PhysicsStep: physics_.push_back(Waiter{self, kind, time.frameCount, 0.0, {}}); return;
    case WaitKind::GameSeconds:
      // Deadlines are absolute: waiting 2 seconds at gameTime 10 stores 12. The frame's gameTime
      // is used even inside a physics step.
      routinePhase_.push_back(Waiter{self, kind, time.frameCount, time.gameTime + amount, {}});
      return;
    case WaitKind::RealSeconds:
      routinePhase_.push_back(Waiter{self, kind, time.frameCount, time.realTime + amount, {}});
      return;
    case WaitKind::Condition:
      routinePhase_.push_back(Waiter{self, kind, time.frameCount, 0.0, std::move(predicate)});
      return;
    default: routinePhase_.push_back(Waiter{self, WaitKind::NextFrame, time.frameCount, 0.0, {}}); return;
  }
}

void RoutineScheduler::waitFor(RoutineState& parent, RoutineState& child) {
  child.waitingParents.push_back(parent.self);
}

bool RoutineScheduler::conditionHolds(const Waiter& waiter) {
  try {
    return waiter.predicate();
  } catch (const std::exception& e) {
    reportException(waiter.state.get(), "the waitUntil condition of routine", e.what());
  } catch (...) {
    reportException(waiter.state.get(), "the waitUntil condition of routine", "unknown exception");
  }
  // The routine is suspended here, so it finishes at once; resumeRoutinePhase tells it from an
  // unmet condition by its finished flag.
  stop(*waiter.state);
  return false;
}

bool RoutineScheduler::ready(const Waiter& waiter) {
  const TimeState& time = world_.time();
  // Nested waits pass whatever the frame. The others take at least one frame: zero seconds asked
  // for in frame 7 are over in frame 8.
  if (waiter.kind == WaitKind::Nested) return true;
  if (waiter.frame >= time.frameCount) return false;  // never in the frame of the wait
  switch (waiter.kind) {
    case WaitKind::GameSeconds: return time.gameTime >= waiter.deadline;
    case WaitKind::RealSeconds: return time.realTime >= waiter.deadline;
    case WaitKind::Condition: return !waiter.predicate || conditionHolds(waiter);
    default: return true;
  }
}

void RoutineScheduler::resumeRoutinePhase() {
  if (routinePhase_.empty()) return;
  // Waits registered while this pass runs are appended behind `count` and wait for a later pass.
  const std::size_t count = routinePhase_.size();
  std::vector<Waiter> kept;
  kept.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Moved out, because resume may append to routinePhase_ and reallocate it under a reference.
    Waiter waiter = std::move(routinePhase_[i]);
    if (waiter.state->finished || finishIfOrphaned(*waiter.state)) continue;
    if (ready(waiter)) {
      resume(waiter.state);
    } else if (!waiter.state->finished) {  // a condition that threw has finished its routine
      kept.push_back(std::move(waiter));
    }
  }
  for (std::size_t i = count; i < routinePhase_.size(); ++i) kept.push_back(std::move(routinePhase_[i]));
  routinePhase_ = std::move(kept);
}

void RoutineScheduler::resumeEndOfFrame() {
  if (endOfFrame_.empty()) return;
  // The queue is emptied first, so a routine that waits for the end of frame again is resumed next
  // frame, not in this loop.
  auto waiting = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& waiter : waiting) {
    if (!waiter.state->finished) resume(waiter.state);
  }
}

void RoutineScheduler::resumePhysicsStep() {
  if (physics_.empty()) return;
  auto waiting = std::move(physics_);
  physics_.clear();
  for (auto& waiter : waiting) {
    if (!waiter.state->finished) resume(waiter.state);
  }
}

}  // namespace engine
